#pragma once
// The scroll box the sheets lie in: it covers the host form above the tab
// strip, and the current sheet is as large as its elements reach (at least
// the visible area) and moves under it. Scroll bars show when an element
// reaches beyond the visible area, or the view still shows a place the
// elements left (until the user scrolls back), and only then; the wheel scrolls
// vertically, Shift+wheel and a sideways wheel horizontally. Positions of
// elements stay sheet coordinates whatever the scroll position. A sheet
// switch, a load and a new project start at the top left.
#include <QAbstractScrollArea>

class QTimer;
class TSheet;

class TSheetScroller : public QAbstractScrollArea {
public:
    // The band at the host's bottom that the tab strip keeps.
    static constexpr int TabStripBand = 21;
    static constexpr int WheelStep = 20; // pixels a wheel line scrolls

    explicit TSheetScroller(QWidget* host);

    // The widget the sheets are children of.
    QWidget* SheetParent() const { return viewport(); }
    // The visible area's size as the last fit found it (Qt lays out the
    // viewport of a hidden scroll area only when it is shown).
    QSize VisibleSize() const { return FVisible; }
    // Follows the host's size.
    void FollowHost();
    // Sizes the current sheet to its elements and sets the scroll ranges.
    // A fit never moves the view: the range shrinks only as far as the place
    // shown allows (a drop, a delete keep what the user sees), and further
    // once the user scrolls back.
    void Fit();
    // Fit once the events in hand are done; nothing while a project loads
    // (the load fits when it ends).
    void ScheduleFit();
    // Back to the top left, fitted to the current sheet as it is now.
    void ScrollHome();
    // While a project loads the sheets are not shown: Qt would show, lay out
    // and, on the load's event turns, repaint every element as it comes, also
    // those that end up out of view.
    void HoldBack(bool hold);
    // While a drag runs, with the pointer (global) where it moved: as long
    // as it lies in the band inside an edge of the visible area or beyond
    // it, also while it rests, the sheet scrolls toward that edge on a
    // timer: slowly in the band (where the window meets the screen's edge
    // the pointer can go no further), the faster the farther beyond.
    void FollowDrag(QPoint global);
    // The drag ended: no more scrolling after it.
    void StopFollowing();
    static constexpr int FollowInterval = 40; // ms between scroll steps
    static constexpr int MaxFollowStep = 120; // pixels a step scrolls at most
    // The band inside each edge: narrow enough for a drop near the edge.
    static constexpr int FollowBand = 16;

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void PlaceSheet();
    // The step toward the edges that the drag's pointer asks for now.
    QPoint FollowVelocity() const;
    // One step after the pointer of a drag; false when the view stays.
    bool FollowStep();
    // The range reaches beyond the elements only to keep the view where it
    // was; once the user scrolls back it shrinks after the view.
    bool Stretched() const;
    void ShrinkAfterScroll();
    QTimer* FFollowTimer;
    QStyle* FBarStyle = nullptr; // a child made after the bars, so freed after them
    QPoint FPointer;             // the drag's pointer, global
    bool FFitPending = false;
    QSize FVisible;
    QSize FContent; // the current sheet's extent at the last fit
    QSize FReach;   // the area its elements reach, at the last fit
};

#pragma once
// The scroll box the sheets lie in: it covers the host form above the tab
// strip, and the current sheet is as large as its elements reach (at least
// the visible area) and moves under it. Scroll bars show when an element
// reaches beyond the visible area and only then; the wheel scrolls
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
    // Sizes the current sheet to its elements and sets the scroll ranges;
    // keeps the scroll position where it can.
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
    // as it lies beyond an edge of the visible area, also while it rests,
    // the sheet scrolls after it on a timer, the faster the farther beyond.
    void FollowDrag(QPoint global);
    // The drag ended: no more scrolling after it.
    void StopFollowing();
    static constexpr int FollowInterval = 40; // ms between scroll steps
    static constexpr int MaxFollowStep = 120; // pixels a step scrolls at most

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void PlaceSheet();
    // One step after the pointer of a drag; false when it lies in view.
    bool FollowStep();
    QTimer* FFollowTimer;
    QStyle* FBarStyle = nullptr; // a child made after the bars, so freed after them
    QPoint FPointer;             // the drag's pointer, global
    bool FFitPending = false;
    QSize FVisible;
    QSize FContent; // the current sheet's extent at the last fit
};

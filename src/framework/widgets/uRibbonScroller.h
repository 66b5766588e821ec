#pragma once
// The strip that shows a ribbon: the ribbon's pages are laid out for the
// design width, and a window narrower than that (a small board's 800 x 480
// screen) would cut off their right-hand groups. When the widest page does
// not fit, arrow buttons at both ends scroll the ribbon sideways (as a tab
// bar scrolls its tabs), and so does the mouse wheel; when it fits, the
// ribbon fills the strip and nothing else shows.
#include <QWidget>

class QToolButton;

class TRibbonScroller : public QWidget {
public:
    static constexpr int ArrowWidth = 16;
    static constexpr int Step = 120;

    explicit TRibbonScroller(QWidget* parent);

    // The ribbon (its child widgets are the pages) becomes the strip's.
    void SetContent(QWidget* content);
    QWidget* Content() const { return FContent; }
    // How far the ribbon is scrolled, in pixels from its left end.
    int Offset() const { return FOffset; }
    // The widest page's extent: the right end of its rightmost control.
    int ContentWidth() const;
    // Scrolls by the distance, within the ribbon's ends.
    void ScrollBy(int dx);
    // Scrolls as little as needed to show the whole of the widget (a
    // control on the ribbon) between the arrows.
    void EnsureVisible(const QWidget* widget);
    // Lays the strip out again after the pages changed (built, translated).
    void Refit() { Relayout(); }
    QToolButton* LeftArrow() const { return FLeft; }
    QToolButton* RightArrow() const { return FRight; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The largest offset: the ribbon's right end just left of the right arrow.
    int MaxOffset() const;
    void Relayout();

    QWidget* FContent = nullptr;
    QToolButton* FLeft;
    QToolButton* FRight;
    int FOffset = 0;
};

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
    // Lays the strip out again after the pages changed (built, translated).
    void Relayout();
    QToolButton* LeftArrow() const { return FLeft; }
    QToolButton* RightArrow() const { return FRight; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The widest page's extent: the right end of its rightmost control.
    int ContentWidth() const;
    void ScrollBy(int dx);

    QWidget* FContent = nullptr;
    QToolButton* FLeft;
    QToolButton* FRight;
    int FOffset = 0;
};

#pragma once
// The character display of the terminal view: received bytes as a grid of
// fixed cells, each with its character and, above it, its code in two hex
// digits; control bytes show as Unicode control pictures on grey. The box
// wraps the cells by the width of its text area, keeps at most 200 lines and
// 35000 cells (the oldest line goes first) and scrolls vertically; new text
// never moves the scroll position. GUI thread only.
#include <QImage>
#include <QScrollBar>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>

class TTermBox;

// One cell: the byte as received and, for a special cell, the character
// shown in its place.
struct TTermChar {
    unsigned char Ch = 0;
    char16_t Code = 0;
    bool Special = false;
};

// The drawing surface left of the scroll bar.
class TTermArea : public QWidget {
public:
    TTermArea(TTermBox& box, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TTermBox& Box;
};

class TTermBox : public QWidget {
public:
    static constexpr int CellWidth = 14;
    static constexpr int LineHeight = 30;
    static constexpr int MaxLines = 200;
    static constexpr int MaxCells = 35000;

    explicit TTermBox(QWidget* parent = nullptr);

    void AddChar(unsigned char byte);
    void AddSpecial(unsigned char byte, char16_t code);
    // Received bytes as cells, a control byte shown by its picture, and
    // one repaint asked for the lot.
    void AddBytes(std::string_view bytes);
    void Clear();

    int Count() const { return static_cast<int>(Cells.size()); }
    int Lines() const { return FLines; }
    // Right edge of the last cell on the last line; 0 when empty.
    int LastX() const { return FLastX; }
    const std::deque<TTermChar>& Chain() const { return Cells; }
    QScrollBar* ScrollBar() const { return FScrollBar; }
    TTermArea* Area() const { return FArea; }
    // Width of the text area: every wrap is measured against it.
    int AreaWidth() const { return FArea->width(); }
    // Cells on one full line; at least one, however narrow the area.
    int CellsPerLine() const;

    // Draws the visible lines into the off-screen image (sized to the area)
    // and adjusts the scroll bar.
    void Render(QImage& bitmap);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void AppendCell(const TTermChar& cell);
    void DropFirstLine();
    void CountLines();
    std::size_t FindLineStart(int line) const;
    int VisibleLines() const { return height() / LineHeight; }
    void UpdateScrollBar();
    void DrawLineBackground(QPainter& painter, int width, int y);
    // Draws the cells of one line from `index`; returns the index after it.
    std::size_t DrawLineCells(QPainter& painter, std::size_t index, int y);
    void DrawCell(QPainter& painter, const TTermChar& cell, int x, int y);
    static QImage CellPicture(const TTermChar& cell);

    std::deque<TTermChar> Cells;
    std::unordered_map<std::uint32_t, QImage> CellPictures; // by byte and picture
    int FLines = 1;
    int FLastX = 0;
    int LastWidth = -1;
    TTermArea* FArea = nullptr;
    QScrollBar* FScrollBar = nullptr;
};

/*
 * Keeps received bytes in the deque Cells and paints them as lines of fixed-size cells. Additions
 * go through AppendCell, which keeps the line count and the last cell's right edge up to date, so
 * a full recount is needed only when the width changes. Line breaks are not stored: a line's start
 * is computed from the cells per line. Adding only asks for an update; the later paint event of
 * TTermArea calls Render, which adjusts the scroll bar and draws from its position.
 */
#include "views/uTermBox.h"

#include "foundation/uDebugLog.h"
#include "foundation/uDrawHelpers.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

using uDrawHelpers::ToQColor;

namespace {

constexpr TColor White = 0xFFFFFF;
constexpr TColor LineTop = 0xE0E0E0;
constexpr TColor LineRule = 0x808080;
constexpr TColor SpecialBack = 0xF0F0F0;

QFont CellFont(const char* name, int points, QFont::StyleHint hint)
{
    QFont font(QString::fromLatin1(name));
    font.setStyleHint(hint);
    font.setPointSize(points);
    return font;
}

const QFont& PlainFont()
{
    static const QFont font = CellFont("Lucida Console", 11, QFont::Monospace);
    return font;
}

const QFont& SpecialFont()
{
    static const QFont font = CellFont("Arial Unicode MS", 12, QFont::SansSerif);
    return font;
}

const QFont& CodeFont()
{
    static const QFont font = CellFont("Segoe UI", 6, QFont::SansSerif);
    return font;
}

// Draws text with its top-left corner at (x, y).
void TextOut(QPainter& painter, int x, int y, const QString& text)
{
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}

} // namespace

TTermArea::TTermArea(TTermBox& box, QWidget* parent) : QWidget(parent), Box(box)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTermArea::paintEvent(QPaintEvent*)
{
    QImage bitmap(size(), QImage::Format_RGB32);
    Box.Render(bitmap);
    QPainter(this).drawImage(0, 0, bitmap);
}

TTermBox::TTermBox(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    FScrollBar = new QScrollBar(Qt::Vertical, this);
    FScrollBar->setRange(1, 1);
    FScrollBar->setSingleStep(1);
    FScrollBar->setPageStep(5);
    FScrollBar->setEnabled(false);
    // Connected after setRange, which already moves the value from 0 to 1: FArea is still null at
    // that point.
    connect(FScrollBar, &QScrollBar::valueChanged, this, [this] { FArea->update(); });
    FArea = new TTermArea(*this, this);
}

int TTermBox::CellsPerLine() const
{
    return std::max(1, AreaWidth() / CellWidth);
}

void TTermBox::AddChar(unsigned char byte)
{
    AppendCell({byte, 0, false});
    FArea->update();
}

void TTermBox::AddSpecial(unsigned char byte, char16_t code)
{
    AppendCell({byte, code, true});
    FArea->update();
}

void TTermBox::AddBytes(std::string_view bytes)
{
    if (bytes.empty())
        return;
    for (const char byte : bytes) {
        // Where char is signed, 0xE4 would be negative and pass the test for control bytes below.
        const auto b = static_cast<unsigned char>(byte);
        // Control pictures start at U+2400 in byte order, so 0x0D shows U+240D; 0x7F lies outside
        // that run and has its own at U+2421.
        if (b < 0x20)
            AppendCell({b, static_cast<char16_t>(0x2400 + b), true});
        else if (b == 0x7F)
            AppendCell({b, u'\u2421', true});
        else
            AppendCell({b, 0, false});
    }
    FArea->update();
}

void TTermBox::AppendCell(const TTermChar& cell)
{
    Cells.push_back(cell);
    if (Cells.size() == 1) {
        FLastX = CellWidth;
    } else {
        FLastX += CellWidth;
        // With an area 250 wide, 17 cells fit and the limit is 238: the 18th cell would end at
        // 252, so it opens a new line and ends at 14.
        if (FLastX > CellsPerLine() * CellWidth) {
            ++FLines;
            FLastX = CellWidth;
            if (FLines > MaxLines)
                DropFirstLine();
        }
    }
    // This limit matters above 175 cells per line, where 200 lines would hold more than 35000
    // cells.
    if (Count() > MaxCells)
        DropFirstLine();
}

void TTermBox::DropFirstLine()
{
    if (FLines < 3 || Cells.empty())
        return;
    // A whole line goes from the front, so the remaining cells keep their columns and FLastX stays
    // right.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(CellsPerLine()), Cells.size());
    Cells.erase(Cells.begin(), Cells.begin() + static_cast<std::ptrdiff_t>(n));
    --FLines;
}

void TTermBox::CountLines()
{
    if (Cells.empty()) {
        FLines = 1;
        FLastX = 0;
        return;
    }
    const int perLine = CellsPerLine();
    // Rounds up: 40 cells at 17 per line give 56 / 17 = 3 lines, and the last holds 39 % 17 + 1 =
    // 6 cells, ending at 84.
    FLines = (Count() + perLine - 1) / perLine;
    FLastX = ((Count() - 1) % perLine + 1) * CellWidth;
}

std::size_t TTermBox::FindLineStart(int line) const
{
    const std::size_t start =
        static_cast<std::size_t>(std::max(0, line - 1)) * static_cast<std::size_t>(CellsPerLine());
    // Lines count from 1. The clamp needs at least one cell, since size() - 1 wraps round on an
    // empty deque; Render returns before that.
    return std::min(start, Cells.size() - 1);
}

void TTermBox::Clear()
{
    uDebugLog::DebugLn("TTermBox.Clear");
    Cells.clear();
    FLines = 1;
    FLastX = 0;
    FArea->update();
    // Render returns early on an empty box and so would not disable the bar.
    FScrollBar->setEnabled(false);
}

void TTermBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int barWidth = FScrollBar->sizeHint().width();
    FArea->setGeometry(0, 0, std::max(0, width() - barWidth), height());
    FScrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    // The area must have its new width by now, as CountLines wraps by it. A change of height alone
    // leaves the wrap as it was.
    if (width() != LastWidth) {
        CountLines();
        LastWidth = width();
        FArea->update();
    }
}

void TTermBox::UpdateScrollBar()
{
    // Runs inside a paint event: an unblocked valueChanged would ask for another repaint.
    const QSignalBlocker block(FScrollBar);
    const int visible = VisibleLines();
    if (FLines <= visible) {
        FScrollBar->setValue(1);
        FScrollBar->setEnabled(false);
        return;
    }
    // Lowering the maximum pulls the position back; raising it never moves it.
    FScrollBar->setMaximum(std::max(1, FLines - visible + 1));
    FScrollBar->setPageStep(1);
    FScrollBar->setEnabled(true);
}

void TTermBox::Render(QImage& bitmap)
{
    bitmap.fill(ToQColor(White));
    if (Cells.empty())
        return;
    UpdateScrollBar();
    QPainter painter(&bitmap);
    const int width = bitmap.width();
    std::size_t index = FindLineStart(FScrollBar->value());
    int y = 0;
    for (int line = 0; line < FLines; ++line) {
        DrawLineBackground(painter, width, y);
        index = DrawLineCells(painter, index, y);
        if (index >= Cells.size())
            break;
        y += LineHeight;
        if (y >= height())
            break;
    }
}

void TTermBox::DrawLineBackground(QPainter& painter, int width, int y)
{
    painter.fillRect(0, y, width, 10, ToQColor(LineTop));
    // Overlaps the grey by one row: 0 to 8 stay grey, 9 to 28 are white, 29 is the rule.
    painter.fillRect(0, y + 9, width, 20, ToQColor(White));
    painter.setPen(ToQColor(LineRule));
    painter.drawLine(0, y + 29, width - 1, y + 29);
}

std::size_t TTermBox::DrawLineCells(QPainter& painter, std::size_t index, int y)
{
    const int perLine = CellsPerLine();
    for (int n = 0; n < perLine && index < Cells.size(); ++n, ++index)
        DrawCell(painter, Cells[index], n * CellWidth, y);
    return index;
}

void TTermBox::DrawCell(QPainter& painter, const TTermChar& cell, int x, int y)
{
    // A cell's picture depends on its byte alone: drawn once, then copied,
    // since shaping two texts per cell made most of a busy view's repaint.
    const std::uint32_t key = (cell.Special ? 1U << 24 : 0U) | (std::uint32_t{cell.Code} << 8) | cell.Ch;
    // The key holds the byte in bits 0 to 7, the code above it and the special flag at bit 24:
    // 0x0D shown as U+240D gives 0x01240D0D.
    auto found = CellPictures.find(key);
    if (found == CellPictures.end())
        found = CellPictures.emplace(key, CellPicture(cell)).first;
    painter.drawImage(x, y, found->second);
}

QImage TTermBox::CellPicture(const TTermChar& cell)
{
    // The cell with its share of the line's background, down to the rule.
    QImage picture(CellWidth, LineHeight - 1, QImage::Format_RGB32);
    picture.fill(ToQColor(White));
    QPainter painter(&picture);
    painter.fillRect(0, 0, CellWidth, 9, ToQColor(LineTop));
    painter.setPen(Qt::black);
    if (cell.Special) {
        painter.fillRect(0, 9, CellWidth, 20, ToQColor(SpecialBack));
        painter.setFont(SpecialFont());
        const QString text(QChar(cell.Code));
        const QFontMetrics m = painter.fontMetrics();
        TextOut(painter, (15 - m.horizontalAdvance(text)) / 2, 8 + (20 - m.height()) / 2, text);
    } else {
        painter.setFont(PlainFont());
        const char byte = static_cast<char>(cell.Ch);
        const QString text = QString::fromLatin1(&byte, 1);
        TextOut(painter, (15 - painter.fontMetrics().horizontalAdvance(text)) / 2, 11, text);
    }
    painter.setFont(CodeFont());
    const QString code = QStringLiteral("%1").arg(cell.Ch, 2, 16, QLatin1Char('0')).toUpper();
    TextOut(painter, (14 - painter.fontMetrics().horizontalAdvance(code)) / 2, -2, code);
    return picture;
}

/*
 * Moves traffic from the TTerm buffers onto the sheet and controls which port is monitored. While
 * the terminal is active, TTrafficViews::Flush calls TTermView::Flush, which hands bytes to the
 * character box and frames, through FRows, to AddRows. Dirty says there is something to fetch;
 * Clearing holds fetching off while ClearAll empties everything. A change of port or check box
 * passes through UpdateActive, which resets the monitored port, waits and sets it again if wanted.
 */
#include "views/uTermSheet.h"

#include "framework/widgets/uTextBindings.h"

#include "foundation/uDebugLog.h"
#include "foundation/uDrawHelpers.h"
#include "ports/uBRPort.h"
#include "views/uConsoleSheet.h"
#include "views/uViewColours.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QThread>

namespace {

constexpr TColor SheetColor = 0xE9DCD1;
constexpr TColor HeaderBrush = 0xF4F4F4;
constexpr TColor HeaderPen = 0xADADAD;
constexpr int DesignWidth = 1008;
constexpr int DesignHeight = 312;

QFrame* HeaderShape(QWidget* parent, const char* name, QRect bounds)
{
    auto* shape = new QFrame(parent);
    shape->setObjectName(QString::fromLatin1(name));
    shape->setGeometry(bounds);
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    uViewColours::SetFillColor(shape, HeaderBrush);
    uViewColours::SetPenColor(shape, HeaderPen);
    return shape;
}

QLabel* HeaderLabel(QWidget* parent, const TKeyedText& caption, QRect bounds, Qt::Alignment align)
{
    auto* label = new QLabel(parent);
    uTextBindings::Caption(label, caption);
    label->setGeometry(bounds);
    label->setAlignment(align | Qt::AlignVCenter);
    // The header's pen colour is its outline only: the caption keeps the
    // ordinary text colour.
    uViewColours::SetPenColor(label, uDrawHelpers::FromQColor(QApplication::palette().color(QPalette::WindowText)));
    return label;
}

QTableWidget* CommandGrid(QWidget* parent, const char* name, QRect bounds, std::initializer_list<int> widths)
{
    auto* grid = new QTableWidget(0, static_cast<int>(widths.size()), parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setGeometry(bounds);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int column = 0;
    for (int w : widths)
        grid->setColumnWidth(column++, w);
    return grid;
}

void Pause()
{
    // Handles waiting events first, then blocks the GUI thread for 100 ms. Those events can run
    // other methods of the view, so callers set their flags before calling.
    QApplication::processEvents();
    QThread::msleep(TTermView::PauseMs);
}

} // namespace

// ---------------------------------------------------------------- the sheet

TTerminalSheet::TTerminalSheet(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TerminalSheet"));
    uViewColours::SetFillColor(this, SheetColor);

    Box = new TTermBox(this);
    Box->setObjectName(QStringLiteral("TermBox"));
    Box->setGeometry(16, 16, 265, 278);

    Shape1 = HeaderShape(this, "Shape1", QRect(384, 16, 326, 30));
    Label1 = HeaderLabel(Shape1, tterminalsheet::label1, QRect(8, 0, 200, 24), Qt::AlignLeft);
    Label2 = HeaderLabel(Shape1, tterminalsheet::label2, QRect(196, 0, 122, 24), Qt::AlignRight);
    // Made after its header and so stacked above it: the grid starts at 40 and covers the bottom
    // of the header, which ends at 46.
    CommandRecvList = CommandGrid(this, "CommandRecvList", QRect(384, 40, 326, 256), {276, 24});
    Shape2 = HeaderShape(this, "Shape2", QRect(720, 16, 272, 30));
    Label3 = HeaderLabel(Shape2, tterminalsheet::label3, QRect(8, 0, 200, 24), Qt::AlignLeft);
    CommandSendList = CommandGrid(this, "CommandSendList", QRect(720, 40, 272, 256), {248});
    resize(DesignWidth, DesignHeight);
}

void TTerminalSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The headers and grids keep their distances to the right and bottom
    // edges as designed; the character box takes the room left of them.
    const int w = width();
    const int h = height();
    // The labels are children of the header and move with it. At a width of 1200 the two headers
    // start at 576 and 912.
    Shape1->move(w - (DesignWidth - 384), 16);
    CommandRecvList->setGeometry(w - (DesignWidth - 384), 40, 326, std::max(0, h - 56));
    Shape2->move(w - (DesignWidth - 720), 16);
    CommandSendList->setGeometry(w - (DesignWidth - 720), 40, 272, std::max(0, h - 56));
    // The 52 adds up the gaps: 16 at the left, 10 before each grid and 16 at the right. A width of
    // 1200 leaves 550 for the box.
    Box->setGeometry(16, 16, std::max(0, w - CommandRecvList->width() - 52 - CommandSendList->width()),
                     std::max(0, h - 32));
}

// ---------------------------------------------------------------- the view

TTermView::TTermView(TTerm& term, TTerminalSheet& sheet, const TTermControls& controls, TConnectedQuery connected)
    : Term(term), Sheet(sheet), Controls(controls), Connected(std::move(connected))
{
}

void TTermView::Flush()
{
    if (!Term.Dirty.load() || Term.Clearing.load())
        return;
    // Reset before the buffers are read: a Dirty set meanwhile by another thread survives for the
    // next tick, where a reset at the end would wipe it out.
    Term.Dirty = false;
    if (Term.CharBuffer.Swap()) {
        FBytes.clear();
        char byte = 0;
        while (Term.CharBuffer.Get(byte))
            FBytes += byte;
        Sheet.Box->AddBytes(FBytes);
    }
    // A grid shows its last 51 rows: of a busy period's frames only those
    // that stay are made into rows; the others only count.
    const QString mark = QStringLiteral("x");
    // FRows points to these two strings, so its marks are valid only during this call; each block
    // clears it before filling. Sent frames carry a null pointer instead, as their grid has no
    // second column.
    const QString none;
    if (Term.ReceivedBuffer.Swap()) {
        std::string text;
        bool processed = false;
        FRows.clear();
        while (Term.ReceivedBuffer.Get(text, processed))
            if (!text.empty())
                FRows.push_back({std::move(text), processed ? &mark : &none});
        AddRows(Sheet.CommandRecvList, ReceivedCounter);
    }
    if (Term.SentBuffer.Swap()) {
        std::string text;
        FRows.clear();
        while (Term.SentBuffer.Get(text))
            if (!text.empty())
                FRows.push_back({std::move(text), nullptr});
        AddRows(Sheet.CommandSendList, SentCounter);
    }
}

void TTermView::AddRows(QTableWidget* grid, int& counter)
{
    if (FRows.empty() || Term.Clearing.load())
        return;
    // Index of the first frame to show: 120 frames give 69, the counter skips 69 numbers and the
    // rows get the next 51.
    const std::size_t first = FRows.size() - std::min<std::size_t>(FRows.size(), MaxRows);
    counter += static_cast<int>(first);
    // At most 51 rows: the oldest drop out, the numbers run on. A full grid
    // keeps its rows and moves the texts up: rows dropped and added made the
    // grid lay itself out and repaint its scroll bars on every busy flush.
    const int added = static_cast<int>(FRows.size() - first);
    int row = grid->rowCount();
    // With 40 rows and 20 new ones, 31 stay: rows 9 to 39 move to 0 to 30, and the new ones fill
    // 31 to 50.
    if (row + added > MaxRows) {
        const int moved = MaxRows - added; // the rows that stay, moved up
        const int shift = row - moved;
        // Ascending order matters: each row is read before a later step overwrites it.
        for (int r = 0; r < moved; ++r)
            for (int column = 0; column < grid->columnCount(); ++column)
                SetCell(grid, r, column, grid->item(r + shift, column));
        grid->setRowCount(MaxRows);
        row = moved;
    } else {
        grid->setRowCount(row + added);
    }
    for (std::size_t i = first; i < FRows.size(); ++i, ++row) {
        const QString cell =
            QString::number(++counter) + QStringLiteral(" | ") + QString::fromStdString(FRows[i].first);
        SetCell(grid, row, 0, cell);
        // A reused row may still have its old mark, so a frame without one must overwrite or
        // remove it.
        if (const QString* mark = FRows[i].second)
            SetCell(grid, row, 1, *mark);
        else if (grid->columnCount() > 1)
            SetCell(grid, row, 1, static_cast<const QTableWidgetItem*>(nullptr));
    }
}

void TTermView::SetCell(QTableWidget* grid, int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

void TTermView::SetCell(QTableWidget* grid, int row, int column, const QTableWidgetItem* from)
{
    if (from)
        SetCell(grid, row, column, from->text());
    else
        delete grid->takeItem(row, column);
}

void TTermView::ClearAll()
{
    // Set before the pause, since a tick handled inside Pause could otherwise run Flush in full.
    Term.Clearing = true;
    // The pause lets a port thread finish a write it began before the flag
    // was set; before the first port exists (start-up) none can be writing.
    if (TBRPort::PortCount() > 0)
        Pause();
    Sheet.Box->Clear();
    Sheet.CommandRecvList->setRowCount(0);
    ReceivedCounter = 0;
    Sheet.CommandSendList->setRowCount(0);
    SentCounter = 0;
    // Emptied while the flag still stands, so no tick can bring old data back onto the cleared
    // sheet.
    Term.CharBuffer.Clear();
    Term.ReceivedBuffer.Clear();
    Term.SentBuffer.Clear();
    Term.Clearing = false;
}

void TTermView::ShowStatus()
{
    uViewColours::SetPenColor(Controls.StatusFrame, uConsoleSheet::StatusColor(Term.Active.load(), Connected()));
}

void TTermView::UpdateActive()
{
    Term.Active = Controls.CheckBox1 && Controls.CheckBox1->isChecked();
    ShowStatus();
    // Ports are passed counting from 1, so SelectedPort 2 becomes 3 and 0 matches none of the
    // list. Active is read again after the pause, as events handled there may have changed it.
    TBRPort::SetMonitorPort(0);
    Pause();
    if (Term.Active.load())
        TBRPort::SetMonitorPort(SelectedPort + 1);
}

void TTermView::SetActive(bool on)
{
    if (Controls.CheckBox1) {
        // Blocked so that slots connected to the check box do not run in addition to the call
        // below.
        const QSignalBlocker block(Controls.CheckBox1);
        Controls.CheckBox1->setChecked(on);
    }
    UpdateActive();
}

void TTermView::FillPortChoice()
{
    QComboBox* combo = Controls.ComboPortChoice;
    if (combo) {
        const QSignalBlocker block(combo);
        combo->hide();
        combo->clear();
        for (int i = 0; i < TBRPort::PortCount(); ++i)
            combo->addItem(QString::number(i + 1) + QStringLiteral(": ") +
                           QString::fromStdString(TBRPort::PortAt(i)->GetDescription()));
    }
    // A shorter port list sends the choice back to the first port; with no ports the test is 0 >
    // -1 and the index stays 0.
    if (SelectedPort > TBRPort::PortCount() - 1)
        SelectedPort = 0;
    if (combo) {
        const QSignalBlocker block(combo);
        // The items were added in port order, so item index and port index are the same;
        // PortChoiceChange relies on it.
        combo->setCurrentIndex(SelectedPort);
        combo->show();
    }
    UpdateActive();
}

void TTermView::PortChoiceChange()
{
    const int index = Controls.ComboPortChoice ? Controls.ComboPortChoice->currentIndex() : -1;
    uDebugLog::DebugLn("--------------------------------------------------------");
    uDebugLog::DebugLn("SelectedPort:", std::to_string(SelectedPort), " ItemIndex:", std::to_string(index));
    // An index of -1 stands for no combo box or no current item. Picking the same port again must
    // not clear the display.
    if (index < 0 || index == SelectedPort)
        return;
    SelectedPort = index;
    // Switched before clearing, so that what the former port still delivered is cleared too. Both
    // calls pause when ports exist, which holds the GUI for at least 200 ms.
    UpdateActive();
    ClearAll();
}

void TTermView::ChoosePort(int index)
{
    if (Controls.ComboPortChoice) {
        const QSignalBlocker block(Controls.ComboPortChoice);
        Controls.ComboPortChoice->setCurrentIndex(index);
    }
    PortChoiceChange();
}

// ---------------------------------------------------------------- the run's views

void TTrafficViews::StreamStart()
{
    Cons.StreamStart();
}

void TTrafficViews::StreamStop()
{
    Cons.StreamStop();
}

void TTrafficViews::Flush()
{
    if (Producer.Active.load())
        Term.Flush();
    // Recording needs the flush even when the console view is inactive.
    if (Cons.Active() || Cons.Recording())
        Cons.Flush();
}

/*
 * Builds the two channel lists of the side panel and links their rows to the elements on the
 * sheets. Show discards the old rows, runs the formula preparation, collects the channels of the
 * compiled elements, then sorts and places the rows. A row passes its mouse events to the table,
 * which keeps the one selected row and colours the rows; a click looks the channel up on the bus
 * and marks its users. The bus is fetched when needed, so the table can be built before it.
 */
#include "views/uChannelTable.h"

#include "formula/UCalculate.h"
#include "foundation/uDebugLog.h"
#include "foundation/uTerminal.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uSheet.h"
#include "views/uViewColours.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include <utility>

namespace {

constexpr int RowWidth = 400;
constexpr int RowHeight = 25;

// Translated at each call, so LangUpdate gets the words of the language then in force.
QString TitleInText()
{
    return Tr(uchanneltable::schtverwein);
}
QString TitleOutText()
{
    return Tr(uchanneltable::schtverwaus);
}

// Hoare partition around the middle row, recursing on both parts.
void QuickSort(std::vector<QPointer<TChannelSet>>& rows, int lo, int hi)
{
    int i = lo;
    int j = hi;
    // Kept as a value, because the swaps may move the middle row. No row may be null here.
    // Channels 5, 3, 9 give pivot 3: the scans stop at 5 and 3, swap them, and leave 3 in place
    // and 5, 9 for the second recursion.
    const int pivot = rows[static_cast<std::size_t>((lo + hi) / 2)]->Channel;
    do {
        // Strict comparisons stop at a row equal to the pivot, which keeps both scans inside the
        // range without bounds checks.
        while (rows[static_cast<std::size_t>(i)]->Channel < pivot)
            ++i;
        while (rows[static_cast<std::size_t>(j)]->Channel > pivot)
            --j;
        if (i <= j) {
            std::swap(rows[static_cast<std::size_t>(i)], rows[static_cast<std::size_t>(j)]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j)
        QuickSort(rows, lo, j);
    if (i < hi)
        QuickSort(rows, i, hi);
}

} // namespace

// ---------------------------------------------------------------- rows

TChannelSet::TChannelSet(TChannelTable& table, QWidget* area, int kind, int channel)
    : QFrame(area), Channel(channel), Kind(kind), Table(table)
{
    setFrameShape(QFrame::NoFrame);
    setGeometry(0, 0, RowWidth, RowHeight);
    SetColor(RowColor);
    ChannelLabel = new QLabel(QStringLiteral("#") + QString::number(channel), this);
    ChannelLabel->setGeometry(10, 2, 150, 20);
    ChannelLabel->installEventFilter(this);
    // Qt leaves a child hidden when it is added to a parent already on screen, so the row shows
    // itself.
    show();
}

void TChannelSet::SetColor(TColor colour)
{
    uViewColours::SetFillColor(this, colour);
}

TColor TChannelSet::Color() const
{
    return uViewColours::FillColor(this);
}

bool TChannelSet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ChannelLabel) {
        if (event->type() == QEvent::MouseButtonRelease)
            Table.RowClick(this);
        // The row's own enter and leave events cover the label's area too.
    }
    return QFrame::eventFilter(watched, event);
}

void TChannelSet::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // Qt sends the release to the widget that got the press, even if the pointer has left it;
    // dragging off the row therefore cancels the click.
    if (rect().contains(event->position().toPoint()))
        Table.RowClick(this);
}

void TChannelSet::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    Table.RowEnter(this);
}

void TChannelSet::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    Table.RowLeave(this);
}

TChTitel::TChTitel(QWidget* area, const QString& caption) : QFrame(area)
{
    setFrameShape(QFrame::NoFrame);
    setGeometry(0, 0, RowWidth, RowHeight);
    uViewColours::SetFillColor(this, TChannelSet::RowColor);
    TitleLabel = new QLabel(caption, this);
    TitleLabel->setGeometry(10, 2, 350, 20);
    QFont bold = TitleLabel->font();
    bold.setBold(true);
    TitleLabel->setFont(bold);
}

// ---------------------------------------------------------------- lists

void TChSetList::Add(int channel)
{
    // Makes each channel appear once: elements using 7, 3 and 7 give two rows, 7 and 3, in that
    // order until Sort.
    for (const TChannelSet* row : FRows)
        if (row && row->Channel == channel)
            return;
    FRows.push_back(new TChannelSet(Table, Table.Area(), Kind, channel));
}

void TChSetList::Clear()
{
    // A row that went with its area is null here, and deleting null does nothing.
    for (const QPointer<TChannelSet>& row : FRows)
        delete row.data();
    FRows.clear();
}

void TChSetList::Sort()
{
    // An empty list would make the sort read a row that does not exist.
    if (!FRows.empty())
        QuickSort(FRows, 0, static_cast<int>(FRows.size()) - 1);
}

void TChSetList::Layout(int top)
{
    for (TChannelSet* row : FRows) {
        if (!row)
            continue;
        row->move(0, top);
        // Leaves one pixel between rows: with height 25, a top of 26 gives 26, 52, 78.
        top += row->height() + 1;
    }
}

// ---------------------------------------------------------------- table

TChannelTable::TChannelTable(QWidget* panel, QWidget* area, TTerminal* terminal)
    : FPanel(panel), FArea(area), FTerminal(terminal)
{
    PrepareRun = [this] {
        // Without a bus nothing is compiled, and Show lists what the elements hold from before.
        if (TTerminal* bus = Bus())
            UCalculate::PrepareRun(*bus, TBRElement::FormulaElements(), &TBRElement::RebuildRefreshList);
    };
    UnmarkAll = &TEditPanel::UnmarkAll;
    MarkElement = &TEditPanel::MarkElement;
    TitleIn = new TChTitel(area, TitleInText());
    TitleOut = new TChTitel(area, TitleOutText());
}

TTerminal* TChannelTable::Bus() const
{
    return FTerminal ? FTerminal : uTerminal::Terminal();
}

void TChannelTable::Show()
{
    Inputs.Clear();
    Outputs.Clear();
    // Clear has just deleted the row this may point to; the next click would otherwise recolour
    // freed memory.
    FSelectedRow = nullptr;
    // Has to precede the loops, which read the compiled flag and channels of each element.
    if (PrepareRun)
        PrepareRun();
    for (const TSheet* sheet : TSheet::SheetList())
        for (const TBRElement* element : sheet->Elements)
            if (element->Compiled)
                for (int channel : element->InChannels)
                    Inputs.Add(channel);
    // An OutChannel of 0 gets no row; input channels are not filtered this way.
    for (const TSheet* sheet : TSheet::SheetList())
        for (const TBRElement* element : sheet->Elements)
            if (element->Compiled && element->OutChannel != 0)
                Outputs.Add(element->OutChannel);
    Inputs.Sort();
    // The input title fills 0 to 24, and one pixel stays free below it.
    Inputs.Layout(26);
    // The first free pixel below the inputs; QRect's bottom is the last one covered, hence the 1.
    // Two inputs end at 76, so this is 77, the output title goes to 79 and the first output to
    // 105. Without inputs the values are 25, 27 and 53.
    const int a = Inputs.Rows().empty() ? 25 : Inputs.Rows().back()->geometry().bottom() + 1;
    TitleOut->move(0, a + 2);
    Outputs.Sort();
    Outputs.Layout(a + 28);
    const int bottom =
        Outputs.Rows().empty() ? TitleOut->geometry().bottom() + 1 : Outputs.Rows().back()->geometry().bottom() + 1;
    // The scroll box scrolls over all rows.
    FArea->setMinimumSize(RowWidth, bottom);
    FPanel->setVisible(true);
}

void TChannelTable::Hide()
{
    FPanel->setVisible(false);
    FSelectedRow = nullptr;
}

void TChannelTable::LangUpdate()
{
    TitleIn->TitleLabel->setText(TitleInText());
    TitleOut->TitleLabel->setText(TitleOutText());
}

void TChannelTable::RowClick(TChannelSet* row)
{
    uDebugLog::DebugLn("TChannelSet.MouseClick");
    // The old row is recoloured before the new one, so clicking the selected row again leaves it
    // selected.
    if (FSelectedRow)
        FSelectedRow->SetColor(TChannelSet::RowColor);
    FSelectedRow = row;
    row->SetColor(TChannelSet::SelectColor);
    const TTerminal* bus = Bus();
    // The row is already shown as selected here, but the marks on the sheets stay as they were.
    if (!bus || row->Channel < 0 || row->Channel >= TTerminal::ChannelCount)
        return;
    const TKanal& kanal = bus->Channels[static_cast<std::size_t>(row->Channel)];
    // An input row marks the channel's listeners, an output row its triggers.
    const TPtrList& users = row->Kind == 1 ? kanal.Listeners : kanal.Triggers;
    if (UnmarkAll)
        UnmarkAll();
    if (!MarkElement)
        return;
    // A sub-element whose parent is not an element is skipped. An owner can be marked more than
    // once if several of its parts use the channel.
    for (TBRElement* element : users) {
        // A hidden sub-element stands for its owner.
        TBRElement* shown = element->Attached ? dynamic_cast<TBRElement*>(element->parentWidget()) : element;
        if (shown)
            MarkElement(shown);
    }
}

void TChannelTable::RowEnter(TChannelSet* row)
{
    // The selected row keeps its colour while the pointer passes over it; RowLeave makes the same
    // exception.
    if (row != FSelectedRow)
        row->SetColor(TChannelSet::HoverColor);
}

void TChannelTable::RowLeave(TChannelSet* row)
{
    if (row != FSelectedRow)
        row->SetColor(TChannelSet::RowColor);
}

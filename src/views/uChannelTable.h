#pragma once
// The channel table: a side panel of the sheet editor listing the channels
// the project reads (inputs) and sends on (outputs), each once, ascending.
// Clicking a row marks the elements that use the channel. The rows are built
// anew, after compiling every formula, each time the table is shown.
#include "foundation/uKeyedText.h"
#include "foundation/uTypes.h"

#include <QFrame>
#include <QPointer>

#include <functional>
#include <vector>

class QLabel;
class TBRElement;
class TChannelTable;
class TTerminal;

// The channel table's titles.
namespace uchanneltable {
inline constexpr TKeyedText schtverwein{"uchanneltable.schtverwein", "Verwendete Eingangskanäle"};
inline constexpr TKeyedText schtverwaus{"uchanneltable.schtverwaus", "Verwendete Ausgangskanäle"};
inline constexpr TKeyedText Texts[] = {schtverwein, schtverwaus};
} // namespace uchanneltable

// One channel row.
class TChannelSet : public QFrame {
public:
    static constexpr TColor HoverColor = 0xFEEFE7;
    static constexpr TColor SelectColor = 0xFBC7AA;
    static constexpr TColor RowColor = 0xE0E0E0;

    TChannelSet(TChannelTable& table, QWidget* area, int kind, int channel);

    const int Channel;
    const int Kind; // 1 input, 2 output
    QLabel* ChannelLabel = nullptr;

    void SetColor(TColor colour);
    TColor Color() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TChannelTable& Table;
};

// The title row of a list.
class TChTitel : public QFrame {
public:
    TChTitel(QWidget* area, const QString& caption);
    QLabel* TitleLabel = nullptr;
};

// The rows of one list, owned by it, in display order.
class TChSetList {
public:
    TChSetList(TChannelTable& table, int kind) : Table(table), Kind(kind) {}
    ~TChSetList() { Clear(); }
    TChSetList(const TChSetList&) = delete;
    TChSetList& operator=(const TChSetList&) = delete;

    void Add(int channel);
    void Clear();
    void Sort();
    void Layout(int top);

    // The rows are children of the channel area; a row that went with the
    // area is null here.
    const std::vector<QPointer<TChannelSet>>& Rows() const { return FRows; }

private:
    TChannelTable& Table;
    const int Kind;
    std::vector<QPointer<TChannelSet>> FRows;
};

class TChannelTable {
public:
    // `panel` is the side panel shown and hidden as a whole; `area` is the
    // scrolled widget the rows are placed in. Without a terminal the table
    // reads the program's channel bus, which may be built after the table.
    TChannelTable(QWidget* panel, QWidget* area, TTerminal* terminal = nullptr);

    void Show();
    void Hide();
    void LangUpdate();

    // Row events (the label forwards its events to its row).
    void RowClick(TChannelSet* row);
    void RowEnter(TChannelSet* row);
    void RowLeave(TChannelSet* row);

    QWidget* Area() const { return FArea; }
    TChannelSet* SelectedRow() const { return FSelectedRow; }

    // Compiles every formula and rebuilds the channels' lists; the start-up
    // routine may replace it. By default the run preparation over every
    // element of every sheet.
    std::function<void()> PrepareRun;
    // Marking on the sheets; by default the sheet editor's own.
    std::function<void()> UnmarkAll;
    std::function<void(TBRElement* element)> MarkElement;

    QPointer<TChTitel> TitleIn;
    QPointer<TChTitel> TitleOut;
    TChSetList Inputs{*this, 1};
    TChSetList Outputs{*this, 2};

private:
    QWidget* FPanel;
    QWidget* FArea;
    TTerminal* Bus() const;
    TTerminal* FTerminal;
    TChannelSet* FSelectedRow = nullptr;
};

#pragma once
// The terminal view: the raw traffic of the one port the user picks. The
// port threads and the transmit thread fill the buffers of TTerm (ports
// library); the 100 ms tick of the run moves them onto this sheet: bytes into
// the character box, received and sent frames into their grids.
#include "foundation/uKeyedText.h"
#include "foundation/uRunCycle.h"
#include "ports/uTerm.h"
#include "views/uBusState.h"
#include "views/uTermBox.h"

#include <QTableWidget>
#include <QWidget>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class TCons;

// The terminal sheet's header captions.
namespace tterminalsheet {
inline constexpr TKeyedText label1{"tterminalsheet.label1.caption", "Empfangene Befehle"};
inline constexpr TKeyedText label2{"tterminalsheet.label2.caption", "verarbeitet"};
inline constexpr TKeyedText label3{"tterminalsheet.label3.caption", "Gesendete Befehle"};
inline constexpr TKeyedText Texts[] = {label1, label2, label3};
} // namespace tterminalsheet

class TTerminalSheet : public QWidget {
public:
    explicit TTerminalSheet(QWidget* parent = nullptr);

    TTermBox* Box = nullptr;
    QFrame* Shape1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTableWidget* CommandRecvList = nullptr;
    QFrame* Shape2 = nullptr;
    QLabel* Label3 = nullptr;
    QTableWidget* CommandSendList = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The controls of the terminal's ribbon page that the view reads and writes.
struct TTermControls {
    QCheckBox* CheckBox1 = nullptr;
    QComboBox* ComboPortChoice = nullptr;
    QFrame* StatusFrame = nullptr;
};

// The GUI half of the terminal view over the producer half `TTerm`.
class TTermView {
public:
    static constexpr int MaxRows = 51;
    static constexpr int PauseMs = 100;

    TTermView(TTerm& term, TTerminalSheet& sheet, const TTermControls& controls,
              TConnectedQuery connected = uBusState::ProgramBusConnected);

    // The 100 ms tick, while the view is active.
    void Flush();
    // Empties box, grids, counters and buffers.
    void ClearAll();
    void ShowStatus();
    // Takes the check box and monitors the chosen port while active.
    void UpdateActive();
    // Rebuilds the port choice from the port list.
    void FillPortChoice();
    // The user picked an item of the port choice.
    void PortChoiceChange();

    // Plain operations for callers without the ribbon (tests, key commands).
    void SetActive(bool on);
    void ChoosePort(int index);

    int SelectedPort = 0;
    int ReceivedCounter = 0;
    int SentCounter = 0;

private:
    // The frames taken from a buffer (FRows) as rows: only those that stay.
    void AddRows(QTableWidget* grid, int& counter);
    // A cell's text, its item made when missing.
    static void SetCell(QTableWidget* grid, int row, int column, const QString& text);
    // The text of another cell, or none when that has no item.
    static void SetCell(QTableWidget* grid, int row, int column, const QTableWidgetItem* from);

    TTerm& Term;
    TTerminalSheet& Sheet;
    TTermControls Controls;
    TConnectedQuery Connected;
    std::vector<std::pair<std::string, const QString*>> FRows; // kept between flushes
    std::string FBytes;                                        // likewise
};

// The terminal and console views as the run cycle sees them.
class TTrafficViews final : public TRunViews {
public:
    TTrafficViews(TTermView& term, TTerm& producer, TCons& cons) : Term(term), Producer(producer), Cons(cons) {}

    void ShowStatus() override { Term.ShowStatus(); }
    void StreamStart() override;
    void StreamStop() override;
    void Flush() override;

private:
    TTermView& Term;
    TTerm& Producer;
    TCons& Cons;
};

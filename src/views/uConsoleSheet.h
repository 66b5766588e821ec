#pragma once
// The console: channel-0 texts shown in a memo on the console tab and, while
// recording, written to a record file. The port threads only put texts into
// a buffer (AddText); the 100 ms tick of the run processes them in the GUI
// thread (Flush).
#include "foundation/uBuffers.h"
#include "foundation/uDrawHelpers.h"
#include "foundation/uKeyedText.h"
#include "foundation/uRecordFile.h"
#include "foundation/uSettings.h"
#include "foundation/uTerminal.h"
#include "foundation/uTypes.h"
#include "views/uBusState.h"

#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QFrame;

// The console's texts: its first line and its record-file dialog's title.
namespace tconsolesheet {
inline constexpr TKeyedText memo1{"tconsolesheet.memo1.lines", "Konsole"};
inline constexpr TKeyedText sdatei{"ulangstrings.sdatei", "Datei"};
inline constexpr TKeyedText Texts[] = {memo1, sdatei};
} // namespace tconsolesheet

// The form of the console tab: a framed memo inside a scroll box.
class TConsoleSheet : public QWidget {
public:
    explicit TConsoleSheet(QWidget* parent = nullptr);

    QScrollArea* ScrollBox1 = nullptr;
    QWidget* Content = nullptr; // the scrolled area that holds frame and memo
    QFrame* Shape1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Frame and memo keep their distances to all four sides of the area.
    void PlaceMemo();
};

// The controls of the console's ribbon page that the console reads and
// colours. Any of them may be missing (tests leave some out).
struct TConsControls {
    QCheckBox* CheckBoxConsActive = nullptr;
    QCheckBox* CheckBoxConsRec = nullptr;
    QFrame* StatusFrame1 = nullptr;
    QFrame* StatusFrameConsRec = nullptr;
    QFrame* ConsFontColor = nullptr;
    QFrame* ConsBackColor = nullptr;
};

// One step of showing a console text: append a piece to the current line,
// or start a new line.
struct TConsStep {
    bool NewLine = false;
    std::string Piece;
    bool operator==(const TConsStep&) const = default;
};

namespace uConsoleSheet {

// The steps for one text as the dispatcher hands it over (type letter, then
// payload). A backslash followed by "n" ends a line; where none follows, a
// carriage return or a line feed does. Texts that do not start with one of
// the type letters S, F, s, f give no steps; empty pieces are left out.
std::vector<TConsStep> SplitText(std::string_view text);

// Status shapes: pen $FFFF when on and not connected, $FF00 when on and
// connected, $B4B4B4 when off.
TColor StatusColor(bool on, bool connected);

} // namespace uConsoleSheet

class TCons final : public TConsoleSink {
public:
    static constexpr int LineStep = 32;
    static constexpr int LineLimit = 64;
    static constexpr int MaxLastIndex = 200; // the memo keeps 201 lines
    static constexpr TColor StartFontColor = 0xECFFFF;
    static constexpr TColor StartBackColor = 0x474747;

    TCons(TConsoleSheet& sheet, const TConsControls& controls,
          TConnectedQuery connected = uBusState::ProgramBusConnected);
    ~TCons() override;
    TCons(const TCons&) = delete;
    TCons& operator=(const TCons&) = delete;

    // Any port thread, under the receive lock: buffers the text while the
    // console shows or records; the answer says whether it was taken.
    bool AddText(std::string_view text) override;

    // ---- GUI thread ----
    void Flush();
    void Clear();
    void StreamStart();
    void StreamStop();
    void SetActive(bool value);
    void SetRecording(bool value);
    void ShowStatus();
    void ProcessLine(std::string_view text);
    // The memo shows its last line.
    void ScrollToEnd();

    // The dialogs, thin over the setters below.
    void ChooseRecordFile();
    void ChooseFontColor();
    void ChooseBackColor();
    void ChooseFont();

    // A record file was chosen (as the dialog gives it): stored relative to
    // the project directory where possible; the next open replaces it.
    // Nothing while the file is open.
    void RecordFileChosen(const std::string& fileName);
    void ApplyFontColor(TColor colour);
    void ApplyBackColor(TColor colour);
    void ApplyMemoFont(const QFont& font);

    bool Active() const { return FActive.load(std::memory_order_relaxed); }
    bool Recording() const { return FRecording.load(std::memory_order_relaxed); }
    bool FileOpen() const { return RecordText.IsOpen(); }
    bool OpenedBefore() const { return FOpenedBefore; }
    // The name the next open uses.
    std::string RecordFileName() const;
    // The memo's lines as the console keeps them.
    const QStringList& Lines() const { return FLines; }

    std::string RecordFile = "ConsoleLog.txt";
    TStringExtendBuffer LineBuffer{LineStep};

    // For the project's general section.
    uDrawHelpers::TBRFont MemoFont() const;
    void SetMemoFont(const uDrawHelpers::TBRFont& font);
    TColor MemoBackColor() const;
    TColor MemoFontColor() const;

private:
    // A text's pieces and line breaks into the kept lines and the pending
    // memo change.
    void Take(std::string_view text);
    void AppendPiece(std::string_view piece);
    void NewLine();
    // Puts what the texts changed into the memo.
    void ShowPending();
    void OpenRecord();
    void CloseRecord();
    // Adds to the open record file's next flush.
    void RecordWrite(std::string_view bytes);
    // Hands what is written to the system. A write error ends the record
    // with its whole lines only, the loss notice and a word to the user
    // (TRecordFile), and switches recording off; false then.
    bool RecordFlush();
    void RecordFailed();
    void SetMemoColours(TColor font, TColor back);

    TConsoleSheet& Sheet;
    TConsControls Controls;
    TConnectedQuery Connected;
    std::atomic<bool> FActive{false};
    std::atomic<bool> FRecording{false};
    bool FOpenedBefore = false;
    TRecordFile RecordText;
    QStringList FLines;
    QString FPending;  // appended to the memo's end at the next show
    int FNewLines = 0; // line breaks in it
    int FDropped = 0;  // lines to take off the memo's start then
    QString DialogDir;
};

// The project's general section reads and writes the console's values here;
// the compile-state values go on to the target given for them.
class TConsSettingsTarget final : public TGeneralSettingsTarget {
public:
    TConsSettingsTarget(TCons& cons, const TConsControls& controls, TGeneralSettingsTarget& compileState);

    bool CompileStateDisplay() const override { return CompileState.CompileStateDisplay(); }
    void SetCompileStateDisplay(bool on) override { CompileState.SetCompileStateDisplay(on); }
    void SetCompileStateCheckBox(bool on) override { CompileState.SetCompileStateCheckBox(on); }

    bool ConsoleActive() const override { return Cons.Active(); }
    void SetConsoleActiveCheckBox(bool on) override;
    void SetConsoleActive(bool on) override;
    bool ConsoleRecording() const override { return Cons.Recording(); }
    void SetConsoleRecCheckBox(bool on) override;
    void SetConsoleRecording(bool on) override;
    void ShowConsoleStatus() override { Cons.ShowStatus(); }

    std::string ConsoleRecordFile() const override { return Cons.RecordFile; }
    void SetConsoleRecordFile(const std::string& fileName) override { Cons.RecordFile = fileName; }

    uDrawHelpers::TBRFont ConsoleFont() const override { return Cons.MemoFont(); }
    void SetConsoleFont(const uDrawHelpers::TBRFont& font) override { Cons.SetMemoFont(font); }
    void SetConsoleFontSwatch(TColor color) override;
    TColor ConsoleBackColor() const override { return Cons.MemoBackColor(); }
    void SetConsoleBackColor(TColor color) override;
    void SetConsoleBackSwatch(TColor color) override;

private:
    TCons& Cons;
    TConsControls Controls;
    TGeneralSettingsTarget& CompileState;
};

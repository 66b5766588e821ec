/*
 * Splits console texts into pieces and line breaks, keeps the newest lines, shows them in the memo
 * and passes them to the record file while recording is on. AddText puts a text into LineBuffer;
 * Flush later swaps the buffer and sends each text through Take, where AppendPiece and NewLine
 * change FLines and note the same change in FPending, FNewLines and FDropped. ShowPending then
 * carries the noted change into the memo, so FLines and the memo agree again after each call. The
 * record opens when recording and connection come together, in SetRecording or StreamStart, and
 * CloseRecord flushes once more before it closes.
 */
#include "views/uConsoleSheet.h"

#include "foundation/uDebugLog.h"
#include "foundation/uFileLoad.h"
#include "foundation/uFileNames.h"
#include "foundation/uNotifys.h"
#include "views/uViewColours.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFrame>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>

using uDrawHelpers::FromQColor;
using uDrawHelpers::ToQColor;

namespace {

constexpr TColor SheetColor = 0xE9DCD1;
constexpr TColor FrameColor = 0x6C6C6C;

bool IsTypeLetter(char c)
{
    return c == 'S' || c == 'F' || c == 's' || c == 'f';
}

QString FromBytes(std::string_view bytes)
{
    // The view has no terminating null, so its length goes along. Bytes that are not valid UTF-8
    // become replacement characters in the memo, while the record is handed the raw bytes.
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

// ---------------------------------------------------------------- the form

TConsoleSheet::TConsoleSheet(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConsoleSheet"));
    uViewColours::SetFillColor(this, SheetColor);
    resize(320, 244);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // Created without a parent, because setWidget makes the scroll area its owner.
    Content = new QWidget;
    uViewColours::SetFillColor(Content, SheetColor);
    ScrollBox1->setWidget(Content);
    // The area is stretched to the viewport, so Content gets the resize events that eventFilter
    // turns into PlaceMemo.
    ScrollBox1->setWidgetResizable(true);
    Content->installEventFilter(this);

    // Created before the memo: of two siblings the later one lies on top, so the frame stays
    // behind the text.
    Shape1 = new QFrame(Content);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    // These sizes, and the memo's below, are what PlaceMemo gives for an area of 320 x 244: 320 -
    // 32 = 288 and 244 - 32 = 212.
    Shape1->setGeometry(16, 16, 288, 212);
    uViewColours::SetFillColor(Shape1, FrameColor);
    uViewColours::SetPenColor(Shape1, FrameColor);

    Memo1 = new QPlainTextEdit(Content);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(24, 24, 280, 196);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont font(QStringLiteral("Lucida Console"));
    // Where the named family is missing, the hint makes the font matching prefer a monospaced
    // face.
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(17);
    Memo1->setFont(font);
    // TCons takes this text over as its first kept line, so it must be set before a TCons is built
    // on the sheet.
    Memo1->setPlainText(Tr(tconsolesheet::memo1));
}

void TConsoleSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ScrollBox1->setGeometry(rect());
}

// The area gets its size from the scroll box, which may happen after the
// sheet's own resize (a sheet on a page that is not shown yet): the memo
// follows the area, not the sheet.
bool TConsoleSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Content && event->type() == QEvent::Resize)
        PlaceMemo();
    // The resize is watched, not swallowed: the base answer lets Content handle the event itself.
    return QWidget::eventFilter(watched, event);
}

void TConsoleSheet::PlaceMemo()
{
    const QSize inner = Content->size();
    // An area smaller than the margins would give negative sizes; they are held at 0. The memo
    // starts 8 pixels inside the frame at the left and top and ends 8 pixels above its bottom.
    Shape1->setGeometry(16, 16, std::max(0, inner.width() - 32), std::max(0, inner.height() - 32));
    Memo1->setGeometry(24, 24, std::max(0, inner.width() - 40), std::max(0, inner.height() - 48));
}

// ---------------------------------------------------------------- helpers

namespace uConsoleSheet {

// For the characters S, a, b, backslash, n, c the steps are piece "ab", new line, piece "c". A
// text that ends with a break gives the new line as its last step, with no empty piece after it.
std::vector<TConsStep> SplitText(std::string_view text)
{
    std::vector<TConsStep> steps;
    if (text.empty() || !IsTypeLetter(text.front()))
        return steps;
    const auto append = [&steps](std::string_view piece) {
        if (!piece.empty())
            steps.push_back({false, std::string(piece)});
    };
    // Starts behind the type letter, which is neither shown nor recorded.
    std::size_t pos = 1;
    while (pos < text.size()) {
        // The search covers the whole rest of the text, so a backslash pair further on wins over a
        // carriage return or line feed that comes before it.
        std::size_t p = text.find("\\n", pos);
        std::size_t skip = 2;
        if (p == std::string_view::npos) {
            p = text.find_first_of("\r\n", pos);
            // The single control character is one byte, the backslash pair two. A carriage return
            // followed by a line feed therefore gives two new lines.
            skip = 1;
        }
        if (p == std::string_view::npos) {
            append(text.substr(pos));
            break;
        }
        append(text.substr(pos, p - pos));
        steps.push_back({true, {}});
        pos = p + skip;
    }
    return steps;
}

TColor StatusColor(bool on, bool connected)
{
    if (!on)
        return 0xB4B4B4;
    return connected ? 0x00FF00 : 0x00FFFF;
}

} // namespace uConsoleSheet

// ---------------------------------------------------------------- TCons

TCons::TCons(TConsoleSheet& sheet, const TConsControls& controls, TConnectedQuery connected)
    : Sheet(sheet), Controls(controls), Connected(std::move(connected)), DialogDir(QDir::currentPath())
{
    // FLines must mirror the memo from the start and hold at least one entry, since AppendPiece
    // writes to its last one. Splitting keeps empty parts, so even an empty memo gives one line.
    FLines = Sheet.Memo1->toPlainText().split(QLatin1Char('\n'));
    LineBuffer.SetLimit(LineLimit);
    LineBuffer.SetOnFull([](TBufferBase&) { TNotifys::ReceiveLoss(); });
    // Memo and swatches start with the same colours, because the colour dialogs take their
    // starting colour from the swatches.
    SetMemoColours(StartFontColor, StartBackColor);
    uViewColours::SetFillColor(Controls.ConsFontColor, StartFontColor);
    uViewColours::SetFillColor(Controls.ConsBackColor, StartBackColor);
}

TCons::~TCons() = default;

bool TCons::AddText(std::string_view text)
{
    // The flags are atomics as this runs outside the GUI thread. A text that crosses with a switch
    // may still be taken; AppendPiece and NewLine ask the flags again when it is processed.
    if (!Active() && !Recording())
        return false;
    LineBuffer.Put(text);
    return true;
}

void TCons::Flush()
{
    if (!LineBuffer.Swap())
        return;
    // The memo shows its last 201 lines: the texts of a busy tick change
    // the kept lines one by one, but the memo only once (ShowPending).
    std::string text;
    while (LineBuffer.Get(text))
        Take(text);
    ShowPending();
    // Hand what was recorded to the system at once: a program that ends
    // without closing the file loses at most the texts of one tick.
    RecordFlush();
}

void TCons::ProcessLine(std::string_view text)
{
    // The way around the buffer, for the GUI thread. Nothing is flushed to the record here;
    // recorded bytes wait for the next RecordFlush.
    Take(text);
    ShowPending();
}

void TCons::Take(std::string_view text)
{
    for (const TConsStep& step : uConsoleSheet::SplitText(text)) {
        if (step.NewLine)
            NewLine();
        else
            AppendPiece(step.Piece);
    }
}

void TCons::AppendPiece(std::string_view piece)
{
    if (piece.empty())
        return;
    // Recording comes before the check for Active and does not depend on it: a console that is
    // switched off still records.
    if (Recording())
        RecordWrite(piece);
    if (!Active())
        return;
    const QString added = FromBytes(piece);
    // The kept line and the pending text must get the same characters, or the memo would drift
    // away from FLines.
    FLines.back() += added;
    FPending += added;
}

void TCons::NewLine()
{
    // The record gets one line feed for each break, whichever separator the text used.
    if (Recording())
        RecordWrite("\n");
    if (!Active())
        return;
    // The index before the append. At 200 there are 201 lines, the new one makes 202, and the
    // first goes; at 199 the list grows to 201 and none is dropped.
    const qsizetype lastIndex = FLines.size() - 1;
    FLines.append(QString());
    FPending += QLatin1Char('\n');
    ++FNewLines;
    if (lastIndex >= MaxLastIndex) {
        FLines.removeFirst();
        ++FDropped;
    }
}

void TCons::ShowPending()
{
    // With 201 or more breaks no line that stood in the memo is left, so the text is set as a
    // whole from FLines. With 200 the old last line is still kept and the edit below is enough.
    if (FNewLines > MaxLastIndex) {
        // More lines came than the memo shows: written anew.
        Sheet.Memo1->setPlainText(FLines.join(QLatin1Char('\n')));
    } else if (!FPending.isEmpty()) {
        // One edit for the tick: the new text at the end (each line break
        // a new block), the lines that went out of view off the start.
        QTextCursor cursor(Sheet.Memo1->document());
        // The edit block joins insertion and removal, so the document reports one change instead
        // of several.
        cursor.beginEditBlock();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(FPending);
        if (FDropped > 0) {
            cursor.movePosition(QTextCursor::Start);
            // Selects the dropped lines together with their breaks: with FDropped at 3 the anchor
            // stays at the start and the cursor goes to the beginning of the fourth line.
            cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, FDropped);
            cursor.removeSelectedText();
        }
        cursor.endEditBlock();
    }
    // A new line shows the end; text added to the last line does not move.
    if (FNewLines > 0)
        ScrollToEnd();
    // All three describe one pending change and are reset together; a leftover count would remove
    // lines again at the next call.
    FPending.clear();
    FNewLines = 0;
    FDropped = 0;
}

void TCons::ScrollToEnd()
{
    QScrollBar* bar = Sheet.Memo1->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void TCons::Clear()
{
    // The pending change belongs to the old lines; kept, it would put their text into the cleared
    // memo at the next ShowPending.
    FPending.clear();
    FNewLines = 0;
    FDropped = 0;
    // One line with a blank, not an empty list, since AppendPiece needs a last line to write to.
    FLines = QStringList{QStringLiteral(" ")};
    Sheet.Memo1->setPlainText(FLines.front());
    LineBuffer.Clear();
}

void TCons::StreamStart()
{
    // Recording may have been switched on before the connection stood; SetRecording left the file
    // closed then, and it is opened here.
    if (Recording())
        OpenRecord();
    ShowStatus();
}

void TCons::StreamStop()
{
    // Recording is still on at this point, so the Flush inside CloseRecord also records the texts
    // that were waiting.
    if (Recording())
        CloseRecord();
    ShowStatus();
}

void TCons::SetActive(bool value)
{
    FActive = value;
    ShowStatus();
}

void TCons::SetRecording(bool value)
{
    FRecording = value;
    // Without a connection just the flag is set, and StreamStart opens the file later.
    if (value && Connected())
        OpenRecord();
    else if (!value && RecordText.IsOpen())
        CloseRecord();
    // Read after opening, since a failed first write has already switched FRecording off in
    // RecordFailed.
    ShowStatus();
}

void TCons::ShowStatus()
{
    const bool connected = Connected();
    uViewColours::SetPenColor(Controls.StatusFrame1, uConsoleSheet::StatusColor(Active(), connected));
    uViewColours::SetPenColor(Controls.StatusFrameConsRec, uConsoleSheet::StatusColor(Recording(), connected));
}

std::string TCons::RecordFileName() const
{
    if (RecordFile.empty())
        return TFileLoad::ProjectPath + "record.dat";
    return uFileNames::MakeAbsolutePath(RecordFile);
}

void TCons::OpenRecord()
{
    // Keeps a second start line out of a record that is already running.
    if (RecordText.IsOpen())
        return;
    const std::string name = RecordFileName();
    uDebugLog::DebugLn("Filename:", name);
    // A file that should be appended to but is missing is started afresh,
    // as on a first opening, so that the record is not lost.
    const bool append = FOpenedBefore && QFile::exists(QString::fromStdString(name));
    if (!RecordText.Open(QString::fromStdString(name),
                         append ? TRecordFile::TOpen::Append : TRecordFile::TOpen::Create)) {
        uDebugLog::DebugLn("File open error");
        return;
    }
    QByteArray head;
    // Sets the new start line apart from the earlier record, whose last line may have no break.
    if (append)
        head += '\n';
    head += uFileNames::RecordStartLine();
    RecordWrite(std::string_view(head.constData(), static_cast<std::size_t>(head.size())));
    // The start line is written out at once. If that fails, RecordFailed has run and FOpenedBefore
    // keeps its value, so a first opening still counts as not done.
    if (!RecordFlush())
        return;
    FOpenedBefore = true;
    uDebugLog::DebugLn("File opened");
}

void TCons::CloseRecord()
{
    if (!RecordText.IsOpen())
        return;
    Flush();
    // Asked again because the Flush above can meet a write error, which ends the record by itself.
    if (RecordText.IsOpen() && RecordText.Close())
        uDebugLog::DebugLn("File closed");
}

void TCons::RecordWrite(std::string_view bytes)
{
    RecordText.Add(bytes);
}

bool TCons::RecordFlush()
{
    if (RecordText.Flush())
        return true;
    RecordFailed();
    return false;
}

void TCons::RecordFailed()
{
    // The record ended: the switch says so, as if the user had switched it
    // off. Its handler is kept out, so that nothing runs again inside the
    // flush that failed.
    FRecording = false;
    if (Controls.CheckBoxConsRec) {
        const QSignalBlocker quiet(Controls.CheckBoxConsRec);
        Controls.CheckBoxConsRec->setChecked(false);
    }
    ShowStatus();
}

// ---------------------------------------------------------------- choices

void TCons::ChooseRecordFile()
{
    if (RecordText.IsOpen())
        return;
    // A relative name is put under the directory the program had when this object was built;
    // filePath returns an absolute name unchanged.
    const QString start = QDir(DialogDir).filePath(QString::fromStdString(RecordFile));
    const QString name = QFileDialog::getSaveFileName(Sheet.window(), Tr(tconsolesheet::sdatei), start);
    if (!name.isEmpty())
        RecordFileChosen(name.toStdString());
}

void TCons::RecordFileChosen(const std::string& fileName)
{
    // Checked again after ChooseRecordFile did so: the dialog runs an event loop, and the stream
    // may start and open the file meanwhile.
    if (RecordText.IsOpen())
        return;
    RecordFile = uFileNames::MakeRelativePath(fileName);
    // A newly chosen name counts as never opened, so OpenRecord creates the file instead of
    // appending.
    FOpenedBefore = false;
}

void TCons::ChooseFontColor()
{
    const QColor start = ToQColor(uViewColours::FillColor(Controls.ConsFontColor));
    const QColor chosen = QColorDialog::getColor(start, Sheet.window());
    // A cancelled dialog gives an invalid colour; the starting colour is then applied again.
    ApplyFontColor(FromQColor(chosen.isValid() ? chosen : start));
}

void TCons::ChooseBackColor()
{
    const QColor start = ToQColor(uViewColours::FillColor(Controls.ConsBackColor));
    const QColor chosen = QColorDialog::getColor(start, Sheet.window());
    ApplyBackColor(FromQColor(chosen.isValid() ? chosen : start));
}

void TCons::ChooseFont()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, Sheet.Memo1->font(), Sheet.window());
    if (ok)
        ApplyMemoFont(font);
}

void TCons::ApplyFontColor(TColor colour)
{
    // The palette is set as a pair, so the background is read back from the memo and passed
    // through unchanged.
    SetMemoColours(colour, MemoBackColor());
    uViewColours::SetFillColor(Controls.ConsFontColor, colour);
}

void TCons::ApplyBackColor(TColor colour)
{
    SetMemoColours(MemoFontColor(), colour);
    uViewColours::SetFillColor(Controls.ConsBackColor, colour);
}

void TCons::ApplyMemoFont(const QFont& font)
{
    Sheet.Memo1->setFont(font);
}

void TCons::SetMemoColours(TColor font, TColor back)
{
    QPalette p = Sheet.Memo1->palette();
    p.setColor(QPalette::Text, ToQColor(font));
    p.setColor(QPalette::Base, ToQColor(back));
    Sheet.Memo1->setPalette(p);
}

TColor TCons::MemoBackColor() const
{
    // The memo's palette is the one place where its colours are kept; no field has to be held in
    // step with it.
    return FromQColor(Sheet.Memo1->palette().color(QPalette::Base));
}

TColor TCons::MemoFontColor() const
{
    return FromQColor(Sheet.Memo1->palette().color(QPalette::Text));
}

uDrawHelpers::TBRFont TCons::MemoFont() const
{
    return uDrawHelpers::FromQFont(Sheet.Memo1->font(), MemoFontColor());
}

void TCons::SetMemoFont(const uDrawHelpers::TBRFont& font)
{
    // The console lines up columns of device output: a family that this
    // machine lacks falls back to a fixed-pitch face, not the default one.
    QFont memoFont = uDrawHelpers::ToQFont(font);
    memoFont.setStyleHint(QFont::Monospace);
    memoFont.setFixedPitch(true);
    Sheet.Memo1->setFont(memoFont);
    // The font record carries the text colour as well; the background stays as it is.
    SetMemoColours(uDrawHelpers::ColorToRGB(font.Color), MemoBackColor());
}

// ---------------------------------------------------------------- settings

TConsSettingsTarget::TConsSettingsTarget(TCons& cons, const TConsControls& controls,
                                         TGeneralSettingsTarget& compileState)
    : Cons(cons), Controls(controls), CompileState(compileState)
{
}

void TConsSettingsTarget::SetConsoleActiveCheckBox(bool on)
{
    // Sets just the check box; the console's own state comes through SetConsoleActive.
    if (Controls.CheckBoxConsActive)
        Controls.CheckBoxConsActive->setChecked(on);
}

void TConsSettingsTarget::SetConsoleActive(bool on)
{
    Cons.SetActive(on);
}

void TConsSettingsTarget::SetConsoleRecCheckBox(bool on)
{
    if (Controls.CheckBoxConsRec)
        Controls.CheckBoxConsRec->setChecked(on);
}

void TConsSettingsTarget::SetConsoleRecording(bool on)
{
    Cons.SetRecording(on);
}

void TConsSettingsTarget::SetConsoleFontSwatch(TColor color)
{
    // Colours the swatch alone. The memo's text colour comes with the font through SetMemoFont.
    uViewColours::SetFillColor(Controls.ConsFontColor, uDrawHelpers::ColorToRGB(color));
}

void TConsSettingsTarget::SetConsoleBackColor(TColor color)
{
    // ApplyBackColor colours the memo and its swatch together.
    Cons.ApplyBackColor(color);
}

void TConsSettingsTarget::SetConsoleBackSwatch(TColor color)
{
    uViewColours::SetFillColor(Controls.ConsBackColor, color);
}

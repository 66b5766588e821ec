/*
 * Checks the console: how received texts become lines, what the memo shows, and what goes to the
 * record file. A text carries a leading kind letter; AddText takes it if the console is active or
 * recording, and Flush then works off what is waiting, as one tick. The fixture points the project
 * path at a temporary directory and imitates the connection with a flag plus StreamStart and
 * StreamStop, which open and close the record. Later tests make writes fail through a full disk or
 * a file-size limit, and the last ones cover colours, font and the project settings.
 */
#include "support/file_size_limit.h"
#include "support/full_disk.h"

#include "foundation/uFileLoad.h"
#include "foundation/uNotifys.h"
#include "foundation/uSettings.h"
#include "views/uConsoleSheet.h"
#include "views/uViewColours.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>

#include <atomic>
#include <memory>

namespace {

using uDrawHelpers::ToQColor;

// A step is either a piece of text (false) or the start of a new line (true, with empty text).
TConsStep Piece(const char* text)
{
    return {false, text};
}
const TConsStep NL{true, {}};

TEST(ConsoleSplit, StepsOfTexts)
{
    struct Case {
        const char* text;
        std::vector<TConsStep> steps;
    };
    // The first letter is the kind: S and F work in either case and are stripped, another letter
    // such as X yields no steps. If the text holds a written backslash-n, that alone splits it and
    // a CR stays in the piece; otherwise CR and LF each start a line, so "s\r\n" gives two. Empty
    // pieces yield no step, hence "S\\n" is a single line start.
    const Case cases[] = {
        {"SEins\\n", {Piece("Eins"), NL}},
        {"F12,3", {Piece("12,3")}},
        {"Fabc", {Piece("abc")}},
        {"Sa\\nb\\nc", {Piece("a"), NL, Piece("b"), NL, Piece("c")}},
        {"S\\n", {NL}},
        {"Sa\rb", {Piece("a"), NL, Piece("b")}},
        {"Sa\nb\n", {Piece("a"), NL, Piece("b"), NL}},
        // A CR before a backslash-n stays inside the piece.
        {"Sa\rb\\nc", {Piece("a\rb"), NL, Piece("c")}},
        {"s\r\n", {NL, NL}},
        {"fx", {Piece("x")}},
        {"Xabc\\n", {}},
        {"", {}},
        {"S", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uConsoleSheet::SplitText(c.text), c.steps) << c.text;
}

TEST(ConsoleStatus, Colours)
{
    // The first argument is the switch, the second the connection. A switch that is off wins over
    // the connection, so the third case stays grey although connected.
    EXPECT_EQ(uConsoleSheet::StatusColor(true, false), 0xFFFF);
    EXPECT_EQ(uConsoleSheet::StatusColor(true, true), 0xFF00);
    EXPECT_EQ(uConsoleSheet::StatusColor(false, true), 0xB4B4B4);
}

// Owns everything the console works on. Sheet, Controls and Connected are declared before Cons,
// and TearDown drops Cons first, so they outlive it.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        SavedProjectPath = TFileLoad::ProjectPath;
        // ProjectPath is static and shared by other tests, so the old value is kept and put back
        // in TearDown. QTemporaryDir gives its path without a closing slash, which is added here.
        TFileLoad::ProjectPath = Dir.path().toStdString() + "/";
        // Ribbon is the parent of these controls and deletes them; TConsControls merely holds the
        // pointers.
        Controls.CheckBoxConsActive = new QCheckBox(&Ribbon);
        Controls.CheckBoxConsRec = new QCheckBox(&Ribbon);
        Controls.StatusFrame1 = new QFrame(&Ribbon);
        Controls.StatusFrameConsRec = new QFrame(&Ribbon);
        Controls.ConsFontColor = new QFrame(&Ribbon);
        Controls.ConsBackColor = new QFrame(&Ribbon);
        Cons = std::make_unique<TCons>(Sheet, Controls, [this] { return Connected.load(); });
        // Clear leaves one line holding a single blank, which is why the first expected line in
        // the tests below begins with a space.
        Cons->Clear();
    }
    void TearDown() override
    {
        Cons.reset();
        TFileLoad::ProjectPath = SavedProjectPath;
    }

    // One text in one tick. Tests of busy ticks call AddText several times before a single Flush
    // instead.
    void Receive(std::string_view text)
    {
        Cons->AddText(text);
        Cons->Flush();
    }
    // A missing file gives a marker text, so it cannot be mistaken for an empty record.
    QString Read(const QString& name) const
    {
        QFile f(Dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<missing>");
        return QString::fromUtf8(f.readAll());
    }
    // The flag changes before the call, here and in Disconnect, so that Cons already gets the new
    // state from its callback while it starts or stops.
    void Connect()
    {
        Connected = true;
        Cons->StreamStart();
    }
    void Disconnect()
    {
        Connected = false;
        Cons->StreamStop();
    }
    static TColor Pen(const QFrame* f) { return uViewColours::PenColor(f); }

    QTemporaryDir Dir;
    std::string SavedProjectPath;
    QWidget Ribbon;
    TConsoleSheet Sheet;
    TConsControls Controls;
    std::atomic<bool> Connected{false};
    std::unique_ptr<TCons> Cons;
};

TEST_F(ConsoleTest, TakesTextOnlyWhileActiveOrRecording)
{
    // Neither switch is on yet, so the text is refused and AddText returns false. One of the two
    // is enough to take it.
    EXPECT_FALSE(Cons->AddText("Sa"));
    Cons->SetRecording(true);
    EXPECT_TRUE(Cons->AddText("Sa"));
    Cons->SetRecording(false);
    Cons->SetActive(true);
    EXPECT_TRUE(Cons->AddText("Sb"));
}

TEST_F(ConsoleTest, PiecesJoinTheCurrentLineAfterTheClearBlank)
{
    Cons->SetActive(true);
    Receive("F12,3");
    Receive("F4");
    EXPECT_EQ(Cons->Lines(), QStringList{" 12,34"});
    // The kind letter has no effect on joining: the S text continues the line the F texts began,
    // and the part after the line start opens the next one.
    Receive("SEins\\nZwei");
    EXPECT_EQ(Cons->Lines(), (QStringList{" 12,34Eins", "Zwei"}));
    EXPECT_EQ(Sheet.Memo1->toPlainText(), QStringLiteral(" 12,34Eins\nZwei"));
    Cons->SetActive(false);
    Receive("Shidden\\n"); // not taken at all
    EXPECT_EQ(Cons->Lines().size(), 2);
    Cons->Clear();
    EXPECT_EQ(Sheet.Memo1->toPlainText(), QStringLiteral(" "));
}

TEST_F(ConsoleTest, MemoKeeps201Lines)
{
    // ProcessLine works at once, without the queue, so no Flush follows. The lines kept at the end
    // are "1" to "200" plus the empty one begun by the last text.
    Cons->SetActive(true);
    for (int i = 0; i < 201; ++i)
        Cons->ProcessLine("S" + std::to_string(i) + "\\n");
    // 201 new lines started: the line holding " 0" is gone.
    EXPECT_EQ(Cons->Lines().size(), 201);
    EXPECT_EQ(Cons->Lines().front(), QStringLiteral("1"));
    EXPECT_EQ(Sheet.Memo1->document()->blockCount(), 201);
    EXPECT_EQ(Sheet.Memo1->document()->firstBlock().text(), QStringLiteral("1"));
}

// A busy tick: the kept lines change text by text, the memo once (written
// anew when more lines came than it shows), and it shows the same as after
// texts one by one.
TEST_F(ConsoleTest, ABusyTickShowsTheSameLines)
{
    Cons->SetActive(true);
    // 60 texts of 5 lines give " 0" to "299" and the empty line begun at the end, 301 in all. The
    // limit of 201 drops the first 100, so "100" is in front.
    for (int i = 0; i < 60; ++i) {
        std::string text = "S";
        for (int j = 0; j < 5; ++j)
            text += std::to_string(i * 5 + j) + "\\n";
        Cons->AddText(text);
    }
    Cons->Flush();
    ASSERT_EQ(Cons->Lines().size(), 201);
    EXPECT_EQ(Cons->Lines().front(), QStringLiteral("100"));
    EXPECT_EQ(Sheet.Memo1->toPlainText(), Cons->Lines().join(QLatin1Char('\n')));
    EXPECT_EQ(Sheet.Memo1->document()->blockCount(), 201);
    // The 50 pieces and the "y" all land on the empty last line. The one line start in "y\\nz"
    // pushes a line out at the front, so the long line ends up at index 199 and "z" at 200.
    for (int i = 0; i < 50; ++i)
        Cons->AddText("Sx");
    Cons->AddText("Sy\\nz");
    Cons->Flush();
    EXPECT_EQ(Cons->Lines().at(199), QString(50, u'x') + QStringLiteral("y"));
    EXPECT_EQ(Cons->Lines().back(), QStringLiteral("z"));
    EXPECT_EQ(Sheet.Memo1->toPlainText(), Cons->Lines().join(QLatin1Char('\n')));
    EXPECT_EQ(Sheet.Memo1->document()->blockCount(), 201);
    // Fewer new lines than the memo shows: appended, the oldest taken off.
    for (int i = 0; i < 30; ++i)
        Cons->AddText("Sw" + std::to_string(i) + "\n");
    Cons->Flush();
    // "w0" joins the "z" at index 200, then 30 line starts move that line up to 200 - 30 = 170.
    EXPECT_EQ(Cons->Lines().at(170), QStringLiteral("zw0"));
    EXPECT_EQ(Sheet.Memo1->toPlainText(), Cons->Lines().join(QLatin1Char('\n')));
    EXPECT_EQ(Sheet.Memo1->document()->blockCount(), 201);
}

TEST_F(ConsoleTest, RecordFileSequence)
{
    // The start line written at each opening: free text, then a time as two digits, colon, two
    // digits, dot, two digits.
    const QRegularExpression separator(QStringLiteral("^--- .+ \\d\\d:\\d\\d\\.\\d\\d ---$"));
    Cons->RecordFile = "log.txt";
    Cons->SetRecording(true); // disconnected: opens nothing
    EXPECT_FALSE(Cons->FileOpen());
    EXPECT_FALSE(QFile::exists(Dir.filePath("log.txt")));

    QFile old(Dir.filePath("log.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content\n");
    old.close();

    // The first opening replaces a file that was there before: "old content" must not show up in
    // the three parts checked below.
    Connect();
    ASSERT_TRUE(Cons->FileOpen());
    Cons->AddText("Sa\\nb");
    Cons->Flush();
    EXPECT_TRUE(Read("log.txt").endsWith(QStringLiteral("---\na\nb"))) << "on disk while the file is open";
    Disconnect(); // closing flushes the pending text
    EXPECT_FALSE(Cons->FileOpen());
    QStringList lines = Read("log.txt").split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(separator.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "a");
    EXPECT_EQ(lines[2], "b");

    Connect();                 // the second open appends: a line end, then the separator
    Cons->SetRecording(false); // switched off while connected closes
    EXPECT_FALSE(Cons->FileOpen());
    lines = Read("log.txt").split('\n');
    // The record ended in "b" without a line end. The opening adds one, then the separator with
    // its own, so the split gives separator, a, b, separator and an empty rest.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[2], "b");
    EXPECT_TRUE(separator.match(lines[3]).hasMatch());
    EXPECT_EQ(lines[4], "");
    Cons->SetRecording(true); // switched on while connected opens at once
    EXPECT_TRUE(Cons->FileOpen());
    Disconnect(); // after a terminated line the empty line shows
    lines = Read("log.txt").split('\n');
    // The same line end comes even though the record already ended in one, which leaves an empty
    // line at index 4 before the third separator at index 5.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[4], "");
    EXPECT_TRUE(separator.match(lines[5]).hasMatch());

    // A chosen file is replaced on the next open.
    Cons->RecordFileChosen(Dir.filePath("log.txt").toStdString());
    EXPECT_EQ(Cons->RecordFile, "log.txt"); // stored relative to the project
    Connect();
    EXPECT_TRUE(Cons->FileOpen());
    Cons->RecordFileChosen("other.txt"); // refused while open
    EXPECT_EQ(Cons->RecordFile, "log.txt");
    Disconnect();
    // Replaced, not appended to: just the separator and the empty rest after its line end, since
    // nothing was received in this run.
    EXPECT_EQ(Read("log.txt").split('\n').size(), 2);
}

TEST_F(ConsoleTest, EmptyNameAndMissingFile)
{
    // With no name set the record goes to "record.dat" in the project directory.
    Cons->RecordFile.clear();
    Cons->SetRecording(true);
    Connect();
    Disconnect();
    EXPECT_TRUE(QFile::exists(Dir.filePath("record.dat")));
    EXPECT_TRUE(Cons->OpenedBefore());

    // The file vanished between two runs: the next open creates it anew.
    ASSERT_TRUE(QFile::remove(Dir.filePath("record.dat")));
    Connect();
    EXPECT_TRUE(Cons->FileOpen());
    Cons->AddText("Sx");
    Disconnect();
    const QStringList lines = Read("record.dat").split('\n');
    // An appended opening would put a line end first and make three parts. A file created anew
    // starts with the separator, although OpenedBefore is already true.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("--- "));
    EXPECT_EQ(lines[1], "x");
}

TEST_F(ConsoleTest, UnwritableFileStaysClosed)
{
    // Missing directories are not created. The failed opening leaves the file closed and does not
    // count as opened before.
    Cons->RecordFile = Dir.filePath("no/such/dir/log.txt").toStdString();
    Cons->SetRecording(true);
    Connect();
    EXPECT_FALSE(Cons->FileOpen());
    EXPECT_FALSE(Cons->OpenedBefore());
}

// The record with its dated start lines as "START".
QString Started(QString text)
{
    // With the multiline option ^ and $ match at every line, so each start line in the text is
    // replaced, not just the first.
    static const QRegularExpression start(QStringLiteral("^--- .+ ---$"), QRegularExpression::MultilineOption);
    return text.replace(start, QStringLiteral("START"));
}

// A disk that fills while recording, or is full from the start: the texts
// that do not reach the file give the loss notice, the file closes and
// holds whole lines only.
TEST_F(ConsoleTest, AFullDiskGivesTheLossNotice)
{
    // The small disk cannot be set up everywhere; the test is then skipped with the reason instead
    // of failing.
    TFullDisk disk(Dir.path());
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    Cons->RecordFile = disk.FilePath(QStringLiteral("log.txt")).toStdString();
    // 100 letters and a line end make 101 bytes in the file, so 60 texts need 6060 bytes and
    // overrun the 4096 of the first round.
    const std::string line = "S" + std::string(100, 'x') + "\\n";
    // The whole group is optional, because with no room at all not even the start line fits and
    // the file stays empty.
    static const QRegularExpression whole(QStringLiteral("^(START\n(x{100}\n)*)?$"));
    for (const long room : {4096L, 0L}) {
        SCOPED_TRACE(room);
        // The leftovers of the round before go first, so that Fill counts the room from a freed
        // disk and the record begins as a new file.
        QFile::remove(disk.FilePath(QStringLiteral("filler")));
        QFile::remove(disk.FilePath(QStringLiteral("log.txt")));
        ASSERT_TRUE(disk.Fill(room));
        // Switched on in both rounds, since a write error switches recording off, as the next test
        // checks.
        Cons->SetRecording(true);
        // The notice counter runs on across tests, so it is compared with its value from before
        // the connect and not with zero.
        const std::uint64_t losses = TNotifys::RaiseCount(TNotifys::TNotice::ReceiveLoss);
        Connect();
        for (int i = 0; i < 60; ++i) // more than the room
            Receive(line);
        Disconnect();
        EXPECT_GT(TNotifys::RaiseCount(TNotifys::TNotice::ReceiveLoss), losses);
        EXPECT_FALSE(Cons->FileOpen());
        QFile file(disk.FilePath(QStringLiteral("log.txt")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = Started(QString::fromUtf8(file.readAll()));
        EXPECT_TRUE(whole.match(text).hasMatch()) << text.right(60).toStdString();
    }
}

// A write that meets the file-size limit ends the record with its last
// whole line, even where a line begun in an earlier tick is cut; the
// recording switch shows it off, and switching it on again records on.
TEST_F(ConsoleTest, AWriteErrorEndsTheRecordWithItsLastWholeLineAndSwitchesItOff)
{
    struct TCase {
        const char* What;
        bool AtStart; // the limit holds from the connect, Room counted from 0
        std::vector<const char*> Ticks;
        int Room; // bytes the limit leaves after the start line
        const char* Kept;
    };
    // "one" and "two" take 4 bytes each with their line ends. Room 10 therefore cuts "three" after
    // 2 bytes, and the record is shortened to 8. In the third case "one\nfour" fits with 8 bytes,
    // but "five" overruns, and "four" from the tick before must go as well, leaving 4. In the last
    // case the limit of 10 falls inside the start line, so nothing stays.
    const TCase cases[] = {
        {"inside a line", false, {"Sone\\ntwo\\nthree\\n"}, 10, "START\none\ntwo\n"},
        {"at a line's end", false, {"Sone\\ntwo\\n"}, 4, "START\none\n"},
        {"a line begun a tick before", false, {"Sone\\nfour", "Sfive\\n"}, 10, "START\none\n"},
        {"inside the start line", true, {"Sone\\n"}, 10, ""},
    };
    Cons->RecordFile = "log.txt";
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Choosing the file makes the next opening replace it, so the record of the previous case
        // does not count into the sizes.
        Cons->RecordFileChosen(Dir.filePath("log.txt").toStdString()); // a new file
        // The check box is set by hand beside SetRecording, so that the test can see the console
        // clear it after the error.
        Controls.CheckBoxConsRec->setChecked(true);
        Cons->SetRecording(true);
        const std::uint64_t losses = TNotifys::RaiseCount(TNotifys::TNotice::ReceiveLoss);
        {
            // The limit lives in this block alone. It has to be gone before the record is read and
            // recording starts again below.
            std::unique_ptr<TFileSizeLimit> limit;
            if (c.AtStart)
                limit = std::make_unique<TFileSizeLimit>(c.Room);
            Connect();
            // The connect has written the start line by now, so its length is part of the measured
            // size and Room counts the bytes after it.
            if (!limit)
                limit = std::make_unique<TFileSizeLimit>(QFileInfo(Dir.filePath("log.txt")).size() + c.Room);
            ASSERT_TRUE(limit->Set());
            for (const char* text : c.Ticks)
                Receive(text);
        }
        EXPECT_FALSE(Cons->FileOpen());
        EXPECT_GT(TNotifys::RaiseCount(TNotifys::TNotice::ReceiveLoss), losses);
        EXPECT_FALSE(Cons->Recording());
        EXPECT_FALSE(Controls.CheckBoxConsRec->isChecked());
        EXPECT_EQ(Pen(Controls.StatusFrameConsRec), 0xB4B4B4);
        // The limit is lifted, yet this text must not reach the file, because recording is now
        // off.
        Receive("Slost\\n");
        EXPECT_EQ(Started(Read("log.txt")).toStdString(), c.Kept);

        // Still connected, so switching on opens the file at once and appends a new start line.
        Cons->SetRecording(true);
        Receive("Sagain\\n");
        Disconnect();
        EXPECT_TRUE(Started(Read("log.txt")).endsWith("START\nagain\n")) << Read("log.txt").toStdString();
        Cons->SetRecording(false);
    }
}

TEST_F(ConsoleTest, StatusPensFollowActiveRecordingAndConnection)
{
    // Each frame follows its own switch but both follow the same connection: on and waiting is
    // 0xFFFF, on and connected 0xFF00, off 0xB4B4B4.
    Cons->SetActive(true);
    EXPECT_EQ(Pen(Controls.StatusFrame1), 0xFFFF);
    EXPECT_EQ(Pen(Controls.StatusFrameConsRec), 0xB4B4B4);
    Cons->SetRecording(true);
    Connect();
    EXPECT_EQ(Pen(Controls.StatusFrame1), 0xFF00);
    EXPECT_EQ(Pen(Controls.StatusFrameConsRec), 0xFF00);
    Disconnect();
    // Losing the connection leaves the recording switch on, unlike a write error, so the pen goes
    // back to waiting and not to off.
    EXPECT_EQ(Pen(Controls.StatusFrameConsRec), 0xFFFF);
}

TEST_F(ConsoleTest, ColoursAndFont)
{
    // The two frames in the ribbon are colour samples that must match the memo, both with the
    // starting colours and after each change.
    EXPECT_EQ(uViewColours::FillColor(Controls.ConsFontColor), 0xECFFFF);
    EXPECT_EQ(Cons->MemoBackColor(), 0x474747);
    Cons->ApplyFontColor(0x0000FF);
    Cons->ApplyBackColor(0x112233);
    EXPECT_EQ(Cons->MemoFontColor(), 0x0000FF);
    EXPECT_EQ(uViewColours::FillColor(Controls.ConsFontColor), 0x0000FF);
    EXPECT_EQ(Cons->MemoBackColor(), 0x112233);
    EXPECT_EQ(uViewColours::FillColor(Controls.ConsBackColor), 0x112233);
    QFont f(QStringLiteral("Serif"));
    f.setPointSize(20);
    Cons->ApplyMemoFont(f);
    EXPECT_EQ(Sheet.Memo1->font().pointSize(), 20);
    // A QFont carries no colour, so a new font must leave the chosen text colour as it was.
    EXPECT_EQ(uViewColours::FillColor(Controls.ConsFontColor), 0x0000FF);
}

TEST_F(ConsoleTest, GeneralSectionKeys)
{
    // The settings object writes through the target, which passes each value on to the console and
    // the controls. This is the way a project's general section reaches them.
    TGeneralSettingsHolder compile;
    TConsSettingsTarget target(*Cons, Controls, compile);
    TProjectGeneralSettings settings;
    settings.SetTarget(&target);

    bool on = true;
    settings.SetConsoleActive(on);
    EXPECT_TRUE(Controls.CheckBoxConsActive->isChecked());
    EXPECT_TRUE(Cons->Active());
    // On but not connected, so the pen shows the waiting colour. The recording frame below does
    // the same.
    EXPECT_EQ(Pen(Controls.StatusFrame1), 0xFFFF);
    settings.SetConsoleRecActive(on);
    EXPECT_TRUE(Controls.CheckBoxConsRec->isChecked());
    EXPECT_TRUE(Cons->Recording());
    EXPECT_EQ(Pen(Controls.StatusFrameConsRec), 0xFFFF);

    std::string file = "rec.txt";
    settings.SetConsoleRecFile(file);
    EXPECT_EQ(Cons->RecordFile, "rec.txt");

    uDrawHelpers::TBRFont font;
    font.Name = "Serif";
    font.Size = 14;
    font.Color = 0x00FF00;
    settings.SetConsoleFont(font);
    EXPECT_EQ(Cons->MemoFontColor(), 0x00FF00);
    EXPECT_EQ(uViewColours::FillColor(Controls.ConsFontColor), 0x00FF00);
    // Reading back starts from an empty font, so size and colour can only come from the console.
    uDrawHelpers::TBRFont back;
    settings.GetConsoleFont(back);
    EXPECT_EQ(back.Size, 14);
    EXPECT_EQ(back.Color, 0x00FF00);
    font.Name = "No Such Console Face";
    settings.SetConsoleFont(font);
    // Which face replaces the missing one depends on the machine, so the test compares widths:
    // four narrow and four wide letters are equally long only in a fixed-pitch face.
    const QFontMetrics metrics(Sheet.Memo1->font());
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("WWWW")))
        << "a missing family falls back to a fixed-pitch face, not "
        << QFontInfo(Sheet.Memo1->font()).family().toStdString();

    TColor colour = 0x010203;
    settings.SetConsoleBackColor(colour);
    EXPECT_EQ(Cons->MemoBackColor(), 0x010203);
    EXPECT_EQ(uViewColours::FillColor(Controls.ConsBackColor), 0x010203);
    TColor saved = 0;
    settings.GetConsoleBackColor(saved);
    EXPECT_EQ(saved, 0x010203);
}

} // namespace

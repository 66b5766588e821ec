/*
 * Drives a file recorder element by hand and compares the text it leaves in a temporary project
 * directory. A test sets the formulas with Channels, opens the connection with Start, passes
 * device frames to the terminal with Frames and reads the result through Lines once Stop or a
 * refresh tick has written the waiting rows. Time comes from a counter the tests advance
 * themselves, so the recorded seconds are exact. The project path, the notices and the tick source
 * are static state shared with other tests, so the fixture sets and clears them. The later tests
 * provoke files that cannot be opened, size limits and full disks.
 */
#include "support/element_fixture.h"
#include "support/file_size_limit.h"
#include "support/full_disk.h"

#include "elements/charts/uBRFileRec.h"
#include "elements/indicators/uBRNumericDisp.h"
#include "foundation/uNotifys.h"
#include "foundation/uTickCount.h"
#include "framework/propedit/uEETextEntries.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

class FileRecTest : public ElementClassTest {
protected:
    // The tick source goes in before the recorder exists, and the project path ends in a slash
    // because the resolved name is the path followed directly by the file name.
    void SetUp() override
    {
        ElementClassTest::SetUp();
        TVirtualTickcount64::SetProgram(&Counter);
        TBRFileRec::BuildFLSet();
        TBRFileRec::BuildListing();
        ASSERT_TRUE(Project.isValid());
        TFileLoad::ProjectPath = Project.path().toStdString() + "/";
        TNotifys::Reset();
        Rec = static_cast<TBRFileRec*>(TBRFileRec::ElemCreate());
    }
    // Counter is a member of the fixture and dies after this method, so the static tick source
    // must let go of it here; the project path would otherwise name a directory that is removed
    // with Project.
    void TearDown() override
    {
        TNotifys::Reset();
        TFileLoad::ProjectPath.clear();
        TVirtualTickcount64::SetProgram(nullptr);
        ElementClassTest::TearDown();
    }
    // The recorder itself is column 1 and takes the first source, the columns from 2 on take
    // theirs through SetChannelSource. {"#1", "", "#3"} gives a count of 3, "#1" for the recorder,
    // a blank column 2 and "#3" for column 3. The list must hold at least one entry, since the
    // first is read unchecked.
    void Channels(const std::vector<std::string>& sources)
    {
        int qty = static_cast<int>(sources.size());
        Rec->SetChannelQty(qty);
        std::string first = sources[0];
        Rec->SetSource(first);
        for (int i = 2; i <= qty; ++i) {
            // SetChannelSource has no parameter for the column and takes it from this static
            // index, so it must be set before the call.
            TFileLoad::EntryIndex = i;
            std::string source = sources[static_cast<std::size_t>(i) - 1];
            Rec->SetChannelSource(source);
        }
    }
    // The connection cycle as the run drives it, without ports.
    void Start()
    {
        PrepareRun();
        TBRElement::StreamStartAll();
    }
    void Frames(const std::vector<std::string>& frames)
    {
        for (const std::string& frame : frames)
            Terminal.ReceiveFrame(frame, nullptr, true);
    }
    void Stop() { TBRElement::StreamStopAll(); }
    std::string File(const char* name = "record.dat") const
    {
        QFile file(QDir(Project.path()).filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::ReadOnly))
            return "<none>";
        return file.readAll().toStdString();
    }
    // The file with every start line replaced by "START", after checking it.
    std::string Lines(const char* name = "record.dat") const
    {
        // The multiline option makes ^ and $ match at each line of the file. A start line of
        // another form is not replaced and so fails the comparison of the caller.
        static const QRegularExpression start(QStringLiteral("^--- .+ \\d\\d:\\d\\d\\.\\d\\d ---$"),
                                              QRegularExpression::MultilineOption);
        QString text = QString::fromStdString(File(name));
        text.replace(start, QStringLiteral("START"));
        return text.toStdString();
    }
    // T is deduced from the setter and from the value, so both must agree exactly. The by-value
    // parameter provides the variable that the setter's reference needs.
    template <typename T>
    void Set(void (TBRFileRec::*setter)(T&), T value)
    {
        (Rec->*setter)(value);
    }

    // Milliseconds; the lambda below reads the present value at each query, so adding 250 lets a
    // quarter of a second pass for the recorder.
    std::uint32_t Now = 100000;
    TVirtualTickcount64 Counter{nullptr, [this] { return Now; }};
    QTemporaryDir Project;
    TBRFileRec* Rec = nullptr;
};

TEST_F(FileRecTest, NewRecorderSectionAndChannels)
{
    EXPECT_EQ(Rec->Kind, 10);
    EXPECT_EQ(Rec->TypeName, "BRFileRec");
    EXPECT_EQ(Rec->Direction, fdNumberText);
    EXPECT_EQ(Rec->size(), QSize(120, 40));
    EXPECT_EQ(Rec->FrameWidth, 4);
    EXPECT_EQ(Rec->Frame.BrushColor, 0xC0C0C0u);
    EXPECT_EQ(Rec->Denom, "Rekorder");
    EXPECT_EQ(Rec->FileLabel->text(), "record.dat");
    EXPECT_EQ(Rec->NameLabel->geometry(), QRect(28, 0, 117, 20));
    EXPECT_EQ(Rec->FileLabel->geometry(), QRect(3, 20, 117, 20));
    EXPECT_TRUE(Rec->Refresh && Rec->Streaming);
    // Columns 2 to 10 are sub-elements that exist from the start, whatever the count; index 1 is
    // left out because the recorder is column 1.
    for (int i = 2; i <= 10; ++i) {
        const TBRElement* channel = Rec->Channels[static_cast<std::size_t>(i)];
        EXPECT_EQ(channel->TypeName, QString("BRFileRecCH%1").arg(i));
        EXPECT_TRUE(channel->Attached && !channel->Refresh);
        EXPECT_EQ(channel->Direction, fdNumberText);
        EXPECT_EQ(channel->size(), QSize(0, 0));
    }
    EXPECT_EQ(
        KeysOf(SaveSection(Rec)),
        (std::vector<std::string>{"BRFILEREC", "disabled", "denom", "channelQty", "source", "showDenom", "showSource",
                                  "position", "size", "file", "ordinal", "timestamp", "csvfile", "hideInRun"}));
    Channels({"#1", "#2", "#3"});
    const auto keys = KeysOf(SaveSection(Rec));
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](const std::string& k) { return k.rfind("source", 0) == 0; }),
              3);
    for (const auto& [asked, kept] : std::vector<std::pair<int, int>>{{0, 1}, {11, 10}}) {
        Set(&TBRFileRec::SetChannelQty, asked);
        EXPECT_EQ(Rec->ChannelQty(), kept);
    }
    EXPECT_FALSE(Rec->Channels[10]->Calculated == false) << "every channel up to the count listens";
    Set(&TBRFileRec::SetChannelQty, 3);
    EXPECT_FALSE(Rec->Channels[4]->Calculated);
    EXPECT_TRUE(Rec->Channels[3]->Calculated);

    // source7 lies beyond the count of 3: loading keeps it in its channel, but saving leaves it
    // out.
    auto* loaded = static_cast<TBRFileRec*>(
        LoadSection("BRFILEREC\nchannelQty 3\nsource \"#1\"\nsource7 \"#7\"\nfile \"a.csv\"\ncsvfile true\n"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Channels[7]->Source, "#7");
    std::string file;
    loaded->GetFileName(file);
    EXPECT_EQ(file, "a.csv");
    const auto loadedKeys = KeysOf(SaveSection(loaded));
    EXPECT_EQ(std::find(loadedKeys.begin(), loadedKeys.end(), "source7"), loadedKeys.end());
    loaded->Clone();
    auto* clone = static_cast<TBRFileRec*>(loaded->LastClone);
    ASSERT_NE(clone, nullptr);
    bool csv = false;
    clone->GetCsvFile(csv);
    EXPECT_TRUE(csv);
    EXPECT_EQ(clone->ChannelQty(), 3);

    TSheet* sheet = Rec->Sheet();
    const std::size_t before = sheet->Elements.size();
    delete Rec;
    Rec = nullptr;
    // The recorder and its nine channels, columns 2 to 10, leave the sheet together.
    EXPECT_EQ(sheet->Elements.size(), before - 10);
}

TEST_F(FileRecTest, ListingRowsFollowTheChannelCount)
{
    TEEListing* listing = TBRFileRec::Listing();
    ASSERT_EQ(listing->Entries.size(), 30u);
    // Column c has its row at entry c + 4: column 2 at 6, column 10 at 14. With the initial count
    // of 1 the row for column 2 is hidden.
    auto* second = dynamic_cast<TEEEEingang*>(listing->Entries[6]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Label->text(), "Eingang Spalte 2");
    EXPECT_EQ(dynamic_cast<TEEEEingang*>(listing->Entries[14])->Label->text(), "Eingang Spalte 10");
    TEEListing::ShowListing(listing, Rec);
    EXPECT_TRUE(listing->Entries[6]->isHidden());
    Set(&TBRFileRec::SetChannelQty, 2);
    EXPECT_FALSE(listing->Entries[6]->isHidden());
    EXPECT_TRUE(listing->Entries[7]->isHidden());
}

TEST(FileRecTime, SecondsWithTwoDecimalsRoundedHalfUp)
{
    // Ties go away from zero: 1225 ms is 1.225 s and gives 1.23, where rounding to even would give
    // 1.22, and -1235 gives -1.24. Below the tie, 4 ms gives 0.00.
    const std::pair<std::int64_t, const char*> rows[] = {
        {1235, "1.24"}, {1225, "1.23"}, {1234, "1.23"},           {5, "0.01"},      {4, "0.00"},
        {0, "0.00"},    {250, "0.25"},  {123456789, "123456.79"}, {-1235, "-1.24"},
    };
    for (const auto& [ms, text] : rows)
        EXPECT_EQ(TBRFileRec::SecondsText(ms), text) << ms;
}

TEST_F(FileRecTest, FileContents)
{
    struct Row {
        const char* name;
        bool ordinal;
        bool timestamp;
        bool csv;
        std::vector<std::string> sources;
        std::vector<std::string> frames;
        std::string lines;
    };
    // A row is written when a frame reaches the recorder's own formula, with what the other
    // columns hold at that moment. In "one frame two channels" #1F2 reaches the recorder before
    // its second channel, so the first row ends in an empty cell; #1F3 then records 3 beside 4,
    // the double of the previous 2. In "formula" #2F1 gives 0 + 1 = 1 with column 2 still empty,
    // and #1F1 gives 2 with column 2 at 1. Frames with a leading slash or for an unused channel
    // add no row and use up no ordinal.
    const Row rows[] = {
        {"two channels", true, false, false, {"#1", "#2"}, {"#2SHallo;", "#1F3;"}, "START\n1 3 Hallo\n"},
        {"csv with time", true, true, true, {"#1", "#2"}, {"#2SHallo;", "#1F3;"}, "sep=;\nSTART\n1;0.25;3;Hallo\n"},
        {"blank channel", true, false, true, {"#1", "", "#3"}, {"#3F7;", "#1F3;"}, "sep=;\nSTART\n1;3;;7\n"},
        {"numbers",
         false,
         false,
         false,
         {"#1"},
         {"#1F123456789012345;", "#1F1,5E20;", "#1F0,00001;", "#1F-2,5;"},
         "START\n123456789012345\n1.5E20\n1E-5\n-2.5\n"},
        {"texts and slash frames",
         true,
         false,
         false,
         {"#1"},
         {"#1SA;", "/#1F5;", "#1F6;", "#2F1;"},
         "START\n1 A\n2 6\n"},
        {"one frame two channels", true, false, false, {"#1", "#1*2"}, {"#1F2;", "#1F3;"}, "START\n1 2 \n2 3 4\n"},
        {"separator in a text", true, false, false, {"#1", "#2"}, {"#2Sa b;", "#1F1;"}, "START\n1 1 a b\n"},
        {"formula", false, false, true, {"#1+#2", "#2"}, {"#2F1;", "#1F1;"}, "sep=;\nSTART\n1;\n2;1\n"},
    };
    for (const Row& r : rows) {
        delete Rec;
        // Values left from the row before would fill cells that are expected empty.
        Terminal.ClearValues();
        Rec = static_cast<TBRFileRec*>(TBRFileRec::ElemCreate());
        std::string file = std::string(r.name) + ".txt";
        Rec->SetFileName(file);
        Set(&TBRFileRec::SetOrdinal, r.ordinal);
        Set(&TBRFileRec::SetTimestamp, r.timestamp);
        Set(&TBRFileRec::SetCsvFile, r.csv);
        Channels(r.sources);
        Start();
        Now += 250;
        Frames(r.frames);
        Terminal.Run().RefreshTimerTick();
        Stop();
        EXPECT_EQ(Lines(file.c_str()), r.lines) << r.name;
    }
}

// Moving the recorder to the front or back takes its channels along right
// after it: one frame feeding two channels still records the second
// channel's previous value. The order survives a save and a load.
TEST_F(FileRecTest, ZOrderMovesTheRecorderWithItsChannels)
{
    NewProbe();
    for (const bool toFront : {true, false}) {
        SCOPED_TRACE(toFront ? "to front" : "to back");
        std::string file = toFront ? "front.txt" : "back.txt";
        Rec->SetFileName(file);
        Set(&TBRFileRec::SetOrdinal, true);
        Channels({"#1", "#1*2"});
        const std::vector<TBRElement*> expected = ZOrdered(Rec, toFront);
        TEditPanel::Reorder(Rec, toFront);
        EXPECT_EQ(TSheet::CurrentSheet()->Elements, expected);
        Terminal.ClearValues();
        Start();
        Frames({"#1F2;", "#1F3;"});
        Terminal.Run().RefreshTimerTick();
        Stop();
        EXPECT_EQ(Lines(file.c_str()), "START\n1 2 \n2 3 4\n");
        const std::vector<std::string> order = ElementOrder();
        SaveAndReload();
        EXPECT_EQ(ElementOrder(), order);
        Rec = FirstOfType<TBRFileRec>();
        ASSERT_NE(Rec, nullptr);
    }
}

TEST_F(FileRecTest, AppendedAcrossConnectsUntilTheValuesAreReset)
{
    Channels({"#1"});
    Set(&TBRFileRec::SetTimestamp, true);
    Start();
    Now += 1000;
    Frames({"#1F1;"});
    Stop();
    Now += 10000; // the pause does not count
    Start();
    Now += 500;
    Frames({"#1F2;"});
    Stop();
    // The clock counts connected time: 1.00 s from the first connect plus 0.50 s from the second,
    // and the ordinal runs on.
    EXPECT_EQ(Lines(), "START\n1 1.00 1\nSTART\n2 1.50 2\n");

    Rec->ResetValue();
    Start();
    Now += 20;
    Frames({"#1F3;"});
    Rec->ResetValue(); // while open: writing goes on until the stop
    Frames({"#1F4;"});
    Stop();
    // The reset during the recording changes neither the ordinal nor the time; it takes effect at
    // the next start.
    EXPECT_EQ(Lines(), "START\n1 0.02 3\n2 0.02 4\n");
    Start();
    Stop();
    EXPECT_EQ(Lines(), "START\n") << "the reset made the next start truncate";

    std::string none;
    Rec->SetFileName(none);
    EXPECT_EQ(Rec->ResolvedFileName(), TFileLoad::ProjectPath + "record.dat");
    std::string absolute = "/tmp/x/y.dat";
    Rec->SetFileName(absolute);
    EXPECT_EQ(Rec->ResolvedFileName(), absolute);
}

TEST_F(FileRecTest, UnopenableFilesAndFailingWrites)
{
    Channels({"#1"});
    // Below a regular file: no directory there.
    {
        QFile plain(QDir(Project.path()).filePath("plain"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    std::string below = "plain/rec.dat";
    Rec->SetFileName(below);
    Start();
    EXPECT_FALSE(Rec->FileOpen());
    // No refresh tick runs in between, so the rows pile up: 101 fit, the next is lost.
    for (int i = 0; i < 101; ++i)
        Frames({"#1F1;"});
    EXPECT_FALSE(TNotifys::IsPending(TNotifys::TNotice::ReceiveLoss));
    Frames({"#1F1;"});
    EXPECT_TRUE(TNotifys::IsPending(TNotifys::TNotice::ReceiveLoss)) << "the 102nd row is lost";
    Stop();
    TNotifys::Reset();

    // Deleted between two connects: the append fails until a reset.
    std::string plainName = "rec.dat";
    Rec->SetFileName(plainName);
    Start();
    Stop();
    ASSERT_TRUE(QFile::remove(QDir(Project.path()).filePath("rec.dat")));
    // The file has been started once since the last reset, so this start appends and does not
    // create a missing file.
    Start();
    EXPECT_FALSE(Rec->FileOpen());
    Stop();
    EXPECT_EQ(File("rec.dat"), "<none>");
    Rec->ResetValue();
    Start();
    EXPECT_TRUE(Rec->FileOpen());
    Stop();
    EXPECT_EQ(Lines("rec.dat"), "START\n");

    // Writes fail after the start line: the tick goes on, the stop completes.
    TBRNumericDisp::BuildFLSet();
    // Created after the recorder and so refreshed after it; its text shows that the failing write
    // did not cut the tick short.
    auto* display = static_cast<TBRNumericDisp*>(TBRNumericDisp::ElemCreate());
    std::string source = "#1";
    display->SetSource(source);
    Start();
    Rec->FailWrites(true);
    Frames({"#1F42;"});
    const std::uint64_t losses = TNotifys::RaiseCount(TNotifys::TNotice::ReceiveLoss);
    Terminal.Run().RefreshTimerTick(); // shows the notices too
    EXPECT_FALSE(Rec->FileOpen());
    EXPECT_EQ(TNotifys::RaiseCount(TNotifys::TNotice::ReceiveLoss), losses + 1);
    EXPECT_EQ(display->ValueText->text(), "42") << "the elements after the recorder are refreshed";
    Stop();
    Rec->FailWrites(false);
}

// Rows of 16 bytes: "1 1000000000101\n" and on. A write that meets the
// file-size limit ends the file with the last row that reached it whole,
// never inside a value ("3 10000" read as a number), wherever in its batch
// or in which tick the limit lies; the recording ends with the loss notice
// and the refresh goes on.
TEST_F(FileRecTest, AWriteErrorEndsTheFileWithItsLastWholeRow)
{
    struct TCase {
        const char* What;
        std::vector<int> Ticks; // rows written in each display tick
        int Room;               // bytes the limit leaves after the start line
        int Kept;               // whole rows the file ends with
    };
    // A row is 16 bytes as long as the ordinal has one digit, so the room is given in rows plus a
    // rest. In the last case the limit leaves 57 bytes: the first tick writes 32, the second has
    // 48 to write and 25 left, so one more row is kept, three in all.
    const TCase cases[] = {
        {"inside a value", {5}, 2 * 16 + 7, 2},     {"at a row's end", {5}, 2 * 16, 2},
        {"inside the first row", {5}, 3, 0},        {"no byte more", {5}, 0, 0},
        {"in a later tick", {2, 3}, 3 * 16 + 9, 3},
    };
    Channels({"#1"});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        Rec->ResetValue();
        Start();
        // The test assumes no fixed length for the start line, so the room is counted from the
        // size on disk after the start.
        const qint64 start = QFileInfo(QDir(Project.path()).filePath("record.dat")).size();
        const std::uint64_t losses = TNotifys::RaiseCount(TNotifys::TNotice::ReceiveLoss);
        std::string whole = "START\n";
        int row = 0;
        {
            const TFileSizeLimit limit(start + c.Room);
            ASSERT_TRUE(limit.Set());
            for (const int rows : c.Ticks) {
                for (int i = 0; i < rows; ++i) {
                    const std::string value = std::to_string(1000000000101 + row);
                    Frames({"#1F" + value + ";"});
                    if (++row <= c.Kept)
                        whole += std::to_string(row) + " " + value + "\n";
                }
                Terminal.Run().RefreshTimerTick();
            }
        }
        EXPECT_FALSE(Rec->FileOpen());
        EXPECT_GT(TNotifys::RaiseCount(TNotifys::TNotice::ReceiveLoss), losses);
        Frames({"#1F1;"});
        Terminal.Run().RefreshTimerTick();
        Stop();
        EXPECT_EQ(Lines(), whole);
    }

    // The limit inside the start line of the next connect: the file ends
    // with the last row of the connect before.
    Rec->ResetValue();
    Start();
    Frames({"#1F7;"});
    Stop();
    const qint64 size = QFileInfo(QDir(Project.path()).filePath("record.dat")).size();
    {
        // A start line has at least 18 characters by the pattern in Lines, so 10 bytes end inside
        // it.
        const TFileSizeLimit limit(size + 10);
        ASSERT_TRUE(limit.Set());
        Start();
    }
    EXPECT_FALSE(Rec->FileOpen());
    Stop();
    EXPECT_EQ(Lines(), "START\n1 7\n");
}

// A disk without room for the start line, or one that fills while rows
// come: the recording ends with the loss notice, whether rows came before
// the stop or not, and the file holds whole rows only.
TEST_F(FileRecTest, AFullDiskGivesTheLossNotice)
{
    TFullDisk disk(Project.path());
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    Channels({"#1"});
    std::string name = disk.FilePath(QStringLiteral("rec.dat")).toStdString();
    Rec->SetFileName(name);
    // An empty file is accepted too, for a disk that had no room for the start line.
    static const QRegularExpression whole(QStringLiteral("^(START\n(\\d+ 1000000000\\d{3}\n)*)?$"));
    struct TCase {
        long Room;
        int Rows;
    };
    // In the last case 300 rows of 16 to 18 bytes come to 5292 bytes, more than the 4096 left, so
    // the disk fills while rows arrive.
    for (const TCase c : {TCase{0, 0}, TCase{0, 3}, TCase{4096, 300}}) {
        SCOPED_TRACE(c.Rows);
        QFile::remove(disk.FilePath(QStringLiteral("filler")));
        QFile::remove(QString::fromStdString(name));
        ASSERT_TRUE(disk.Fill(c.Room));
        Rec->ResetValue();
        const std::uint64_t losses = TNotifys::RaiseCount(TNotifys::TNotice::ReceiveLoss);
        Start();
        for (int i = 0; i < c.Rows; ++i) {
            Frames({"#1F" + std::to_string(1000000000100 + i % 900) + ";"});
            // A tick every 50 rows keeps the waiting rows below the 101 that fit, so the loss
            // notice comes from the disk and not from a full buffer.
            if (i % 50 == 49)
                Terminal.Run().RefreshTimerTick();
        }
        Terminal.Run().RefreshTimerTick();
        Stop();
        EXPECT_GT(TNotifys::RaiseCount(TNotifys::TNotice::ReceiveLoss), losses);
        EXPECT_FALSE(Rec->FileOpen());
        const std::string lines = Lines(QFile::encodeName(QString::fromStdString(name)).constData());
        EXPECT_TRUE(whole.match(QString::fromStdString(lines)).hasMatch())
            << lines.substr(lines.size() - std::min<std::size_t>(lines.size(), 60));
    }
}

TEST_F(FileRecTest, AChannelThatDoesNotCompileStopsTheRecording)
{
    for (const bool display : {true, false}) {
        TBRElement::SetCompileStateDisplay(display);
        delete Rec;
        Rec = static_cast<TBRFileRec*>(TBRFileRec::ElemCreate());
        Channels({"#1", "#2+"});
        Start();
        EXPECT_FALSE(Rec->Compiled) << display;
        Frames({"#1F1;"});
        Stop();
        // One start line in both passes, though both use the same file: the first start of a new
        // recorder truncates.
        EXPECT_EQ(Lines(), "START\n") << display;
        Rec->ShowCompileState();
        EXPECT_EQ(Rec->Frame.PenColor, 0x2222BDu);
    }
    // Static state, put back for the tests that follow.
    TBRElement::SetCompileStateDisplay(true);
    Rec->ResetValue();
    Channels({"", "#2"});
    Start();
    Frames({"#1F1;", "#2F1;"});
    Stop();
    EXPECT_EQ(Lines(), "START\n") << "a blank own formula records nothing";
}

} // namespace

// Files named by a project as outside input, with the built program as a
// process (offscreen): a FIFO, device or directory in a file's place never
// blocks the program, a table file of any size is read in bounded memory, a
// settings file read only in part is never written back, one with a
// byte-order mark keeps its choices, one picture used many times is decoded
// once, and a closed project's pictures are given back.
#include "support/marked_files.h"
#include "support/picture_files.h"
#include "support/program_process.h"

#include <QFileInfo>
#include <QImage>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class OutsideFilesTest : public ProgramProcessTest {
protected:
    // Starts the program and expects it ready and, after SIGTERM, ended
    // spending at most 3 s of CPU time; the peak memory.
    double ReadyAndEnded(const QStringList& arguments, const std::string& what)
    {
        Start(arguments);
        EXPECT_TRUE(WaitForMark("ready", ReadyMs)) << what << ": not ready";
        const double peak = PeakMb();
        EXPECT_TRUE(EndsWithinCpu(3.0)) << what;
        return peak;
    }
    void MakeFifo(const QString& name) const
    {
        ASSERT_EQ(::mkfifo(QFile::encodeName(PathOf(name)).constData(), 0600), 0) << name.toStdString();
    }
    // The bytes of the working directory's file, or "nothing".
    QByteArray Bytes(const QString& name) const
    {
        QFile file(PathOf(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("nothing");
    }

    // A settings file that chooses English, the run mode at start and the
    // point as decimal separator, in two parts; and what the program writes
    // at its close after reading it.
    const QByteArray SettingsHead = "BRGLOBALGENERAL\nbrVersion \"V1.01\"\n";
    const QByteArray SettingsTail = "language \"en\"\nstartInRunMode true\ndecimalSeparator point\n";
    const QByteArray SettingsWritten = SettingsHead +
                                       "language \"en\"\nprojectPath \"\"\nlastProjectFile \"\"\n"
                                       "decimalSeparator point\nautoLoadProject false\nstartInRunMode true\n";
};

// More options for the address checker of the programs started in its
// scope.
class TAsanOptions {
public:
    explicit TAsanOptions(const QByteArray& more) : Old(qgetenv("ASAN_OPTIONS"))
    {
        qputenv("ASAN_OPTIONS", Old + (Old.isEmpty() ? "" : ":") + more);
    }
    ~TAsanOptions() { qputenv("ASAN_OPTIONS", Old); }
    TAsanOptions(const TAsanOptions&) = delete;
    TAsanOptions& operator=(const TAsanOptions&) = delete;

private:
    QByteArray Old;
};

// A FIFO without a writer in every place a project, the settings or the
// command line names a file.
TEST_F(OutsideFilesTest, AFifoInAFilesPlaceNeverBlocks)
{
    MakeFifo(QStringLiteral("fifo"));
    const QByteArray sheet = "BRSHEET\nname \"S\"\n";
    struct Row {
        const char* what;
        QByteArray project; // empty: the FIFO is the project
    };
    const Row rows[] = {
        {"table", sheet + "BRLUT\ndenom \"T\"\nfilename \"fifo\"\n"},
        {"sheet background", "BRSHEET\nname \"S\"\npicFile \"fifo\"\npicMode orig\n"},
        {"picture", sheet + "BRPICTURE\npicQty 1\npicFile1 \"fifo\"\n"},
        {"bitmap button", sheet + "BRBMPBUTTON\nfileImageUp \"fifo\"\n"},
        {"bitmap switch", sheet + "BRBmpSwitch\nfileImage1 \"fifo\"\n"},
        {"bitmap slider", sheet + "BRBmpSlider\nfileImage1 \"fifo\"\n"},
        {"recorder file", sheet + "BRFILEREC\nfile \"fifo\"\n"},
        {"project", {}},
    };
    for (const Row& row : rows) {
        QString project = QStringLiteral("fifo");
        if (!row.project.isEmpty()) {
            project = QStringLiteral("p.brlo");
            WriteFile(project, row.project);
        }
        for (const QStringList& options :
             {QStringList{}, QStringList{QStringLiteral("-runmode"), QStringLiteral("-connect")}})
            ReadyAndEnded(QStringList{project} + options, row.what + (" " + options.join(' ').toStdString()));
    }
    // The settings file itself, read at start and written at the end.
    WriteFile(QStringLiteral("p.brlo"), sheet);
    QFile::remove(PathOf(QStringLiteral("brenlo.settings")));
    MakeFifo(QStringLiteral("brenlo.settings"));
    ReadyAndEnded({QStringLiteral("p.brlo")}, "settings file");
}

// A device or a huge file as the table: the first line that cannot be a row
// ends the reading, so memory stays that of an empty project.
TEST_F(OutsideFilesTest, ATableFileOfAnySizeIsReadInBoundedMemory)
{
    {
        QFile sparse(PathOf(QStringLiteral("sparse.txt")));
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(1LL << 30));
    }
    const QByteArray sheet = "BRSHEET\nname \"S\"\n";
    WriteFile(QStringLiteral("empty.brlo"), sheet);
    const QStringList run{QStringLiteral("-runmode"), QStringLiteral("-connect")};
    const double empty = ReadyAndEnded(QStringList{QStringLiteral("empty.brlo")} + run, "empty project");
    for (const char* table : {"/dev/zero", "/dev/urandom", "sparse.txt"}) {
        WriteFile(QStringLiteral("t.brlo"), sheet + "BRLUT\ndenom \"T\"\nfilename \"" + table + "\"\n");
        const double peak = ReadyAndEnded(QStringList{QStringLiteral("t.brlo")} + run, table);
        EXPECT_LT(peak - empty, 50) << table << ": peak " << peak << " MB against " << empty << " MB";
    }
}

// A huge sparse file as the project or as the settings: one endless line
// that no entry can hold, so the reading ends at its first megabyte with the
// load error, instead of holding the window while it reads 20 GB.
TEST_F(OutsideFilesTest, AHugeFileAsTheProjectOrTheSettingsDoesNotHoldTheProgram)
{
    const auto sparse = [this](const QString& name) {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(20LL << 30));
    };
    sparse(QStringLiteral("big.brlo"));
    // Reading it all would cost the program a minute of CPU time; its whole
    // start costs a few tenths of a second, under the sanitizers on a
    // crowded machine too.
    const auto reachesWithinCpu = [this](const QByteArray& mark, const char* what) {
        EXPECT_TRUE(WaitForMark(mark, ReadyMs)) << what << ": no mark " << mark.constData();
        EXPECT_TRUE(SpentWithinCpu({5.0, "fixed"})) << what << ": at the mark " << mark.constData();
        EXPECT_TRUE(EndsWithinCpu(3.0)) << what;
    };
    // The load error waits for the user: the window answers meanwhile.
    Start(QStringList{QStringLiteral("big.brlo")});
    reachesWithinCpu("message", "20 GB project");
    WriteFile(QStringLiteral("p.brlo"), "BRSHEET\nname \"S\"\n");
    QFile::remove(PathOf(QStringLiteral("brenlo.settings")));
    sparse(QStringLiteral("brenlo.settings"));
    Start(QStringList{QStringLiteral("p.brlo")});
    reachesWithinCpu("ready", "20 GB settings");
}

// The settings file at the program's normal end: one the program read only
// in part (a line no entry can hold in its middle) or could not read at all
// stays exactly as it was, since writing back what was read would drop the
// rest; a file read whole is written in the program's form, a missing one is
// created. Root reads a file of any mode, so a link to itself stands for the
// file that exists but cannot be read there.
TEST_F(OutsideFilesTest, ASettingsFileReadOnlyInPartIsNeverWrittenBack)
{
    const QString name = PathOf(QStringLiteral("brenlo.settings"));
    const QByteArray& head = SettingsHead;
    const QByteArray& tail = SettingsTail;
    const QByteArray& written = SettingsWritten;
    const QByteArray created = head + "language \"nn\"\nprojectPath \"\"\nlastProjectFile \"\"\n"
                                      "decimalSeparator system\nautoLoadProject false\nstartInRunMode false\n";
    // What stands at the name: a link's target, else the bytes (read access
    // lent for the moment), or nothing.
    const auto state = [this, &name]() -> QByteArray {
        const QFileInfo info(name);
        if (info.isSymLink())
            return "link to " + info.symLinkTarget().toUtf8();
        const QFile::Permissions mode = QFile::permissions(name);
        QFile::setPermissions(name, mode | QFile::ReadOwner);
        const QByteArray bytes = Bytes(QStringLiteral("brenlo.settings"));
        QFile::setPermissions(name, mode);
        return bytes;
    };
    struct TRow {
        const char* What;
        std::function<void()> Make;
        QByteArray After; // empty: as it was
    };
    std::vector<TRow> rows = {
        {"a line beyond the reader's cap in the middle",
         [&] { WriteFile(QStringLiteral("brenlo.settings"), head + QByteArray(2 << 20, 'x') + "\n" + tail); },
         {}},
        {"a link to itself", [&] { ASSERT_TRUE(QFile::link(name, name)); }, {}},
        {"a whole file", [&] { WriteFile(QStringLiteral("brenlo.settings"), head + tail); }, written},
        {"no file", [] {}, created},
    };
    if (::geteuid() != 0)
        rows.push_back({"a file without read access",
                        [&] {
                            WriteFile(QStringLiteral("brenlo.settings"), head + tail);
                            ASSERT_TRUE(QFile::setPermissions(name, QFile::WriteOwner));
                        },
                        {}});
    for (const TRow& row : rows) {
        QFile::remove(name);
        row.Make();
        const QByteArray before = state();
        ReadyAndEnded(QStringList{}, row.What);
        const QByteArray after = state();
        EXPECT_TRUE(after == (row.After.isEmpty() ? before : row.After))
            << row.What << ": " << after.size() << " bytes: " << after.left(300).toStdString();
    }
}

// The settings file locked by another program (a backup or sync tool's
// flock) for as long as it likes when the program is asked to close. A
// second name keeps the program from replacing the file, so it writes the
// settings in place, under the lock: it waits a moment for it, then ends
// without them, the file as it was. Before, it waited in the lock for the
// whole hold, the signal unheeded.
TEST_F(OutsideFilesTest, ASettingsFileAnotherProgramLocksDoesNotHoldTheEnd)
{
    const QString name = PathOf(QStringLiteral("brenlo.settings"));
    WriteFile(QStringLiteral("brenlo.settings"), SettingsHead + SettingsTail);
    ASSERT_EQ(::link(QFile::encodeName(name).constData(), QFile::encodeName(name + ".zweitname").constData()), 0);
    QFile other(name);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(other.handle(), LOCK_EX), 0);

    Start(QStringList{});
    ASSERT_TRUE(WaitForMark("ready", ReadyMs));
    const TEnd end = TerminateMeasured();
    EXPECT_TRUE(end.Normal) << (end.Ended ? "ended abnormally" : "no end within a minute of SIGTERM");
    // A moment's wait for the lock, not the hold; a crowded machine
    // stretches the end, not to that.
    EXPECT_LT(end.WallSeconds, 20.0) << "load average " << end.LoadAtSignal << " at the signal";
    EXPECT_EQ(Bytes(QStringLiteral("brenlo.settings")), SettingsHead + SettingsTail);
}

// A settings file saved by an editor that puts a UTF-8 byte-order mark
// first, with either line end: the program takes its choices (it starts in
// the run mode, in English) and at its normal end writes them back, in its
// own form and without a mark.
TEST_F(OutsideFilesTest, ASettingsFileWithAByteOrderMarkKeepsItsChoices)
{
    for (const uMarkedFiles::TForm& row : uMarkedFiles::Forms(SettingsHead + SettingsTail)) {
        WriteFile(QStringLiteral("brenlo.settings"), row.Bytes);
        ReadyAndEnded(QStringList{}, row.What);
        const QByteArray after = Bytes(QStringLiteral("brenlo.settings"));
        EXPECT_TRUE(after == SettingsWritten) << row.What << ": " << after.size() << " bytes: " << after.toStdString();
    }
}

// One picture file that decodes to 64 MB, used by eight bitmap buttons, by
// eight picture elements with ten pictures each, and as the background of
// eight sheets: each project's peak stays within 1.5 times that of one use.
TEST_F(OutsideFilesTest, APictureUsedManyTimesIsDecodedOnce)
{
    {
        QImage big(4000, 4000, QImage::Format_ARGB32);
        big.fill(QColor(40, 90, 160));
        ASSERT_TRUE(big.save(PathOf(QStringLiteral("big.png"))));
    }
    const auto repeat = [](int times, const QByteArray& text) {
        QByteArray out;
        for (int i = 0; i < times; ++i)
            out += text;
        return out;
    };
    QByteArray tenPictures = "BRPICTURE\npicQty 10\n";
    for (int i = 1; i <= 10; ++i)
        tenPictures += "picFile" + QByteArray::number(i) + " \"big.png\"\n";
    const QByteArray sheet = "BRSHEET\nname \"S\"\n";
    const QByteArray button = "BRBMPBUTTON\nfileImageUp \"big.png\"\n";
    const QByteArray background = "BRSHEET\nname \"S\"\npicFile \"big.png\"\npicMode orig\n";
    struct Row {
        const char* what;
        QByteArray once;
        QByteArray often;
    };
    const Row rows[] = {
        {"bitmap buttons", sheet + button, sheet + repeat(8, button)},
        {"picture elements", sheet + "BRPICTURE\npicQty 1\npicFile1 \"big.png\"\n", sheet + repeat(8, tenPictures)},
        {"sheet backgrounds", background, repeat(8, background)},
    };
    const QStringList run{QStringLiteral("-runmode")};
    for (const Row& row : rows) {
        WriteFile(QStringLiteral("once.brlo"), row.once);
        WriteFile(QStringLiteral("often.brlo"), row.often);
        const double once = ReadyAndEnded(QStringList{QStringLiteral("once.brlo")} + run, row.what);
        const double often = ReadyAndEnded(QStringList{QStringLiteral("often.brlo")} + run, row.what);
        EXPECT_LE(often, 1.5 * once) << row.what << ": " << often << " MB against " << once << " MB for one use";
    }
}

// Eight distinct pictures of 5,600 x 5,600 (about 1 GB decoded) in the last
// project, then, as the start-up opens the project named on the command
// line, a project without pictures: a few seconds later the program holds
// what a fresh start with that project holds.
TEST_F(OutsideFilesTest, AClosedProjectsPicturesAreGivenBack)
{
    // The address checker would keep freed memory in its quarantine.
    const TAsanOptions noQuarantine("quarantine_size_mb=0");
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow, Qt::gray, Qt::black};
    QByteArray pictures = "BRSHEET\nname \"S\"\n";
    for (int i = 0; i < 8; ++i) {
        const QByteArray name = "p" + QByteArray::number(i) + ".png";
        ASSERT_TRUE(uPictureFiles::Write(Work.path(), QString::fromLatin1(name), 5600, 5600, colours[i]));
        pictures += "BRPICTURE\nposition x=" + QByteArray::number(i * 100) +
                    " y=0\nsize x=90 y=90\npicQty 1\npicFile1 \"" + name + "\"\n";
    }
    WriteFile(QStringLiteral("pictures.brlo"), pictures);
    WriteFile(QStringLiteral("plain.brlo"), "BRSHEET\nname \"S\"\nBRLED\nposition x=10 y=10\n");
    const auto settle = [this](bool lastProjectFirst, const char* what) {
        WriteFile(QStringLiteral("brenlo.settings"),
                  "BRGLOBALGENERAL\nlastProjectFile \"" + PathOf(QStringLiteral("pictures.brlo")).toUtf8() +
                      "\"\nautoLoadProject " + (lastProjectFirst ? "true" : "false") + "\n");
        Start(QStringList{QStringLiteral("plain.brlo")});
        EXPECT_TRUE(WaitForMark("ready", LargeReadyMs)) << what;
        QThread::msleep(3000);
        const std::pair<double, double> memory{ResidentMb(), PeakMb()};
        EXPECT_TRUE(Terminate()) << what;
        return memory;
    };
    const double fresh = settle(false, "fresh start").first;
    const auto [after, peak] = settle(true, "after the pictures");
    EXPECT_GT(peak, fresh + 800) << "the pictures were loaded";
    EXPECT_LT(after, fresh + 10) << after << " MB after the pictures, " << fresh << " MB on a fresh start";
}

} // namespace

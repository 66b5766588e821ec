// Project files as outside input, with the built program as a process
// (offscreen): a file with huge values loads, shows and closes in ordinary
// time and memory, and a termination request during a long load ends the
// program promptly without writing the project.
#include "support/program_process.h"

#include <QCryptographicHash>
#include <QPoint>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using ProgramLoadTest = ProgramProcessTest;

// 50 MB values of every kind of entry (texts, a font name, numbers, an
// unknown key): a line far beyond any entry ends the load as a broken file
// does, and shorter long lines keep only their start and end, so time and
// memory stay ordinary.
TEST_F(ProgramLoadTest, HugeValuesLoadShowAndCloseInOrdinaryTimeAndMemory)
{
    const QByteArray huge(50 * 1024 * 1024, 'x');
    {
        QFile file(PathOf(QStringLiteral("small.brlo")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BRSHEET\nname \"S\"\nBRNUMERICDISP\nsource \"#5\"\n");
    }
    {
        QFile file(PathOf(QStringLiteral("sheetname.brlo")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BRSHEET\nname \"" + huge + "\"\nBRNUMERICDISP\nsource \"#5\"\n");
    }
    {
        QFile file(PathOf(QStringLiteral("entries.brlo")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BRUDPPORT\nip \"" + huge + "\"\nBRSHEET\nname \"S\"\nBRNUMERICDISP\ndenom \"" + huge +
                   "\"\nsource \"" + huge + "\"\nunit \"" + huge + "\"\nfont name=\"" + huge +
                   "\" size=9 color=$00000000\nposition x=" + huge + " y=" + huge + "\nframewidth " + huge +
                   "\nunknownKey " + huge + "\n");
    }
    const double small = LoadAndClose(QStringLiteral("small.brlo"));
    for (const char* name : {"sheetname.brlo", "entries.brlo"}) {
        Start(QString::fromLatin1(name));
        EXPECT_TRUE(WaitForMark("message", ReadyMs)) << name << ": no load error";
        const double peak = PeakMb();
        EXPECT_TRUE(EndsWithinCpu(3.0)) << name;
        EXPECT_LT(peak - small, 40) << name << ": peak " << peak << " MB against " << small << " MB";
    }
}

// A project of 100,000 elements is still loading when SIGTERM comes: the
// load stops, the program ends promptly, and the project file is not touched.
TEST_F(ProgramLoadTest, SigtermDuringALongLoadEndsTheProgramPromptly)
{
    const QString project = PathOf(QStringLiteral("large.brlo"));
    {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BRSHEET\nname \"S\"\n");
        for (int i = 0; i < 100000; ++i)
            file.write(QStringLiteral("BRNUMERICDISP\nsource \"#%1\"\nposition x=%2 y=%3\n")
                           .arg(i % 1000)
                           .arg(i % 40 * 20)
                           .arg(i / 40 % 30 * 20)
                           .toUtf8());
    }
    const auto digest = [&project] {
        QFile file(project);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                              : QByteArray();
    };
    const QByteArray before = digest();
    Start(QStringLiteral("large.brlo"));
    // The load begins right after the settings are applied.
    ASSERT_TRUE(WaitForMark("TGlobalSettings.ApplyAtStart", ReadyMs));
    QThread::msleep(1000);
    ASSERT_FALSE(WaitForMark("ready", 0))
        << "the load ended within a second: the project is too small to show the stop";
    EXPECT_TRUE(EndsWithinCpu(3.0));
    EXPECT_EQ(digest(), before);
    const QStringList left = QDir(Work.path()).entryList({QStringLiteral("*.brlo*")}, QDir::Files);
    EXPECT_EQ(left, QStringList{QStringLiteral("large.brlo")}) << "no other project file written";
}

// SIGTERM a second into the load of a 400 MB table file of valid rows: the
// reader stops at once and the program ends promptly, the project untouched.
TEST_F(ProgramLoadTest, SigtermDuringALongTableReadEndsTheProgramPromptly)
{
    {
        QFile table(PathOf(QStringLiteral("table.txt")));
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        // Rows of 1,024 bytes, strictly ascending: X (the row's number)
        // padded with leading zeros, then Y.
        for (int block = 0; block < 400; ++block) {
            QByteArray rows;
            for (int row = 0; row < 1024; ++row)
                rows += QByteArray::number(block * 1024 + row).rightJustified(1020, '0') + " 1\r\n";
            ASSERT_EQ(table.write(rows), rows.size());
        }
    }
    const QByteArray project = "BRSHEET\nname \"S\"\nBRLUT\ndenom \"T\"\nfilename \"table.txt\"\n";
    WriteFile(QStringLiteral("t.brlo"), project);
    // The run mode prepares the table, before the program is ready: it
    // reads the file.
    Start(QStringList{QStringLiteral("t.brlo"), QStringLiteral("-runmode")});
    ASSERT_TRUE(WaitForMark("TGlobalSettings.ApplyAtStart", ReadyMs));
    QThread::msleep(1000);
    ASSERT_FALSE(WaitForMark("ready", 0)) << "the table was read within a second: too small to show the stop";
    EXPECT_TRUE(EndsWithinCpu(3.0));
    QFile file(PathOf(QStringLiteral("t.brlo")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), project);
}

// The display section of a saved project: its entries, one per line.
const QByteArray DisplayEntries = "disabled false\ndenom \"Messwert\"\nsource \"#5\"\nunit \" V\"\n"
                                  "position x=40 y=40\nsize x=340 y=60\nshowName true\nshowSource true\n"
                                  "showUnit true\ndecimal 2\nfixedDecimal false\n"
                                  "font name=\"default\" size=16 color=$20000000\nbckGndColor $00FFFFFF\n"
                                  "frameColor $00C0C0C0\nframewidth 6\n";

// A project or settings file as outside input, and how long the program
// takes to end when SIGTERM comes at a given moment of its load.
class ProgramCloseTest : public ProgramProcessTest {
protected:
    // head, then body count times, written in pieces.
    void WriteRepeated(const QString& name, const QByteArray& head, const QByteArray& body, qint64 count)
    {
        Projects << name;
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        ASSERT_EQ(file.write(head), head.size());
        const qint64 perPiece = std::max<qint64>(1, (1 << 20) / body.size());
        const QByteArray piece = body.repeated(perPiece);
        for (qint64 done = 0; done < count; done += perPiece) {
            const QByteArray& part = count - done >= perPiece ? piece : body.repeated(count - done);
            ASSERT_EQ(file.write(part), part.size());
        }
    }
    // count displays, the i-th at place(i).
    void WriteDisplays(const QString& name, int count, const std::function<QPoint(int)>& place)
    {
        Projects << name;
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write("BRSHEET\nname \"S\"\n");
        for (int i = 0; i < count; ++i) {
            const QPoint at = place(i);
            file.write(QStringLiteral("BRNUMERICDISP\nsource \"#%1\"\nposition x=%2 y=%3\nsize x=20 y=20\n")
                           .arg(i % 1000)
                           .arg(at.x())
                           .arg(at.y())
                           .toUtf8());
        }
    }
    QByteArray Digest(const QString& name) const
    {
        QFile file(PathOf(name));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
    }
    // SIGTERM now: the program ends spending at most cpuSeconds of CPU time
    // and leaves the project file as it was, with no other project file
    // beside it.
    void EndsPromptly(const QString& project, const QByteArray& digest, const std::string& what,
                      const TCpuBound& bound = {3.0, "fixed"})
    {
        EXPECT_TRUE(EndsWithinCpu(bound)) << what;
        EXPECT_EQ(Digest(project), digest) << what << ": the project file changed";
        QStringList left = QDir(Work.path()).entryList({QStringLiteral("*.brlo*")}, QDir::Files);
        left.sort();
        QStringList written = Projects;
        written.sort();
        EXPECT_EQ(left, written) << what << ": another project file was written";
    }

    // The project files written so far.
    QStringList Projects;
};

// SIGTERM a quarter second of CPU time into a read that stays inside one
// section (a second of wall time is the whole read in a Release build): a
// sheet section followed by nothing but empty lines, and one display section
// of endless entry lines, each opened from the command line and the first
// also as the last project at start-up.
TEST_F(ProgramCloseTest, SigtermInsideOneLongSectionEndsTheProgramPromptly)
{
    const QString blank = QStringLiteral("blank.brlo");
    WriteRepeated(blank, "BRSHEET\nname \"S\"\n", "\n", 200 * 1000 * 1000);
    const QString entries = QStringLiteral("entries.brlo");
    WriteRepeated(entries, "BRSHEET\nname \"S\"\nBRNUMERICDISP\n", DisplayEntries, 40000);
    struct TCase {
        const char* What;
        QString Project;
        bool AtStartUp;
    };
    for (const TCase& c : {TCase{"empty lines after a sheet section", blank, false},
                           TCase{"entry lines of one display section", entries, false},
                           TCase{"empty lines as the last project at start-up", blank, true}}) {
        const QByteArray digest = Digest(c.Project);
        QFile::remove(PathOf(QStringLiteral("brenlo.settings")));
        if (c.AtStartUp) {
            WriteFile(QStringLiteral("brenlo.settings"), "BRGLOBALGENERAL\nlastProjectFile \"" +
                                                             PathOf(c.Project).toUtf8() + "\"\nautoLoadProject true\n");
            Start(QStringList{});
            ASSERT_TRUE(WaitForMark("TSettingLoad.LoadSettings", ReadyMs)) << c.What;
        } else {
            Start(c.Project);
            ASSERT_TRUE(WaitForMark("TGlobalSettings.ApplyAtStart", ReadyMs)) << c.What;
        }
        ASSERT_TRUE(WaitForCpu(0.25, "ready", LargeReadyMs))
            << c.What << ": read within a quarter second of CPU time, too small to show the stop";
        EndsPromptly(c.Project, digest, c.What);
    }
}

// SIGTERM at moments of the start, the settings file holding its last entry
// after a stretch of empty lines: while the window is being built, right
// before the settings are read, while they are read and once the program is
// ready. The program ends normally spending at most 3 s of CPU time, and
// settings it has not read whole are not written back over the user's.
TEST_F(ProgramCloseTest, SigtermAtAnyMomentOfTheStartKeepsTheSettings)
{
    const QString project = QStringLiteral("p.brlo");
    WriteFile(project, "BRSHEET\nname \"S\"\n");
    Projects << project;
    const QByteArray last = "lastProjectFile \"" + PathOf(project).toUtf8() + "\"\n";
    const QString settings = QStringLiteral("brenlo.settings");
    struct TCase {
        const char* What;
        const char* Mark;
        int WaitMs;
    };
    for (const TCase& c :
         {TCase{"while the window is built", "RunSheet", 0}, TCase{"before the settings are read", "HookSecondInit", 0},
          TCase{"while the settings are read", "TFormAbout.FillTexts", 300}, TCase{"once ready", "ready", 0}}) {
        QFile::remove(PathOf(settings));
        WriteFile(settings, "BRGLOBALGENERAL\nbrVersion \"V1.01\"\n" + QByteArray(20 << 20, '\n') + last);
        Start(QStringList{});
        ASSERT_TRUE(WaitForMark(c.Mark, ReadyMs)) << c.What;
        QThread::msleep(c.WaitMs);
        if (c.WaitMs > 0) {
            ASSERT_FALSE(WaitForMark("TSettingLoad.LoadSettings", 0)) << c.What << ": read too soon to show the stop";
        }
        EndsPromptly(project, Digest(project), c.What);
        // Unchanged, or written back after a whole read.
        QFile file(PathOf(settings));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.What;
        EXPECT_TRUE(file.readAll().contains(last)) << c.What << ": the settings lost their last entry";
    }
}

// Many displays on one sheet (100,000; 20,000 under the sanitizers, whose
// load is slower), spread over it and stacked deep on a few places: SIGTERM
// once the load has spent a second of CPU time (the load stops; its partial
// sheet is freed unseen) and right after the load ended (the first look at
// the stacked sheet is under way). Ending costs what freeing the displays
// costs: at most about two thirds of what the start and the load cost the
// same program before the signal, and never more than twice that (or 4 s).
// A crowded machine makes the same work cost more CPU time, the load as the
// end, so the bound follows the load's figure, taken in the test. Before
// the close dropped the paints and freed the displays unshown, ending five
// seconds into the stacked load of 100,000 cost 26.7 s.
TEST_F(ProgramCloseTest, SigtermDuringOrRightAfterALargeLoadEndsTheProgramPromptly)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr int Count = 20000;
#else
    constexpr int Count = 100000;
#endif
    const QString spread = QStringLiteral("spread.brlo");
    WriteDisplays(spread, Count, [](int i) { return QPoint(i % 300 * 28, i / 300 * 28); });
    const QString stacked = QStringLiteral("stacked.brlo");
    WriteDisplays(stacked, Count, [](int i) { return QPoint(i % 20 * 28, i / 20 % 15 * 28); });
    struct TCase {
        const char* What;
        QString Project;
        bool Finished;
    };
    for (const TCase& c :
         {TCase{"spread, during the load", spread, false}, TCase{"spread, right after the load", spread, true},
          TCase{"stacked, during the load", stacked, false}, TCase{"stacked, right after the load", stacked, true}}) {
        const QByteArray digest = Digest(c.Project);
        Start(c.Project);
        if (c.Finished) {
            ASSERT_TRUE(WaitForMark("ready", LargeReadyMs)) << c.What;
        } else {
            ASSERT_TRUE(WaitForMark("TGlobalSettings.ApplyAtStart", ReadyMs)) << c.What;
            ASSERT_TRUE(WaitForCpu(1.0, "ready", LargeReadyMs))
                << c.What << ": loaded within 1 s of CPU time, too small to show the stop";
        }
        const double before = CpuSeconds();
        ASSERT_GT(before, 0) << c.What << ": no CPU time of the load";
        EndsPromptly(c.Project, digest, c.What,
                     RelativeBound(4.0, 2.0, before, "the CPU time of the start and the load before the signal"));
    }
}

// Many sheets of one display each (30,000; 20,000 under the sanitizers,
// whose allocator slows freeing them): SIGTERM as soon as the file has been
// read to its end, while the end of the load readies the sheets. That end
// costs what the sheets cost and looks at the close as the reading does: the
// program ends, the project file untouched, spending at most about two
// thirds of what the start and the read cost the same program just before,
// and never more than twice that, or one and a quarter times under the
// sanitizers (or 3 s). Raising every sheet's edit panel there and freeing
// the sheets one by one grew with the square of the sheets: 1.4 times the
// read under the sanitizers at 20,000 sheets, several times the read at
// 30,000. The bound follows that figure, taken in the test, since a crowded
// machine makes the same work cost more CPU time, the read as the close.
TEST_F(ProgramCloseTest, SigtermRightAfterTheReadOfManySheetsEndsTheProgramPromptly)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr int Sheets = 20000;
    constexpr double Factor = 1.25;
#else
    constexpr int Sheets = 30000;
    constexpr double Factor = 2.0;
#endif
    const QString project = QStringLiteral("sheets.brlo");
    WriteRepeated(project, {}, "BRSHEET\nname \"S\"\nBRNUMERICDISP\nsource \"#5\"\n", Sheets);
    const QByteArray digest = Digest(project);
    Start(project);
    ASSERT_TRUE(WaitForMark("TFileLoad.LoadSections", LargeReadyMs)) << "the file was not read to its end";
    const double read = CpuSeconds();
    ASSERT_GT(read, 0) << "no CPU time of the read";
    EndsPromptly(project, digest, "right after the read of " + std::to_string(Sheets) + " sheets",
                 RelativeBound(3.0, Factor, read, "the CPU time of the start and the read"));
}

} // namespace

// Saves that meet bounds other programs and the system set, through the
// window as a user makes them: a file-size limit below the new text, and a
// lock that another program holds on the file. The program runs on and says
// why once; the old file stays byte for byte and no temporary file is left.
#include "filecommands_fixture.h"
#include "saved_files.h"
#include "support/window_events.h"

#include "framework/core/uSheet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <array>
#include <cerrno>
#include <set>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using uSavedFiles::Displays;
using uSavedFiles::ReadAll;
using uSavedFiles::Said;

std::string WriteError(const QString& reason)
{
    return "Fehler beim Speichern: Datei kann nicht geschrieben werden: " + reason.toStdString();
}

// The file's modification time, to the nanosecond.
std::pair<time_t, long> ModifiedAt(const QString& name)
{
    struct stat st {};
    if (::stat(QFile::encodeName(name).constData(), &st) != 0)
        return {0, 0};
    return {st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// The program's file-size limit (ulimit -f) lowered for as long as it lives.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        const struct rlimit lowered {
            bytes, old_.rlim_max
        };
        set_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~TFileSizeLimit()
    {
        if (set_)
            ::setrlimit(RLIMIT_FSIZE, &old_);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

    bool Set() const { return set_; }

private:
    struct rlimit old_ {};
    bool set_ = false;
};

// Another process holding an exclusive lock (flock) on the file, as a
// backup or sync tool does, until it is let go; against a hang, a minute at
// the most.
class TOtherHolder {
public:
    explicit TOtherHolder(const QString& name)
    {
        const QByteArray path = QFile::encodeName(name);
        std::array<int, 2> ready{-1, -1};
        if (::pipe2(ready.data(), O_CLOEXEC) != 0 || ::pipe2(release_.data(), O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only calls that are safe in a child of a threaded process. Its
            // copy of the pipe's write end would keep the pipe open.
            ::close(release_[1]);
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            const char held = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 1 : 0;
            [[maybe_unused]] const ssize_t told = ::write(ready[1], &held, 1);
            struct pollfd let {
                release_[0], POLLIN, 0
            };
            ::poll(&let, 1, 60000);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release_[0]);
        char held = 0;
        held_ = pid_ > 0 && ::read(ready[0], &held, 1) == 1 && held == 1;
        ::close(ready[0]);
    }
    ~TOtherHolder() { Release(); }
    TOtherHolder(const TOtherHolder&) = delete;
    TOtherHolder& operator=(const TOtherHolder&) = delete;

    bool Held() const { return held_; }
    void Release()
    {
        if (release_[1] >= 0)
            ::close(std::exchange(release_[1], -1));
        if (pid_ > 0)
            ::waitpid(std::exchange(pid_, -1), nullptr, 0);
    }

private:
    std::array<int, 2> release_{-1, -1};
    pid_t pid_ = -1;
    bool held_ = false;
};

class SaveBoundsTest : public FileCommandsTest {
protected:
    QString Project() const { return InDir(QStringLiteral("anlage.brlo")); }
    // The project written as a user's file and opened; with a second name
    // the save writes it in place, since a new file would part the names.
    void Opened(int displays, bool secondName)
    {
        QFile::remove(Project());
        QFile::remove(InDir(QStringLiteral("zweitname.brlo")));
        WriteFile(QStringLiteral("anlage.brlo"), Displays(displays));
        if (secondName) {
            ASSERT_EQ(::link(QFile::encodeName(Project()).constData(),
                             QFile::encodeName(InDir(QStringLiteral("zweitname.brlo"))).constData()),
                      0);
        }
        chooser.Answers = {Project()};
        form->OpenClick();
        Settle();
        ASSERT_EQ(TSheet::SheetList()[0]->Elements.size(), static_cast<std::size_t>(displays));
        chooser.Messages.clear();
    }
    // Ctrl+S after a click into the sheet's empty part, delivered to the
    // window as the platform does.
    void CtrlS()
    {
        TSheet* sheet = TSheet::CurrentSheet();
        uWindowEvents::Click(form.get(),
                             sheet->mapToGlobal(sheet->visibleRegion().boundingRect().bottomRight() - QPoint(10, 10)));
        uWindowEvents::Key(form.get(), Qt::Key_S, Qt::ControlModifier);
        Settle();
    }
    std::set<QString> Names() const
    {
        const QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        return {names.begin(), names.end()};
    }
};

// Before, a replacing save passed the limit in its temporary file and the
// system ended the program on the spot (SIGXFSZ): the work in the window
// was gone without a word.
TEST_F(SaveBoundsTest, AFileSizeLimitBelowTheTextRefusesTheSaveAndTheProgramRunsOn)
{
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "a save in place" : "a replacing save");
        ASSERT_NO_FATAL_FAILURE(Opened(25, inPlace));
        const QByteArray old = ReadAll(Project());
        const std::set<QString> names = Names();
        {
            const TFileSizeLimit limit(static_cast<rlim_t>(old.size() / 2));
            ASSERT_TRUE(limit.Set());
            CtrlS();
        }
        EXPECT_EQ(Said(chooser.Messages), std::vector{WriteError(qt_error_string(EFBIG))});
        EXPECT_EQ(ReadAll(Project()), old) << "the old file, byte for byte";
        EXPECT_EQ(Names(), names) << "no temporary file is left";

        // The program runs on: without the limit the same save goes through.
        chooser.Messages.clear();
        CtrlS();
        EXPECT_TRUE(chooser.Messages.empty());
        EXPECT_TRUE(ReadAll(Project()).startsWith("BRGENERAL\n")) << "saved by the program";
    }
}

// The settings written at the program's end under a limit below their text:
// not written, without a word, the old file kept and the program ending as
// it should.
TEST_F(SaveBoundsTest, TheSettingsOfAnEndUnderAFileSizeLimitStayAsTheyWere)
{
    const QByteArray old = "BRGLOBALGENERAL\nbrVersion \"V1.01\"\nlanguage \"en\"\nprojectPath \"\"\n"
                           "lastProjectFile \"\"\ndecimalSeparator komma\nautoLoadProject false\n"
                           "startInRunMode false\n";
    WriteFile(QStringLiteral("brenlo.settings"), old);
    const std::set<QString> names = Names();
    {
        const TFileSizeLimit limit(64);
        ASSERT_TRUE(limit.Set());
        Restart();
    }
    EXPECT_EQ(ReadAll(InDir(QStringLiteral("brenlo.settings"))), old);
    EXPECT_EQ(Names(), names) << "no temporary file is left";
    EXPECT_TRUE(chooser.Messages.empty());
}

// A save in place while another program holds the file's lock: before, it
// waited in the lock for the whole hold, the window frozen meanwhile. Now it
// waits a moment, says the file is in use and leaves it as it was, its time
// too; once the other program lets go the save goes through.
TEST_F(SaveBoundsTest, ALockAnotherProgramHoldsRefusesTheSaveWithinMoments)
{
    ASSERT_NO_FATAL_FAILURE(Opened(3, true));
    const QByteArray old = ReadAll(Project());
    const auto modified = ModifiedAt(Project());
    TOtherHolder holder(Project());
    ASSERT_TRUE(holder.Held());

    QElapsedTimer clock;
    clock.start();
    CtrlS();
    const qint64 waited = clock.elapsed();
    EXPECT_EQ(Said(chooser.Messages),
              std::vector{WriteError(QStringLiteral("Die Datei wird gerade von einem anderen Programm benutzt"))});
    EXPECT_EQ(ReadAll(Project()), old);
    EXPECT_EQ(ModifiedAt(Project()), modified);
    // Far below the minute the other program holds the file; a crowded
    // machine stretches the moment the save waits, not to that.
    EXPECT_LT(waited, 30000) << "the save waited " << waited << " ms";

    holder.Release();
    chooser.Messages.clear();
    CtrlS();
    EXPECT_TRUE(chooser.Messages.empty());
    EXPECT_TRUE(ReadAll(Project()).startsWith("BRGENERAL\n")) << "saved by the program";
}

} // namespace

#pragma once
// A save by an ordinary user into a folder that is root's: no temporary file
// can be made beside the file, so the save writes it in place. The test runs
// as root (to mount its disk) and saves from a forked child that gives up
// root's rights first.
#include "inplace_save_fixture.h"
#include "support/full_disk.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

inline constexpr uid_t User = 65534;
inline constexpr gid_t Group = 65534;

// How the ordinary user's save ended: its process's exit code.
enum Outcome { Saved = 0, Failed = 1, NoUser = 2, NotOpened = 3, NotTold = 4 };

// The ordinary user's save: told by the exit code of its process, with the
// reason a failed save gives.
struct TUserSave {
    int Outcome = -1;
    std::string Reason;
};

// Saves the text into the file as the ordinary user, in a child process
// that gives up root's rights first; the user belongs to the groups besides
// his own, and the files he writes may be no longer than the size limit
// (ulimit -f).
inline TUserSave SaveAsUser(const QString& name, const std::string& text, const std::vector<gid_t>& groups = {},
                            rlim_t sizeLimit = RLIM_INFINITY)
{
    int reason[2];
    if (::pipe(reason) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(reason[0]);
        const struct rlimit limit {sizeLimit, sizeLimit};
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(Group) != 0 || ::setuid(User) != 0 ||
            ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(NoUser);
        TSectionFile file;
        if (!file.OpenWrite(name.toStdString()))
            ::_exit(NotOpened);
        WriteText(file, text);
        const bool saved = file.CloseFile();
        const std::string& why = file.WriteError();
        const bool told = ::write(reason[1], why.data(), why.size()) == static_cast<ssize_t>(why.size());
        ::_exit(saved ? Saved : told ? Failed : NotTold);
    }
    ::close(reason[1]);
    TUserSave save;
    char buffer[256];
    ssize_t n = 0;
    while (child > 0 && (n = ::read(reason[0], buffer, sizeof buffer)) != 0) {
        if (n > 0)
            save.Reason.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(reason[0]);
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (child > 0 && WIFEXITED(status))
        save.Outcome = WEXITSTATUS(status);
    return save;
}

// How a save stopped at a system call ended: Killed, or how it ended on
// its own (a save of fewer calls); the system call it was stopped at and
// the one that ran before it (-1 where there was none).
inline constexpr int Killed = 100;
struct TStoppedSave {
    int Outcome = -1;
    long Call = -1;
    long Before = -1;
};

// The ordinary user's save, stopped (SIGKILL, as a crash does) as it enters
// its call-th system call from the opening of the file on; that call never
// runs. Which call that is may differ from run to run by a call or two:
// the memory a save asks the system for depends on what the test process
// did before it forked.
inline TStoppedSave SaveAsUserKilledAt(const QString& name, const std::string& text, int call)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0 || ::setgroups(0, nullptr) != 0 ||
            ::setgid(Group) != 0 || ::setuid(User) != 0)
            ::_exit(NoUser);
        ::raise(SIGSTOP);
        TSectionFile file;
        if (!file.OpenWrite(name.toStdString()))
            ::_exit(NotOpened);
        WriteText(file, text);
        ::_exit(file.CloseFile() ? Saved : Failed);
    }
    const auto wait = [child](int& status) {
        pid_t got = -1;
        while ((got = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
        }
        return got == child;
    };
    int status = 0;
    if (child < 0 || !wait(status) || !WIFSTOPPED(status))
        return {};
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    // The number of the system call the child enters; -1 when not told.
    const auto entry = [child] {
        __ptrace_syscall_info info {};
        const bool told = ::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) > 0 &&
                          info.op == PTRACE_SYSCALL_INFO_ENTRY;
        return told ? static_cast<long>(info.entry.nr) : -1L;
    };
    // Stops alternate between a call's entry and its end.
    bool entering = true;
    int entered = 0;
    int pass = 0;
    long before = -1;
    while (::ptrace(PTRACE_SYSCALL, child, nullptr, pass) == 0 && wait(status)) {
        pass = 0;
        if (WIFEXITED(status))
            return {WEXITSTATUS(status), -1, before};
        if (WIFSIGNALED(status))
            return {-WTERMSIG(status), -1, before};
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pass = WSTOPSIG(status);
            continue;
        }
        if (entering) {
            const long now = entry();
            if (++entered == call) {
                ::kill(child, SIGKILL);
                wait(status);
                return {Killed, now, before};
            }
            before = now;
        }
        entering = !entering;
    }
    ::kill(child, SIGKILL);
    wait(status);
    return {};
}

inline std::string ReadAll(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<none>";
}

// What else holds the file's blocks when the user saves.
enum class Sharing { None, ReflinkedCopy, Snapshot };

struct SaveCase {
    const char* what;
    std::string old;
    std::string text;
    // The room left on the disk; a negative number leaves it as made.
    long freeBytes;
    bool saved;
    // The room is made by deleting a file just before the save.
    bool justFreed = false;
    Sharing sharing = Sharing::None;
    // The old text lies in several extents, as on a long-used disk.
    bool fragmented = false;
    // Another program writes this much a moment before the save, not yet
    // committed: the disk's free-room figure does not count it yet.
    long othersBytes = 0;
    // The disk decides whether the text fits (its records take room as
    // its data does): saved or not, one text is whole.
    bool eitherWay = false;
    // The reason a refused save tells.
    int reason = ENOSPC;
    // The longest file the user may write (ulimit -f).
    rlim_t sizeLimit = RLIM_INFINITY;
};

// Writes the text into a new file of root's: in pieces of a block each, a
// block of another file between two, where it must lie in several extents.
inline bool WriteOld(const TFullDisk& disk, const QString& name, const std::string& text, bool fragmented)
{
    const std::size_t piece = fragmented ? 4096 : text.size();
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const QByteArray spacerName = QFile::encodeName(disk.FilePath(QStringLiteral("spacer")));
    const int spacer = fragmented ? ::open(spacerName.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644) : -1;
    bool ok = fd >= 0 && (!fragmented || spacer >= 0);
    const std::string gap(4096, 's');
    for (std::size_t at = 0; ok && at < text.size(); at += piece) {
        const std::size_t size = std::min(piece, text.size() - at);
        ok = ::write(fd, text.data() + at, size) == static_cast<ssize_t>(size) && ::fsync(fd) == 0 &&
             (!fragmented || (::write(spacer, gap.data(), gap.size()) == 4096 && ::fsync(spacer) == 0));
    }
    if (fd >= 0)
        ::close(fd);
    if (spacer >= 0)
        ::close(spacer);
    return ok && (!fragmented || ::unlink(spacerName.constData()) == 0);
}

// Makes the file share its blocks as the case says.
inline bool Share(TFullDisk& disk, const QString& name, Sharing sharing)
{
    if (sharing == Sharing::Snapshot)
        return disk.Run(QStringLiteral("btrfs"), {QStringLiteral("-q"), QStringLiteral("subvolume"),
                                                  QStringLiteral("snapshot"), disk.Path(),
                                                  disk.FilePath(QStringLiteral("snapshot"))});
    if (sharing != Sharing::ReflinkedCopy)
        return true;
    const int from = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
    const int to = ::open(QFile::encodeName(disk.FilePath(QStringLiteral("kopie.brlo"))).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool cloned = from >= 0 && to >= 0 && ::ioctl(to, FICLONE, from) == 0;
    if (from >= 0)
        ::close(from);
    if (to >= 0)
        ::close(to);
    return cloned;
}

// Another program's write of that many bytes, left to the file system to
// commit in its own time.
inline bool WriteUncommitted(const TFullDisk& disk, long bytes)
{
    const int fd = ::open(QFile::encodeName(disk.FilePath(QStringLiteral("other"))).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string data(static_cast<std::size_t>(bytes), 'x');
    const bool written = fd >= 0 && ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    if (fd >= 0)
        ::close(fd);
    return written;
}

inline bool SameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

inline struct stat StatOf(const QString& name)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0) << name.toStdString();
    return st;
}

// Whether the file holds blocks beyond its end: room that a save took and
// has not given back.
inline bool HoldsRoomBeyondEnd(const QString& name)
{
    const struct stat st = StatOf(name);
    const off_t used = (st.st_size + st.st_blksize - 1) / st.st_blksize * st.st_blksize;
    return static_cast<off_t>(st.st_blocks) * 512 > used;
}

// What the save left: the new text whole, or, when it was refused, the old
// one byte for byte at its length and with its time, and the reason told.
// Whether it saved.
inline bool ExpectOneTextWhole(const QString& name, const SaveCase& c, const TUserSave& save,
                               const struct stat& before)
{
    EXPECT_NE(save.Outcome, NoUser) << "cannot become the ordinary user";
    EXPECT_NE(save.Outcome, NotOpened) << "the ordinary user cannot open " << name.toStdString();
    const bool saved = save.Outcome == Saved;
    if (!c.eitherWay) {
        EXPECT_EQ(save.Outcome, c.saved ? Saved : Failed);
    } else {
        EXPECT_TRUE(saved || save.Outcome == Failed) << "outcome " << save.Outcome;
    }
    // What the message shows: the disk is full, not a matter of rights.
    EXPECT_EQ(save.Reason, saved ? std::string() : qt_error_string(c.reason).toStdString());
    const std::string now = ReadAll(name);
    EXPECT_EQ(now.size(), saved ? c.text.size() : c.old.size());
    EXPECT_TRUE(now == (saved ? c.text : c.old))
        << "the file holds " << now.size() << " bytes: " << std::count(now.begin(), now.end(), 'n')
        << " of the new text's letter, " << std::count(now.begin(), now.end(), 'o') << " of the old one's";
    if (!saved) {
        EXPECT_TRUE(SameTime(StatOf(name).st_mtim, before.st_mtim)) << "a refused save changed the file's time";
    }
    return saved;
}

// Room made (the filler gone), the next save takes the text whole and
// holds no room beyond the file's end.
inline void ExpectNextSaveGivesRoomBack(const TFullDisk& disk, const QString& name, const std::string& text)
{
    EXPECT_TRUE(QFile::remove(disk.FilePath(QStringLiteral("filler"))));
    EXPECT_TRUE(disk.Commit());
    EXPECT_EQ(SaveAsUser(name, text).Outcome, Saved);
    EXPECT_EQ(ReadAll(name), text);
    EXPECT_FALSE(HoldsRoomBeyondEnd(name)) << "the next save kept the room";
}

// The ordinary user saves the case's text over its old one on a disk of the
// kind, full but for the case's room: the file then holds the new text
// whole, or the old one byte for byte with the disk's reason told, its
// modification time as it was and the room taken for the save given back.
// The reason the disk could not be had, for the test to skip with; empty
// when the case ran.
inline std::string SaveOnFullDisk(TFullDisk::Kind kind, int sizeKb, const SaveCase& c)
{
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    // The ordinary user reaches the disk through the test's folder.
    EXPECT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
    TFullDisk disk(dir.path(), sizeKb, kind);
    if (!disk.Mounted())
        return disk.Reason();
    // The disk's top folder is root's, so the save writes in place.
    EXPECT_EQ(::chmod(QFile::encodeName(disk.Path()).constData(), 0755), 0);
    const QString name = disk.FilePath(QStringLiteral("anlage.brlo"));
    EXPECT_TRUE(WriteOld(disk, name, c.old, c.fragmented));
    EXPECT_EQ(::chown(QFile::encodeName(name).constData(), User, Group), 0);
    if (!Share(disk, name, c.sharing))
        return disk.Reason().empty() ? "the file's blocks cannot be shared here" : disk.Reason();
    if (c.freeBytes >= 0 && !disk.Fill(c.freeBytes, !c.justFreed)) {
        ADD_FAILURE() << disk.FreeBytes() << " bytes free, not " << c.freeBytes;
        return {};
    }
    EXPECT_TRUE(c.othersBytes == 0 || WriteUncommitted(disk, c.othersBytes));
    struct stat before {};
    EXPECT_EQ(::stat(QFile::encodeName(name).constData(), &before), 0);

    const TUserSave save = SaveAsUser(name, c.text, {}, c.sizeLimit);
    const bool saved = ExpectOneTextWhole(name, c, save, before);
    QStringList names{QStringLiteral("anlage.brlo")};
    if (c.sharing == Sharing::ReflinkedCopy)
        names << QStringLiteral("kopie.brlo");
    if (c.othersBytes > 0)
        names << QStringLiteral("other");
    names.sort();
    EXPECT_EQ(disk.Names(), names);
    if (saved || c.freeBytes < 0 || c.justFreed)
        return {};
    // The room the save took is given back: what others wrote and the old
    // end's block, written anew where the disk copies, are gone. Where the
    // disk refused even that (a small btrfs in mixed mode), the room lies
    // beyond the file's end, never in it, and the next save gives it back.
    const bool givenBack = disk.Commit() && disk.FreeBytes() >= c.freeBytes - c.othersBytes - 4096;
    if (!givenBack && c.eitherWay && HoldsRoomBeyondEnd(name))
        ExpectNextSaveGivesRoomBack(disk, name, c.text);
    else
        EXPECT_TRUE(givenBack) << disk.FreeBytes() << " bytes free after the save, " << c.freeBytes << " before";
    return {};
}

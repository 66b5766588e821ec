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

#include <grp.h>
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
// that gives up root's rights first.
inline TUserSave SaveAsUser(const QString& name, const std::string& text)
{
    int reason[2];
    if (::pipe(reason) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(reason[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(Group) != 0 || ::setuid(User) != 0)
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

inline std::string ReadAll(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<none>";
}

struct SaveCase {
    const char* what;
    std::string old;
    std::string text;
    // The room left on the disk; a negative number leaves it as made.
    long freeBytes;
    bool saved;
    // The room is made by deleting a file just before the save.
    bool justFreed = false;
};

// The ordinary user saves the case's text over its old one on a disk of the
// kind, full but for the case's room: the file then holds the new text
// whole, or the old one byte for byte with the disk's reason told. The
// reason the disk could not be had, for the test to skip with; empty when
// the case ran.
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
    const QString name = disk.FilePath(QStringLiteral("anlage.brlo"));
    {
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(c.old.data(), qint64(c.old.size())), qint64(c.old.size()));
    }
    EXPECT_EQ(::chown(QFile::encodeName(name).constData(), User, Group), 0);
    if (c.freeBytes >= 0 && !disk.Fill(c.freeBytes, !c.justFreed)) {
        ADD_FAILURE() << disk.FreeBytes() << " bytes free, not " << c.freeBytes;
        return {};
    }

    const TUserSave save = SaveAsUser(name, c.text);
    EXPECT_NE(save.Outcome, NoUser) << "cannot become the ordinary user";
    EXPECT_NE(save.Outcome, NotOpened) << "the ordinary user cannot open " << name.toStdString();
    EXPECT_EQ(save.Outcome, c.saved ? Saved : Failed);
    // What the message shows: the disk is full, not a matter of rights.
    EXPECT_EQ(save.Reason, c.saved ? std::string() : qt_error_string(ENOSPC).toStdString());
    const std::string now = ReadAll(name);
    EXPECT_EQ(now.size(), c.saved ? c.text.size() : c.old.size());
    EXPECT_TRUE(now == (c.saved ? c.text : c.old))
        << "the file holds " << now.size() << " bytes: " << std::count(now.begin(), now.end(), 'n')
        << " of the new text's letter, " << std::count(now.begin(), now.end(), 'o') << " of the old one's";
    EXPECT_EQ(disk.Names(), QStringList{QStringLiteral("anlage.brlo")});
    return {};
}

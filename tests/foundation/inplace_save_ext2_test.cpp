// Saves written in place on a disk that cannot reserve room ahead (ext2):
// the folder is root's, the file belongs to the ordinary user who saves it,
// so no temporary file can be made beside it.
#include "inplace_save_fixture.h"
#include "support/full_disk.h"

#include <algorithm>
#include <cerrno>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t User = 65534;
constexpr gid_t Group = 65534;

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
TUserSave SaveAsUser(const QString& name, const std::string& text)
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

std::string ReadAll(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<none>";
}

struct SaveCase {
    const char* what;
    std::string old;
    std::string text;
    long freeBytes;
    bool saved;
};

// The disk's blocks are 4,096 bytes: the old text of 5,740 bytes takes two.
TEST(InPlaceExt2SaveTest, AFullDiskKeepsTheOldTextByteForByte)
{
    const std::string old = Text(140, 'o');
    const SaveCase cases[] = {
        {"a text five blocks longer, on a full disk", old, Text(600, 'n'), 0, false},
        {"a text five blocks longer, with room", old, Text(600, 'n'), 64 * 1024, true},
        {"a longer text within the old last block, on a full disk", old, Text(180, 'n'), 0, true},
        {"a shorter text, on a full disk", Text(600, 'o'), Text(140, 'n'), 0, true},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // The ordinary user reaches the disk through the test's folder.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                          QFile::ReadOther | QFile::ExeOther));
        TFullDisk disk(dir.path(), 2048, TFullDisk::Kind::Ext2Image);
        if (!disk.Mounted())
            GTEST_SKIP() << disk.Reason();
        const QString name = disk.FilePath(QStringLiteral("anlage.brlo"));
        {
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(c.old.data(), qint64(c.old.size())), qint64(c.old.size()));
        }
        ASSERT_EQ(::chown(QFile::encodeName(name).constData(), User, Group), 0);
        ASSERT_TRUE(disk.Fill(c.freeBytes)) << disk.FreeBytes() << " bytes free";

        const TUserSave save = SaveAsUser(name, c.text);
        ASSERT_NE(save.Outcome, NoUser) << "cannot become the ordinary user";
        ASSERT_NE(save.Outcome, NotOpened) << "the ordinary user cannot open " << name.toStdString();
        EXPECT_EQ(save.Outcome, c.saved ? Saved : Failed);
        // What the message shows: the disk is full, not a matter of rights.
        EXPECT_EQ(save.Reason, c.saved ? std::string() : qt_error_string(ENOSPC).toStdString());
        const std::string now = ReadAll(name);
        EXPECT_EQ(now.size(), c.saved ? c.text.size() : c.old.size());
        EXPECT_TRUE(now == (c.saved ? c.text : c.old))
            << "the file holds " << now.size() << " bytes: " << std::count(now.begin(), now.end(), 'n')
            << " of the new text's letter, " << std::count(now.begin(), now.end(), 'o') << " of the old one's";
        EXPECT_EQ(disk.Names(), QStringList{QStringLiteral("anlage.brlo")});
    }
}

} // namespace

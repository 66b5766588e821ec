// A power cut right after a save reported success: the disk is shut down as
// a power cut leaves it (every change not yet written is dropped, the page
// cache with it), mounted again, and the file must hold the new text whole,
// whichever way the save went.
#include "inplace_save_fixture.h"
#include "inplace_user_save.h"
#include "support/full_disk.h"

#include <QFileInfo>

#include <linux/types.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using Kind = TFullDisk::Kind;

// A file or folder open for as long as it lives.
class TOpen {
public:
    TOpen(const QString& name, int flags, mode_t mode = 0644)
        : fd_(::open(QFile::encodeName(name).constData(), flags | O_CLOEXEC, mode))
    {
    }
    ~TOpen()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TOpen(const TOpen&) = delete;
    TOpen& operator=(const TOpen&) = delete;

    int Fd() const { return fd_; }

private:
    int fd_;
};

// The shutdown request of xfs and ext4 (XFS_IOC_GOINGDOWN,
// EXT4_IOC_SHUTDOWN); without a flush of the log it drops what a power cut
// drops, as "xfs_io -x -c shutdown" does.
constexpr unsigned long GoingDown = _IOR('X', 125, __u32);
constexpr __u32 NoLogFlush = 2;

bool CutPower(const TFullDisk& disk)
{
    const TOpen top(disk.Path(), O_RDONLY | O_DIRECTORY);
    __u32 how = NoLogFlush;
    return top.Fd() >= 0 && ::ioctl(top.Fd(), GoingDown, &how) == 0;
}

// How the saved file is reached.
enum class Way {
    // A second name has the save write the file in place.
    InPlace,
    // A new file takes the old one's place.
    Replaced,
    // Replaced too, the name a symbolic link in another folder: the commit
    // renames in the folder of the file the link leads to.
    ReplacedThroughLink
};

// The text in a new file, on the disk before the save begins, with its
// second name or a link to it in a folder of its own as the way asks. The
// name the save takes.
QString WriteDurably(const TFullDisk& disk, const QString& name, const std::string& text, Way way)
{
    {
        const TOpen file(name, O_WRONLY | O_CREAT | O_TRUNC);
        if (file.Fd() < 0 || ::write(file.Fd(), text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            ::fsync(file.Fd()) != 0)
            return {};
    }
    const QString base = QFileInfo(name).fileName();
    QString saved = name;
    bool made = true;
    if (way == Way::InPlace) {
        made = ::link(QFile::encodeName(name).constData(), QFile::encodeName(name + QStringLiteral(".link"))) == 0;
    } else if (way == Way::ReplacedThroughLink) {
        saved = disk.FilePath(QStringLiteral("links/") + base);
        made = QDir(disk.Path()).mkpath(QStringLiteral("links")) && QFile::link(QStringLiteral("../") + base, saved);
    }
    return made && disk.Commit() ? saved : QString();
}

ino_t InodeOf(const QString& name)
{
    struct stat st {};
    return ::stat(QFile::encodeName(name).constData(), &st) == 0 ? st.st_ino : 0;
}

// What the file holds, told against the old and the new text.
std::string Describe(const std::string& now, const std::string& old, const std::string& text)
{
    if (now == text)
        return "the new text";
    if (now == old)
        return "the old text";
    const std::string size = " (" + std::to_string(now.size()) + " bytes)";
    if (now.size() > old.size() && now.compare(0, old.size(), old) == 0 &&
        std::all_of(now.begin() + static_cast<std::ptrdiff_t>(old.size()), now.end(), [](char c) { return c == 0; }))
        return "the old text padded with NULs" + size;
    const auto count = [&now](char c) { return std::to_string(std::count(now.begin(), now.end(), c)); };
    return "a mix" + size + ": " + count('n') + " of the new text's letter, " + count('o') + " of the old one's, " +
           count('\0') + " NULs";
}

struct DiskCase {
    const char* name;
    Kind kind;
    int sizeKb;
};

std::ostream& operator<<(std::ostream& out, const DiskCase& disk)
{
    return out << disk.name;
}

// The smallest images that mkfs makes with its defaults.
const DiskCase Disks[] = {
    {"ext4", Kind::Ext4Image, 16 * 1024},
    {"xfs", Kind::XfsImage, 300 * 1024},
};

class SavePowerCutTest : public ::testing::TestWithParam<DiskCase> {};

// Projects of tens of kilobytes, many blocks each. A file with a second
// name is written in place (a new file would part it from that name); one
// without is replaced by a new file, also where the name is a link from
// another folder. The saves take the way the row names, then the power goes
// at once.
TEST_P(SavePowerCutTest, ASaveThatSucceededSurvivesAPowerCut)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TFullDisk disk(dir.path(), GetParam().sizeKb, GetParam().kind);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    struct Row {
        const char* what;
        int oldLines;
        int newLines;
        Way way;
    };
    const Row rows[] = {
        {"in place, growing", 700, 1500, Way::InPlace},
        {"in place, the same length", 1200, 1200, Way::InPlace},
        {"in place, shrinking", 1500, 600, Way::InPlace},
        {"replaced by a new file", 1000, 1300, Way::Replaced},
        {"replaced through a link in another folder", 1000, 1300, Way::ReplacedThroughLink},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString name = disk.FilePath(QStringLiteral("anlage_%1.brlo").arg(&row - rows));
        const std::string old = Text(row.oldLines, 'o');
        const std::string text = Text(row.newLines, 'n');
        const QString saved = WriteDurably(disk, name, old, row.way);
        ASSERT_FALSE(saved.isEmpty());
        const ino_t before = InodeOf(name);
        {
            TSectionFile file;
            ASSERT_TRUE(file.OpenWrite(saved.toStdString()));
            WriteText(file, text);
            ASSERT_TRUE(file.CloseFile()) << file.WriteError();
        }
        ASSERT_EQ(InodeOf(name) == before, row.way == Way::InPlace) << "the save did not take the way the row is for";
        ASSERT_EQ(QFileInfo(saved).isSymLink(), row.way == Way::ReplacedThroughLink);
        ASSERT_TRUE(CutPower(disk)) << "the disk cannot be shut down: " << std::strerror(errno);
        ASSERT_TRUE(disk.Remount()) << disk.Reason();
        const std::string now = ReadAll(name);
        EXPECT_TRUE(now == text) << "after the power cut the file holds " << Describe(now, old, text);
    }
}

INSTANTIATE_TEST_SUITE_P(Disks, SavePowerCutTest, ::testing::ValuesIn(Disks),
                         [](const ::testing::TestParamInfo<DiskCase>& info) { return std::string(info.param.name); });

// What the page cache holds of a file (the kernel's cachestat call, which
// the system headers may not know yet).
struct TCacheState {
    __u64 Cached = 0;
    __u64 Dirty = 0;
    __u64 Writeback = 0;
    __u64 Evicted = 0;
    __u64 RecentlyEvicted = 0;
};

// The pages of the file not yet on the disk; nothing where the kernel
// cannot tell.
std::optional<__u64> UnwrittenPages(int fd)
{
    constexpr long CacheStat = 451;
    struct {
        __u64 Offset = 0;
        __u64 Length = 0; // to the end
    } range;
    TCacheState state;
    if (::syscall(CacheStat, fd, &range, &state, 0) != 0)
        return std::nullopt;
    return state.Dirty + state.Writeback;
}

// Another program's data on the same disk, written and not yet flushed
// when a save begins.
class TUnwrittenData {
public:
    explicit TUnwrittenData(const QString& name) : file_(name, O_WRONLY | O_CREAT | O_TRUNC)
    {
        const std::string block(64 * 1024, 'x');
        for (int i = 0; file_.Fd() >= 0 && i < Size / static_cast<int>(block.size()); ++i)
            written_ = ::write(file_.Fd(), block.data(), block.size()) == static_cast<ssize_t>(block.size());
    }
    bool Written() const { return written_; }
    std::optional<__u64> Unwritten() const { return UnwrittenPages(file_.Fd()); }

    static constexpr int Size = 4 * 1024 * 1024;
    static constexpr __u64 Pages = Size / 4096;

private:
    TOpen file_;
    bool written_ = false;
};

struct DropBoxCase {
    const char* name;
    Kind kind;
    int sizeKb;
    // Whether a flush of the file alone keeps its new name there: ext2
    // keeps no journal, so a save flushes the whole disk. (Its shutdown
    // still writes the folder's buffers at the unmount, so there the power
    // cut shows the save's word, not a lost name.)
    bool ownFlush;
};

std::ostream& operator<<(std::ostream& out, const DropBoxCase& disk)
{
    return out << disk.name;
}

const DropBoxCase DropBoxDisks[] = {
    {"ext4", Kind::Ext4Image, 16 * 1024, true},
    {"xfs", Kind::XfsImage, 300 * 1024, true},
    {"ext2", Kind::Ext2Image, 16 * 1024, false},
};

class DropBoxSaveTest : public ::testing::TestWithParam<DropBoxCase> {};

// A drop-box folder (0730): its group may write and search it but not list
// it, so the folder cannot be opened for its flush. A team member's save
// there replaces the file all the same, says nothing, leaves no temporary
// file, and the new text survives a power cut right after. Beside another
// program's unwritten data it waits for its own file only, as the same
// save in the user's own folder does: the other data is still unwritten
// when it ends (where the disk keeps a journal).
TEST_P(DropBoxSaveTest, ASaveWaitsForItsOwnFileAndSurvivesAPowerCut)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The ordinary user reaches the disk through the test's folder.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
    TFullDisk disk(dir.path(), GetParam().sizeKb, GetParam().kind);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Reason();
    ASSERT_EQ(::chmod(QFile::encodeName(disk.Path()).constData(), 0755), 0);
    const std::string old = Text(1000, 'o');
    const std::string text = Text(1300, 'n');
    // The project in a folder of the user's own, and in the drop box.
    const QString own = disk.FilePath(QStringLiteral("eigen"));
    const QString box = disk.FilePath(QStringLiteral("ablage"));
    for (const QString& folder : {own, box})
        ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
    const QString ownName = own + QStringLiteral("/anlage.brlo");
    const QString name = box + QStringLiteral("/anlage.brlo");
    for (const QString& file : {ownName, name}) {
        ASSERT_FALSE(WriteDurably(disk, file, old, Way::Replaced).isEmpty());
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), User, Group), 0);
    }
    ASSERT_EQ(::chown(QFile::encodeName(own).constData(), User, Group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(box).constData(), 0, Group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(box).constData(), 0730), 0);
    ASSERT_TRUE(disk.Commit());

    // What another program leaves unwritten of its data while each save
    // runs: the save in the user's own folder, then the one in the drop box.
    const auto unwrittenAfterSave = [&disk, &text](const QString& saved, const char* data) -> std::optional<__u64> {
        const TUnwrittenData other(disk.FilePath(QString::fromLatin1(data)));
        EXPECT_TRUE(other.Written());
        const ino_t before = InodeOf(saved);
        const TUserSave save = SaveAsUser(saved, text);
        EXPECT_NE(save.Outcome, NoUser) << "cannot become the ordinary user";
        EXPECT_EQ(save.Outcome, Saved) << save.Reason;
        EXPECT_EQ(save.Reason, "");
        EXPECT_NE(InodeOf(saved), before) << "the save did not replace the file";
        return other.Unwritten();
    };
    const std::optional<__u64> ownLeft = unwrittenAfterSave(ownName, "daten1.bin");
    const std::optional<__u64> boxLeft = unwrittenAfterSave(name, "daten2.bin");
    ASSERT_FALSE(HasFailure());
    if (!ownLeft || !boxLeft) {
        ADD_FAILURE() << "the kernel does not tell a file's unwritten pages: " << std::strerror(errno);
    } else if (GetParam().ownFlush) {
        // Nearly all of it: the kernel writes data back on its own only
        // after many seconds.
        EXPECT_GT(*ownLeft, TUnwrittenData::Pages / 2) << "the save in the user's own folder";
        EXPECT_GT(*boxLeft, TUnwrittenData::Pages / 2)
            << "the save in the drop box flushed another program's data: " << *boxLeft << " of "
            << TUnwrittenData::Pages << " pages left unwritten, " << *ownLeft << " by the save in the own folder";
    }

    ASSERT_TRUE(CutPower(disk)) << "the disk cannot be shut down: " << std::strerror(errno);
    ASSERT_TRUE(disk.Remount()) << disk.Reason();
    for (const QString& file : {ownName, name}) {
        const std::string now = ReadAll(file);
        EXPECT_TRUE(now == text) << file.toStdString() << " after the power cut holds " << Describe(now, old, text);
    }
    EXPECT_EQ(QDir(box).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("anlage.brlo")});
}

INSTANTIATE_TEST_SUITE_P(Disks, DropBoxSaveTest, ::testing::ValuesIn(DropBoxDisks),
                         [](const ::testing::TestParamInfo<DropBoxCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

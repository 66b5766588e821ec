// Saves written in place on every kind of disk at hand, nearly full: the
// folder is root's, the file belongs to the ordinary user who saves it, so
// no temporary file can be made beside it. Whatever the disk, the file then
// holds the new text whole or the old one byte for byte with the disk's
// reason told, never a mix of both.
#include "inplace_user_save.h"

#include <QProcess>
#include <QRegularExpression>

#include <ostream>
#include <vector>

#include <sys/syscall.h>

namespace {

using Kind = TFullDisk::Kind;

struct DiskCase {
    const char* name;
    Kind kind;
    int sizeKb;
    Sharing sharing = Sharing::None;
};

std::ostream& operator<<(std::ostream& out, const DiskCase& disk)
{
    return out << disk.name;
}

// The smallest images that mkfs makes with its defaults.
constexpr int BtrfsKb = 120 * 1024;
constexpr int XfsKb = 300 * 1024;
constexpr int ExtKb = 16 * 1024;
constexpr int MixedKb = 16 * 1024;

const DiskCase Disks[] = {
    {"tmpfs", Kind::Tmpfs, 1024},
    {"ext2", Kind::Ext2Image, 2048},
    {"ext3", Kind::Ext3Image, ExtKb},
    {"ext4", Kind::Ext4Image, ExtKb},
    {"xfs", Kind::XfsImage, XfsKb},
    {"xfs_reflinked_copy", Kind::XfsImage, XfsKb, Sharing::ReflinkedCopy},
    {"btrfs", Kind::BtrfsImage, BtrfsKb},
    {"btrfs_reflinked_copy", Kind::BtrfsImage, BtrfsKb, Sharing::ReflinkedCopy},
    {"btrfs_snapshot", Kind::BtrfsImage, BtrfsKb, Sharing::Snapshot},
    {"overlay_on_btrfs", Kind::OverlayOnBtrfs, BtrfsKb},
    {"overlay_on_ext4", Kind::OverlayOnExt4, ExtKb},
};

// Whether an overwrite there may take a new block for every block written.
bool Copies(const DiskCase& disk)
{
    return disk.sharing != Sharing::None || disk.kind == Kind::BtrfsImage || disk.kind == Kind::OverlayOnBtrfs ||
           disk.kind == Kind::OverlayOnExt4;
}

class InPlaceDiskSaveTest : public ::testing::TestWithParam<DiskCase> {};

// A project the user shrank (45,715 bytes to 21,935) and one he grew. Where
// overwrites stay in place a shorter text has its blocks already and is
// saved even on a full disk; where they may not, the whole text's room is
// had first. A shared file lies in several extents, as on a long-used disk.
TEST_P(InPlaceDiskSaveTest, ANearlyFullDiskKeepsOneTextWhole)
{
    const DiskCase& disk = GetParam();
    const bool copies = Copies(disk);
    const bool fragmented = disk.sharing != Sharing::None;
    const std::string large = Text(1115, 'o');
    const std::string small = Text(535, 'n');
    const SaveCase cases[] = {
        {"a shorter text, the disk full", large, small, 0, !copies, false, disk.sharing, fragmented},
        {"a shorter text, 60 kB left", large, small, 60 * 1024, !copies, false, disk.sharing, fragmented},
        {"a shorter text, with room", large, small, -1, true, false, disk.sharing, fragmented},
        {"a longer text, 16 kB left", small, large, 16 * 1024, false, false, disk.sharing, fragmented},
        {"a longer text, with room", small, large, -1, true, false, disk.sharing, fragmented},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string skipped = SaveOnFullDisk(disk.kind, disk.sizeKb, c);
        if (!skipped.empty())
            GTEST_SKIP() << skipped;
    }
}

INSTANTIATE_TEST_SUITE_P(Disks, InPlaceDiskSaveTest, ::testing::ValuesIn(Disks),
                         [](const ::testing::TestParamInfo<DiskCase>& info) { return std::string(info.param.name); });

// Room that the disk's figure shows but that is gone: another program wrote
// a moment before the save, not yet committed, or a copy of the file shares
// its blocks (an overwrite then takes new ones) with less room left than
// the text's copy takes. Only the disk's own answer tells.
TEST(InPlaceDiskSaveTest, RoomTheFigureShowsButTheDiskHasNotIsNeverTaken)
{
    const std::string large = Text(1115, 'o');
    const std::string small = Text(535, 'n');
    // A project of 205,000 bytes that the user shrank to 188,600.
    const std::string long0 = Text(5000, 'o');
    const std::string long1 = Text(4600, 'n');
    struct Row {
        Kind kind;
        int sizeKb;
        SaveCase save;
    };
    const Row rows[] = {
        {Kind::BtrfsImage,
         BtrfsKb,
         {"btrfs, a shorter text, another program's write", large, small, 1024 * 1024, false, false, Sharing::None,
          false, 1024 * 1024 - 8 * 1024}},
        {Kind::BtrfsImage,
         BtrfsKb,
         {"btrfs, a longer text, another program's write", small, large, 1024 * 1024, false, false, Sharing::None,
          false, 1024 * 1024 - 8 * 1024}},
        {Kind::BtrfsImage,
         BtrfsKb,
         {"btrfs, a shorter text, room besides another program's write", large, small, 1024 * 1024, true, false,
          Sharing::None, false, 512 * 1024}},
        {Kind::OverlayOnBtrfs,
         BtrfsKb,
         {"overlay on btrfs, another program's write", large, small, 1024 * 1024, false, false, Sharing::None, false,
          1024 * 1024 - 8 * 1024}},
        {Kind::XfsImage,
         XfsKb,
         {"xfs, a reflinked copy, 100 kB left", long0, long1, 100 * 1024, false, false, Sharing::ReflinkedCopy, true}},
        {Kind::XfsImage,
         XfsKb,
         {"xfs, a reflinked copy, 400 kB left", long0, long1, 400 * 1024, true, false, Sharing::ReflinkedCopy, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.save.what);
        const std::string skipped = SaveOnFullDisk(row.kind, row.sizeKb, row.save);
        if (!skipped.empty())
            GTEST_SKIP() << skipped;
    }
}

// A small btrfs in mixed mode, as on a small card: its records take their
// room from the data's, so whether a save fits is the disk's to say, and a
// nearly full one refuses even the cut that gives room back. A project of
// 47,150 bytes grown, kept at its length and shrunk: the file holds one
// text whole, and room the disk would not give back at once lies beyond the
// file's end, never in it, until the next save gives it back.
TEST(InPlaceDiskSaveTest, ASmallMixedBtrfsKeepsOneTextWhole)
{
    const std::string old = Text(1150, 'o');
    const std::pair<const char*, std::string> texts[] = {
        {"a longer text", Text(1400, 'n')}, {"a text of the same length", Text(1150, 'n')},
        {"a shorter text", Text(535, 'n')}};
    for (const long freeKb : {20L, 84L, 256L}) {
        for (const auto& [what, text] : texts) {
            const std::string row = std::string(what) + ", " + std::to_string(freeKb) + " kB left";
            SCOPED_TRACE(row);
            SaveCase c{row.c_str(), old, text, freeKb * 1024, false};
            c.eitherWay = true;
            const std::string skipped = SaveOnFullDisk(Kind::BtrfsMixedImage, MixedKb, c);
            if (!skipped.empty())
                GTEST_SKIP() << skipped;
        }
    }
}

// The bytes the subvolume at path refers to, as its quota group counts
// them; -1 when they cannot be read.
long QuotaUsed(const QString& top, const QString& subvolume)
{
    QProcess show;
    show.start(QStringLiteral("btrfs"), {QStringLiteral("qgroup"), QStringLiteral("show"), QStringLiteral("--raw"),
                                         QStringLiteral("--sync"), QStringLiteral("-r"), top});
    if (!show.waitForFinished(60000) || show.exitCode() != 0)
        return -1;
    const QRegularExpression line(QStringLiteral("^0/\\d+\\s+(\\d+)\\s.*\\s%1\\s*$").arg(subvolume),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLocal8Bit(show.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toLong() : -1;
}

// The project lies in a btrfs subvolume whose quota group has a limit: a
// new text beyond it is refused with the quota's reason and the old text
// kept whole at its length; one well within it is saved.
TEST(InPlaceDiskSaveTest, AQuotaKeepsOneTextWhole)
{
    const std::string old = Text(1150, 'o');
    const std::string text = Text(1400, 'n');
    const auto limit = static_cast<long>(text.size());
    struct Row {
        const char* what;
        long beyondUse;
        bool eitherWay;
        bool saved;
    };
    const Row rows[] = {{"the limit below the new text", limit / 2, false, false},
                        {"the limit at the new text", limit, true, false},
                        {"the limit well above the new text", limit + 4 * 1024 * 1024, false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                          QFile::ReadOther | QFile::ExeOther));
        TFullDisk disk(dir.path(), BtrfsKb, Kind::BtrfsImage);
        if (!disk.Mounted())
            GTEST_SKIP() << disk.Reason();
        const QString folder = disk.FilePath(QStringLiteral("projekte"));
        if (!disk.Run(QStringLiteral("btrfs"), {QStringLiteral("quota"), QStringLiteral("enable"), disk.Path()}) ||
            !disk.Run(QStringLiteral("btrfs"), {QStringLiteral("-q"), QStringLiteral("subvolume"),
                                                QStringLiteral("create"), folder}))
            GTEST_SKIP() << disk.Reason();
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        const QString name = QDir(folder).filePath(QStringLiteral("anlage.brlo"));
        ASSERT_TRUE(WriteOld(disk, name, old, false));
        ASSERT_EQ(::chown(QFile::encodeName(name).constData(), User, Group), 0);
        const long used = QuotaUsed(disk.Path(), QStringLiteral("projekte"));
        ASSERT_GT(used, 0);
        ASSERT_TRUE(disk.Run(QStringLiteral("btrfs"), {QStringLiteral("qgroup"), QStringLiteral("limit"),
                                                       QString::number(used + row.beyondUse), folder}))
            << disk.Reason();
        const struct stat before = StatOf(name);
        SaveCase c{row.what, old, text, -1, row.saved};
        c.eitherWay = row.eitherWay;
        c.reason = EDQUOT;
        const bool saved = ExpectOneTextWhole(name, c, SaveAsUser(name, text), before);
        if (!saved) {
            EXPECT_FALSE(HoldsRoomBeyondEnd(name)) << "the room taken is kept after the save";
        }
    }
}

// The save stopped at each of its system calls in turn, as a crash or a
// kill stops it: the file holds the old text byte for byte at its length,
// or the new one whole. The overwrite itself is one write and the cut to
// the new length: only a stop between the two leaves a shorter new text
// followed by the old text's tail. Room the stopped save took is given back
// by the next one.
TEST(InPlaceDiskSaveTest, ASaveStoppedAtAnyCallKeepsOneTextWhole)
{
    struct Row {
        const char* what;
        Kind kind;
        int sizeKb;
        Sharing sharing;
    };
    const Row rows[] = {{"btrfs", Kind::BtrfsImage, BtrfsKb, Sharing::None},
                        {"xfs, a reflinked copy", Kind::XfsImage, XfsKb, Sharing::ReflinkedCopy}};
    const std::string large = Text(1115, 'o');
    const std::string small = Text(535, 'n');
    const std::pair<std::string, std::string> saves[] = {{large, small}, {small, Text(1115, 'n')}};
    for (const Row& row : rows) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                          QFile::ReadOther | QFile::ExeOther));
        TFullDisk disk(dir.path(), row.sizeKb, row.kind);
        if (!disk.Mounted())
            GTEST_SKIP() << disk.Reason();
        ASSERT_EQ(::chmod(QFile::encodeName(disk.Path()).constData(), 0755), 0);
        const QString name = disk.FilePath(QStringLiteral("anlage.brlo"));
        for (const auto& [old, text] : saves) {
            const std::string window = text + old.substr(std::min(text.size(), old.size()));
            int call = 1;
            for (int outcome = Killed; outcome == Killed && call < 5000; ++call) {
                SCOPED_TRACE(std::string(row.what) + ", " + std::to_string(old.size()) + " to " +
                             std::to_string(text.size()) + " bytes, stopped at call " + std::to_string(call));
                QFile::remove(disk.FilePath(QStringLiteral("kopie.brlo")));
                QFile::remove(name);
                ASSERT_TRUE(WriteOld(disk, name, old, row.sharing != Sharing::None));
                ASSERT_EQ(::chown(QFile::encodeName(name).constData(), User, Group), 0);
                ASSERT_TRUE(Share(disk, name, row.sharing));
                const TStoppedSave stopped = SaveAsUserKilledAt(name, text, call);
                outcome = stopped.Outcome;
                ASSERT_TRUE(outcome == Killed || outcome == Saved) << "outcome " << outcome;
                const std::string now = ReadAll(name);
                EXPECT_TRUE(now == old || now == text || now == window)
                    << "the file holds " << now.size() << " bytes";
                if (now != text && now == window) {
                    EXPECT_TRUE(stopped.Call == SYS_ftruncate && stopped.Before == SYS_pwrite64)
                        << "the mix is left by a stop at call " << stopped.Call << " after call " << stopped.Before
                        << ", not at the cut that follows the text's write";
                }
                if (outcome == Killed && HoldsRoomBeyondEnd(name)) {
                    EXPECT_EQ(SaveAsUser(name, text).Outcome, Saved);
                    EXPECT_EQ(ReadAll(name), text);
                    EXPECT_FALSE(HoldsRoomBeyondEnd(name)) << "the next save kept the room";
                }
            }
            EXPECT_GT(call, 10) << "the save never got as far as its file";
        }
    }
}

// The user may write no file longer than a limit (ulimit -f) that the new
// text passes: a write beyond it would stop the program midway, so the
// save is refused, telling why, before the file is touched. A text within
// the limit is saved.
TEST(InPlaceDiskSaveTest, AFileSizeLimitKeepsOneTextWhole)
{
    const std::string small = Text(535, 'o');
    const std::string large = Text(1115, 'n');
    const std::pair<Kind, int> disks[] = {{Kind::BtrfsImage, BtrfsKb}, {Kind::Ext2Image, 2048}};
    for (const auto& [kind, sizeKb] : disks) {
        SaveCase within{"a limit the text keeps", small, large, -1, true};
        within.sizeLimit = large.size() + 1;
        SaveCase beyond{"a limit the text passes", small, large, -1, false};
        beyond.sizeLimit = large.size() - 4096;
        beyond.reason = EFBIG;
        for (const SaveCase& c : {within, beyond}) {
            SCOPED_TRACE(c.what);
            const std::string skipped = SaveOnFullDisk(kind, sizeKb, c);
            if (!skipped.empty())
                GTEST_SKIP() << skipped;
        }
    }
}

} // namespace

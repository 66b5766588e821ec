// Saves written in place on every kind of disk at hand, nearly full: the
// folder is root's, the file belongs to the ordinary user who saves it, so
// no temporary file can be made beside it. Whatever the disk, the file then
// holds the new text whole or the old one byte for byte with the disk's
// reason told, never a mix of both.
#include "inplace_user_save.h"

#include <ostream>
#include <vector>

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

} // namespace

// Saves written in place on a copy-on-write disk (btrfs), where every
// overwritten block takes a new one and a shorter text needs room too: the
// folder is root's, the file belongs to the ordinary user who saves it, so
// no temporary file can be made beside it.
#include "inplace_user_save.h"

namespace {

// The smallest btrfs image that mkfs makes with its defaults.
constexpr int ImageKb = 120 * 1024;

// A project the user shrank: an old text of 45,715 bytes, a new one of
// 21,935 (six blocks of 4,096 bytes). Without room for the whole new text
// the old one is kept; a disk that holds the new text takes it whole.
TEST(InPlaceBtrfsSaveTest, AFullDiskNeverTearsTheFile)
{
    const std::string large = Text(1115, 'o');
    const std::string small = Text(535, 'n');
    const SaveCase cases[] = {
        {"a shorter text, the disk full to its last block", large, small, 0, false},
        {"a shorter text, 4 kB left", large, small, 4096, false},
        {"a shorter text, 16 kB left", large, small, 16 * 1024, false},
        {"a shorter text, with room", large, small, -1, true},
        {"a shorter text, room made by deleting a file just before", large, small, 1024 * 1024, true, true},
        {"a longer text, 16 kB left", Text(535, 'o'), Text(1115, 'n'), 16 * 1024, false},
        {"a longer text, with room", Text(535, 'o'), Text(1115, 'n'), -1, true},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string skipped = SaveOnFullDisk(TFullDisk::Kind::BtrfsImage, ImageKb, c);
        if (!skipped.empty())
            GTEST_SKIP() << skipped;
    }
}

} // namespace

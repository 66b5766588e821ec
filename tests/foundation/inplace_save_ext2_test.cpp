// Saves written in place on a disk that cannot reserve room ahead (ext2):
// the folder is root's, the file belongs to the ordinary user who saves it,
// so no temporary file can be made beside it.
#include "inplace_user_save.h"

namespace {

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
        const std::string skipped = SaveOnFullDisk(TFullDisk::Kind::Ext2Image, 2048, c);
        if (!skipped.empty())
            GTEST_SKIP() << skipped;
    }
}

} // namespace

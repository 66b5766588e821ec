// Saves written in place, into a folder the program may not write.
#include "inplace_save_fixture.h"

namespace {

// Two writers (two instances of the program closing) open the file before
// either has written it: whichever finishes last leaves its own text whole,
// not its text followed by the tail of a longer one.
TEST_F(InPlaceSaveTest, TwoWritersOpenAtOnceLeaveOneWholeText)
{
    const std::string longer = Text(30, 'a');
    const std::string shorter = Text(3, 'b');
    for (const bool shorterLast : {true, false}) {
        SCOPED_TRACE(shorterLast);
        TSectionFile first;
        TSectionFile second;
        ASSERT_TRUE(first.OpenWrite(Name().toStdString()));
        ASSERT_TRUE(second.OpenWrite(Name().toStdString()));
        WriteText(first, shorterLast ? longer : shorter);
        WriteText(second, shorterLast ? shorter : longer);
        EXPECT_TRUE(first.CloseFile());
        EXPECT_TRUE(second.CloseFile());
        EXPECT_EQ(Read(), shorterLast ? shorter : longer);
    }
}

// A save that fails on its way leaves the old text in place.
TEST_F(InPlaceSaveTest, AFailedWriteLeavesTheOldText)
{
    TSectionFile file;
    file.FailWritesAfter = 2;
    ASSERT_TRUE(file.OpenWrite(Name().toStdString()));
    WriteText(file, Text(5, 'c'));
    EXPECT_FALSE(file.CloseFile());
    EXPECT_EQ(Read(), "old\n");
}

} // namespace

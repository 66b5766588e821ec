// Edit mode as outside input sees it, with the built program as a process
// (offscreen): large elements on the edit tab cost what they cost on the
// run tab, since edit mode shows the elements themselves and keeps no
// pictures of them.
#include "support/program_process.h"

namespace {

using EditModeMemoryTest = ProgramProcessTest;

TEST_F(EditModeMemoryTest, FourHugeElementsCostTheSameOnTheEditTab)
{
    QByteArray project = "BRSHEET\nname \"S\"\n";
    for (int i = 0; i < 4; ++i)
        project += "BRPICTURE\nposition x=" + QByteArray::number(i * 100) + " y=0\nsize x=9000 y=9000\n";
    WriteFile(QStringLiteral("huge.brlo"), project);
    const double run = [&] {
        Start(QStringList{QStringLiteral("huge.brlo"), QStringLiteral("-runmode")});
        EXPECT_TRUE(WaitForMark("looked", ReadyMs));
        QThread::msleep(300);
        const double peak = PeakMb();
        EXPECT_TRUE(Terminate());
        return peak;
    }();
    Start(QStringList{QStringLiteral("huge.brlo")}); // the edit tab, where the program starts
    EXPECT_TRUE(WaitForMark("looked", ReadyMs));
    QThread::msleep(300);
    const double edit = PeakMb();
    EXPECT_TRUE(Terminate());
    EXPECT_LT(edit, run + 100) << "edit tab " << edit << " MB, run tab " << run << " MB";
}

} // namespace

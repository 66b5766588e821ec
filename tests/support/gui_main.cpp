// Test main for widget libraries: runs on the offscreen platform unless the
// caller chose another one, so tests need no display. The plain offscreen
// platform gets a 1280 x 800 screen, which holds the main window at its
// design size (Qt's own default, 800 x 600, does not); a caller that names a
// configuration of its own keeps it.
#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" BRENLO_TEST_SUPPORT_DIR "/offscreen-1280x800.json");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

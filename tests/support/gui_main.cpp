// Test main for widget libraries: runs on the offscreen platform unless the
// caller chose another one, so tests need no display. The plain offscreen
// platform gets a 1280 x 800 screen, which holds the main window at its
// design size (Qt's own default, 800 x 600, does not); a caller that names a
// configuration of its own keeps it.
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Qt aborts when the offscreen platform cannot read its configuration, which
// says nothing of why; a program run as another user (or from a folder it
// cannot read) says what it could not read and fails.
bool ConfigurationReadable(const QByteArray& platform)
{
    const QByteArray key = "configfile=";
    const qsizetype at = platform.indexOf(key);
    if (!platform.startsWith("offscreen") || at < 0)
        return true;
    QByteArray path = platform.mid(at + key.size());
    if (const qsizetype end = path.indexOf(':'); end >= 0)
        path.truncate(end);
    QFile file(QString::fromLocal8Bit(path));
    if (file.open(QIODevice::ReadOnly))
        return true;
    std::fprintf(stderr, "cannot read the offscreen screen configuration %s: %s\n", path.constData(),
                 qPrintable(file.errorString()));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        platform = "offscreen:configfile=" BRENLO_TEST_SUPPORT_DIR "/offscreen-1280x800.json";
        qputenv("QT_QPA_PLATFORM", platform);
    }
    if (!ConfigurationReadable(platform))
        return 1;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

/*
 * Checks how file names are split, made relative or absolute against the project path, and turned
 * into pictures read from disk. The name tests work on text alone, while the picture test writes
 * real files into two temporary directories. TFileLoad::ProjectPath is static state shared by the
 * tests, so each test that sets it clears it again at its end.
 */
#include "foundation/uFileLoad.h"
#include "foundation/uFileNames.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

struct TNameCase {
    const char* Name;
    const char* Path;
    // Keeps the directory and drops just the last extension: "a.b.brlo" gives "a.b", and a dot in
    // a directory name, as in "/home/pi.alt/anlage", cuts nothing.
    const char* BareName;
};

TEST(FileNames, ExtractPathAndName)
{
    const TNameCase cases[] = {
        {"/home/pi/anlage.brlo", "/home/pi/", "/home/pi/anlage"},
        {"anlage.brlo", "", "anlage"},
        {"a.b.brlo", "", "a.b"},
        {"/home/pi/anlage", "/home/pi/", "/home/pi/anlage"},
        {"/home/pi.alt/anlage.brlo", "/home/pi.alt/", "/home/pi.alt/anlage"},
        {"/home/pi.alt/anlage", "/home/pi.alt/", "/home/pi.alt/anlage"},
        {"C:\\data\\x.csv", "C:\\data\\", "C:\\data\\x"},
        {"", "", ""},
    };
    for (const TNameCase& c : cases) {
        EXPECT_EQ(uFileNames::ExtractPath(c.Name), c.Path) << c.Name;
        EXPECT_EQ(uFileNames::ExtractName(c.Name), c.BareName) << c.Name;
    }
}

TEST(FileNames, RelativeAndAbsoluteAgainstTheProjectPath)
{
    TFileLoad::ProjectPath = "/home/pi/anlagen/";
    EXPECT_EQ(uFileNames::MakeRelativePath("/home/pi/anlagen/werte.csv"), "werte.csv");
    // Only a file directly in the project directory is shortened; one in a subdirectory keeps its
    // full path.
    EXPECT_EQ(uFileNames::MakeRelativePath("/home/pi/anlagen/sub/werte.csv"), "/home/pi/anlagen/sub/werte.csv");
    // The directory is compared with case, so "PI" is not "pi".
    EXPECT_EQ(uFileNames::MakeRelativePath("/home/PI/anlagen/werte.csv"), "/home/PI/anlagen/werte.csv");
    EXPECT_EQ(uFileNames::MakeRelativePath("werte.csv"), "werte.csv");
    EXPECT_EQ(uFileNames::MakeAbsolutePath("werte.csv"), "/home/pi/anlagen/werte.csv");
    EXPECT_EQ(uFileNames::MakeAbsolutePath("werte"), "/home/pi/anlagen/werte");
    // An empty name stays empty and does not become the project directory.
    EXPECT_EQ(uFileNames::MakeAbsolutePath(""), "");
    EXPECT_EQ(uFileNames::MakeAbsolutePath("/tmp/x.csv"), "/tmp/x.csv");
    // A directory holding a dot is still a directory.
    EXPECT_EQ(uFileNames::MakeAbsolutePath("/home/pi/alt.2/x.brlo"), "/home/pi/alt.2/x.brlo");
    EXPECT_EQ(uFileNames::MakeRelativePath("/home/pi/alt.2/x.brlo"), "/home/pi/alt.2/x.brlo");

    // Without a project path, names pass through both ways unchanged.
    TFileLoad::ProjectPath.clear();
    EXPECT_EQ(uFileNames::MakeRelativePath("werte.csv"), "werte.csv");
    EXPECT_EQ(uFileNames::MakeRelativePath(""), "");
    EXPECT_EQ(uFileNames::MakeAbsolutePath("werte.csv"), "werte.csv");
}

// Restores the working directory when the test ends.
class TWorkingDir {
public:
    explicit TWorkingDir(const QString& dir) : old_(QDir::currentPath()) { QDir::setCurrent(dir); }
    ~TWorkingDir() { QDir::setCurrent(old_); }
    // A copy would set the directory back a second time.
    TWorkingDir(const TWorkingDir&) = delete;
    TWorkingDir& operator=(const TWorkingDir&) = delete;

private:
    QString old_;
};

QImage Picture(QColor colour)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(FileNames, PicturesAreFoundInTheProjectDirectoryFirst)
{
    QTemporaryDir project;
    QTemporaryDir work;
    ASSERT_TRUE(project.isValid() && work.isValid());
    ASSERT_TRUE(Picture(Qt::red).save(project.filePath(QStringLiteral("pic.png"))));
    // The same name in another colour shows which directory the picture was read from.
    ASSERT_TRUE(Picture(Qt::blue).save(work.filePath(QStringLiteral("pic.png"))));
    ASSERT_TRUE(Picture(Qt::green).save(work.filePath(QStringLiteral("only.png"))));
    // Declared after the temporary directories, so it is destroyed first and the process leaves
    // work before that is removed.
    TWorkingDir cwd(work.path());
    TFileLoad::ProjectPath = (project.path() + QLatin1Char('/')).toStdString();

    EXPECT_EQ(uFileNames::OpenPicture("pic.png").pixelColor(0, 0), QColor(Qt::red));
    // Missing in the project directory, so the working directory supplies it.
    EXPECT_EQ(uFileNames::OpenPicture("only.png").pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(uFileNames::OpenPicture(work.filePath(QStringLiteral("pic.png")).toStdString()).pixelColor(0, 0),
              QColor(Qt::blue));
    EXPECT_TRUE(uFileNames::OpenPicture("missing.png").isNull());
    EXPECT_TRUE(uFileNames::OpenPicture("").isNull());
    TFileLoad::ProjectPath.clear();
}

} // namespace

// Writing the settings file: the section "BRGLOBALGENERAL" with its seven
// keys in registration order, a file that cannot be written, and one shared
// through an access list.
#include "foundation/uFileLoad.h"
#include "foundation/uGlobalSettings.h"
#include "shell/uGlobalSettingsSection.h"
#include "shell/uLangUpdate.h"
#include "shell/uSettingLoader.h"
#include "support/file_attributes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs each test in a temporary working directory, because the settings file is written under a
// bare name relative to it. The values saved are statics shared by the whole test program, so
// TearDown puts them back for the next test.
class SettingsWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        old = QDir::currentPath();
        QDir::setCurrent(dir.path());
        // The loader is set up before the section is registered with it; a save then has a section
        // to write.
        TSettingLoad::Init();
        TGlobalSettingsSection::Init();
    }
    void TearDown() override
    {
        TSettingLoad::Release();
        TLanguage::LangCode = "nn";
        TFileLoad::ProjectPath.clear();
        TFileLoad::FileName.clear();
        TGlobalSettings::SetDecimalSeparator(dsSystem);
        // Leaves the temporary directory before the member dir is destroyed and removes it.
        QDir::setCurrent(old);
    }
    // Reads the file back from disk without its line ends. A file that cannot be opened gives an
    // empty vector, so a size check of 8 also proves that the file exists: one header and seven
    // keys.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        QFile file(QDir(dir.path()).filePath("brenlo.settings"));
        if (file.open(QIODevice::ReadOnly)) {
            QTextStream in(&file);
            while (!in.atEnd())
                lines.push_back(in.readLine().toStdString());
        }
        return lines;
    }

    QTemporaryDir dir;
    QString old;
};

// The project lies directly in the project path, so the path is cut from its name:
// "/home/pi/anlagen/kessel.brlo" is written as "kessel.brlo". Neither needs to exist on the disk,
// since the names are only text here.
TEST_F(SettingsWriteTest, WritesEveryKeyInRegistrationOrder)
{
    TLanguage::LangCode = "de";
    TFileLoad::ProjectPath = "/home/pi/anlagen/";
    TFileLoad::FileName = "/home/pi/anlagen/kessel.brlo";
    TGlobalSettings::SetDecimalSeparator(dsKomma);
    TGlobalSettingsSection::Instance().AutoLoadProject = true;
    TGlobalSettingsSection::Instance().StartInRunMode = true;
    TSettingLoad::SaveSettings();
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "BRGLOBALGENERAL",
                           "brVersion \"V1.01\"",
                           "language \"de\"",
                           "projectPath \"/home/pi/anlagen/\"",
                           "lastProjectFile \"kessel.brlo\"",
                           "decimalSeparator komma",
                           "autoLoadProject true",
                           "startInRunMode true",
                       }));
}

TEST_F(SettingsWriteTest, AProjectElsewhereKeepsItsFullName)
{
    TFileLoad::ProjectPath = "/home/pi/anlagen/";
    TFileLoad::FileName = "/tmp/other/kessel.brlo";
    TGlobalSettings::SetDecimalSeparator(dsPoint);
    TSettingLoad::SaveSettings();
    const auto lines = Lines();
    // Stops the test before lines[4] and lines[5] are read from a list that is too short.
    ASSERT_EQ(lines.size(), 8U);
    EXPECT_EQ(lines[4], "lastProjectFile \"/tmp/other/kessel.brlo\"");
    EXPECT_EQ(lines[5], "decimalSeparator point");
}

TEST_F(SettingsWriteTest, AFileThatCannotBeWrittenIsLeftAlone)
{
    // A directory in the file's place: nothing can be written, nothing is
    // reported, and the program goes on.
    ASSERT_TRUE(QDir(dir.path()).mkdir("brenlo.settings"));
    TSettingLoad::SaveSettings();
    EXPECT_TRUE(QFileInfo(QDir(dir.path()).filePath("brenlo.settings")).isDir());
}

TEST_F(SettingsWriteTest, AWritableFileInADirectoryWithoutWriteAccessIsStillSaved)
{
    // Root may write into any directory, so the case cannot arise there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "directory permissions do not bind root";
    const QString name = QDir(dir.path()).filePath("brenlo.settings");
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old\n");
    }
    QFile::Permissions writable = QFile::permissions(dir.path());
    // Read and search rights alone let no new file be created beside the old one, so the save can
    // succeed only by writing into the existing file.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    TSettingLoad::SaveSettings();
    // The rights return before the first check that can end the test; otherwise the temporary
    // directory could not be emptied and removed.
    QFile::setPermissions(dir.path(), writable);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 8U);
    EXPECT_EQ(lines[0], "BRGLOBALGENERAL");
}

TEST_F(SettingsWriteTest, WritingReplacesTheWholeFile)
{
    {
        QFile file(QDir(dir.path()).filePath("brenlo.settings"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 2000 bytes are far more than the settings text. Were the old content not cut off, its
        // remaining x's would follow the last line end and count as a ninth line.
        file.write(QByteArray(2000, 'x'));
    }
    TSettingLoad::SaveSettings();
    EXPECT_EQ(Lines().size(), 8U);
}

TEST_F(SettingsWriteTest, TheNewFileKeepsTheAccessListAndNotes)
{
    const QString name = QDir(dir.path()).filePath("brenlo.settings");
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old\n");
    }
    // The rights start as 0640. The access list set below then changes the group bits of the mode
    // to its mask, giving 0660, while the group's own entry stays at 4.
    ASSERT_TRUE(QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // A second user may change the settings; the group only reads them,
    // though the mode shows the mask's rw- in its place.
    const std::map<std::string, std::string> attributes{{AccessAcl, AclValue({{TAclEntry::Owner, 6},
                                                                              {TAclEntry::User, 6, 1000},
                                                                              {TAclEntry::Group, 4},
                                                                              {TAclEntry::Mask, 6},
                                                                              {TAclEntry::Other, 0}})},
                                                        {"user.note", "Werkstatt"}};
    if (!SetAttributes(name, attributes)) {
        // Only a disk without support for such attributes skips the test; another error fails it.
        ASSERT_EQ(errno, ENOTSUP);
        GTEST_SKIP() << "the test's disk holds no access lists or notes";
    }
    // Taken after the attributes are set, since the access list itself changes the mode.
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &before), 0);
    TSettingLoad::SaveSettings();
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &after), 0);
    EXPECT_EQ(Lines().size(), 8U);
    // A new inode number shows that another file now bears the name, so the equal mode and
    // attributes below were carried over and did not merely stay in place.
    EXPECT_NE(after.st_ino, before.st_ino) << "the file was not replaced";
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(AttributesOf(name), attributes);
}

TEST(SettingsWithoutInit, SavingBeforeStartUpDoesNothing)
{
    // Without a loader the save has nothing to write from. The test passes if the call returns.
    TSettingLoad::Release();
    TSettingLoad::SaveSettings();
    SUCCEED();
}

} // namespace

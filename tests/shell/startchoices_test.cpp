// The start choices of the settings file applied in the second start-up
// stage: loading the last project, the run tab, and what the file holds at
// the next shutdown.
#include "filecommands_fixture.h"

#include "foundation/uFileLoad.h"
#include "framework/widgets/uTabBar.h"
#include "ports/uBRPort.h"
#include "shell/uGlobalSettingsSection.h"
#include "shell/uInit.h"
#include "shell/uSheetSelect.h"

#include <QFile>

namespace {

// A project of two serial ports: after a load there are two, while the
// start-up project has one and a new project none.
constexpr const char* Project = "BRGENERAL\nBRCOMPORT\nBRCOMPORT\n";

struct TStartRow {
    bool AutoLoad;
    std::string Last; // "@" stands for the working directory + "/"
    bool Present;
    bool RunMode;
    // expected
    bool Loaded;
    bool Named;
    int Tab;
    std::string Written;
};

std::ostream& operator<<(std::ostream& out, const TStartRow& row)
{
    return out << "auto=" << row.AutoLoad << " last=" << row.Last << " present=" << row.Present
               << " run=" << row.RunMode;
}

class StartChoicesTest : public FileCommandsTest {
protected:
    explicit StartChoicesTest(TStartRow row) : row_(std::move(row)) {}

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dirSlash_ = Std(dir.path()) + "/";
        if (row_.Present)
            WriteFile(QStringLiteral("kessel.brlo"), Project);
        const std::string settings = "BRGLOBALGENERAL\nprojectPath \"" + dirSlash_ + "\"\nlastProjectFile \"" +
                                     Expand(row_.Last) + "\"\nautoLoadProject " + (row_.AutoLoad ? "true" : "false") +
                                     "\nstartInRunMode " + (row_.RunMode ? "true" : "false") + "\n";
        WriteFile(QStringLiteral("brenlo.settings"), QByteArray::fromStdString(settings));
        FileCommandsTest::SetUp();
        ASSERT_EQ(TGlobal::SecondInitCount(), 1);
    }

    std::string Expand(const std::string& name) const
    {
        return name.starts_with('@') ? dirSlash_ + name.substr(1) : name;
    }

    std::string WrittenLastProject()
    {
        TGlobal::Shutdown();
        for (const std::string& line : SettingsLines())
            if (line.starts_with("lastProjectFile "))
                return line.substr(16);
        return "<none>";
    }

    // A save of the fresh project asks for a name and leaves the file of the
    // working directory as it was.
    void ExpectSaveAsksAndKeeps(const QString& name, const QByteArray& bytes)
    {
        form->SaveClick();
        ASSERT_EQ(chooser.Asked.size(), 1U);
        EXPECT_EQ(chooser.Asked[0].Title, "Speichern unter");
        QFile file(InDir(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
    }

    TStartRow row_;
    std::string dirSlash_;
};

class ApplyAtStartTest : public StartChoicesTest, public ::testing::WithParamInterface<TStartRow> {
protected:
    ApplyAtStartTest() : StartChoicesTest(GetParam()) {}
};

TEST_P(ApplyAtStartTest, LoadsTheLastProjectAndSelectsTheTab)
{
    const TStartRow& row = GetParam();
    EXPECT_EQ(TBRPort::PortCount() == 2, row.Loaded);
    EXPECT_EQ(TFileLoad::FileName, row.Named ? dirSlash_ + "kessel.brlo" : "");
    EXPECT_EQ(TFileLoad::ProjectPath, dirSlash_);
    EXPECT_EQ(TGlobal::TabBar()->TabIndex(), row.Tab);
    EXPECT_EQ(form->windowTitle(), "Brenlo") << "loading at start leaves the plain title";
    EXPECT_TRUE(chooser.Messages.empty()) << "loading at start shows no message";
    EXPECT_EQ(WrittenLastProject(), "\"" + row.Written + "\"");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ApplyAtStartTest,
    ::testing::Values(
        // loaded by its bare name, resolved against "projectPath"
        TStartRow{true, "kessel.brlo", true, false, true, true, TSheetSelect::TabEdit, "kessel.brlo"},
        TStartRow{true, "@kessel.brlo", true, true, true, true, TSheetSelect::TabRun, "kessel.brlo"},
        // not asked to load: remembered for the next start, but not the
        // current project's name
        TStartRow{false, "kessel.brlo", true, false, false, false, TSheetSelect::TabEdit, "kessel.brlo"},
        // a last project that does not read is forgotten
        TStartRow{true, "fehlt.brlo", false, true, false, false, TSheetSelect::TabRun, ""},
        // nothing to load
        TStartRow{true, "", false, false, false, false, TSheetSelect::TabEdit, ""},
        TStartRow{false, "", false, true, false, false, TSheetSelect::TabRun, ""}));

class UnloadedLastProjectTest : public StartChoicesTest {
protected:
    UnloadedLastProjectTest()
        : StartChoicesTest({false, "kessel.brlo", true, false, false, false, TSheetSelect::TabEdit, "kessel.brlo"})
    {
    }
};

TEST_F(UnloadedLastProjectTest, SavingTheFreshProjectAsksForANameAndKeepsTheLastProject)
{
    ExpectSaveAsksAndKeeps(QStringLiteral("kessel.brlo"), Project);
}

TEST_F(UnloadedLastProjectTest, TheRememberedNameFollowsSaveAs)
{
    chooser.Answers = {InDir(QStringLiteral("neu.brlo"))};
    form->SaveAsClick();
    TFileHandling::New();
    EXPECT_EQ(WrittenLastProject(), "\"neu.brlo\"");
}

// Notes kept under a project's name, remembered as the last project: the
// start takes them for no project, as a last project that does not read.
// Nothing is loaded or reported, the name is forgotten, and the fresh
// project's save asks where to instead of writing over the notes.
class NotesAsTheLastProjectTest : public StartChoicesTest {
protected:
    static constexpr const char* Notes = "Einkaufsliste\nBRENNER warten\n";

    NotesAsTheLastProjectTest()
        : StartChoicesTest({true, "notizen.brlo", false, false, false, false, TSheetSelect::TabEdit, ""})
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WriteFile(QStringLiteral("notizen.brlo"), Notes);
        StartChoicesTest::SetUp();
    }
};

TEST_F(NotesAsTheLastProjectTest, AreNeitherLoadedNorSavedOver)
{
    EXPECT_EQ(TFileLoad::FileName, "");
    EXPECT_EQ(form->windowTitle(), "Brenlo");
    EXPECT_TRUE(chooser.Messages.empty()) << "loading at start shows no message";
    ExpectSaveAsksAndKeeps(QStringLiteral("notizen.brlo"), Notes);
    EXPECT_EQ(WrittenLastProject(), "\"\"");
}

// A hand-edited settings file whose "projectPath" lacks the trailing
// separator: the last project keeps its name and loads on every start.
class ProjectPathWithoutSeparatorTest : public FileCommandsTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WriteFile(QStringLiteral("kessel.brlo"), Project);
        WriteFile(QStringLiteral("brenlo.settings"),
                  QByteArray::fromStdString("BRGLOBALGENERAL\nprojectPath \"" + Std(dir.path()) +
                                            "\"\nlastProjectFile \"kessel.brlo\"\nautoLoadProject true\n"));
        FileCommandsTest::SetUp();
    }
    std::string LastProjectLine() const
    {
        for (const std::string& line : SettingsLines())
            if (line.starts_with("lastProjectFile "))
                return line;
        return "<none>";
    }
};

TEST_F(ProjectPathWithoutSeparatorTest, ThreeStartsKeepTheLastProjectAndLoadIt)
{
    for (int start = 1; start <= 3; ++start) {
        EXPECT_EQ(TFileLoad::ProjectPath, Std(dir.path()) + "/") << start;
        EXPECT_EQ(TFileLoad::FileName, Std(InDir(QStringLiteral("kessel.brlo")))) << start;
        EXPECT_EQ(TBRPort::PortCount(), 2) << start;
        Restart();
        EXPECT_EQ(LastProjectLine(), "lastProjectFile \"kessel.brlo\"") << start;
    }
}

} // namespace

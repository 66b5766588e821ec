// The program's parameters, evaluated in a fresh shell per row with real
// project files in the working directory.
#include "filecommands_fixture.h"

#include "foundation/uFileLoad.h"
#include "framework/widgets/uTabBar.h"
#include "shell/uCmdArgs.h"
#include "shell/uInit.h"
#include "shell/uLangUpdate.h"
#include "shell/uSheetSelect.h"
#include "shell/uViewMode.h"

#include <QDir>

namespace {

constexpr const char* Project = "BRGENERAL\nBRCOMPORT\nBRCOMPORT\n";

// One command line and the state expected after it. Name also becomes the test's name suffix, so
// it must be unique and made of letters, digits and underscores. A negative Tab means the tab
// stays as it was, and an empty Message means that no message may appear.
struct TArgsRow {
    const char* Name;
    std::vector<std::string> Params; // "@" stands for the working directory + "/"
    bool RunTabFirst;                // as a start in run mode leaves it
    // expected; "@" as above, "=" for unchanged
    int Tab;
    std::string FileName;
    std::string ProjectPath;
    std::string Title;
    std::string Lang;
    int View;
    std::string Message;
};

// Lets gtest print a row by its name in failure output.
std::ostream& operator<<(std::ostream& out, const TArgsRow& row)
{
    return out << row.Name;
}

// Each row gets its own fixture object and SetUp, so no row sees the files or the window of
// another.
class CmdArgsTest : public FileCommandsTest, public ::testing::WithParamInterface<TArgsRow> {
protected:
    // The base class comes first, since the working directory is used right after it. The second
    // project lies in a directory with a dot in its name, so that a dot in the path can be told
    // from the one before the file ending.
    void SetUp() override
    {
        FileCommandsTest::SetUp();
        wd_ = Std(dir.path()) + "/";
        WriteFile(QStringLiteral("anlage.brlo"), Project);
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub.d")));
        WriteFile(QStringLiteral("sub.d/anlage.brlo"), Project);
    }
    // Only a leading "@" is replaced: "@sub.d/anlage.brlo" becomes the full path, while
    // "anlage.brlo" is passed on as a relative name.
    std::string Expand(const std::string& text) const { return text.starts_with('@') ? wd_ + text.substr(1) : text; }

    // Ends in a slash, so "@" alone expands to the expected project path.
    std::string wd_;
};

TEST_P(CmdArgsTest, Evaluate)
{
    const TArgsRow& r = GetParam();
    if (r.RunTabFirst)
        ClickTab(TSheetSelect::TabRun);
    // Noted after the optional click on the run tab, so "unchanged" means the state that Evaluate
    // found.
    const int tabBefore = TGlobal::TabBar()->TabIndex();
    const std::string fileBefore = TFileLoad::FileName;
    const std::string pathBefore = TFileLoad::ProjectPath;
    const QString titleBefore = form->windowTitle();
    QStringList params;
    for (const std::string& p : r.Params)
        params << QString::fromStdString(Expand(p));
    TCmdArgs::Evaluate(params);
    Settle();
    EXPECT_EQ(TGlobal::TabBar()->TabIndex(), r.Tab < 0 ? tabBefore : r.Tab);
    EXPECT_EQ(TFileLoad::FileName, r.FileName == "=" ? fileBefore : Expand(r.FileName));
    EXPECT_EQ(TFileLoad::ProjectPath, r.ProjectPath == "=" ? pathBefore : Expand(r.ProjectPath));
    EXPECT_EQ(form->windowTitle().toStdString(), r.Title == "=" ? titleBefore.toStdString() : r.Title);
    EXPECT_EQ(TLanguage::LangCode, r.Lang);
    EXPECT_EQ(TViewMode::State(), r.View);
    std::vector<QString> messages;
    // In a message the "@" stands in the middle, after the opening quote of the file name, so it
    // is replaced anywhere and not by Expand.
    if (!r.Message.empty())
        messages.push_back(QString::fromStdString(r.Message).replace(QLatin1Char('@'), QString::fromStdString(wd_)));
    // Also fails for a message that no row expects, and it protects the front() calls below from
    // an empty list.
    ASSERT_EQ(chooser.Messages.size(), messages.size());
    if (!messages.empty()) {
        EXPECT_EQ(chooser.Messages.front().toStdString(), messages.front().toStdString());
    }
}

using S = TSheetSelect;
// The language code expected when a row gives no language parameter.
const std::string Nn = "nn";

// Several rows pin down what order and position do. With "-runmode" first nothing happens, while
// after an empty or unrelated first parameter it switches to the run tab; the view options act
// even in first place. Both view options together give view 2. Chinese wins over English in either
// order. "ANLAGE.BRLO" is not opened, yet "-RUNMODE" beside it works. A missing project gives a
// message, clears the file name and still lets "-runmode" act.
INSTANTIATE_TEST_SUITE_P(
    Rows, CmdArgsTest,
    ::testing::Values(
        TArgsRow{"nothing", {}, false, -1, "=", "=", "=", Nn, 0, ""},
        TArgsRow{"project_then_runmode",
                 {"anlage.brlo", "-runmode"},
                 false,
                 S::TabRun,
                 "@anlage.brlo",
                 "@",
                 "anlage - Brenlo",
                 Nn,
                 0,
                 ""},
        TArgsRow{"option_first_stops", {"-runmode", "anlage.brlo"}, false, -1, "=", "=", "=", Nn, 0, ""},
        TArgsRow{"fullscreen_first_still_acts", {"-fullscreen", "anlage.brlo"}, false, -1, "=", "=", "=", Nn, 2, ""},
        TArgsRow{"both_views_give_full_screen", {"-fullwindow", "-FullScreen"}, false, -1, "=", "=", "=", Nn, 2, ""},
        TArgsRow{"fullscreenx_counts", {"-fullscreenx"}, false, -1, "=", "=", "=", Nn, 2, ""},
        TArgsRow{"last_language_wins", {"-lang=en", "-lang=zh"}, false, -1, "=", "=", "=", "zh", 0, ""},
        TArgsRow{"zh_then_en_ends_in_chinese", {"-lang=zh", "-LANG=EN"}, false, -1, "=", "=", "=", "zh", 0, ""},
        TArgsRow{"ending_compared_with_case", {"ANLAGE.BRLO", "-RUNMODE"}, false, S::TabRun, "=", "=", "=", Nn, 0, ""},
        TArgsRow{"project_in_a_dotted_directory",
                 {"@sub.d/anlage.brlo"},
                 false,
                 S::TabEdit,
                 "@sub.d/anlage.brlo",
                 "@sub.d/",
                 "anlage - Brenlo",
                 Nn,
                 0,
                 ""},
        TArgsRow{"empty_first_then_runmode", {"", "-runmode"}, false, S::TabRun, "=", "=", "=", Nn, 0, ""},
        TArgsRow{"missing_project_then_runmode",
                 {"fehlt.brlo", "-runmode"},
                 false,
                 S::TabRun,
                 "",
                 "@",
                 "Brenlo",
                 Nn,
                 0,
                 "Fehler beim Öffnen der Datei \"@fehlt.brlo\""},
        TArgsRow{"failed_connect_asks_for_the_interface",
                 {"x", "-connect"},
                 false,
                 S::TabInterface,
                 "=",
                 "=",
                 "=",
                 Nn,
                 0,
                 ""},
        TArgsRow{"a_load_ends_on_the_edit_tab",
                 {"anlage.brlo"},
                 true,
                 S::TabEdit,
                 "@anlage.brlo",
                 "@",
                 "anlage - Brenlo",
                 Nn,
                 0,
                 ""}),
    [](const ::testing::TestParamInfo<TArgsRow>& info) { return std::string(info.param.Name); });

// The match is by beginning, so "-FullScreenX" counts as "-fullscreen". The capital Ü is not
// lowered, so "-RÜNMODE" does not match "-rünmode". An empty list holds no parameter.
TEST(CmdArgs, HasParamLowersOnlyAToZ)
{
    const QStringList params{QStringLiteral("x"), QStringLiteral("-FullScreenX"), QStringLiteral("-LANG=EN"),
                             QStringLiteral("-RÜNMODE")};
    EXPECT_TRUE(TCmdArgs::HasParam(params, QStringLiteral("-fullscreen")));
    EXPECT_TRUE(TCmdArgs::HasParam(params, QStringLiteral("-lang=en")));
    EXPECT_FALSE(TCmdArgs::HasParam(params, QStringLiteral("-rünmode")));
    EXPECT_FALSE(TCmdArgs::HasParam(params, QStringLiteral("-fullwindow")));
    EXPECT_FALSE(TCmdArgs::HasParam({}, QStringLiteral("-connect")));
}

} // namespace

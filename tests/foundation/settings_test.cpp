/*
 * Writes and reads the BRGENERAL section of a project file through TFileLoad, checking the exact
 * text saved and the calls a load makes on the settings target. Saving takes its values from the
 * target behind TProjectGeneralSettings::Instance, and loading sends them back to it, so the tests
 * either fill a holder and compare the file, or write a file and inspect the target.
 * TFileLoad::FileName and the settings instance are global state shared by tests and helpers. The
 * fixture therefore initialises both before each test and points the file name into a temporary
 * directory of its own.
 */
#include "foundation/uFileLoad.h"
#include "foundation/uSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using uDrawHelpers::TBRFont;

namespace {

// Records every step the general section takes on its target.
class TRecordingTarget : public TGeneralSettingsHolder {
public:
    // One entry per call, in call order: the step's name, then 1 or 0 for a switch or the decimal
    // value for a colour. $000000FF is thus recorded as "fontSwatch 255".
    std::vector<std::string> Steps;

    // Overrides that carry a stored setting log first and then call the base class, so the
    // holder's fields are still filled and can be checked or saved after a load.
    void SetCompileStateDisplay(bool on) override
    {
        Log("flag", on);
        TGeneralSettingsHolder::SetCompileStateDisplay(on);
    }
    // The check box and swatch steps are only logged; the base class is not called for them.
    void SetCompileStateCheckBox(bool on) override { Log("compileCheck", on); }
    void SetConsoleActiveCheckBox(bool on) override { Log("activeCheck", on); }
    void SetConsoleActive(bool on) override
    {
        Log("cons.Active", on);
        TGeneralSettingsHolder::SetConsoleActive(on);
    }
    void SetConsoleRecCheckBox(bool on) override { Log("recCheck", on); }
    void SetConsoleRecording(bool on) override
    {
        Log("cons.Recording", on);
        TGeneralSettingsHolder::SetConsoleRecording(on);
    }
    void ShowConsoleStatus() override { Steps.emplace_back("cons.ShowStatus"); }
    // The entry holds no font data, so the tests look at the Font field for what arrived.
    void SetConsoleFont(const TBRFont& font) override
    {
        Steps.emplace_back("font");
        TGeneralSettingsHolder::SetConsoleFont(font);
    }
    void SetConsoleFontSwatch(TColor color) override { Steps.push_back("fontSwatch " + std::to_string(color)); }
    void SetConsoleBackColor(TColor color) override
    {
        Steps.push_back("memo " + std::to_string(color));
        TGeneralSettingsHolder::SetConsoleBackColor(color);
    }
    void SetConsoleBackSwatch(TColor color) override { Steps.push_back("backSwatch " + std::to_string(color)); }

private:
    void Log(const char* what, bool on) { Steps.push_back(std::string(what) + (on ? " 1" : " 0")); }
};

class GeneralSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test runs with
        // an unusable path.
        ASSERT_TRUE(dir_.isValid());
        TFileLoad::Init();
        TProjectGeneralSettings::Init();
        // Set after both Init calls, so that neither can replace it. The file itself does not
        // exist until Saved or Load writes it.
        TFileLoad::FileName = dir_.filePath(QStringLiteral("p.brlo")).toStdString();
    }
    void TearDown() override
    {
        // The test body has ended by now and a target local to it is destroyed, so the instance
        // must let go of that pointer before anything uses it again.
        TProjectGeneralSettings::Instance->SetTarget(nullptr);
        TFileLoad::Init();
    }

    // Uses EXPECT because ASSERT needs a void function; after a failure the comparison in the
    // caller still runs on whatever was read. The file is opened without text mode, so line ends
    // are compared as they are on disk.
    std::string Saved()
    {
        EXPECT_TRUE(TFileLoad::SaveProject());
        QFile file(QString::fromStdString(TFileLoad::FileName));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }
    // Loads a file of the text; a text without a known section is no project.
    void Load(const std::string& text, bool project = true)
    {
        QFile file(QString::fromStdString(TFileLoad::FileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        // Closing flushes the buffered bytes; without it LoadProject could read an incomplete
        // file.
        file.close();
        // A failed ASSERT here leaves Load only, and the calling test goes on.
        ASSERT_EQ(TFileLoad::LoadProject(), project);
    }

    QTemporaryDir dir_;
};

TEST_F(GeneralSectionTest, WritesSevenKeysInOrderWithTheFixedVersion)
{
    // No target was set in this test, so this is the one in place after Init. The reference cast
    // throws if it is of another type, where a pointer cast would give null.
    auto& holder = dynamic_cast<TGeneralSettingsHolder&>(TProjectGeneralSettings::Instance->Target());
    holder.CompileState = false;
    holder.ConsActive = true;
    holder.RecordFile = "rec.dat";
    holder.Font.Name = "Lucida Console";
    holder.Font.Size = 13;
    holder.Font.Color = 0x00ECFFFF;
    // With the four style flags off, the expected font line ends after the colour and has no style
    // part; the loading test shows the form with one, style=italic.
    holder.Font.Bold = false;
    holder.Font.Italic = false;
    holder.Font.StrikeOut = false;
    holder.Font.Underline = false;
    holder.BackColor = 0x00474747;
    EXPECT_EQ(Saved(), "BRGENERAL\n"
                       "version \"V1.01\"\n"
                       "showCompileState false\n"
                       "consoleActive true\n"
                       "consoleRecActive false\n"
                       "consoleRecFile \"rec.dat\"\n"
                       "consoleFont name=\"Lucida Console\" size=13 color=$00ECFFFF\n"
                       "consoleBackColor $00474747\n");
}

TEST_F(GeneralSectionTest, LoadingDropsTheVersionAndRunsEachStepInOrder)
{
    TRecordingTarget target;
    TProjectGeneralSettings::Instance->SetTarget(&target);
    // The version differs from the one saved at the end of the test, so a loaded version that was
    // kept would show up there.
    Load("BRGENERAL\n"
         "version \"V9.99\"\n"
         "showCompileState false\n"
         "consoleActive true\n"
         "consoleRecActive true\n"
         "consoleRecFile \"../logs/c.log\"\n"
         "consoleFont name=\"Mono\" size=11 color=$000000FF style=italic\n"
         "consoleBackColor $00112233\n");
    // The order differs by setting: the compile flag is set before its check box, while the
    // console check boxes come before the state they show. The status is shown after each of the
    // two console switches. The record file has no entry because the recording target overrides
    // nothing for it. $00112233 is 1122867 in decimal.
    EXPECT_EQ(target.Steps, (std::vector<std::string>{
                                "flag 0", "compileCheck 0",                                //
                                "activeCheck 1", "cons.Active 1", "cons.ShowStatus",       //
                                "recCheck 1", "cons.Recording 1", "cons.ShowStatus",       //
                                "font", "fontSwatch 255",                                  //
                                "memo 1122867", "backSwatch 1122867"}));
    EXPECT_EQ(target.RecordFile, "../logs/c.log") << "kept unconverted";
    EXPECT_EQ(target.Font.Name, "Mono");
    EXPECT_TRUE(target.Font.Italic);
    EXPECT_NE(Saved().find("version \"V1.01\"\n"), std::string::npos);
}

TEST_F(GeneralSectionTest, TheSectionFillsTheOneInstance)
{
    TProjectGeneralSettings* first = TProjectGeneralSettings::GetInstance();
    ASSERT_NE(first, nullptr);
    // The section appears twice with different keys. The second one must add to the values of the
    // first, so "a" is still there after consoleActive has been read.
    Load("BRGENERAL\nconsoleRecFile \"a\"\nBRGENERAL\nconsoleActive true\n");
    EXPECT_EQ(TProjectGeneralSettings::GetInstance(), first);
    EXPECT_EQ(first->Target().ConsoleRecordFile(), "a");
    EXPECT_TRUE(first->Target().ConsoleActive());
    // A file without the section, no project then, leaves the values alone.
    Load("BRSOMETHING\nconsoleActive false\n", false);
    EXPECT_TRUE(first->Target().ConsoleActive());
}

} // namespace

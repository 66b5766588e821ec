// Reading the settings file: a round trip gives the same bytes; hand-edited
// files set what they hold; a read that stopped short says so; a language
// switch while reading leaves the remaining keys to be read as usual.
#include "foundation/uConvert.h"
#include "foundation/uFileLoad.h"
#include "foundation/uGlobalSettings.h"
#include "shell/uFileHandling.h"
#include "shell/uGlobalSettingsSection.h"
#include "shell/uLangUpdate.h"
#include "shell/uSettingLoader.h"
#include "support/marked_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Each test plays one or more program starts in a temporary working directory: Restart sets the
// start values, Write puts a file there, LoadSettings reads it. The results land partly in statics
// of other classes and partly in the section object, so both are checked.
class SettingsReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        old = QDir::currentPath();
        QDir::setCurrent(dir.path());
        Restart();
    }
    void TearDown() override
    {
        TSettingLoad::Release();
        // The hook is static and may hold a lambda that refers to a local variable of the test
        // just ended, so it must not stay set.
        TGlobalSettingsSection::SwitchLanguage = nullptr;
        Defaults();
        QDir::setCurrent(old);
    }
    // Resets only the values kept outside the section; the section's own fields are renewed by
    // Init in Restart.
    static void Defaults()
    {
        TLanguage::LangCode = "nn";
        TFileLoad::ProjectPath.clear();
        TFileLoad::FileName.clear();
        TGlobalSettings::SetDecimalSeparator(dsSystem);
    }
    // A fresh program: start values, the section registered again.
    static void Restart()
    {
        Defaults();
        TSettingLoad::Init();
        TGlobalSettingsSection::Init();
    }
    // An unreadable or missing file gives an empty array, the same as an empty file.
    QByteArray Bytes() const
    {
        QFile file(QDir(dir.path()).filePath("brenlo.settings"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Opening for writing cuts off the old content, and the file is closed on return, so a load
    // right afterwards sees all the bytes.
    void Write(const QByteArray& bytes) const
    {
        QFile file(QDir(dir.path()).filePath("brenlo.settings"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static TGlobalSettingsSection& S() { return TGlobalSettingsSection::Instance(); }

    QTemporaryDir dir;
    QString old;
};

TEST_F(SettingsReadTest, RoundTripGivesTheSameBytes)
{
    TLanguage::LangCode = "de";
    TFileLoad::ProjectPath = "/home/pi/anlagen/";
    // The name goes into the section while TFileLoad::FileName stays empty, so this save has to
    // take the remembered project rather than a loaded one.
    S().LastProjectFile = "/home/pi/anlagen/kessel.brlo";
    TGlobalSettings::SetDecimalSeparator(dsKomma);
    S().AutoLoadProject = true;
    S().StartInRunMode = true;
    TSettingLoad::SaveSettings();
    const QByteArray first = Bytes();
    EXPECT_EQ(first.toStdString(), "BRGLOBALGENERAL\n"
                                   "brVersion \"V1.01\"\n"
                                   "language \"de\"\n"
                                   "projectPath \"/home/pi/anlagen/\"\n"
                                   "lastProjectFile \"kessel.brlo\"\n"
                                   "decimalSeparator komma\n"
                                   "autoLoadProject true\n"
                                   "startInRunMode true\n");

    Restart();
    TSettingLoad::LoadSettings();
    // The file holds just "kessel.brlo"; reading joins it to the projectPath read before it, and
    // the full name comes back.
    EXPECT_EQ(S().LastProjectFile, "/home/pi/anlagen/kessel.brlo");
    EXPECT_EQ(TFileLoad::FileName, "") << "the last project is only remembered";
    EXPECT_EQ(TFileHandling::OpenDialog().Directory, "/home/pi/anlagen/");
    EXPECT_EQ(TFileHandling::SaveDialog().Directory, "/home/pi/anlagen/");
    // No project is loaded at this point, so the second save again works from the remembered name
    // and cuts the path off as the first did.
    TSettingLoad::SaveSettings();
    EXPECT_EQ(Bytes().toStdString(), first.toStdString());
}

// One file and the values expected after reading it. What is printed with a failure, since the
// rows share their checks.
struct TReadRow {
    const char* What;
    QByteArray File;
    std::string Language;
    std::string ProjectPath;
    std::string LastProject;
    TDecimalSeparator Mode;
    bool AutoLoad;
    bool RunMode;
};

TEST_F(SettingsReadTest, HandEditedFilesSetWhatTheyHold)
{
    // Values that a row's file does not set are expected as Restart left them. Order counts:
    // "x.brlo" stays bare because the project path is still empty when its line is read. The bytes
    // DF 93 alone would form a valid UTF-8 character, yet the Windows-1252 row expects C3 9F E2 80
    // 9C, two letters. Some literals are split after a hex escape because a following e, d or F
    // would be taken as another hex digit.
    const TReadRow rows[] = {
        {"reverse order, CR LF, an empty line, a key without its blank",
         "BRGLOBALGENERAL\r\n"
         "startInRunMode true\r\n"
         "autoLoadProject\r\n"
         "\r\n"
         "decimalSeparator KOMMA\r\n"
         "lastProjectFile \"x.brlo\"\r\n"
         "projectPath \"/data/\"\r\n"
         "language \"en\"\r\n",
         "en", "/data/", "x.brlo", dsKomma, false, true},
        {"an unknown section and unknown keys are skipped",
         "BRSOMETHINGELSE\n"
         "language \"zh\"\n"
         "startInRunMode true\n"
         "BRGLOBALGENERAL\n"
         "colour red\n"
         "decimalSeparator Point\n"
         "autoLoadProject true\n",
         "nn", "", "", dsPoint, true, false},
        {"projectPath after lastProjectFile: a bare name resolves against the directory known then",
         "BRGLOBALGENERAL\n"
         "lastProjectFile \"kessel.brlo\"\n"
         "projectPath \"/data/\"\n"
         "language \"deutsch\"\n",
         "de", "/data/", "kessel.brlo", dsSystem, false, false},
        {"an empty projectPath keeps the directory; a wrong word keeps the mode",
         "BRGLOBALGENERAL\n"
         "projectPath \"\"\n"
         "lastProjectFile \"/srv/a.brlo\"\n"
         "decimalSeparator semicolon\n",
         "nn", "", "/srv/a.brlo", dsSystem, false, false},
        {"CR LF line ends, the last line without its LF",
         "BRGLOBALGENERAL\r\nautoLoadProject true\r\nstartInRunMode true\r", "nn", "", "", dsSystem, true, true},
        {"Latin-1 letters of an older editor read as such",
         "BRGLOBALGENERAL\n"
         "lastProjectFile \"m\xB3.brlo\"\n"
         "projectPath \"/daten/K\xFChler/\"\n",
         "nn", "/daten/K\xC3\xBChler/", "m\xC2\xB3.brlo", dsSystem, false, false},
        {"a Windows-1252 file: a pair that spells a UTF-8 character is two letters",
         "BRGLOBALGENERAL\n"
         "lastProjectFile \"K\xFChler m\xB3.brlo\"\n"
         "projectPath \"/daten/Fu\xDF\x93/\"\n",
         "nn", "/daten/Fu\xC3\x9F\xE2\x80\x9C/", "K\xC3\xBChler m\xC2\xB3.brlo", dsSystem, false, false},
        {"UTF-8 folder names beside a line typed in Windows-1252",
         "BRGLOBALGENERAL\n"
         "projectPath \"/daten/K\xC3\xBChler \xE2\x80\x93 Nord/\"\n"
         "notiz \"Stra\xDF"
         "e \x84"
         "Fu\xDF\x93\"\n"
         "lastProjectFile \"/daten/K\xC3\xBChler \xE2\x80\x93 Nord/\xC3\x96l.brlo\"\n",
         "nn", "/daten/K\xC3\xBChler \xE2\x80\x93 Nord/", "/daten/K\xC3\xBChler \xE2\x80\x93 Nord/\xC3\x96l.brlo",
         dsSystem, false, false},
        {"a UTF-8 folder name, the last project typed in Windows-1252",
         "BRGLOBALGENERAL\n"
         "projectPath \"/daten/Gr\xC3\xBC\xC3\x9F"
         "e/\"\n"
         "lastProjectFile \"/daten/Stra\xDF"
         "e \x96 S\xFC"
         "d.brlo\"\n",
         "nn",
         "/daten/Gr\xC3\xBC\xC3\x9F"
         "e/",
         "/daten/Stra\xC3\x9F"
         "e \xE2\x80\x93 S\xC3\xBC"
         "d.brlo",
         dsSystem, false, false},
        {"a UTF-16 file of a Windows editor",
         uMarkedFiles::Utf16(u"BRGLOBALGENERAL\r\nprojectPath \"/daten/Kühler/\"\r\nstartInRunMode true\r\n", false),
         "nn", "/daten/K\xC3\xBChler/", "", dsSystem, false, true},
        {"a header line that begins with the set's name opens its section", "BRGLOBALGENERALX\nlanguage \"en\"\n", "en",
         "", "", dsSystem, false, false},
    };
    for (const TReadRow& row : rows) {
        // Must come before each load: a key missing from one row's file would otherwise keep the
        // value of the row before, and the rows that expect a kept start value would prove
        // nothing.
        Restart();
        Write(row.File);
        TSettingLoad::LoadSettings();
        EXPECT_EQ(TLanguage::LangCode, row.Language) << row.What;
        EXPECT_EQ(TFileLoad::ProjectPath, row.ProjectPath) << row.What;
        EXPECT_EQ(S().LastProjectFile, row.LastProject) << row.What;
        EXPECT_EQ(TGlobalSettings::DecimalSeparatorMode(), row.Mode) << row.What;
        EXPECT_EQ(S().AutoLoadProject, row.AutoLoad) << row.What;
        EXPECT_EQ(S().StartInRunMode, row.RunMode) << row.What;
    }
}

TEST_F(SettingsReadTest, MissingFileKeepsTheStartValues)
{
    TSettingLoad::LoadSettings();
    EXPECT_EQ(TLanguage::LangCode, "nn");
    EXPECT_EQ(TFileLoad::ProjectPath, "");
    EXPECT_FALSE(S().AutoLoadProject);
    EXPECT_EQ(TGlobalSettings::DecimalSeparatorMode(), dsSystem);
    // Reading must not create the file it failed to find.
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("brenlo.settings")));
}

// Only a read that took the whole file, or found none, lets the program
// write the settings back at its end; the entries before a refused line or a
// read error still count.
TEST_F(SettingsReadTest, AReadThatStoppedShortSaysSo)
{
    const QString name = QDir(dir.path()).filePath("brenlo.settings");
    const QByteArray before = "BRGLOBALGENERAL\nprojectPath \"/data/\"\n";
    // Stands behind the point where a read breaks off, so RunMode tells whether reading got this
    // far, while projectPath in the first part tells whether the earlier entries were kept.
    const QByteArray after = "startInRunMode true\n";
    struct TRow {
        const char* What;
        std::function<void()> Make;
        // Passed to the loader's file; -1 lets the reads go on undisturbed.
        int FailReadsAfter;
        bool Whole;
        std::string Path;
        bool RunMode;
    };
    // The overlong line has 2 << 20, or 2097152, bytes. With FailReadsAfter at 2 the header and
    // the projectPath line still get through, so the path is "/data/" but the run mode stays
    // false. A missing file counts as whole, whereas a directory or a looping link under the name
    // does not.
    const TRow rows[] = {
        {"a whole file", [&] { Write(before + after); }, -1, true, "/data/", true},
        {"no file", [] {}, -1, true, "", false},
        {"a line no entry can hold", [&] { Write(before + QByteArray(2 << 20, 'x') + "\n" + after); }, -1, false,
         "/data/", false},
        {"a read error", [&] { Write(before + after); }, 2, false, "/data/", false},
        {"a directory in the file's place", [&] { ASSERT_TRUE(QDir().mkdir(name)); }, -1, false, "", false},
        {"a link to itself", [&] { ASSERT_TRUE(QFile::link(name, name)); }, -1, false, "", false},
    };
    for (const TRow& row : rows) {
        Restart();
        // The row before may have left a file, a link or a directory. Each of the two calls
        // removes only its own kind and fails without effect on the other, so together they clear
        // the name for Make.
        QFile::remove(name);
        QDir().rmdir(name);
        row.Make();
        // Set after Restart, which sets the loader up anew, and for every row, so that no failure
        // carries over into the next.
        TSettingLoad::File()->FailReadsAfter = row.FailReadsAfter;
        EXPECT_EQ(TSettingLoad::LoadSettings(), row.Whole) << row.What;
        EXPECT_EQ(TFileLoad::ProjectPath, row.Path) << row.What;
        EXPECT_EQ(S().StartInRunMode, row.RunMode) << row.What;
    }
}

TEST_F(SettingsReadTest, LanguageSwitchWhileReadingLeavesTheRestReadable)
{
    std::vector<std::string> switched;
    // A switch that uses the section-file engine on its way, as re-applying
    // every listing and set would.
    TGlobalSettingsSection::SwitchLanguage = [&switched](const std::string& code) {
        // Records the call, then overwrites the engine's current object, set and entry index. The
        // reader must not depend on these across the switch; if it did, the three keys after the
        // language line would be lost.
        switched.push_back(code);
        TFileLoad::CurrentObject = nullptr;
        TFileLoad::CurrentSet = nullptr;
        TFileLoad::EntryIndex = 7;
    };
    Write("BRGLOBALGENERAL\n"
          "language \"zh\"\n"
          "projectPath \"/data/\"\n"
          "decimalSeparator komma\n"
          "startInRunMode true\n");
    TSettingLoad::LoadSettings();
    // One entry proves that the switch ran, and ran once; without it the checks below would pass
    // untested.
    EXPECT_EQ(switched, (std::vector<std::string>{"zh"}));
    EXPECT_EQ(TFileLoad::ProjectPath, "/data/");
    EXPECT_EQ(TGlobalSettings::DecimalSeparatorMode(), dsKomma);
    EXPECT_TRUE(S().StartInRunMode);

    switched.clear();
    // Restart leaves the hook in place, so an empty list afterwards means that "nn" did not call
    // it.
    Restart();
    Write("BRGLOBALGENERAL\nlanguage \"nn\"\n");
    TSettingLoad::LoadSettings();
    EXPECT_TRUE(switched.empty()) << "\"nn\" keeps the built-in texts";
}

TEST(DecimalSeparator, ModeSetsTheSeparatorOfSentNumbers)
{
    struct TRow {
        TDecimalSeparator Mode;
        char Separator;
        const char* Text;
    };
    // Each mode is checked by its character and by a number formatted with it: 12.5 becomes "12,5"
    // under dsKomma and "12.5" under the other two.
    const TRow rows[] = {{dsPoint, '.', "12.5"}, {dsKomma, ',', "12,5"}, {dsSystem, '.', "12.5"}};
    for (const TRow& row : rows) {
        TGlobalSettings::SetDecimalSeparator(row.Mode);
        EXPECT_EQ(TGlobalSettings::DecimalSeparator(), row.Separator);
        EXPECT_EQ(uConvert::RealToText(12.5), row.Text);
    }
    // A mode outside the three is stored, the separator stays.
    TGlobalSettings::SetDecimalSeparator(dsKomma);
    // The comma set just before differs from the point that dsSystem gives, so finding it again
    // shows the separator was kept and not reset.
    TGlobalSettings::SetDecimalSeparator(static_cast<TDecimalSeparator>(7));
    EXPECT_EQ(static_cast<int>(TGlobalSettings::DecimalSeparatorMode()), 7);
    EXPECT_EQ(TGlobalSettings::DecimalSeparator(), ',');
    // The mode is static and this test has no fixture to restore it.
    TGlobalSettings::SetDecimalSeparator(dsSystem);
}

} // namespace

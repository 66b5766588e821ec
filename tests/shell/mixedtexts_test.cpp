// Projects and settings that two editors wrote: the program's own UTF-8
// with a line typed in a Windows-1252 editor, a copy cut inside a letter, a
// whole Windows-1252 file. A stray byte changes how its own line reads and
// no other line: the Greek, Cyrillic, Czech and Polish letters of the other
// lines stay as written through an open and Ctrl+S, and so does the last
// project that the settings name.
#include "filecommands_fixture.h"
#include "saved_files.h"
#include "support/marked_files.h"
#include "support/window_events.h"

#include "foundation/uFileLoad.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uSheet.h"
#include "framework/core/uTabLeiste.h"
#include "shell/uCmdArgs.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using uSavedFiles::ReadAll;

class MixedTextsTest : public FileCommandsTest {
protected:
    void SetUp() override
    {
        FileCommandsTest::SetUp();
        form->activateWindow();
    }

    // The names of the open project: every sheet's, then its elements'.
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (TSheet* sheet : TSheet::SheetList()) {
            sheet->GetName(names.emplace_back());
            for (const auto& element : sheet->Elements)
                element->GetDenom(names.emplace_back());
        }
        return names;
    }
};

// The UTF-8 bytes of each name.
std::vector<QByteArray> Utf8(std::initializer_list<const char*> names)
{
    std::vector<QByteArray> bytes;
    for (const char* name : names)
        bytes.emplace_back(name);
    return bytes;
}

// A project as the program writes it: a sheet of that name with a numeric
// display per further name.
QByteArray Project(const std::vector<QByteArray>& names)
{
    QByteArray text = "BRGENERAL\nversion \"V1.01\"\nshowCompileState false\nBRSHEET\nname \"" + names.front() + "\"\n";
    for (std::size_t i = 1; i < names.size(); ++i)
        text += "BRNUMERICDISP\nposition x=10 y=" + QByteArray::number(40 * static_cast<int>(i)) + "\ndenom \"" +
                names[i] + "\"\nsource \"A1\"\n";
    return text;
}

// Every whole name of each file comes back as written through an open, and
// Ctrl+S writes it so in UTF-8: the stray bytes of one line leave the
// two-byte letters of every other line (Δ, Ω, Č, ł, Θ, Д: U+0100 to U+07FF)
// as they are. A file that a Windows editor wrote as a whole reads as
// Windows-1252, its German pairs („Fuß“: ß“ is DF 93) as two letters, also
// in a line whose only letters past ASCII are such pairs; a UTF-8 file whose
// letters really are such pairs (U+07D3, U+0716) is kept byte for byte.
TEST_F(MixedTextsTest, EveryNameReadsAsWrittenBesideALineOfAnotherEditor)
{
    const QByteArray deltaT = "\xCE\x94T \xC3\x9C\xE2\x80\x93Wert";
    const QByteArray ohm = "R 4,7 k\xCE\xA9 \xC2\xB5s";
    const QByteArray typedIn1252 = "K\xFChler \x84"
                                   "Fu\xDF\x93";
    const QByteArray kuehlerFuss = "K\xC3\xBChler \xE2\x80\x9E"
                                   "Fu\xC3\x9F\xE2\x80\x9C";
    const QByteArray czech = "\xC4\x8C"
                             "erpadlo p\xC5\x99\xC3\xADvod";
    const QByteArray polish = "Zaw\xC3\xB3r \xC5\x82\xC4\x85"
                              "cz\xC4\x85"
                              "cy";
    const QByteArray greek = "\xCE\x98\xCE\xB5\xCF\x81\xCE\xBC\xCE\xBF\xCE\xBA\xCF\x81\xCE\xB1\xCF\x83\xCE\xAF\xCE\xB1 "
                             "\xCF\x80 \xCE\xBB";
    const QByteArray russian = "\xD0\x94\xD0\xB0\xD0\xB2\xD0\xBB\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5";
    const QByteArray pump = "\xD0\x9D\xD0\xB0\xD1\x81\xD0\xBE\xD1\x81";
    const QByteArray flow = "\xD0\xA0\xD0\xB0\xD1\x81\xD1\x85\xD0\xBE\xD0\xB4";
    const QByteArray ownProject = Project({deltaT, ohm, typedIn1252});
    const QByteArray cutRussian = Project({russian, pump, flow});
    // Letters led by C4, D6, DC or DF that are no German Windows pair (Č, Ķ,
    // ı), beside a line typed in Windows-1252 that holds no pair at all.
    const QByteArray oelWaerme = "K\xFChler \xD6l W\xE4rme";
    const std::vector<QByteArray> czechNames = Utf8({"Čerpadla", "Čidlo č. 1", "Teplota čerpadla", "Ventil č. 3"});
    const std::vector<QByteArray> latvianNames = Utf8({"Sūknis", "Ķēdes spriegums", "Ātrums", "Līmenis"});
    const std::vector<QByteArray> turkishNames = Utf8({"Sıcaklık", "Basınç", "Akış hızı"});
    const std::vector<QByteArray> lithuanianNames = Utf8({"Šildytuvas", "Įėjimas ąžuolas"});
    const QByteArray groesse = QStringLiteral("Größe Übergänge").toLatin1();
    const std::vector<QByteArray> cutLatvianNames = Utf8({"Sildītājs", "Ģenerators ēkā"});
    // A file cut inside its last letter past ASCII, after the letter's
    // first byte.
    const auto cut = [](const QByteArray& project) {
        qsizetype at = project.size();
        while (at > 0 && static_cast<unsigned char>(project[at - 1]) < 0xC2)
            --at;
        return project.left(at);
    };
    const auto with = [](std::vector<QByteArray> names, const QByteArray& more) {
        names.push_back(more);
        return names;
    };

    struct Row {
        std::string What;
        QByteArray Bytes;
        std::vector<QByteArray> Names;
    };
    std::vector<Row> rows;
    for (const uMarkedFiles::TForm& marked : uMarkedFiles::Forms(ownProject))
        rows.push_back(
            {"UTF-8 with a line typed in Windows-1252, " + marked.What, marked.Bytes, {deltaT, ohm, kuehlerFuss}});
    rows.insert(
        rows.end(),
        {
            {"Czech, Polish, Greek and Russian beside it",
             Project({czech, polish, greek, russian, typedIn1252}),
             {czech, polish, greek, russian, kuehlerFuss}},
            {"Russian cut inside its last letter",
             cutRussian.left(cutRussian.lastIndexOf("\xD0\xB4") + 1),
             {russian, pump}},
            {"Czech beside a line without German pairs", Project(with(czechNames, oelWaerme)),
             with(czechNames, "K\xC3\xBChler \xC3\x96l W\xC3\xA4rme")},
            {"Latvian beside it", Project(with(latvianNames, oelWaerme)), latvianNames},
            {"Turkish beside it", Project(with(turkishNames, oelWaerme)), turkishNames},
            {"Lithuanian beside another line", Project(with(lithuanianNames, groesse)),
             with(lithuanianNames, QStringLiteral("Größe Übergänge").toUtf8())},
            {"Latvian cut inside its last letter", cut(Project(cutLatvianNames)), {cutLatvianNames.front()}},
            {"Czech cut inside its last letter", cut(Project(czechNames)), {czechNames.begin(), czechNames.end() - 1}},
            {"a whole Windows-1252 file",
             Project({"\x84"
                      "Fu\xDF\x93",
                      "Ma\xDF\x85 Gru\xDF\x99", "\xDC\x96Wert", "K\xFChler", "\xD6lpumpe", "W\xE4rmetauscher",
                      "Gr\xF6\xDF"
                      "e"}),
             {"\xE2\x80\x9E"
              "Fu\xC3\x9F\xE2\x80\x9C",
              "Ma\xC3\x9F\xE2\x80\xA6 Gru\xC3\x9F\xE2\x84\xA2", "\xC3\x9C\xE2\x80\x93Wert", "K\xC3\xBChler",
              "\xC3\x96lpumpe", "W\xC3\xA4rmetauscher",
              "Gr\xC3\xB6\xC3\x9F"
              "e"}},
            // As many umlauts before plain letters as German pairs:
            // the pairs tell nothing, the umlauts tell Windows-1252.
            {"a Windows-1252 file with one umlaut a name",
             Project({"\x84"
                      "Fu\xDF\x93",
                      "Ma\xDF\x85 Gru\xDF\x99", "\xDC\x96Wert", "K\xFChler", "\xD6l", "W\xE4rme"}),
             {"\xE2\x80\x9E"
              "Fu\xC3\x9F\xE2\x80\x9C",
              "Ma\xC3\x9F\xE2\x80\xA6 Gru\xC3\x9F\xE2\x84\xA2", "\xC3\x9C\xE2\x80\x93Wert", "K\xC3\xBChler",
              "\xC3\x96l", "W\xC3\xA4rme"}},
            {"UTF-8 letters that German Windows pairs spell",
             Project({"\xDF\x93", "\xDC\x96 \xDF\x93"}),
             {"\xDF\x93", "\xDC\x96 \xDF\x93"}},
        });
    const QString name = InDir(QStringLiteral("anlage.brlo"));
    const auto expectRead = [&name](const Row& row, const char* after) {
        ASSERT_EQ(TFileLoad::FileName, Std(name)) << after;
        const std::vector<std::string> read = Names();
        for (const QByteArray& expected : row.Names)
            EXPECT_TRUE(std::ranges::find(read, expected.toStdString()) != read.end())
                << expected.toStdString() << " not read " << after << "; read: " << ::testing::PrintToString(read);
    };
    for (const Row& row : rows) {
        for (const bool byCommandLine : {false, true}) {
            SCOPED_TRACE(row.What + (byCommandLine ? ", opened by the command line" : ", opened by the dialog"));
            WriteFile(QStringLiteral("anlage.brlo"), row.Bytes);
            chooser.Answers = {name};
            if (byCommandLine)
                TCmdArgs::Evaluate({name});
            else
                uWindowEvents::Key(form.get(), Qt::Key_O, Qt::ControlModifier);
            Settle();
            expectRead(row, "at the open");

            uWindowEvents::Key(form.get(), Qt::Key_S, Qt::ControlModifier);
            Settle();
            EXPECT_TRUE(chooser.Messages.empty());
            const QByteArray saved = ReadAll(name);
            EXPECT_EQ(QString::fromUtf8(saved).toUtf8(), saved) << "the save is not UTF-8";
            for (const QByteArray& expected : row.Names)
                EXPECT_TRUE(saved.contains(" \"" + expected + "\"\n")) << expected.toStdString() << " not saved";

            // What was saved opens as it was read.
            chooser.Answers = {name};
            uWindowEvents::Key(form.get(), Qt::Key_O, Qt::ControlModifier);
            Settle();
            expectRead(row, "after the save");
            chooser.Messages.clear();
        }
    }
}

// A unit to which a Windows-1252 editor added " für Kühler", in the
// program's own project and in a project whose other lines are ASCII: the
// stray bytes of its line read as Windows-1252, its Ω and µ stay, and the
// unit keeps its first characters.
TEST_F(MixedTextsTest, ALineWithAStrayByteKeepsItsOwnUtf8Letters)
{
    const QByteArray unit = "unit \" k\xCE\xA9 \xC2\xB5s f\xFCr K\xFChler\"\n";
    const QString name = InDir(QStringLiteral("anlage.brlo"));
    for (const QByteArray& bytes :
         {Project({"\xCE\x94T \xC3\x9C\xE2\x80\x93Wert", "Druck"}) + unit, Project({"Anlage", "Druck"}) + unit}) {
        SCOPED_TRACE(bytes.toStdString());
        WriteFile(QStringLiteral("anlage.brlo"), bytes);
        chooser.Answers = {name};
        uWindowEvents::Key(form.get(), Qt::Key_O, Qt::ControlModifier);
        Settle();
        ASSERT_EQ(TFileLoad::FileName, Std(name));
        uWindowEvents::Key(form.get(), Qt::Key_S, Qt::ControlModifier);
        Settle();
        EXPECT_TRUE(chooser.Messages.empty());
        const QByteArray saved = ReadAll(name);
        EXPECT_TRUE(saved.contains("unit \" k\xCE\xA9 \xC2\xB5s f\xC3\xBC")) << saved.toStdString();
        chooser.Messages.clear();
    }
}

// The settings read at the start name the last project in a Greek folder,
// beside the UTF-8 folder "Projekte Kühler" and a line typed in
// Windows-1252: the start opens that project, the close writes its name as
// it was, and the next start opens it again.
TEST_F(MixedTextsTest, TheSettingsOpenTheLastProjectBesideALineOfAnotherEditor)
{
    const QString projects = QStringLiteral("Projekte Kühler");
    const QString greek = QStringLiteral("Έργα ψύξης");
    ASSERT_TRUE(QDir(dir.path()).mkpath(projects));
    ASSERT_TRUE(QDir(dir.path()).mkpath(greek));
    const QString project = QDir(InDir(greek)).filePath(QStringLiteral("Ψύκτης.brlo"));
    const QByteArray sheet = QStringLiteral("Ψύκτης – Δ").toUtf8();
    {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Project({sheet}));
    }
    WriteFile(QStringLiteral("brenlo.settings"), "BRGLOBALGENERAL\n"
                                                 "projectPath \"" +
                                                     (InDir(projects) + QLatin1Char('/')).toUtf8() +
                                                     "\"\n"
                                                     "notiz \"K\xFChler \x84"
                                                     "Fu\xDF\x93\"\n"
                                                     "lastProjectFile \"" +
                                                     project.toUtf8() +
                                                     "\"\n"
                                                     "autoLoadProject true\n");
    const auto expectOpened = [&](const char* when) {
        EXPECT_EQ(TFileLoad::FileName, Std(project)) << when;
        ASSERT_FALSE(TSheet::SheetList().empty()) << when;
        std::string name;
        TSheet::SheetList().front()->GetName(name);
        EXPECT_EQ(name, sheet.toStdString()) << when;
    };
    // A start on the settings as written above, then a close and a start.
    Relaunch();
    expectOpened("at the start");
    Restart();
    const QByteArray written = ReadAll(InDir(QStringLiteral("brenlo.settings")));
    EXPECT_EQ(QString::fromUtf8(written).toUtf8(), written) << "the settings are not UTF-8";
    EXPECT_TRUE(written.contains(QStringLiteral("Ψύκτης.brlo\"\n").toUtf8())) << written.toStdString();
    expectOpened("at the next start");
}

// The settings name the project folder in UTF-8, a Czech, Russian or
// Latvian one, and the last project in it by a name typed in Windows-1252:
// the start opens that project, and the close writes both names as meant.
TEST_F(MixedTextsTest, TheLastProjectOpensFromAFolderOfTwoByteLetters)
{
    const QString file = QStringLiteral("Größe Übergänge.brlo");
    const QByteArray sheet = QStringLiteral("Übergänge").toUtf8();
    for (const QString& folder :
         {QStringLiteral("Projekty Čerpadla"), QStringLiteral("Дом"), QStringLiteral("Projekti ēkā")}) {
        SCOPED_TRACE(folder.toStdString());
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
        const QString path = InDir(folder) + QLatin1Char('/');
        const QString project = path + file;
        {
            QFile written(project);
            ASSERT_TRUE(written.open(QIODevice::WriteOnly));
            written.write(Project({sheet}));
        }
        WriteFile(QStringLiteral("brenlo.settings"), "BRGLOBALGENERAL\nprojectPath \"" + path.toUtf8() +
                                                         "\"\nlastProjectFile \"" + file.toLatin1() +
                                                         "\"\nautoLoadProject true\n");
        Relaunch();
        EXPECT_EQ(TFileLoad::FileName, Std(project));
        ASSERT_FALSE(TSheet::SheetList().empty());
        std::string name;
        TSheet::SheetList().front()->GetName(name);
        EXPECT_EQ(name, sheet.toStdString());
        Restart();
        const QByteArray written = ReadAll(InDir(QStringLiteral("brenlo.settings")));
        EXPECT_TRUE(written.contains("projectPath \"" + path.toUtf8() + "\"\n")) << written.toStdString();
        EXPECT_TRUE(written.contains("lastProjectFile \"" + file.toUtf8() + "\"\n")) << written.toStdString();
    }
}

} // namespace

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

    struct Row {
        std::string What;
        QByteArray Bytes;
        std::vector<QByteArray> Names;
    };
    std::vector<Row> rows;
    for (const uMarkedFiles::TForm& marked : uMarkedFiles::Forms(ownProject))
        rows.push_back(
            {"UTF-8 with a line typed in Windows-1252, " + marked.What, marked.Bytes, {deltaT, ohm, kuehlerFuss}});
    rows.insert(rows.end(),
                {
                    {"Czech, Polish, Greek and Russian beside it",
                     Project({czech, polish, greek, russian, typedIn1252}),
                     {czech, polish, greek, russian, kuehlerFuss}},
                    {"Russian cut inside its last letter",
                     cutRussian.left(cutRussian.lastIndexOf("\xD0\xB4") + 1),
                     {russian, pump}},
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
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        WriteFile(QStringLiteral("anlage.brlo"), row.Bytes);
        chooser.Answers = {name};
        uWindowEvents::Key(form.get(), Qt::Key_O, Qt::ControlModifier);
        Settle();
        ASSERT_EQ(TFileLoad::FileName, Std(name));
        const std::vector<std::string> read = Names();
        for (const QByteArray& expected : row.Names)
            EXPECT_TRUE(std::ranges::find(read, expected.toStdString()) != read.end())
                << expected.toStdString() << " not read; read: " << ::testing::PrintToString(read);

        uWindowEvents::Key(form.get(), Qt::Key_S, Qt::ControlModifier);
        Settle();
        EXPECT_TRUE(chooser.Messages.empty());
        const QByteArray saved = ReadAll(name);
        EXPECT_EQ(QString::fromUtf8(saved).toUtf8(), saved) << "the save is not UTF-8";
        for (const QByteArray& expected : row.Names)
            EXPECT_TRUE(saved.contains(" \"" + expected + "\"\n")) << expected.toStdString() << " not saved";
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

} // namespace

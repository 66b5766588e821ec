// New, open, save and save as against real files in a temporary working
// directory, with a scripted chooser in place of the dialogs.
#include "filecommands_fixture.h"
#include "support/marked_files.h"
#include "support/test_catalogue.h"

#include "elements/uElementCatalogue.h"
#include "foundation/uFileLoad.h"
#include "foundation/uRunCycle.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uRunSheet.h"
#include "framework/core/uSheet.h"
#include "framework/core/uSheetTabStrip.h"
#include "framework/core/uTabLeiste.h"
#include "framework/propedit/uPropertyEditor.h"
#include "framework/widgets/uTabBar.h"
#include "ports/uBRPort.h"
#include "shell/uCmdArgs.h"
#include "shell/uGlobalSettingsSection.h"
#include "shell/uInit.h"
#include "shell/uSheetSelect.h"
#include "shell/uShellElements.h"

#include <QCheckBox>
#include <QFile>
#include <QPixmap>
#include <QStringDecoder>
#include <QTimer>

namespace {

const QString OpenError = QStringLiteral("Fehler beim Öffnen der Datei.");
const QString SaveError = QStringLiteral("Fehler beim Speichern: Datei kann nicht geöffnet werden.");

int TabStripCount()
{
    TElementContext* context = TElementContext::Current();
    auto* strip = context ? dynamic_cast<TTabLeiste*>(context->TabStrip) : nullptr;
    return strip ? strip->TabCount() : 1;
}

int TabIndex()
{
    return TGlobal::TabBar()->TabIndex();
}

QByteArray ReadAll(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(FileCommandsTest, NewLeavesOneEmptySheetAndNoPort)
{
    TSheet::NewSheet();
    TSheet::NewSheet();
    TBRElement::CreateOnCurrentSheet<TBRElement>();
    ASSERT_EQ(TSheet::SheetList().size(), 3U);
    ASSERT_GE(TBRPort::PortCount(), 1);
    TFileLoad::FileName = "/home/pi/anlagen/kessel.brlo";
    TFileLoad::ProjectPath = "/home/pi/anlagen/";
    TSheet::SetFirstSheetFree(false);
    ClickTab(TSheetSelect::TabRun);

    form->NewClick();

    ASSERT_EQ(TSheet::SheetList().size(), 1U);
    EXPECT_EQ(TSheet::CurrentSheet(), TSheet::SheetList().front());
    EXPECT_TRUE(TSheet::CurrentSheet()->Elements.empty());
    EXPECT_FALSE(TSheet::CurrentSheet()->isHidden());
    EXPECT_TRUE(TSheet::FirstSheetFree());
    EXPECT_EQ(TabStripCount(), 1);
    EXPECT_EQ(TBRPort::PortCount(), 0);
    EXPECT_EQ(TabIndex(), TSheetSelect::TabEdit);
    EXPECT_EQ(form->windowTitle(), "Brenlo");
    EXPECT_EQ(TFileHandling::ApplicationTitle(), "Brenlo");
    EXPECT_EQ(TFileLoad::FileName, "");
    EXPECT_EQ(TFileLoad::ProjectPath, "/home/pi/anlagen/");
}

TEST_F(FileCommandsTest, NewWhileConnectedDisconnectsFirst)
{
    TBRPort::FreeAll();
    TGlobal::Cycle()->Connect();
    ASSERT_TRUE(TGlobal::Cycle()->IsConnected());
    TFileHandling::New();
    EXPECT_FALSE(TGlobal::Cycle()->IsConnected());
    EXPECT_EQ(TSheet::SheetList().size(), 1U);
}

TEST_F(FileCommandsTest, DialogsAskForBrenloProjectsInTheWorkingDirectory)
{
    form->OpenClick();
    form->SaveAsClick();
    ASSERT_EQ(chooser.Asked.size(), 2U);
    const auto& open = chooser.Asked[0];
    const auto& save = chooser.Asked[1];
    EXPECT_EQ(open.Title, "Öffnen");
    EXPECT_EQ(open.Filter, "Brenlo Projekt (*.brlo)");
    EXPECT_TRUE(open.MustExist);
    EXPECT_EQ(open.Directory, QDir::currentPath());
    EXPECT_EQ(save.Title, "Speichern unter");
    EXPECT_EQ(save.DefaultSuffix, "brlo");
    EXPECT_FALSE(save.MustExist);
    EXPECT_EQ(save.Directory, QDir::currentPath());

    {
        const TScopedCatalogue english({{"ufilehandling.sfileopen", "Open"}, {"ufilehandling.sfilesave", "Save as"}});
        TFileHandling::LangUpdate();
        EXPECT_EQ(TFileHandling::OpenDialog().Title, "Open");
        EXPECT_EQ(TFileHandling::SaveDialog().Title, "Save as");
        EXPECT_EQ(form->windowTitle(), "Brenlo") << "an unnamed project keeps the plain title";
    }
    TFileHandling::LangUpdate();
}

TEST_F(FileCommandsTest, CancelledDialogsChangeNothing)
{
    TSheet::NewSheet();
    form->OpenClick();
    EXPECT_EQ(TSheet::SheetList().size(), 2U) << "a cancelled open does not clear the project";
    EXPECT_GE(TBRPort::PortCount(), 1);

    form->SaveClick(); // unnamed: save as
    form->SaveAsClick();
    EXPECT_EQ(chooser.Asked.size(), 3U);
    EXPECT_EQ(chooser.Asked[1].Title, "Speichern unter");
    EXPECT_EQ(TFileLoad::FileName, "");
    EXPECT_EQ(form->windowTitle(), "Brenlo");
    EXPECT_TRUE(chooser.Messages.empty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(FileCommandsTest, SaveAsThenOpenRestoresTheProject)
{
    TSheetTabStrip* strip = TElementContext::Current()->TabStrip;
    ASSERT_NE(strip, nullptr);
    strip->AddTab();
    ASSERT_EQ(TSheet::SheetList().size(), 2U);
    const QString name = InDir(QStringLiteral("kessel.brlo"));
    chooser.Answers = {name};
    form->SaveAsClick();
    ASSERT_TRUE(chooser.Messages.empty());
    EXPECT_EQ(TFileLoad::FileName, Std(name));
    EXPECT_EQ(TFileLoad::ProjectPath, Std(dir.path()) + "/");
    EXPECT_EQ(form->windowTitle(), "kessel - Brenlo");
    EXPECT_EQ(TFileHandling::ApplicationTitle(), "kessel - Brenlo");
    const QByteArray saved = ReadAll(name);
    EXPECT_TRUE(saved.startsWith("BRGENERAL\n"));
    EXPECT_TRUE(saved.contains("\nBRCOMPORT\n"));
    EXPECT_TRUE(saved.contains("\nBRSHEET\n"));

    TFileHandling::New();
    ASSERT_EQ(TBRPort::PortCount(), 0);
    std::vector<bool> busy;
    TFileLoad::BusyHook = [&busy](bool on) { busy.push_back(on); };
    ClickTab(TSheetSelect::TabRun);
    chooser.Answers = {name};
    form->OpenClick();
    EXPECT_TRUE(chooser.Messages.empty());
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(TBRPort::PortCount(), 1);
    // The first sheet section filled the sheet that the new project kept.
    EXPECT_EQ(TSheet::SheetList().size(), 2U);
    EXPECT_EQ(TabStripCount(), 2);
    EXPECT_EQ(strip->ActiveIndex(), 0);
    EXPECT_EQ(TSheet::CurrentSheet(), TSheet::SheetList().front());
    EXPECT_EQ(TabIndex(), TSheetSelect::TabEdit);
    EXPECT_EQ(form->windowTitle(), "kessel - Brenlo");
    EXPECT_EQ(TGlobalSettingsSection::Instance().LastProjectFile, Std(name));

    // Saving again under its name writes the same ports and sheets, without
    // a dialog.
    const auto asked = chooser.Asked.size();
    QFile::remove(name);
    form->SaveClick();
    EXPECT_EQ(chooser.Asked.size(), asked);
    const auto tail = [](const QByteArray& bytes) { return bytes.mid(bytes.indexOf("BRCOMPORT")).toStdString(); };
    EXPECT_EQ(tail(ReadAll(name)), tail(saved));
}

TEST_F(FileCommandsTest, AFileThatDoesNotReadReportsAndLeavesTheProjectUnnamed)
{
    // A directory named like a project cannot be read as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("kaputt.brlo")));
    const QString name = InDir(QStringLiteral("kaputt.brlo"));
    chooser.Answers = {name};
    form->OpenClick();
    ASSERT_EQ(chooser.Messages.size(), 1U);
    EXPECT_EQ(chooser.Messages[0], OpenError);
    EXPECT_EQ(TFileLoad::FileName, "");
    EXPECT_EQ(TFileLoad::ProjectPath, Std(dir.path()) + "/");
    EXPECT_EQ(form->windowTitle(), "Brenlo");
    EXPECT_EQ(TBRPort::PortCount(), 0) << "the project was cleared before reading";
}

// A project whose reading ended in an error is not written over by the next
// save: what was read of it stays on the sheets, but the project has no name
// any more, so the save asks where to. Opened by the open command and from
// the command line; the reading ends at a line far past any entry's length
// or at a line that cannot be read, both in the second element of the first
// of two sheets.
TEST_F(FileCommandsTest, AProjectThatFailedToOpenIsNotSavedOverIt)
{
    const QByteArray head = "BRGENERAL\nBRSHEET\nname \"Blatt 1\"\n"
                            "BRNUMERICDISP\nposition x=10 y=10\nsize x=120 y=60\n"
                            "BRNUMERICDISP\nposition x=10 y=80\n";
    const QByteArray tail = "size x=120 y=60\nBRSHEET\nname \"Blatt 2\"\nBRNUMERICDISP\nposition x=10 y=10\n";
    struct TWay {
        const char* What;
        QByteArray Text;
        int FailReadsAfter; // the read after this many lines fails; -1: none
    };
    const TWay ways[] = {
        {"a line past the cap", head + "caption \"" + QByteArray(1100 * 1024, 'x') + "\"\n" + tail, -1},
        {"a line that cannot be read", head + tail, 8},
    };
    const QString name = InDir(QStringLiteral("anlage.brlo"));
    for (const TWay& way : ways) {
        for (const bool commandLine : {false, true}) {
            SCOPED_TRACE(std::string(way.What) + (commandLine ? ", from the command line" : ", by open"));
            WriteFile(QStringLiteral("anlage.brlo"), way.Text);
            chooser.Messages.clear();
            chooser.Asked.clear();
            TFileLoad::Project().FailReadsAfter = way.FailReadsAfter;
            if (commandLine) {
                TCmdArgs::Evaluate({name});
            } else {
                chooser.Answers = {name};
                form->OpenClick();
            }
            TFileLoad::Project().FailReadsAfter = -1;
            Settle();
            ASSERT_EQ(chooser.Messages.size(), 1U);
            EXPECT_EQ(chooser.Messages[0], commandLine ? "Fehler beim Öffnen der Datei \"" + name + "\"" : OpenError);
            EXPECT_EQ(TSheet::SheetList()[0]->Elements.size(), 2U) << "what was read stays";
            EXPECT_EQ(TFileLoad::FileName, "");
            EXPECT_EQ(TFileLoad::ProjectPath, Std(dir.path()) + "/");
            EXPECT_EQ(form->windowTitle(), "Brenlo");

            chooser.Asked.clear();
            form->SaveClick(); // the save dialog is cancelled
            EXPECT_EQ(chooser.Asked.size(), 1U) << "the save asks for a name";
            EXPECT_EQ(chooser.Asked.empty() ? QString() : chooser.Asked[0].Title, "Speichern unter");
            EXPECT_EQ(ReadAll(name).size(), way.Text.size());
            EXPECT_TRUE(ReadAll(name) == way.Text) << "the file byte for byte";
            EXPECT_EQ(TFileLoad::FileName, "");
        }
    }
}

// A damaged or hand-edited file with absurd frame widths and font sizes:
// the sheet shows and the program answers at once; the values are capped.
TEST_F(FileCommandsTest, HugeFrameWidthsAndFontSizesLoadShowAndStayResponsive)
{
    WriteFile(QStringLiteral("riesig.brlo"),
              "BRSHEET\nname \"Blatt 1\"\n"
              "BRNUMERICDISP\nsize x=340 y=60\nfont name=\"default\" size=1000000000 color=$20000000\n"
              "framewidth 100000\n"
              "BRBUTTON\nsize x=160 y=60\nposition x=0 y=80\nfont name=\"default\" size=1000000000 "
              "color=$20000000\nframewidth 100000\n");
    chooser.Answers = {InDir(QStringLiteral("riesig.brlo"))};
    form->OpenClick();
    ASSERT_TRUE(chooser.Messages.empty());
    ClickTab(TSheetSelect::TabRun);
    Settle();
    const QPixmap shown = form->grab();
    EXPECT_FALSE(shown.isNull());

    const std::vector<TBRElement*>& elements = TSheet::SheetList()[0]->Elements;
    ASSERT_EQ(elements.size(), 2U);
    for (TBRElement* element : elements) {
        int width = 0;
        element->GetFrameWidth(width);
        EXPECT_EQ(width, TBRElement::MaxFrameWidth);
        for (QWidget* child : element->findChildren<QWidget*>())
            EXPECT_LE(child->font().pointSize(), uDrawHelpers::MaxFontSize);
    }
    bool answered = false;
    QTimer::singleShot(0, [&answered] { answered = true; });
    Settle();
    EXPECT_TRUE(answered);
}

// A project saved by an editor that puts a UTF-8 byte-order mark first: the
// first sheet keeps its own entries through an open and a save, and the
// saved file has no mark.
TEST_F(FileCommandsTest, AProjectWithAByteOrderMarkKeepsItsFirstSheetThroughOpenAndSave)
{
    const QString name = InDir(QStringLiteral("markiert.brlo"));
    for (const uMarkedFiles::TForm& row : uMarkedFiles::Forms("BRSHEET\nname \"S\"\nBRLED\nposition x=10 y=10\n")) {
        WriteFile(QStringLiteral("markiert.brlo"), row.Bytes);
        chooser.Answers = {name};
        form->OpenClick();
        EXPECT_TRUE(chooser.Messages.empty()) << row.What;
        ASSERT_EQ(TSheet::SheetList().size(), 1U) << row.What;
        std::string sheetName;
        TSheet::SheetList()[0]->GetName(sheetName);
        EXPECT_EQ(sheetName, "S") << row.What;
        EXPECT_EQ(TSheet::SheetList()[0]->Elements.size(), 1U) << row.What;

        form->SaveClick();
        EXPECT_TRUE(chooser.Messages.empty()) << row.What;
        const QByteArray saved = ReadAll(name);
        EXPECT_TRUE(saved.startsWith("BRGENERAL\n")) << row.What << ": " << saved.left(40).toStdString();
        EXPECT_TRUE(saved.contains("\nBRSHEET\nname \"S\"\n")) << row.What;
        EXPECT_TRUE(saved.contains("\nBRLED\n")) << row.What;
    }
}

// A project written by an older editor in Latin-1 or Windows-1252: its
// letters are kept through an open and a save, which writes them in UTF-8; a
// project in UTF-8 reads and saves byte for byte as it is, letters that
// German Windows text could spell too (U+07D3 as DF 93) among them. In a
// Windows-1252 file (most of its bytes past ASCII stray) such pairs ("ß“"
// as DF 93) are two letters, and its UTF-8 German stays German: a file that
// mixes both (hand-edited in two editors) keeps the letters of each, a
// line without a stray byte reading as UTF-8.
TEST_F(FileCommandsTest, TextsThatAreNotUtf8KeepTheirLettersThroughOpenAndSave)
{
    const struct {
        const char* What;
        QByteArray Sheet;
        QByteArray Element;
        QString Tab;
        QByteArray SavedSheet;
        QByteArray SavedElement;
    } rows[] = {
        {"Latin-1 names", "K\xFChler", "Vorlauf 20\xB0", QStringLiteral("Kühler"), "K\xC3\xBChler",
         "Vorlauf 20\xC2\xB0"},
        {"a lone continuation byte", "A\xA9-B", "m\xB3/h", QStringLiteral("A©-B"), "A\xC2\xA9-B", "m\xC2\xB3/h"},
        {"a multi-byte sequence cut before the quote", "Pumpe \xE4\xB8", "\xE6\xA4", QStringLiteral("Pumpe ä¸"),
         "Pumpe \xC3\xA4\xC2\xB8", "\xC3\xA6\xC2\xA4"},
        {"Windows-1252 signs", "Kessel \x96 5 \x80", "\x84Ofen\x93", QStringLiteral("Kessel – 5 €"),
         "Kessel \xE2\x80\x93 5 \xE2\x82\xAC", "\xE2\x80\x9EOfen\xE2\x80\x9C"},
        {"UTF-8: German and Chinese", "K\xC3\xBChler", "\xE4\xB8\xAD\xE6\x96\x87", QStringLiteral("Kühler"),
         "K\xC3\xBChler", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"Windows-1252 pairs that spell UTF-8 characters",
         "\x84"
         "Fu\xDF\x93 S\xFC"
         "d K\xFChler \xD6l W\xE4rme",
         "Ma\xDF\x85 Gru\xDF\x99 \xDC\x96Wert", QStringLiteral("„Fuß“ Süd Kühler Öl Wärme"),
         "\xE2\x80\x9E"
         "Fu\xC3\x9F\xE2\x80\x9C S\xC3\xBC"
         "d K\xC3\xBChler \xC3\x96l W\xC3\xA4rme",
         "Ma\xC3\x9F\xE2\x80\xA6 Gru\xC3\x9F\xE2\x84\xA2 \xC3\x9C\xE2\x80\x93Wert"},
        {"UTF-8: the same letters",
         "\xE2\x80\x9E"
         "Fu\xC3\x9F\xE2\x80\x9C",
         "Ma\xC3\x9F\xE2\x80\xA6 Gru\xC3\x9F\xE2\x84\xA2 \xC3\x9C\xE2\x80\x93Wert", QStringLiteral("„Fuß“"),
         "\xE2\x80\x9E"
         "Fu\xC3\x9F\xE2\x80\x9C",
         "Ma\xC3\x9F\xE2\x80\xA6 Gru\xC3\x9F\xE2\x84\xA2 \xC3\x9C\xE2\x80\x93Wert"},
        {"UTF-8 and Windows-1252 mixed", "Gr\xC3\xBC\xDF", "\xDF\x93", QStringLiteral("Grüß"), "Gr\xC3\xBC\xC3\x9F",
         "\xDF\x93"},
        {"UTF-8 letters that German Windows pairs spell", "\xDF\x93", "\xDC\x96", QStringLiteral("\u07D3"), "\xDF\x93",
         "\xDC\x96"},
    };
    const QString name = InDir(QStringLiteral("alt.brlo"));
    for (const auto& row : rows) {
        WriteFile(QStringLiteral("alt.brlo"),
                  "BRSHEET\nname \"" + row.Sheet + "\"\nBRLED\nposition x=10 y=10\ndenom \"" + row.Element + "\"\n");
        chooser.Answers = {name};
        form->OpenClick();
        EXPECT_TRUE(chooser.Messages.empty()) << row.What;
        auto* strip = dynamic_cast<TTabLeiste*>(TElementContext::Current()->TabStrip);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->GetCaption(0), row.Tab) << row.What;
        ASSERT_EQ(TSheet::SheetList().size(), 1U) << row.What;
        ASSERT_EQ(TSheet::SheetList()[0]->Elements.size(), 1U) << row.What;
        std::string element;
        TSheet::SheetList()[0]->Elements[0]->GetDenom(element);
        EXPECT_EQ(element, row.SavedElement.toStdString()) << row.What;

        form->SaveClick();
        EXPECT_TRUE(chooser.Messages.empty()) << row.What;
        const QByteArray saved = ReadAll(name);
        const std::string sheetOn = saved.mid(saved.indexOf("BRSHEET"), 120).toHex(' ').toStdString();
        EXPECT_TRUE(saved.contains("\nBRSHEET\nname \"" + row.SavedSheet + "\"\n")) << row.What << ": " << sheetOn;
        EXPECT_TRUE(saved.contains("\ndenom \"" + row.SavedElement + "\"\n")) << row.What << ": " << sheetOn;
    }
}

// What a save in place leaves when it stops between its write and its cut:
// the new text, then the old text from the new one's length on. Blank lines
// after the new text move that cut inside one of the old text's letters.
QByteArray OverwrittenInsideALetter(QByteArray newer, const QByteArray& older)
{
    while (newer.size() < older.size() && (static_cast<unsigned char>(older[newer.size()]) & 0xC0) != 0x80)
        newer += '\n';
    return newer + older.mid(newer.size());
}

// A UTF-8 project that is not UTF-8 throughout: a line typed in a
// Windows-1252 editor, a copy cut inside its last letter, a shrinking save
// stopped before its cut, a stray byte in a line the reader drops. Every
// whole name comes back as written through an open, and the save writes
// it in UTF-8.
TEST_F(FileCommandsTest, AUtf8ProjectKeepsItsLettersBesideBytesThatAreNotUtf8)
{
    const QByteArray kuehler = "K\xC3\xBChler";
    const QByteArray vorlauf = "Vorlauf \xE2\x80\x9E"
                               "20\xC2\xB0\xE2\x80\x9C";
    const QByteArray ofen = "Ofen \xE2\x80\x93 \xE4\xB8\xAD";
    const QByteArray fuss = "\xE2\x80\x9E"
                            "Fu\xC3\x9F\xE2\x80\x9C";
    const QByteArray oelpumpe = "\xC3\x96lpumpe \xE2\x82\xAC";
    const QByteArray first =
        "BRSHEET\nname \"" + kuehler + "\"\nBRLED\nposition x=10 y=10\ndenom \"" + vorlauf + "\"\n";
    const QByteArray last = "BRSHEET\nname \"" + ofen + "\"\n";
    const QByteArray older = "BRSHEET\nname \"" + QByteArray("\xE2\x80\x9E").repeated(100) +
                             "\"\nBRLED\nposition x=30 y=10\ndenom \"" + oelpumpe + "\"\n";
    const QByteArray overLong = "xnotiz \"" + QByteArray(100000, 'x') + "\xFC" + QByteArray(100000, 'x') + "\"\n";
    const struct {
        const char* What;
        QByteArray Bytes;
        std::vector<QByteArray> Names;
    } rows[] = {
        {"a line typed in Windows-1252",
         first +
             "BRLED\nposition x=20 y=10\ndenom \"\x84"
             "Fu\xDF\x93\"\n" +
             last,
         {kuehler, vorlauf, fuss, ofen}},
        {"the same after a UTF-8 mark",
         uMarkedFiles::Mark + first +
             "BRLED\nposition x=20 y=10\ndenom \"\x84"
             "Fu\xDF\x93\"\n" +
             last,
         {kuehler, vorlauf, fuss, ofen}},
        {"cut inside its last letter",
         first + last +
             "BRLED\nposition x=20 y=10\ndenom \"R\xC3\xBC"
             "cklauf \xE2\x80",
         {kuehler, vorlauf, ofen}},
        {"a shrinking save stopped before its cut",
         OverwrittenInsideALetter(first + last, older),
         {kuehler, vorlauf, ofen, oelpumpe}},
        {"a stray byte in a line of an unknown key", first + "xnotiz \"K\xFChler\"\n" + last, {kuehler, vorlauf, ofen}},
        {"a stray byte within an over-long line", first + overLong + last, {kuehler, vorlauf, ofen}},
    };
    const QString name = InDir(QStringLiteral("gemischt.brlo"));
    for (const auto& row : rows) {
        WriteFile(QStringLiteral("gemischt.brlo"), row.Bytes);
        chooser.Answers = {name};
        form->OpenClick();
        std::vector<std::string> read;
        for (TSheet* sheet : TSheet::SheetList()) {
            sheet->GetName(read.emplace_back());
            for (const auto& element : sheet->Elements)
                element->GetDenom(read.emplace_back());
        }
        for (const QByteArray& expected : row.Names)
            EXPECT_NE(std::ranges::find(read, expected.toStdString()), read.end())
                << row.What << ": " << expected.toStdString() << " not read";

        form->SaveClick();
        EXPECT_TRUE(chooser.Messages.empty()) << row.What;
        const QByteArray saved = ReadAll(name);
        EXPECT_EQ(QString::fromUtf8(saved).toUtf8(), saved) << row.What << ": the save is not UTF-8";
        for (const QByteArray& expected : row.Names)
            EXPECT_TRUE(saved.contains(" \"" + expected + "\"\n"))
                << row.What << ": " << expected.toStdString() << " not saved";
    }
}

// Every pair of a letter from C4 to DF (Ä to ß) and a sign from 80 to BF
// („ “ – … ™ ° ± ² µ and the rest) spells a UTF-8 character. In a
// Windows-1252 file (each LED's source holds more German letters than its
// name holds pairs) each is read as its two letters and saved as their
// UTF-8, as a Windows-1252 decoder reads the same bytes; in a UTF-8 file,
// a line that holds a stray byte reads so only the German Windows pairs (Ä,
// Ö, Ü or ß before „ … ‘ ’ “ ” – — ™) and keeps every other pair as the
// UTF-8 letter it is. An element's name keeps 32 bytes: six pairs go to
// each, after a stray "ü".
TEST_F(FileCommandsTest, EveryPairThatSpellsUtf8ReadsAsItsFileAndItsLineTell)
{
    QStringDecoder windows1252("windows-1252");
    if (!windows1252.isValid())
        GTEST_SKIP() << "this Qt has no Windows-1252 decoder to compare with";
    std::vector<QByteArray> pairs(1);
    for (int letter = 0xC4; letter <= 0xDF; ++letter)
        for (int sign = 0x80; sign <= 0xBF; ++sign) {
            if (pairs.back().size() == 12)
                pairs.emplace_back();
            pairs.back().append(char(letter)).append(char(sign));
        }
    ASSERT_EQ(pairs.size(), 299U);
    const QByteArray germanMarks = "\x84\x85\x91\x92\x93\x94\x96\x97\x99";
    const auto germanPair = [&germanMarks](char letter, char sign) {
        return QByteArray("\xC4\xD6\xDC\xDF").contains(letter) && germanMarks.contains(sign);
    };
    // A name as a line of a UTF-8 file with a stray byte reads.
    const auto besideStrays = [&](const QByteArray& name) {
        QByteArray read = "\xC3\xBC";
        for (qsizetype at = 1; at < name.size(); at += 2) {
            const QByteArray pair = name.mid(at, 2);
            read += germanPair(pair[0], pair[1]) ? QString(windows1252.decode(pair)).toUtf8() : pair;
        }
        return read;
    };
    const struct {
        const char* What;
        QByteArray Sheet;
        QByteArray Source;
        bool Windows1252;
    } rows[] = {
        {"a Windows-1252 file", "K\xFChler",
         "W\xE4rme_K\xFChler_\xD6l_Gr\xF6\xDF"
         "e_T\xFCr_S\xE4ge_B\xF6"
         "e",
         true},
        {"a UTF-8 file", "\xCE\x94T K\xC3\xBChler", "a", false},
    };
    const QString name = InDir(QStringLiteral("paare.brlo"));
    for (const auto& row : rows) {
        QByteArray project = "BRSHEET\nname \"" + row.Sheet + "\"\n";
        for (const QByteArray& pair : pairs)
            project += "BRLED\nposition x=10 y=10\ndenom \"\xFC" + pair + "\"\nsource \"" + row.Source + "\"\n";
        WriteFile(QStringLiteral("paare.brlo"), project);
        chooser.Answers = {name};
        form->OpenClick();
        EXPECT_TRUE(chooser.Messages.empty()) << row.What;
        ASSERT_EQ(TSheet::SheetList().size(), 1U) << row.What;
        ASSERT_EQ(TSheet::SheetList()[0]->Elements.size(), pairs.size()) << row.What;

        form->SaveClick();
        EXPECT_TRUE(chooser.Messages.empty()) << row.What;
        const QByteArray saved = ReadAll(name);
        int wrong = 0;
        for (const QByteArray& pair : pairs) {
            const QByteArray read =
                row.Windows1252 ? QString(windows1252.decode("\xFC" + pair)).toUtf8() : besideStrays("\xFC" + pair);
            const QByteArray expected = "\ndenom \"" + read + "\"\n";
            if (!saved.contains(expected) && ++wrong <= 3)
                ADD_FAILURE() << row.What << ": not saved as " << expected.toHex(' ').toStdString();
        }
        EXPECT_EQ(wrong, 0) << row.What << ": of " << pairs.size() << " names of six pairs";
    }
}

// A project that a Windows editor saved as "Unicode" (UTF-16 after its
// byte-order mark, either byte order, CR LF): it opens whole, letters beyond
// ASCII and beyond the first 64K among them, and the next save writes the
// same project in UTF-8.
TEST_F(FileCommandsTest, AUtf16ProjectOpensWholeAndIsSavedInUtf8)
{
    const std::u16string text = u"BRSHEET\r\nname \"Kühler\"\r\nBRLED\r\nposition x=10 y=10\r\n"
                                u"denom \"Vorlauf 20° 中文 😀\"\r\nBRSHEET\r\nname \"Ofen\"\r\n";
    const QString name = InDir(QStringLiteral("unicode.brlo"));
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        WriteFile(QStringLiteral("unicode.brlo"), uMarkedFiles::Utf16(text, bigEndian));
        chooser.Answers = {name};
        form->OpenClick();
        EXPECT_TRUE(chooser.Messages.empty());
        ASSERT_EQ(TSheet::SheetList().size(), 2U);
        auto* strip = dynamic_cast<TTabLeiste*>(TElementContext::Current()->TabStrip);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->GetCaption(0), QStringLiteral("Kühler"));
        EXPECT_EQ(strip->GetCaption(1), QStringLiteral("Ofen"));
        ASSERT_EQ(TSheet::SheetList()[0]->Elements.size(), 1U);
        std::string denom;
        TSheet::SheetList()[0]->Elements[0]->GetDenom(denom);
        EXPECT_EQ(denom, "Vorlauf 20° 中文 😀");
        EXPECT_EQ(form->windowTitle(), "unicode - Brenlo");

        form->SaveClick();
        EXPECT_TRUE(chooser.Messages.empty());
        const QByteArray saved = ReadAll(name);
        EXPECT_TRUE(saved.startsWith("BRGENERAL\n")) << saved.left(40).toHex(' ').toStdString();
        const qsizetype first = saved.indexOf("\nBRSHEET\nname \"Kühler\"\n");
        const qsizetype element = saved.indexOf("\nBRLED\n");
        const qsizetype second = saved.indexOf("\nBRSHEET\nname \"Ofen\"\n");
        EXPECT_TRUE(first >= 0 && first < element && element < second) << first << " " << element << " " << second;
        EXPECT_TRUE(saved.contains("\ndenom \"Vorlauf 20° 中文 😀\"\n"));
    }
}

// A file of the project's extension that holds no project (notes, a
// README, what another program wrote there) is a failed open: one message,
// the project has no name, and the next save asks where to instead of
// writing over the file. A file with nothing in it opens as a new project;
// one with a section the program knows opens with what it holds.
TEST_F(FileCommandsTest, OnlyAFileThatHoldsAProjectOrNothingOpens)
{
    const struct {
        const char* What;
        QByteArray Bytes;
        bool Opens;
        std::size_t Elements;
    } rows[] = {
        {"notes", "Einkaufsliste\nBRENNER warten\n- Kessel entkalken\n", false, 0},
        {"notes in UTF-16", uMarkedFiles::Utf16(u"Notizen\r\nKessel entkalken\r\n", false), false, 0},
        {"a picture", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10", 20), false, 0},
        {"an empty file", "", true, 0},
        {"empty lines only", "\n\r\n \n", true, 0},
        {"one section among notes", "Notizen\nBRSHEET\nname \"S\"\nfrei\nBRLED\nposition x=10 y=10\n", true, 1},
    };
    const QString name = InDir(QStringLiteral("notiz.brlo"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.What);
        WriteFile(QStringLiteral("notiz.brlo"), row.Bytes);
        chooser.Messages.clear();
        chooser.Asked.clear();
        chooser.Answers = {name};
        form->OpenClick();
        EXPECT_EQ(chooser.Messages, row.Opens ? std::vector<QString>{} : std::vector<QString>{OpenError});
        EXPECT_EQ(TSheet::SheetList()[0]->Elements.size(), row.Elements);
        EXPECT_EQ(TFileLoad::FileName, row.Opens ? Std(name) : "");
        EXPECT_EQ(form->windowTitle(), row.Opens ? "notiz - Brenlo" : "Brenlo");

        form->SaveClick(); // a save dialog is cancelled
        EXPECT_EQ(chooser.Asked.size(), row.Opens ? 1U : 2U) << "only a project without a name asks";
        if (row.Opens)
            EXPECT_TRUE(ReadAll(name).startsWith("BRGENERAL\n"));
        else
            EXPECT_TRUE(ReadAll(name) == row.Bytes) << "the file byte for byte";
        EXPECT_EQ(chooser.Messages.size(), row.Opens ? 0U : 1U);
    }
}

TEST_F(FileCommandsTest, AFileThatCannotBeWrittenKeepsItsNameAndReports)
{
    // A path below a regular file cannot be created, not even by root.
    WriteFile(QStringLiteral("plain.txt"), "x");
    const QString name = InDir(QStringLiteral("plain.txt/anlage.brlo"));
    chooser.Answers = {name};
    form->SaveAsClick();
    ASSERT_EQ(chooser.Messages.size(), 1U);
    EXPECT_EQ(chooser.Messages[0], SaveError);
    EXPECT_EQ(TFileLoad::FileName, Std(name));
    EXPECT_EQ(form->windowTitle(), "anlage - Brenlo");

    form->SaveClick();
    ASSERT_EQ(chooser.Messages.size(), 2U);
    EXPECT_EQ(chooser.Messages[1], SaveError);
    EXPECT_EQ(chooser.Asked.size(), 1U) << "a named project is saved without a dialog";
}

TEST_F(FileCommandsTest, TitleShowsTheFirst32CharactersOfTheName)
{
    struct TRow {
        std::string ProjectPath;
        std::string FileName;
        QString Shown;
    };
    const std::string name40 = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    const TRow rows[] = {
        {"/home/pi/anlagen/", "/home/pi/anlagen/kessel.brlo", "kessel"},
        {"/home/pi/anlagen/", "/home/pi/anlagen/" + name40 + ".brlo", QString::fromStdString(name40.substr(0, 32))},
        {"/home/pi/", "/home/pi/anlagen/kessel.brlo", "/home/pi/anlagen/kessel"},
        {"/home/pi/", "/home/pi/alt.2/x.brlo", "/home/pi/alt.2/x"},
    };
    for (const TRow& row : rows) {
        TFileLoad::ProjectPath = row.ProjectPath;
        TFileLoad::FileName = row.FileName;
        TFileHandling::UpdateTitle(true);
        EXPECT_EQ(form->windowTitle(), row.Shown + " - Brenlo") << row.FileName;
        EXPECT_EQ(TFileHandling::ApplicationTitle(), row.Shown + " - Brenlo") << row.FileName;
    }
    TFileHandling::UpdateTitle(false);
    EXPECT_EQ(form->windowTitle(), "Brenlo");
}

TEST_F(FileCommandsTest, ShowCompileStateOfTheProjectSetsTheSwitchAndItsCheckBox)
{
    WriteFile(QStringLiteral("aus.brlo"), "BRGENERAL\nshowCompileState false\n");
    chooser.Answers = {InDir(QStringLiteral("aus.brlo"))};
    form->OpenClick();
    ASSERT_TRUE(chooser.Messages.empty());
    EXPECT_FALSE(TShellElements::CompileStateDisplay());
    EXPECT_FALSE(form->CheckBoxCompileState->isChecked());

    form->CheckBoxCompileState->setChecked(true);
    form->SaveClick();
    EXPECT_TRUE(ReadAll(InDir(QStringLiteral("aus.brlo"))).contains("\nshowCompileState true\n"));
}

// A numeric display on the current sheet with the property editor open on it.
TBRElement* EditedDisplay()
{
    TBRElement* display = uElementCatalogue::Find("TBRNumericDisp")->ElemCreate();
    TEEListing::ShowListing(display->GetEditorListing(), display);
    return display;
}

TEST_F(FileCommandsTest, LoadingAProjectClosesThePropertyEditor)
{
    WriteFile(QStringLiteral("leer.brlo"), "BRGENERAL\n");
    EditedDisplay();
    ASSERT_FALSE(form->PanelProperties->isHidden());
    chooser.Answers = {InDir(QStringLiteral("leer.brlo"))};
    form->OpenClick();
    ASSERT_TRUE(chooser.Messages.empty());
    EXPECT_TRUE(form->PanelProperties->isHidden());

    // The engine's own load (as the start-up's last project uses it) closes
    // the editor too, before it reads: also when the file does not read.
    for (const QString& name : {QStringLiteral("leer.brlo"), QStringLiteral("fehlt.brlo")}) {
        TFileLoad::FileName = Std(InDir(name));
        const TBRElement* display = EditedDisplay();
        ASSERT_FALSE(form->PanelProperties->isHidden());
        ASSERT_EQ(TPropertyEditor::CurrentElement.As<TBRElement>(), display);
        EXPECT_EQ(TFileLoad::LoadProject(), name == "leer.brlo");
        EXPECT_TRUE(form->PanelProperties->isHidden()) << name.toStdString();
    }
}

TEST_F(FileCommandsTest, AnElementWithoutAFileSetIsReportedInTheFileMessages)
{
    // Sub-elements are saved by their owner and need no set of their own.
    TBRElement::CreateOnCurrentSheet<TBRElement>()->Attached = true;
    TBRElement::CreateOnCurrentSheet<TBRElement>();
    const QString name = InDir(QStringLiteral("ohne.brlo"));
    chooser.Answers = {name};
    form->SaveAsClick();
    ASSERT_EQ(chooser.Messages.size(), 1U);
    EXPECT_EQ(chooser.Messages[0], "BRFileLoadSet not assigned in Unit uInit!");
    EXPECT_TRUE(ReadAll(name).contains("\nBRSHEET\n")) << "the rest of the project is saved";

    form->SaveClick();
    EXPECT_EQ(chooser.Messages.size(), 2U) << "every save reports it again";
}

} // namespace

// Ctrl+O, Ctrl+S and Delete as the platform hands them to the main window,
// with the keys held by what the command may free: the sheet a tab click
// showed, a text field on that sheet, a marked element on it; and the keys
// of the tab strip's menu, open over a marked element. Then the file keys
// wherever else the keys are in the window, a typed value taken first, and
// what keeps them: a menu, a dialog inside the window, a dialog window.
#include "filecommands_fixture.h"
#include "support/window_events.h"

#include "elements/uElementCatalogue.h"
#include "foundation/uFileLoad.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uSheet.h"
#include "framework/core/uTabLeiste.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uPropertyEditor.h"
#include "framework/widgets/EmbeddedModalForm.h"
#include "framework/widgets/IconButton.h"
#include "framework/widgets/uRibbonButton.h"
#include "ports/uComPort.h"
#include "shell/uInit.h"
#include "shell/uLangUpdate.h"
#include "shell/uSheetSelect.h"
#include "shell/uTrafficBinding.h"
#include "views/uInterfaceSheet.h"
#include "views/uTrafficViewSet.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <functional>
#include <ostream>
#include <string>

namespace {

using uWindowEvents::Key;

QPoint CentreOf(const QWidget* w)
{
    return w->mapToGlobal(w->rect().center());
}

class FileKeysTest : public FileCommandsTest {
protected:
    // Who has the keys when the key comes.
    enum class THolder { SheetTab, TextField, MarkedElement };

    void SetUp() override
    {
        FileCommandsTest::SetUp();
        form->activateWindow();
    }

    static TTabLeiste* Strip() { return dynamic_cast<TTabLeiste*>(TElementContext::Current()->TabStrip); }
    TSheet* Second() const { return TSheet::SheetList().at(1); }
    QLineEdit* Field() const { return Sender->findChild<QLineEdit*>(); }

    // A fresh project of two sheets, the first shown; on the second a text
    // sender at (25, 40) whose field reads "abc". Then the keys go to the
    // holder, as the user's clicks give them.
    void Prepare(THolder holder)
    {
        TFileHandling::New();
        Strip()->AddTab();
        Strip()->SetActiveTab(1);
        Sender = uElementCatalogue::Find("TBRStringSend")->ElemCreate();
        Sender->move(25, 40);
        TBRElement::NotifyChanged(Sender);
        Field()->setText(QStringLiteral("abc"));
        Strip()->SetActiveTab(0);
        ClickTab(holder == THolder::TextField ? TSheetSelect::TabRun : TSheetSelect::TabEdit);
        Settle();
        // The user works on the first sheet, then turns to the second.
        uWindowEvents::Click(form.get(), TSheet::CurrentSheet()->mapToGlobal(QPoint(300, 200)));
        uWindowEvents::Click(form.get(), CentreOf(Strip()->Tab(1)));
        Settle();
        ASSERT_EQ(TSheet::CurrentSheet(), Second());
        if (holder == THolder::TextField) {
            uWindowEvents::Click(form.get(), CentreOf(Field()));
            ASSERT_EQ(QApplication::focusWidget(), Field());
        } else if (holder == THolder::MarkedElement) {
            uWindowEvents::Click(form.get(), CentreOf(Sender));
            ASSERT_EQ(TEditPanel::MarkCount(), 1);
        }
        Settle();
        const QWidget* keys = QApplication::focusWidget();
        ASSERT_TRUE(keys == Second() || Second()->isAncestorOf(keys)) << "the keys are on what an open frees";
    }

    static const char* Name(THolder holder)
    {
        switch (holder) {
        case THolder::SheetTab:
            return "the second sheet's tab was clicked";
        case THolder::TextField:
            return "a text field on the run tab was clicked";
        case THolder::MarkedElement:
            return "an element was clicked on the edit tab";
        }
        return "";
    }

    static constexpr THolder Holders[] = {THolder::SheetTab, THolder::TextField, THolder::MarkedElement};

    QPointer<TBRElement> Sender;
};

// The opened project's sheet has the keys then: Ctrl+S saves it at once.
TEST_F(FileKeysTest, CtrlOOpensTheChosenProjectWhateverHasTheKeys)
{
    const QString target = InDir(QStringLiteral("ziel.brlo"));
    for (THolder holder : Holders) {
        SCOPED_TRACE(Name(holder));
        WriteFile(QStringLiteral("ziel.brlo"), "BRSHEET\nname \"Ziel\"\n");
        ASSERT_NO_FATAL_FAILURE(Prepare(holder));
        chooser.Answers = {target};
        Key(form.get(), Qt::Key_O, Qt::ControlModifier);
        Settle();
        EXPECT_EQ(TFileLoad::FileName, Std(target));
        EXPECT_EQ(TSheet::SheetList().size(), 1U);
        EXPECT_EQ(Strip()->GetCaption(0), QStringLiteral("Ziel"));
        EXPECT_TRUE(Sender.isNull());

        Key(form.get(), Qt::Key_S, Qt::ControlModifier);
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith("BRGENERAL\n")) << "saved by the program";
        EXPECT_TRUE(chooser.Messages.empty());
    }
}

// An element clicked and moved with an arrow is saved where it now stands.
TEST_F(FileKeysTest, CtrlSSavesWhateverHasTheKeys)
{
    for (THolder holder : Holders) {
        SCOPED_TRACE(Name(holder));
        ASSERT_NO_FATAL_FAILURE(Prepare(holder));
        const bool marked = holder == THolder::MarkedElement;
        if (marked)
            Key(form.get(), Qt::Key_Right);
        ASSERT_EQ(Sender->x(), marked ? 30 : 25);
        const QString name = InDir(QStringLiteral("saved.brlo"));
        QFile::remove(name);
        chooser.Answers = {name};
        Key(form.get(), Qt::Key_S, Qt::ControlModifier);
        Settle();
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "saved";
        EXPECT_TRUE(file.readAll().contains(marked ? "position x=30 y=40" : "position x=25 y=40"));
        EXPECT_EQ(TEditPanel::MarkCount(), marked ? 1 : 0);
        EXPECT_TRUE(chooser.Messages.empty());
    }
}

// Delete takes the marked elements, and only them; a field keeps its Delete.
TEST_F(FileKeysTest, DeleteRemovesOnlyTheMarkedElement)
{
    for (THolder holder : Holders) {
        SCOPED_TRACE(Name(holder));
        ASSERT_NO_FATAL_FAILURE(Prepare(holder));
        const QPointer<TSheet> second = Second();
        Key(form.get(), Qt::Key_Home);
        Key(form.get(), Qt::Key_Delete);
        Settle();
        EXPECT_FALSE(second.isNull());
        if (holder == THolder::MarkedElement) {
            EXPECT_TRUE(Sender.isNull());
            EXPECT_EQ(TEditPanel::MarkCount(), 0);
            continue;
        }
        ASSERT_FALSE(Sender.isNull());
        EXPECT_EQ(Field()->text(), holder == THolder::TextField ? QStringLiteral("bc") : QStringLiteral("abc"));
    }
}

// While the tab strip's menu is open it has the keys, as any menu has: the
// arrows walk its items, Return runs one, Escape closes it, and neither they
// nor Delete reach the element marked behind it.
TEST_F(FileKeysTest, TheTabMenuTakesTheKeysWhileItIsOpen)
{
    ASSERT_NO_FATAL_FAILURE(Prepare(THolder::MarkedElement));
    QMenu* menu = Strip()->Popup;
    const auto openMenu = [this, menu] {
        uWindowEvents::Click(form.get(), CentreOf(Strip()->Tab(1)), Qt::RightButton);
        Settle();
        ASSERT_TRUE(menu->isVisible());
    };
    ASSERT_NO_FATAL_FAILURE(openMenu());
    Key(form.get(), Qt::Key_Down);
    Key(form.get(), Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), Strip()->MenuDelete);
    Key(form.get(), Qt::Key_Delete);
    Key(form.get(), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(menu->isVisible()) << "Escape closes the menu";
    ASSERT_FALSE(Sender.isNull()) << "Delete in the menu deletes no element";
    EXPECT_EQ(Sender->y(), 40) << "the arrows in the menu move no element";
    EXPECT_EQ(TSheet::SheetList().size(), 2U);
    ASSERT_EQ(TEditPanel::MarkCount(), 1);

    // With the menu closed the keys are the sheet editor's again.
    Key(form.get(), Qt::Key_Down);
    EXPECT_EQ(Sender->y(), 50);

    ASSERT_NO_FATAL_FAILURE(openMenu());
    Key(form.get(), Qt::Key_Down);
    Key(form.get(), Qt::Key_Return);
    Settle();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(TSheet::SheetList().size(), 3U) << "Return ran the first item, a new sheet";
    EXPECT_EQ(Sender->y(), 50);
}

// ---- wherever the keys are in the window ----------------------------------

QByteArray ReadAll(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Type(QWidget* top, const QString& text)
{
    for (const QChar c : text)
        Key(top, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toUpper().unicode() - 'A'), Qt::NoModifier,
            QString(c));
}

class FileKeysPlacesTest : public FileKeysTest {
protected:
    void TearDown() override
    {
        TLanguage::SetLanguage("de");
        FileKeysTest::TearDown();
    }

    // A saved project of two LEDs, then a third added and not yet saved.
    void Prepare()
    {
        TFileHandling::New();
        for (int x : {25, 125})
            AddLed(x);
        chooser.Answers = {Project()};
        form->SaveAsClick();
        ASSERT_EQ(ReadAll(Project()).count("\nBRLED\n"), 2);
        AddLed(225);
        Settle();
    }
    QString Project() const { return InDir(QStringLiteral("projekt.brlo")); }
    static void AddLed(int x)
    {
        TBRElement* led = uElementCatalogue::Find("TBRled")->ElemCreate();
        led->move(x, 40);
        TBRElement::NotifyChanged(led);
    }
    void ClickOn(const QWidget* w, Qt::MouseButton button = Qt::LeftButton)
    {
        uWindowEvents::Click(form.get(), CentreOf(w), button);
        Settle();
    }
    void ExpectKeysOn(const QWidget* w) { EXPECT_EQ(form->focusWidget(), w) << "the keys are where the row says"; }

public:
    // ---- the places ----
    void RibbonButton()
    {
        ClickOn(form->ButtonKanalliste);
        ExpectKeysOn(form->ButtonKanalliste);
    }
    void AddedFromTheMenu()
    {
        ClickOn(form->ButtonInstOpt);
        ASSERT_TRUE(form->Popup_Optische->isVisible());
        Key(form.get(), Qt::Key_Down); // "LED-Anzeige"
        Key(form.get(), Qt::Key_Return);
        Settle();
        ASSERT_FALSE(form->Popup_Optische->isVisible());
    }
    TEEEIntPaar* PositionRow()
    {
        for (TEEEintrag* row : TPropertyEditor::CurrentListing->Entries)
            if (auto* pair = dynamic_cast<TEEEIntPaar*>(row))
                return pair;
        return nullptr;
    }
    // x of the first LED, typed and not confirmed.
    void PropertyField() { TypeIntoPropertyField(QStringLiteral("77")); }
    // Not a number: the field keeps it and stores nothing, as on Enter.
    void RefusedPropertyField() { TypeIntoPropertyField(QStringLiteral("7x")); }
    void TypeIntoPropertyField(const QString& text)
    {
        ClickOn(TSheet::CurrentSheet()->childAt(QPoint(30, 45)));
        ASSERT_FALSE(form->PanelProperties->isHidden()) << "the LED is shown in the property editor";
        QLineEdit* x = PositionRow()->Edit1;
        ASSERT_EQ(x->text(), QStringLiteral("25"));
        ClickOn(x);
        Key(form.get(), Qt::Key_A, Qt::ControlModifier);
        Type(form.get(), text);
        ExpectKeysOn(x);
    }
    void RenameField()
    {
        ClickOn(Strip()->Tab(0), Qt::RightButton);
        ASSERT_TRUE(Strip()->Popup->isVisible());
        Key(form.get(), Qt::Key_Up); // the last item, "Umbenennen"
        Key(form.get(), Qt::Key_Return);
        Settle();
        ASSERT_FALSE(Strip()->RenameEdit->isHidden());
        Key(form.get(), Qt::Key_A, Qt::ControlModifier);
        Type(form.get(), QStringLiteral("Halle"));
        ExpectKeysOn(Strip()->RenameEdit);
    }
    // The rename confirmed with Enter: the field closes, the keys go on.
    void AfterARename()
    {
        RenameField();
        Key(form.get(), Qt::Key_Return);
        Settle();
        ASSERT_TRUE(Strip()->RenameEdit->isHidden());
    }
    // x typed, then another sheet's tab clicked.
    void PropertyThenAnotherSheet()
    {
        Strip()->AddTab();
        Strip()->SetActiveTab(0);
        Settle();
        PropertyField();
        ClickOn(Strip()->Tab(1));
        ASSERT_EQ(TSheet::CurrentSheet(), TSheet::SheetList().at(1));
    }
    void Field(QLineEdit* field)
    {
        ClickTab(TSheetSelect::TabRun);
        Settle();
        ClickOn(field);
        Type(form.get(), QStringLiteral("9"));
        ExpectKeysOn(field);
    }
    void ReceiveField() { Field(form->EditSimulateRecv); }
    void SendField() { Field(form->EditSimulateSend); }
    void Tab(int tab)
    {
        ClickTab(tab);
        Settle();
        ClickOn(VisiblePage());
    }
    void ConsoleTab() { Tab(TSheetSelect::TabConsole); }
    void TerminalTab() { Tab(TSheetSelect::TabTerminal); }
    void InterfaceTab() { Tab(TSheetSelect::TabInterface); }
    // A serial port's baud rate typed into its box, not confirmed.
    void InterfaceChoiceField()
    {
        TComPort::PortCreate();
        ClickTab(TSheetSelect::TabInterface);
        Settle();
        TInterfaceSheet& sheet = *uTrafficBinding::Views()->Interface;
        ClickOn(sheet.BoxList().front()->TitleLabel);
        ASSERT_FALSE(sheet.Notebook1->isHidden()) << "the port's settings are shown";
        ClickOn(sheet.ComboBoxBaudrate);
        Key(form.get(), Qt::Key_A, Qt::ControlModifier);
        Type(form.get(), QStringLiteral("4800"));
        ASSERT_EQ(sheet.ComboBoxBaudrate->currentText(), QStringLiteral("4800"));
        ExpectKeysOn(sheet.ComboBoxBaudrate);
    }
    // Closed as the user closes it, with its cancel button.
    void AfterTheSettings()
    {
        QTimer::singleShot(0, form.get(), [this] {
            EXPECT_TRUE(TGlobal::ModalHost()->Showing());
            ClickOn(TGlobal::ModalHost()->ButtonClose());
        });
        form->MenuItem_SettingsClick();
        Settle();
        ASSERT_FALSE(TGlobal::ModalHost()->Showing());
    }
    // English, then the project opened again; the added LED comes anew.
    void AfterALanguageSwitch()
    {
        ClickOn(form->IconButtonExtras);
        ASSERT_TRUE(form->Popup_Extras->isVisible());
        Key(form.get(), Qt::Key_Down);  // "Sprache"
        Key(form.get(), Qt::Key_Right); // its menu, at "Deutsch"
        Key(form.get(), Qt::Key_Down);  // "English"
        Key(form.get(), Qt::Key_Return);
        Settle();
        ASSERT_EQ(TLanguage::LangCode, "en");
        chooser.Answers = {Project()};
        Key(form.get(), Qt::Key_O, Qt::ControlModifier);
        Settle();
        ASSERT_TRUE(chooser.Answers.empty()) << "the one Ctrl+O opened";
        AddLed(225);
    }
    void TheWindowItself()
    {
        if (QWidget* keys = form->focusWidget())
            keys->clearFocus();
        ASSERT_EQ(QApplication::focusWidget(), nullptr);
    }
};

// One place the keys can be, and what the user changed on the way there.
struct TPlace {
    const char* Id;
    void (FileKeysPlacesTest::*Put)();
    int AddedLeds;     // elements the way there added, besides the pending one
    const char* Typed; // the typed value the file must hold; null: none
};

void PrintTo(const TPlace& place, std::ostream* out)
{
    *out << place.Id;
}

constexpr TPlace Places[] = {
    {"RibbonButtonClicked", &FileKeysPlacesTest::RibbonButton, 0, nullptr},
    {"ElementAddedFromTheRibbonMenu", &FileKeysPlacesTest::AddedFromTheMenu, 1, nullptr},
    {"PropertyFieldWithTypedText", &FileKeysPlacesTest::PropertyField, 0, "position x=77 y=40"},
    {"PropertyFieldWithRefusedText", &FileKeysPlacesTest::RefusedPropertyField, 0, "position x=25 y=40"},
    {"PropertyTypedThenAnotherSheetsTab", &FileKeysPlacesTest::PropertyThenAnotherSheet, 0, "position x=77 y=40"},
    {"RenameFieldWithTypedText", &FileKeysPlacesTest::RenameField, 0, "name \"Halle\""},
    {"AfterASheetRenamed", &FileKeysPlacesTest::AfterARename, 0, "name \"Halle\""},
    {"ReceiveSimulationField", &FileKeysPlacesTest::ReceiveField, 0, nullptr},
    {"SendSimulationField", &FileKeysPlacesTest::SendField, 0, nullptr},
    {"ConsoleTab", &FileKeysPlacesTest::ConsoleTab, 0, nullptr},
    {"TerminalTab", &FileKeysPlacesTest::TerminalTab, 0, nullptr},
    {"InterfaceTab", &FileKeysPlacesTest::InterfaceTab, 0, nullptr},
    {"InterfaceChoiceWithTypedText", &FileKeysPlacesTest::InterfaceChoiceField, 0, "baudrate 4800\n"},
    {"SettingsDialogClosed", &FileKeysPlacesTest::AfterTheSettings, 0, nullptr},
    {"LanguageSwitchAndOneCtrlO", &FileKeysPlacesTest::AfterALanguageSwitch, 0, nullptr},
    {"TheWindowItself", &FileKeysPlacesTest::TheWindowItself, 0, nullptr},
};

class FileKeysAnywhereTest : public FileKeysPlacesTest, public ::testing::WithParamInterface<TPlace> {};

TEST_P(FileKeysAnywhereTest, CtrlSSavesWithTheTypedValue)
{
    const TPlace& place = GetParam();
    ASSERT_NO_FATAL_FAILURE(Prepare());
    ASSERT_NO_FATAL_FAILURE((this->*place.Put)());
    Key(form.get(), Qt::Key_S, Qt::ControlModifier);
    Settle();
    const QByteArray saved = ReadAll(Project());
    EXPECT_EQ(saved.count("\nBRLED\n"), 3 + place.AddedLeds) << "the file holds the added LED";
    if (place.Typed) {
        EXPECT_TRUE(saved.contains(place.Typed)) << "the file holds the typed value";
    }
    EXPECT_TRUE(Strip()->RenameEdit->isHidden());
    EXPECT_TRUE(chooser.Messages.empty());
}

TEST_P(FileKeysAnywhereTest, CtrlOOpensTheChosenProject)
{
    WriteFile(QStringLiteral("ziel.brlo"), "BRSHEET\nname \"Ziel\"\n");
    const QString target = InDir(QStringLiteral("ziel.brlo"));
    ASSERT_NO_FATAL_FAILURE(Prepare());
    ASSERT_NO_FATAL_FAILURE((this->*GetParam().Put)());
    chooser.Answers = {target};
    Key(form.get(), Qt::Key_O, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(TFileLoad::FileName, Std(target));
    EXPECT_EQ(Strip()->GetCaption(0), QStringLiteral("Ziel"));
    EXPECT_EQ(ReadAll(Project()).count("\nBRLED\n"), 2) << "nothing saved on the way";
}

INSTANTIATE_TEST_SUITE_P(Places, FileKeysAnywhereTest, ::testing::ValuesIn(Places),
                         [](const ::testing::TestParamInfo<TPlace>& info) { return std::string(info.param.Id); });

// The save button takes no focus: a typed value is taken all the same.
TEST_F(FileKeysPlacesTest, TheSaveButtonSavesTheTypedValueToo)
{
    for (const TPlace& place : Places) {
        if (!place.Typed)
            continue;
        SCOPED_TRACE(place.Id);
        ASSERT_NO_FATAL_FAILURE(Prepare());
        ASSERT_NO_FATAL_FAILURE((this->*place.Put)());
        ClickOn(form->IconButtonSave);
        const QByteArray saved = ReadAll(Project());
        EXPECT_EQ(saved.count("\nBRLED\n"), 3);
        EXPECT_TRUE(saved.contains(place.Typed)) << "the file holds the typed value";
        EXPECT_TRUE(Strip()->RenameEdit->isHidden());
        EXPECT_TRUE(chooser.Messages.empty());
    }
}

// What holds the keys apart from the window keeps them, file keys too.
TEST_F(FileKeysPlacesTest, AMenuAndTheDialogsKeepTheirKeys)
{
    ASSERT_NO_FATAL_FAILURE(Prepare());
    const auto fileKeys = [this] {
        Key(form.get(), Qt::Key_S, Qt::ControlModifier);
        Key(form.get(), Qt::Key_O, Qt::ControlModifier);
        Settle();
    };
    {
        SCOPED_TRACE("the sheet tab's menu open");
        ClickOn(Strip()->Tab(0), Qt::RightButton);
        ASSERT_TRUE(Strip()->Popup->isVisible());
        fileKeys();
        EXPECT_TRUE(Strip()->Popup->isVisible());
        Key(form.get(), Qt::Key_Escape);
        Settle();
    }
    {
        SCOPED_TRACE("the settings dialog open in the window");
        bool showing = false;
        QTimer::singleShot(0, form.get(), [&] {
            showing = TGlobal::ModalHost()->Showing();
            fileKeys();
            EXPECT_TRUE(TGlobal::ModalHost()->Showing());
            ClickOn(TGlobal::ModalHost()->ButtonClose());
        });
        form->MenuItem_SettingsClick();
        Settle();
        EXPECT_TRUE(showing);
    }
    {
        SCOPED_TRACE("a dialog window open over it");
        QDialog dialog(form.get());
        dialog.setModal(true);
        dialog.show();
        dialog.activateWindow();
        Settle();
        Key(&dialog, Qt::Key_S, Qt::ControlModifier);
        fileKeys(); // a window the dialog blocks gets no keys at all
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_EQ(ReadAll(Project()).count("\nBRLED\n"), 2) << "nothing saved";
    EXPECT_EQ(chooser.Asked.size(), 1U) << "no open dialog asked for, only the first save's";
}

} // namespace

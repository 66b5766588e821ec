// Ctrl+O, Ctrl+S and Delete as the platform hands them to the main window,
// with the keys held by what the command may free: the sheet a tab click
// showed, a text field on that sheet, a marked element on it; and the keys
// of the tab strip's menu, open over a marked element.
#include "filecommands_fixture.h"
#include "support/window_events.h"

#include "elements/uElementCatalogue.h"
#include "foundation/uFileLoad.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uSheet.h"
#include "framework/core/uTabLeiste.h"
#include "shell/uSheetSelect.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include <functional>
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

} // namespace

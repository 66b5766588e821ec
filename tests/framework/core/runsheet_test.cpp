#include "framework/core/uRunSheet.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>

namespace {

class RunSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sheet.Ops.EditKeyDown = [this](int& key, Qt::KeyboardModifiers) {
            trail += "k";
            if (consume)
                key = 0;
        };
        sheet.Ops.ToFront = [this] { trail += "F"; };
        sheet.Ops.ToBack = [this] { trail += "B"; };
        sheet.Ops.Copy = [this] { trail += "C"; };
        sheet.Ops.Paste = [this] { trail += "P"; };
        sheet.Ops.DeleteMarked = [this] { trail += "D"; };
    }

    void Press(QWidget* target, int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent e(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &e);
    }

    TRunSheet sheet{nullptr};
    std::string trail;
    bool consume = false;
};

TEST_F(RunSheetTest, FormLooksAsStored)
{
    EXPECT_EQ(sheet.palette().color(QPalette::Window), QColor(0xEC, 0xEA, 0xD2));
    EXPECT_EQ(sheet.font().family(), "Segoe UI");
    EXPECT_EQ(sheet.font().pixelSize(), 15);
    EXPECT_EQ(TRunSheet::Instance(), &sheet);
}

TEST_F(RunSheetTest, MenusHoldTheirItemsInOrder)
{
    QStringList texts;
    for (QAction* a : sheet.PopupMenu1->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts, (QStringList{"Nach Vorne", "Nach Hinten", "-", "Kopieren", "Einfügen", "-", "Löschen"}));
    ASSERT_EQ(sheet.PopupMenu2->actions().size(), 1);
    EXPECT_EQ(sheet.PopupMenu2->actions()[0]->text(), "Einfügen");
}

TEST_F(RunSheetTest, MenuItemsCallTheirOperations)
{
    for (QAction* a : {sheet.MenuItem_ToFront, sheet.MenuItem_ToBack, sheet.MenuItem_Copy, sheet.MenuItem_Paste,
                       sheet.MenuItem_Del, sheet.MenuItem_Paste1})
        a->trigger();
    EXPECT_EQ(trail, "FBCPDP");
}

TEST_F(RunSheetTest, MenuItemsWithoutOperationsDoNothing)
{
    TRunSheet bare(nullptr);
    for (QAction* a : bare.PopupMenu1->actions())
        a->trigger();
    SUCCEED();
}

TEST_F(RunSheetTest, KeysOfChildrenReachTheEditor)
{
    auto* outer = new QWidget(&sheet);
    auto* inner = new QWidget(outer); // added after its parent joined the sheet
    Press(inner, Qt::Key_Delete, Qt::NoModifier);
    Press(inner, Qt::Key_V, Qt::ControlModifier);
    Press(&sheet, Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(trail, "kkk");
}

TEST_F(RunSheetTest, AConsumedKeyStopsThere)
{
    consume = true;
    auto* child = new QWidget(&sheet);
    Press(child, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(trail, "k");
}

TEST_F(RunSheetTest, ATextFieldKeepsItsKeysFromTheEditor)
{
    consume = true; // elements are marked: the editor takes every key it sees
    auto* edit = new QLineEdit(&sheet);
    auto type = [&](int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(edit, &e);
    };
    type(Qt::Key_A, QStringLiteral("a"));
    type(Qt::Key_B, QStringLiteral("B"), Qt::ShiftModifier);
    type(Qt::Key_C, QStringLiteral("c"));
    type(Qt::Key_Backspace, QStringLiteral("\b"));
    type(Qt::Key_Home, QString());
    type(Qt::Key_Delete, QStringLiteral("\x7f"));
    // Home and Delete edited the text: the marked elements stay untouched.
    EXPECT_EQ(edit->text(), QStringLiteral("B"));
    EXPECT_EQ(edit->cursorPosition(), 0);
    int returns = 0;
    QObject::connect(edit, &QLineEdit::returnPressed, [&returns] { ++returns; });
    type(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(trail, "") << "the editor saw none of the field's keys";

    auto* button = new QPushButton(&sheet);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(button, &space);
    EXPECT_FALSE(button->isDown()); // the editor took the key from the button
    EXPECT_EQ(trail, "k");
}

// An editor that frees the control the key is on its way to and leaves the
// key as it was: the key ends with the handler.
TEST_F(RunSheetTest, AKeyWhoseHandlerFreesItsControlEndsThere)
{
    QPointer<QWidget> control = new QWidget(&sheet);
    sheet.Ops.EditKeyDown = [&control](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete)
            delete control.data();
    };
    Press(control, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_TRUE(control.isNull());
}

// A pop-up opened from a control on the sheets (a list that drops down, a
// menu) has the keys as Qt hands them: the editor would move or delete the
// marked elements behind it.
TEST_F(RunSheetTest, APopupKeepsItsKeys)
{
    consume = true; // elements are marked: the editor takes every key it sees
    auto* control = new QWidget(&sheet);
    auto* popup = new QWidget(control, Qt::Popup);
    auto* button = new QPushButton(popup);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(button, &space);
    EXPECT_TRUE(button->isDown());
    Press(popup, Qt::Key_Down, Qt::NoModifier);
    Press(popup, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(trail, "");
    Press(control, Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(trail, "k") << "the control that opened it is the editor's as before";
}

TEST_F(RunSheetTest, AnIgnoredKeyTravellingUpIsHandledOnce)
{
    auto* outer = new QWidget(&sheet);
    auto* inner = new QWidget(outer);
    Press(inner, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(trail, "k");
}

} // namespace

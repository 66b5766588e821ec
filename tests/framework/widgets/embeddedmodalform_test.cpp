/*
 * Checks the dialog that opens inside a main window instead of as a window of its own. An item
 * docks a form in the manager's scroll box; Execute shows it with backdrop, title and buttons,
 * runs a nested event loop, and returns true when OK ended it. Since Execute blocks, the tests
 * hand their checks and the closing step to ExecuteWith, which runs them from a timer inside that
 * loop. Afterwards ExpectClosed verifies that everything is hidden and the focus is back on the
 * content panel.
 */
#include "framework/widgets/EmbeddedModalForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The native window handle exists only once the window has been created, hence the null check. The
// wait gives up after 200 rounds of at most 10 ms each, about two seconds, and the test then goes
// on regardless.
void WaitExposed(QWidget& window)
{
    for (int i = 0; i < 200 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Sends press and release straight to the target, with no window system involved. Qt reports in
// the held buttons the state after the event, so a release names the left button as its cause but
// holds none.
void Click(QWidget* target, QPoint at)
{
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

// The key goes to the given widget whether or not it has the focus. If the widget ignores it,
// QApplication passes it on to the parent, so Escape in a nested control can still reach the form
// or the manager.
void PressEscape(QWidget* target)
{
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A main window with a content panel, one manager and one dialog form.
class EmbeddedDialog : public ::testing::Test {
protected:
    // Sets up everything a test needs but does not start the dialog. The widgets hang on the main
    // window as Qt children, so only the window and the item are held by smart pointers.
    void Open(QSize window, QSize formSize)
    {
        main = std::make_unique<QWidget>();
        main->resize(window);
        content = new QWidget(main.get());
        content->setGeometry(main->rect());
        content->setFocusPolicy(Qt::StrongFocus);
        manager = new TEmbeddedModalFormManager(main.get());
        manager->SetContentPanel(content);
        // Made after the manager, so it lies above it until a dialog opens.
        sibling = new QWidget(main.get());
        sibling->setGeometry(main->rect());
        form = new QWidget;
        form->resize(formSize);
        edit = new QLineEdit(form);
        // Docking turns the form from a window of its own into a child of the scroll box; its size
        // at this moment becomes the design size.
        item = std::make_unique<TEmbeddedModalFormItem>(manager, form);
        main->show();
        WaitExposed(*main);
    }

    // Runs Execute and, once the dialog shows, the given action; a guard ends
    // a dialog that the action failed to close.
    bool ExecuteWith(TEmbeddedModalFormItem& target, std::function<void()> action)
    {
        QTimer guard;
        guard.setSingleShot(true);
        // With the manager as context object, the connection ends when the manager is destroyed,
        // so the guard cannot call into a deleted one.
        QObject::connect(&guard, &QTimer::timeout, manager, [this] {
            guardFired = true;
            manager->CancelModal();
        });
        guard.start(10000);
        // A zero timer fires only when an event loop runs, which is the one inside Execute, so the
        // action finds the dialog open. If Execute returned at once, the action would stay pending
        // and run in a later loop, so use this only where the dialog is expected to show.
        QTimer::singleShot(0, manager, std::move(action));
        return target.Execute();
    }

    // The buttons are children of the button bar, so their own positions are relative to it; this
    // gives them in the main window's coordinates.
    QPoint InWindow(QWidget* w) const { return w->mapTo(main.get(), QPoint(0, 0)); }

    // The parts are tested with isHidden because every child of a hidden manager is invisible
    // anyway; only isHidden tells that the part itself was hidden. The focus check relies on the
    // content panel accepting focus, which Open arranges.
    void ExpectClosed()
    {
        EXPECT_FALSE(manager->isVisible());
        EXPECT_TRUE(manager->Image()->isHidden());
        EXPECT_TRUE(manager->ScrollBox()->isHidden());
        EXPECT_TRUE(manager->ButtonBar()->isHidden());
        EXPECT_TRUE(manager->TitleBar()->isHidden());
        EXPECT_TRUE(form->isHidden());
        EXPECT_EQ(main->focusWidget(), content);
        EXPECT_FALSE(guardFired);
    }

    // Declared before the item, so it is destroyed after it. The raw pointers below dangle once
    // the window is gone.
    std::unique_ptr<QWidget> main;
    QWidget* content = nullptr;
    QWidget* sibling = nullptr;
    TEmbeddedModalFormManager* manager = nullptr;
    QWidget* form = nullptr;
    QLineEdit* edit = nullptr;
    std::unique_ptr<TEmbeddedModalFormItem> item;
    bool guardFired = false;
};

} // namespace

TEST_F(EmbeddedDialog, PartsAndDefaults)
{
    Open({800, 480}, {300, 200});
    EXPECT_FALSE(manager->isVisible());
    EXPECT_EQ(manager->geometry(), main->rect());
    EXPECT_EQ(manager->frameShape(), QFrame::NoFrame);
    for (QWidget* part : std::vector<QWidget*>{manager->Image(), manager->ScrollBox(), manager->ButtonBar(),
                                               manager->TitleBar()}) {
        EXPECT_EQ(part->parentWidget(), manager);
        EXPECT_TRUE(part->isHidden());
    }
    EXPECT_EQ(manager->ScrollBox()->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(manager->ButtonOK()->parentWidget(), manager->ButtonBar());
    EXPECT_EQ(manager->ButtonClose()->parentWidget(), manager->ButtonBar());
    EXPECT_EQ(manager->ButtonOK()->text(), "OK");
    EXPECT_EQ(manager->ButtonClose()->text(), "Close");
    EXPECT_EQ(manager->TitleLabel()->parentWidget(), manager->TitleBar());
    EXPECT_EQ(manager->TitleLabel()->pos(), QPoint(12, 7));
    EXPECT_TRUE(manager->TitleLabel()->font().bold());
    EXPECT_TRUE(manager->TitleLabel()->text().isEmpty());

    EXPECT_TRUE(item->ShowOK);
    EXPECT_FALSE(item->ShowClose);
    EXPECT_FALSE(item->ShowTitle);
    EXPECT_EQ(item->CaptionOK, "OK");
    EXPECT_EQ(item->CaptionClose, "Close");
    EXPECT_TRUE(item->Title.isEmpty());
    EXPECT_TRUE(item->Usable());
    EXPECT_EQ(item->DesignSize(), QSize(300, 200));
    // Docked: a hidden child of the box, no window of its own.
    EXPECT_TRUE(manager->ScrollBox()->isAncestorOf(form));
    EXPECT_FALSE(form->isWindow());
    EXPECT_TRUE(form->isHidden());

    // The manager follows the window's size.
    main->resize(640, 400);
    EXPECT_EQ(manager->geometry(), QRect(0, 0, 640, 400));
}

TEST_F(EmbeddedDialog, MissingManagerOrFormIsReportedAndNeverShows)
{
    Open({800, 480}, {300, 200});
    std::vector<QString> messages;
    QTimer closer;
    // The item constructor reports the error in a message box that runs its own event loop, so the
    // test would hang there. This timer ticks inside that loop, notes the text and accepts the
    // box; the visibility check keeps a box already closed from being counted again.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                messages.push_back(box->text());
                box->accept();
            }
        }
    });
    closer.start(5);

    QWidget orphan;
    TEmbeddedModalFormItem noManager(nullptr, &orphan);
    TEmbeddedModalFormItem noForm(manager, nullptr);
    closer.stop();

    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "EmbeddedModalForm - ERROR: Missing reference to a EmbeddedModalFormManager.");
    EXPECT_EQ(messages[1], "EmbeddedModalForm - ERROR: Create instance of embedded form before passing.");
    EXPECT_FALSE(noManager.Usable());
    EXPECT_FALSE(noForm.Usable());
    EXPECT_TRUE(orphan.isWindow());
    // Called directly rather than through ExecuteWith: an unusable item has to return without
    // entering a loop, as nothing here would end one.
    EXPECT_FALSE(noManager.Execute());
    EXPECT_FALSE(noForm.Execute());
    EXPECT_FALSE(manager->isVisible());
}

TEST_F(EmbeddedDialog, GeometryWithTitleAndTwoButtons)
{
    Open({800, 480}, {300, 200});
    item->ShowClose = true;
    item->ShowTitle = true;
    item->Title = "Globale Einstellungen";
    item->CaptionClose = "Abbrechen";
    const bool result = ExecuteWith(*item, [&] {
        EXPECT_TRUE(manager->isVisible());
        // The form alone is centred, without regard to title and buttons: (800 - 300) / 2 = 250
        // and (480 - 200) / 2 = 140. The title bar, 35 high, sits on top at 140 - 35 = 105, and
        // the button bar starts below at 140 + 200 = 340.
        EXPECT_EQ(manager->ScrollBox()->geometry(), QRect(250, 140, 300, 200));
        EXPECT_EQ(manager->TitleBar()->geometry(), QRect(250, 105, 300, 35));
        EXPECT_EQ(manager->ButtonBar()->geometry(), QRect(250, 340, 300, 50));
        // Buttons are placed from the right edge at 250 + 300 = 550: Close takes 440 to 539 with a
        // margin of 10, and OK takes 330 to 429 with a gap of 10. Both lie 9 below the top of the
        // bar.
        EXPECT_EQ(InWindow(manager->ButtonOK()), QPoint(330, 349));
        EXPECT_EQ(InWindow(manager->ButtonClose()), QPoint(440, 349));
        EXPECT_EQ(manager->ButtonOK()->size(), QSize(100, 32));
        EXPECT_EQ(manager->ButtonClose()->size(), QSize(100, 32));
        // One pixel larger on each side than title, form and buttons together: 35 + 200 + 50 + 2 =
        // 287 high.
        EXPECT_EQ(manager->Shadow()->geometry(), QRect(249, 104, 302, 287));
        EXPECT_EQ(manager->Image()->geometry(), QRect(0, 0, 800, 480));
        EXPECT_TRUE(manager->Image()->isVisible());
        EXPECT_TRUE(manager->TitleBar()->isVisible());
        EXPECT_TRUE(manager->ButtonOK()->isVisible());
        EXPECT_TRUE(manager->ButtonClose()->isVisible());
        EXPECT_EQ(manager->TitleLabel()->text(), "Globale Einstellungen");
        EXPECT_EQ(manager->ButtonClose()->text(), "Abbrechen");
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->size(), QSize(300, 200));
        EXPECT_EQ(main->focusWidget(), manager->ButtonOK());
        // Above the sibling made after it.
        EXPECT_EQ(main->childAt(5, 5), manager->Image());
        EXPECT_EQ(manager->CurrentItem(), item.get());
        manager->ButtonOK()->click();
    });
    EXPECT_TRUE(result);
    ExpectClosed();
}

TEST_F(EmbeddedDialog, GeometryWithOkOnly)
{
    Open({1024, 600}, {420, 300});
    const bool result = ExecuteWith(*item, [&] {
        EXPECT_EQ(manager->ScrollBox()->geometry(), QRect(302, 150, 420, 300));
        EXPECT_EQ(manager->ButtonBar()->geometry(), QRect(302, 450, 420, 50));
        // Without Close, OK moves to the rightmost place: 302 + 420 - 10 - 100 = 612.
        EXPECT_EQ(InWindow(manager->ButtonOK()), QPoint(612, 459));
        EXPECT_FALSE(manager->ButtonClose()->isVisible());
        EXPECT_FALSE(manager->TitleBar()->isVisible());
        // With no title bar the shadow starts one pixel above the form, and its height is 300 + 50
        // + 2 = 352.
        EXPECT_EQ(manager->Shadow()->geometry(), QRect(301, 149, 422, 352));
        EXPECT_EQ(main->focusWidget(), manager->ButtonOK());
        manager->ButtonOK()->click();
    });
    EXPECT_TRUE(result);
    ExpectClosed();
}

TEST_F(EmbeddedDialog, TallFormScrollsWithoutButtons)
{
    Open({800, 600}, {300, 500});
    item->ShowOK = false;
    const bool result = ExecuteWith(*item, [&] {
        // The scroll bar's width depends on the style, so it is asked for rather than written as a
        // number.
        const int bar = manager->ScrollBox()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                                   manager->ScrollBox());
        const int width = 300 + bar;
        // A form 500 high does not fit in 600 with 80 kept free above and below, so the box is cut
        // to 600 - 160 = 440. It is widened by the scroll bar, which leaves the form its full 300
        // and makes a horizontal bar needless.
        EXPECT_EQ(manager->ScrollBox()->geometry(), QRect((800 - width) / 2, 80, width, 440));
        EXPECT_TRUE(manager->ScrollBox()->verticalScrollBar()->isVisible());
        EXPECT_FALSE(manager->ScrollBox()->horizontalScrollBar()->isVisible());
        EXPECT_EQ(form->size(), QSize(300, 500));
        EXPECT_FALSE(manager->ButtonBar()->isVisible());
        EXPECT_EQ(manager->Shadow()->geometry(), QRect((800 - width) / 2 - 1, 79, width + 2, 442));
        // With neither button shown, the form itself takes the focus.
        EXPECT_EQ(main->focusWidget(), form);
        manager->CancelModal();
    });
    EXPECT_FALSE(result);
    ExpectClosed();
}

TEST_F(EmbeddedDialog, FormThatGrewIsNotCut)
{
    Open({800, 480}, {200, 100});
    // The layout is added after the item noted the design size of 200 by 100, so by the time of
    // Execute the form needs more room than that.
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* big = new QWidget(form);
    big->setMinimumSize(260, 150);
    layout->addWidget(big);
    layout->addWidget(edit);
    edit->setFixedHeight(20);
    layout->setSpacing(0);
    const bool result = ExecuteWith(*item, [&] {
        // The contents need 260 by 150 + 20 = 170, and the box takes that size and is centred with
        // it: (800 - 260) / 2 = 270 and (480 - 170) / 2 = 155.
        EXPECT_EQ(manager->ScrollBox()->geometry(), QRect(270, 155, 260, 170));
        manager->ButtonOK()->click();
    });
    EXPECT_TRUE(result);
}

TEST_F(EmbeddedDialog, EveryWayToEndTheDialog)
{
    Open({800, 480}, {300, 200});
    item->ShowClose = true;
    struct Case {
        const char* name;
        std::function<void()> action;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"OK", [&] { manager->ButtonOK()->click(); }, true},
        {"Close", [&] { manager->ButtonClose()->click(); }, false},
        {"Escape in a control of the form", [&] { PressEscape(edit); }, false},
        {"Escape in the form", [&] { PressEscape(form); }, false},
        {"Escape on OK", [&] { PressEscape(manager->ButtonOK()); }, false},
        {"Escape on Close", [&] { PressEscape(manager->ButtonClose()); }, false},
        {"click on the backdrop", [&] { Click(manager->Image(), {5, 5}); }, false},
        {"form asked to close", [&] { form->close(); }, false},
        {"CancelModal", [&] { manager->CancelModal(); }, false},
        {"window resized",
         [&] {
             // The dialog has to vanish within the resize call itself, before control returns to
             // the loop.
             main->resize(820, 500);
             EXPECT_FALSE(manager->isVisible());
         },
         false},
    };
    // One item serves all the runs, so each run also shows that the one before left nothing
    // behind. The resize case stands last because it leaves the window at another size.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExecuteWith(*item, c.action), c.expected);
        ExpectClosed();
    }
}

TEST_F(EmbeddedDialog, TimersAndPostedEventsRunDuringTheLoop)
{
    Open({800, 480}, {300, 200});
    int ticks = 0;
    bool posted = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // OK is clicked only when both a posted event and three timer ticks have come through. If
        // the nested loop held back either kind, the guard would end the dialog and the result
        // would be false.
        if (++ticks >= 3 && posted)
            manager->ButtonOK()->click();
    });
    const bool result = ExecuteWith(*item, [&] {
        // A queued connection makes this a posted event even though sender and receiver share a
        // thread.
        QMetaObject::invokeMethod(
            main.get(), [&] { posted = true; }, Qt::QueuedConnection);
        ticker.start(1);
    });
    ticker.stop();
    EXPECT_TRUE(result);
    EXPECT_TRUE(posted);
    EXPECT_GE(ticks, 3);
}

TEST_F(EmbeddedDialog, SecondExecuteWhileShowingReturnsAtOnce)
{
    Open({800, 480}, {300, 200});
    auto* other = new QWidget;
    other->resize(100, 100);
    TEmbeddedModalFormItem second(manager, other);
    // Starts as true so that the false expected below can only come from the inner Execute.
    bool nested = true;
    const bool result = ExecuteWith(*item, [&] {
        nested = second.Execute();
        EXPECT_TRUE(manager->isVisible());
        EXPECT_EQ(manager->CurrentItem(), item.get());
        EXPECT_TRUE(form->isVisible());
        manager->ButtonOK()->click();
    });
    EXPECT_FALSE(nested);
    EXPECT_TRUE(result);

    // The second dialog still shows normally afterwards.
    EXPECT_TRUE(ExecuteWith(second, [&] {
        // Both forms are docked in the same scroll box, so the one not in use has to stay hidden.
        EXPECT_TRUE(other->isVisible());
        EXPECT_FALSE(form->isVisible());
        manager->ButtonOK()->click();
    }));
}

TEST_F(EmbeddedDialog, BackdropIsThePaledWindow)
{
    Open({800, 480}, {300, 200});
    QPalette red = main->palette();
    red.setColor(QPalette::Window, Qt::red);
    main->setPalette(red);
    main->setAutoFillBackground(true);
    // Both panels cover the whole window; hiding them leaves the plain red background for the
    // snapshot.
    sibling->hide();
    content->hide();
    QRgb pixel = 0;
    QRgb inside = 0;
    ExecuteWith(*item, [&] {
        const QImage image = manager->Image()->pixmap().toImage();
        pixel = image.pixel(5, 5);
        inside = image.pixel(400, 240); // behind the box: the snapshot holds the window only
        manager->ButtonOK()->click();
    });
    // Red 65535, green and blue 0: (6 * 65535) div 16 + 32767 and 65535 div 16 + 32767.
    EXPECT_NEAR(qRed(pixel), 223, 1);
    // The 16-bit sums are 24575 + 32767 = 57342 and 4095 + 32767 = 36862, whose high bytes are 223
    // and 143. The tolerance of 1 leaves room for rounding in the conversion.
    EXPECT_NEAR(qGreen(pixel), 143, 1);
    EXPECT_NEAR(qBlue(pixel), 143, 1);
    EXPECT_EQ(inside, pixel);
}

TEST_F(EmbeddedDialog, CloseOnlyTakesTheFocusAndTheRightPlace)
{
    Open({800, 480}, {300, 200});
    item->ShowOK = false;
    item->ShowClose = true;
    const bool result = ExecuteWith(*item, [&] {
        EXPECT_FALSE(manager->ButtonOK()->isVisible());
        EXPECT_TRUE(manager->ButtonBar()->isVisible());
        // Close keeps the place it has beside OK, 250 + 300 - 110 = 440.
        EXPECT_EQ(InWindow(manager->ButtonClose()), QPoint(440, 349));
        EXPECT_EQ(main->focusWidget(), manager->ButtonClose());
        manager->ButtonClose()->click();
    });
    EXPECT_FALSE(result);
    ExpectClosed();
}

TEST_F(EmbeddedDialog, WindowDestroyedWhileShowingEndsTheDialog)
{
    Open({800, 480}, {300, 200});
    // Ownership is released first, or the fixture would delete the window a second time. The
    // deferred deletion takes place once the action has returned to the nested loop, so Execute
    // has to notice that its manager is gone.
    const bool result = ExecuteWith(*item, [&] { main.release()->deleteLater(); });
    EXPECT_FALSE(result);
    // The item outlives the manager and has to refuse a new start. ExpectClosed is left out
    // because it would use the deleted widgets.
    EXPECT_FALSE(item->Execute());
}

/*
 * Raises real termination signals in the test process and checks that the main window closes
 * through its normal path, counted as exactly one shutdown. A TCloseSignal is bound to the window
 * first, and Installed() is asserted before raising, since an unhandled signal would end the test
 * program. The window hides only once events are processed, so each test runs the event loop after
 * the signal or lets a modal dialog run it.
 */
#include "support/shell_fixture.h"

#include "foundation/uFileLoad.h"
#include "shell/uCloseSignal.h"
#include "shell/uFileHandling.h"
#include "shell/uInit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <csignal>
#include <functional>

namespace {

using CloseSignalTest = ShellTest;

TEST_F(CloseSignalTest, TermAndIntCloseTheWindowThroughItsClosePath)
{
    for (int signal : {SIGTERM, SIGINT}) {
        form->show();
        const int before = TGlobal::ShutdownCount();
        {
            // The inner block destroys this object before the next signal's turn, because only one
            // instance can be installed at a time.
            TCloseSignal closeSignal(form.get());
            ASSERT_TRUE(closeSignal.Installed());
            std::raise(signal);
            QElapsedTimer clock;
            clock.start();
            while (!form->isHidden() && clock.elapsed() < 5000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        EXPECT_TRUE(form->isHidden()) << signal;
        EXPECT_EQ(TGlobal::ShutdownCount(), before + 1) << signal;
        EXPECT_EQ(SettingsLines().size(), 8U);
    }
}

TEST_F(CloseSignalTest, AnOpenModalDialogEndsSoThatTheProgramCanEnd)
{
    // Each runs a modal dialog with its own loop; the signal arrives while
    // it is open.
    const std::function<void()> dialogs[] = {
        [this] { QMessageBox::information(form.get(), QStringLiteral("Brenlo"), QStringLiteral("x")); },
        [this] { form->OpenClick(); }, // the real file dialog
    };
    for (const auto& run : dialogs) {
        form->show();
        const int before = TGlobal::ShutdownCount();
        TCloseSignal closeSignal(form.get());
        ASSERT_TRUE(closeSignal.Installed());
        // The call to run() blocks in the dialog's own loop, so the signal has to come from a
        // timer that fires inside it.
        QTimer::singleShot(20, form.get(), [] { std::raise(SIGTERM); });
        run();
        Settle();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(form->isHidden());
        EXPECT_EQ(TGlobal::ShutdownCount(), before + 1);
    }
    EXPECT_EQ(TFileLoad::FileName, "") << "the ended open dialog opened nothing";
}

TEST(CloseSignal, OneInstanceAtATime)
{
    QWidget window;
    TCloseSignal first(&window);
    TCloseSignal second(&window);
    EXPECT_TRUE(first.Installed());
    EXPECT_FALSE(second.Installed());
}

} // namespace

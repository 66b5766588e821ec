#include "shell_fixture.h"

#include "shell/uCloseSignal.h"
#include "shell/uInit.h"

#include <QApplication>
#include <QElapsedTimer>

#include <csignal>

namespace {

using CloseSignalTest = ShellTest;

TEST_F(CloseSignalTest, TermAndIntCloseTheWindowThroughItsClosePath)
{
    for (int signal : {SIGTERM, SIGINT}) {
        form->show();
        const int before = TGlobal::ShutdownCount();
        {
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

TEST(CloseSignal, OneInstanceAtATime)
{
    QWidget window;
    TCloseSignal first(&window);
    TCloseSignal second(&window);
    EXPECT_TRUE(first.Installed());
    EXPECT_FALSE(second.Installed());
}

} // namespace

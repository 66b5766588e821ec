// The full-window and full-screen views on the offscreen platform: the
// window's frame and place, the top area, the page area, the floating
// panels and the connection marker, through each view and back.
#include "support/shell_fixture.h"

#include "framework/widgets/uRibbonButton.h"
#include "shell/uViewMode.h"

#include <QFrame>
#include <QScreen>

namespace {

// Holds the two layouts the tests compare against. Both are computed from the form's current size,
// so the same checks serve before and after a resize.
class ViewModeTest : public ShellTest {
protected:
    void TearDown() override
    {
        // A test may end in full screen, as the one for the blinking marker does. The view is left
        // before the base class takes the form down.
        TViewMode::LeaveFullScreen();
        ShellTest::TearDown();
    }
    // The normal view's layout for the window's size.
    void ExpectNormal(const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(TViewMode::State(), TViewMode::vsNormal);
        EXPECT_FALSE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_FALSE(form->Menue->isHidden());
        // The top area takes 120 pixels, so a window of 974 x 509 leaves a page area of 974 x 389.
        // In the other views it starts at 0 and has the full height.
        EXPECT_EQ(form->Panel1->geometry(), QRect(0, 120, form->width(), form->height() - 120));
        // The property and channel panels sit below the top area again.
        EXPECT_EQ(form->PanelProperties->geometry(), QRect(form->width() - 400, 120, 400, form->height() - 120));
        EXPECT_EQ(form->PanelChannelArea->geometry(), form->PanelProperties->geometry());
        EXPECT_TRUE(form->FullWindowMenu->isHidden());
        EXPECT_TRUE(form->FullScreenMenu->isHidden());
        EXPECT_EQ(form->Alive->parentWidget(), form->Menue);
    }
    void ExpectView(TViewMode::TState state, QFrame* panel, const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(TViewMode::State(), state);
        EXPECT_TRUE(form->Menue->isHidden());
        EXPECT_EQ(form->Panel1->geometry(), QRect(0, 0, form->width(), form->height()));
        EXPECT_EQ(form->PanelProperties->geometry(), QRect(form->width() - 400, 0, 400, form->height()));
        EXPECT_FALSE(panel->isHidden());
        // QRect's right edge is left + width - 1, so a panel flush with a 974 wide window has its
        // top right corner at x = 973.
        EXPECT_EQ(panel->geometry().topRight(), QPoint(form->width() - 1, 0));
        EXPECT_EQ(form->Alive->parentWidget(), panel);
        EXPECT_EQ(form->Alive->pos(), QPoint(22, 2));
    }
};

TEST_F(ViewModeTest, FullWindowAndBackKeepTheWindow)
{
    form->setGeometry(60, 40, 974, 509);
    Settle();
    const QRect before = form->geometry();
    // Qt hides a widget when it gets a new parent. The marker is made visible here to prove that
    // moving it between the top area and the floating panel shows it again.
    form->Alive->show();
    form->ButtonFullWindow->Click();
    ExpectView(TViewMode::vsFullWindow, form->FullWindowMenu, "entered");
    EXPECT_EQ(form->geometry(), before);
    EXPECT_FALSE(form->Alive->isHidden()) << "the marker keeps its visibility";
    form->resize(800, 480);
    Settle();
    ExpectView(TViewMode::vsFullWindow, form->FullWindowMenu, "resized in the view");
    // Full screen is not entered from full window.
    TViewMode::EnterFullScreen();
    EXPECT_EQ(TViewMode::State(), TViewMode::vsFullWindow);
    form->ButtonStopFullWindow->Click();
    ExpectNormal("left");
    // The place is measured from the right edge: at a width of 800 the marker sits at x = 764, and
    // after the resize to 900 at x = 864.
    EXPECT_EQ(form->Alive->pos(), QPoint(form->Menue->width() - 36, 6));
    EXPECT_FALSE(form->Alive->isHidden());
    form->resize(900, 500);
    Settle();
    EXPECT_EQ(form->Alive->pos(), QPoint(900 - 36, 6)) << "the place set on leaving survives a resize";
    // Leaving in the normal view does nothing.
    form->Alive->hide();
    // The marker is hidden beforehand, so a second leave that wrongly restored anything would make
    // it visible.
    TViewMode::LeaveFullWindow();
    ExpectNormal("left twice");
    EXPECT_TRUE(form->Alive->isHidden());
}

TEST_F(ViewModeTest, FullScreenTakesTheMonitorAndGivesTheWindowBack)
{
    // The full geometry of the screen, not the available one, since full screen also covers
    // desktop panels.
    const QRect screen = form->screen()->geometry();
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        // The second round starts from a plain window again, whatever state the first one left.
        // The geometry is set before maximising.
        form->showNormal();
        form->setGeometry(60, 40, 974, 509);
        if (maximised)
            form->showMaximized();
        Settle();
        form->ButtonFullScreen->Click();
        Settle();
        ExpectView(TViewMode::vsFullScreen, form->FullScreenMenu, "entered");
        EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
        // Changing the window flags hides a window in Qt, so entering and leaving must both show
        // it again.
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->geometry(), screen);
        TViewMode::EnterFullWindow();
        EXPECT_EQ(TViewMode::State(), TViewMode::vsFullScreen) << "full window is not entered from full screen";
        EXPECT_TRUE(form->FullWindowMenu->isHidden());
        form->ButtonStopFullScreen->Click();
        Settle();
        ExpectNormal("left");
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->isMaximized(), maximised);
        // A maximised window's geometry is up to the platform, so the exact rectangle is compared
        // for the normal window alone.
        if (!maximised) {
            EXPECT_EQ(form->geometry(), QRect(60, 40, 974, 509));
        }
    }
}

TEST_F(ViewModeTest, TheMarkerBlinksInTheFloatingPanel)
{
    form->ShowConnectState(0x00FF00, QStringLiteral("verbunden"), true);
    form->ButtonFullScreen->Click();
    Settle();
    form->ShowBlink(0x0000FF);
    EXPECT_EQ(form->Alive->parentWidget(), form->FullScreenMenu);
    EXPECT_FALSE(form->Alive->isHidden());
    // The colour number carries red in its lowest byte: 0x0000FF appears as QColor(255, 0, 0), red
    // and not blue.
    EXPECT_EQ(form->Alive->palette().color(QPalette::Window), QColor(255, 0, 0));
}

} // namespace

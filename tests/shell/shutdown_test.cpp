/*
 * Closes the main window while a connection is up, after an earlier close, or with a dialog open,
 * and checks that the window still shuts down and writes the settings with their start values.
 * Execute holds the caller until the dialog ends, so the dialog tests queue the close with a zero
 * timer beforehand, and it fires inside the dialog's event loop.
 */
#include "support/shell_fixture.h"

#include "foundation/uRunCycle.h"
#include "framework/widgets/EmbeddedModalForm.h"
#include "ports/uBRPort.h"
#include "shell/uInit.h"

#include <QCheckBox>
#include <QTimer>

namespace {

using ShutdownTest = ShellTest;

// The header and seven keys in the order they are written; a choice leaking out of a cancelled
// dialog would change a line.
const std::vector<std::string> DefaultSettings{
    "BRGLOBALGENERAL",         "brVersion \"V1.01\"",    "language \"nn\"",       "projectPath \"\"",
    "lastProjectFile \"\"",    "decimalSeparator system", "autoLoadProject false", "startInRunMode false",
};

TEST_F(ShutdownTest, CloseWhileConnectedDisconnectsAndWritesTheSettings)
{
    TBRPort::FreeAll();
    TGlobal::Cycle()->Connect();
    ASSERT_TRUE(TGlobal::Cycle()->IsConnected());
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(TGlobal::Cycle()->IsConnected());
    EXPECT_FALSE(TGlobal::Cycle()->TransmitThreadExists());
    EXPECT_EQ(SettingsLines(), DefaultSettings);
}

TEST_F(ShutdownTest, ClosingTwiceIsHarmless)
{
    EXPECT_TRUE(form->close());
    // The window is shown again so that the second close has something to hide; the shutdown then
    // runs a second time, hence the count of 2.
    form->show();
    form->ButtonFSCloseClick();
    EXPECT_TRUE(form->isHidden());
    EXPECT_EQ(TGlobal::ShutdownCount(), 2);
    EXPECT_EQ(SettingsLines(), DefaultSettings);
}

TEST_F(ShutdownTest, CloseWithAnOpenDialogEndsItWithoutItsChoices)
{
    // A stand-in dialog docked in the host: its check box is a choice that
    // only OK would apply.
    auto* standIn = new QWidget(form.get());
    standIn->resize(200, 80);
    auto* choice = new QCheckBox(QStringLiteral("Letztes Projekt laden"), standIn);
    TEmbeddedModalFormItem item(TGlobal::ModalHost(), standIn);
    item.ShowClose = true;
    bool applied = false;
    QTimer::singleShot(0, form.get(), [&] {
        choice->setChecked(true);
        form->close();
    });
    // The choice is taken over only on a true result, which a close must not give.
    if (item.Execute())
        applied = choice->isChecked();
    EXPECT_FALSE(applied);
    EXPECT_TRUE(form->isHidden());
    EXPECT_EQ(SettingsLines(), DefaultSettings);
}

TEST_F(ShutdownTest, CloseWithTheSettingsDialogOpen)
{
    bool showing = false;
    QTimer::singleShot(0, form.get(), [&] {
        showing = TGlobal::ModalHost()->Showing();
        form->close();
    });
    EXPECT_FALSE(TGlobal::SettingsItem()->Execute());
    EXPECT_TRUE(showing);
    EXPECT_EQ(SettingsLines(), DefaultSettings);
}

} // namespace

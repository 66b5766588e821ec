/*
 * Drives the application's main window through its own widgets and checks what the user would see:
 * geometry, pictures, menus, colours and connection status. Tests trigger a click, key or event
 * and then read back widget state or the shared objects behind the window: the terminal's
 * channels, the run cycle, the port list and the notices. That state is reached through static
 * accessors rather than passed in, so the order of steps within a test matters. Several tests
 * empty the port list before connecting, which lets the cycle connect with no port present.
 */
#include "support/shell_fixture.h"

#include "foundation/uDrawHelpers.h"
#include "foundation/uNotifys.h"
#include "foundation/uRunCycle.h"
#include "foundation/uTerminal.h"
#include "framework/core/uSendAnim.h"
#include "framework/widgets/EmbeddedModalForm.h"
#include "framework/widgets/IconButton.h"
#include "framework/widgets/uBuiltInImages.h"
#include "framework/widgets/uRibbonButton.h"
#include "framework/widgets/uRibbonScroller.h"
#include "framework/widgets/uTabBar.h"
#include "ports/uBRPort.h"
#include "shell/uInit.h"
#include "shell/uMainPictures.h"
#include "shell/uShellElements.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>

namespace {

const QColor Green(0, 0x80, 0);
// The receive tests expect red on their panel when nothing was processed, the send test expects
// yellow on its own; AnimColour reads the colour back.
const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);

class MainWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the next statement already dereferences form.
        ShellTest::SetUp();
        // Replaces the step that would open a menu: it only records which menu was requested and
        // where, so tests can compare both without a popup appearing.
        form->PopupAt = [this](QMenu* menu, QPoint at) {
            popupMenu = menu;
            popupPoint = at;
        };
    }

    // sendEvent delivers synchronously and straight to the edit, so focus is irrelevant and the
    // effects can be checked as soon as this returns. The event may live on the stack because
    // sendEvent does not take ownership.
    void Enter(QLineEdit* edit)
    {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(edit, &e);
    }
    TTerminal& Terminal() { return *TGlobal::Terminal(); }
    TRunCycle& Cycle() { return *TGlobal::Cycle(); }

    QMenu* popupMenu = nullptr;
    QPoint popupPoint;
};

TEST_F(MainWindowTest, LayoutOfTheTopArea)
{
    EXPECT_EQ(form->Menue->geometry(), QRect(0, 0, 974, 120));
    EXPECT_EQ(form->Panel1->geometry(), QRect(0, 120, 974, 389));
    // The strip fills the lower part of the top area: 30 + 90 = 120, which is where Panel1 begins.
    EXPECT_EQ(form->MenueStrip->geometry(), QRect(0, 30, 974, 90));
    EXPECT_EQ(form->MenueBar->geometry(), QRect(0, 0, 974, 90)) << "the ribbon fits: no scrolling";
    EXPECT_FALSE(form->MenueStrip->RightArrow()->isVisible());
    EXPECT_EQ(form->IconButtonNeu->geometry(), QRect(0, 0, 29, 29));
    EXPECT_EQ(form->IconButtonSave->geometry(), QRect(90, 0, 29, 29));
    // Flush with the right edge: 945 + 29 = 974, the full width.
    EXPECT_EQ(form->IconButtonExtras->geometry(), QRect(945, 0, 29, 29));
    EXPECT_EQ(form->IconButtonSaveAs->toolTip(), "Speichern unter...");
    EXPECT_EQ(form->ConnectStatus3->size(), QSize(100, 22));
    EXPECT_TRUE(form->Alive->isHidden());
    EXPECT_TRUE(form->PanelChannelArea->isHidden());
    EXPECT_EQ(form->ButtonInstExt->geometry(), QRect(424, 52, 153, 30));
    EXPECT_EQ(form->EditSimulateRecv->text(), "#1F10;");
    EXPECT_EQ(form->EditSimulateSend->text(), "#25STest;");
    EXPECT_TRUE(form->MemoHelpInterf->toPlainText().startsWith("Es können mehrere Schnittstellen"));
    const QStringList names{"PageRun", "PageEdit", "PageConsole", "PageTerm", "PageInterface"};
    // Compares by position, so swapping two pages fails even though both still exist.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(form->MenueBar->widget(i)->objectName(), names[i]);
}

// Every picture is painted and registered; every button of the top area and
// of the view menus shows one, with its background in the colour the button
// draws transparent.
TEST_F(MainWindowTest, ButtonsCarryTheirPictures)
{
    for (const QString& name : uMainPictures::Names())
        EXPECT_FALSE(uBuiltInImages::Find(name).isNull()) << name.toStdString();
    // The top left pixel stands for the picture's background. The mask drops the alpha byte, so
    // only red, green and blue are compared. A failed ASSERT leaves just this lambda, which keeps
    // pixel() from being read on a null image while the loops go on to the next button.
    const auto keyed = [](const QWidget* button, const QImage& picture, TColor alpha) {
        ASSERT_FALSE(picture.isNull()) << button->objectName().toStdString();
        EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF, uDrawHelpers::ToQColor(alpha).rgb() & 0xFFFFFF)
            << button->objectName().toStdString();
    };
    // Counting proves that the loops really found buttons; with an empty search the picture checks
    // would pass without testing anything. Adding or removing a button in these areas means
    // adjusting the expected total.
    int count = 0;
    for (const QWidget* area : {static_cast<QWidget*>(form->Menue), static_cast<QWidget*>(form->FullWindowMenu),
                                static_cast<QWidget*>(form->FullScreenMenu)}) {
        for (const TIconButton* b : area->findChildren<TIconButton*>(Qt::FindChildrenRecursively)) {
            keyed(b, b->Picture(), b->Alpha());
            ++count;
        }
        for (const TRibbonButton* b : area->findChildren<TRibbonButton*>(Qt::FindChildrenRecursively)) {
            keyed(b, b->Picture(), b->Alpha());
            ++count;
        }
    }
    EXPECT_EQ(count, 5 + 37); // the icon buttons and the ribbon buttons
}

TEST_F(MainWindowTest, StatusShapesRingTheirCheckBoxes)
{
    const std::pair<const QCheckBox*, const QFrame*> pairs[] = {{form->CheckBox1, form->StatusFrame},
                                                                {form->CheckBoxConsActive, form->StatusFrame1},
                                                                {form->CheckBoxConsRec, form->StatusFrameConsRec}};
    for (const auto& [box, status] : pairs) {
        QStyleOptionButton option;
        option.initFrom(box);
        // Measures from the size hint at the origin instead of the current geometry, so the
        // indicator rectangle comes out in the box's own coordinates.
        option.rect = QRect(QPoint(), box->sizeHint());
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QRect ring = status->geometry();
        // The shape's geometry is in parent coordinates, so the indicator is moved by the box's
        // position before the two are compared.
        EXPECT_TRUE(ring.contains(indicator.translated(box->pos()))) << box->objectName().toStdString();
        // QRect::right() is the last column inside. An indicator 13 wide starting at 0 has right()
        // 12, so the probe lies at x = 18 from the box's left edge and must fall outside the
        // shape.
        EXPECT_FALSE(ring.contains(box->pos() + QPoint(indicator.right() + 6, 0))) << "the caption stays clear";
        // Qt paints siblings in the order of the parent's child list, so a lower index means
        // further back.
        const QObjectList& order = box->parentWidget()->children();
        EXPECT_LT(order.indexOf(status), order.indexOf(box)) << "the shape lies behind its box";
    }
}

TEST_F(MainWindowTest, WideningKeepsTheRightEdge)
{
    form->resize(1200, 600);
    EXPECT_EQ(TGlobal::TabBar()->width(), 945);
    // The window grows by 1200 - 974 = 226, and the button moves by the same amount: 945 + 226 =
    // 1171. The properties panel likewise ends at the new right edge, 800 + 400.
    EXPECT_EQ(form->IconButtonExtras->x(), 1171);
    EXPECT_EQ(form->PanelProperties->geometry(), QRect(800, 120, 400, 480));
}

TEST_F(MainWindowTest, ReceiveSimulationSetsTheChannelAtOnce)
{
    form->EditSimulateRecv->setText(QStringLiteral("#1F10;"));
    Enter(form->EditSimulateRecv);
    // In "#1F10;" the 1 picks the channel and the 10 is its value. No event loop runs in between,
    // so the value must be stored before the key handler returns.
    EXPECT_DOUBLE_EQ(Terminal().Channels[1].Value, 10.0);
    // No element listens yet, so nothing was processed.
    EXPECT_EQ(AnimColour(form->PanelRecvSimu), Red);
}

TEST_F(MainWindowTest, ReceiveSimulationStoreOnlyAndWithoutFrame)
{
    form->EditSimulateRecv->setText(QStringLiteral("x/#1F7;"));
    form->BitBtnRecvSimuClick();
    EXPECT_DOUBLE_EQ(Terminal().Channels[1].Value, 7.0);
    EXPECT_EQ(AnimColour(form->PanelRecvSimu), Red);

    // Text without a frame must leave the channel alone. The 7 stored above makes that visible, as
    // an untouched channel could not be told from one reset to 0.
    form->EditSimulateRecv->setText(QStringLiteral("abc"));
    form->BitBtnRecvSimuClick();
    EXPECT_DOUBLE_EQ(Terminal().Channels[1].Value, 7.0);
    EXPECT_EQ(AnimColour(form->PanelRecvSimu), Red);
}

TEST_F(MainWindowTest, ReceiveSimulationTakesAtMost255Characters)
{
    // A frame that ends only after 255 characters is cut and so rejected.
    form->EditSimulateRecv->setText(QString(250, QChar(' ')) + QStringLiteral("#2F5;"));
    form->BitBtnRecvSimuClick();
    EXPECT_DOUBLE_EQ(Terminal().Channels[2].Value, 5.0);
    // 250 blanks plus the 5 characters of the frame make exactly 255 and pass; here 251 + 5 = 256,
    // so the closing semicolon is lost. A different channel is used so that the earlier 5 cannot
    // mask the result.
    form->EditSimulateRecv->setText(QString(251, QChar(' ')) + QStringLiteral("#3F5;"));
    form->BitBtnRecvSimuClick();
    EXPECT_DOUBLE_EQ(Terminal().Channels[3].Value, 0.0);
}

TEST_F(MainWindowTest, ReceiveSimulationRunsOneDisplayTickWhenNotConnected)
{
    TNotifys::SendLoss();
    // The notice is raised first; the click then has to bring it to the label, since nothing else
    // here refreshes the display.
    form->BitBtnRecvSimuClick();
    EXPECT_TRUE(form->LabelNotifySendLoss->isEnabled());
}

TEST_F(MainWindowTest, SendSimulation)
{
    Enter(form->EditSimulateSend);
    EXPECT_EQ(AnimColour(form->PanelSendSimu), Yellow);

    TBRPort::FreeAll();
    Cycle().Connect();
    // Stops here if the cycle did not connect, because the second yellow check would then merely
    // repeat the unconnected case above.
    ASSERT_TRUE(Cycle().IsConnected());
    form->BitBtnSendSimuClick();
    // Connected but no port admits the channel.
    EXPECT_EQ(AnimColour(form->PanelSendSimu), Yellow);
}

TEST_F(MainWindowTest, ValueResetClearsChannelsAndNotices)
{
    form->EditSimulateRecv->setText(QStringLiteral("#4F3;"));
    form->BitBtnRecvSimuClick();
    TNotifys::ReceiveLoss();
    // The second click is there for its display tick, which lights the label for the notice just
    // raised. The ASSERT after it ensures that the reset has something to clear.
    form->BitBtnRecvSimuClick();
    ASSERT_TRUE(form->LabelNotifyRecvLoss->isEnabled());
    form->ButtonValResetClick();
    EXPECT_DOUBLE_EQ(Terminal().Channels[4].Value, 0.0);
    EXPECT_FALSE(form->LabelNotifyRecvLoss->isEnabled());
}

TEST_F(MainWindowTest, CompileStateCheckBoxSetsTheSwitch)
{
    // A check box signals only when its state changes. Clearing it first makes the later
    // setChecked(true) a real change, whatever the initial state was.
    form->CheckBoxCompileState->setChecked(false);
    EXPECT_FALSE(TShellElements::CompileStateDisplay());
    form->CheckBoxCompileState->setChecked(true);
    EXPECT_TRUE(TShellElements::CompileStateDisplay());
}

TEST_F(MainWindowTest, FullWindowConnectSelectsTheRunTabFirst)
{
    TBRPort::FreeAll();
    form->ButtonFWConnect->Click();
    EXPECT_EQ(TGlobal::TabBar()->TabIndex(), 0);
    EXPECT_EQ(TShellElements::PrepareRunCount(), 1);
    EXPECT_TRUE(Cycle().IsConnected());
    // The cycle is already connected and the run tab selected, so this click must not prepare a
    // second run: the count stays at 1.
    form->ButtonFSConnect->Click();
    EXPECT_EQ(TShellElements::PrepareRunCount(), 1);
    form->ButtonFWDisconnect->Click();
    EXPECT_FALSE(Cycle().IsConnected());
}

TEST_F(MainWindowTest, ConnectButtonsOfEveryPage)
{
    TBRPort::FreeAll();
    for (TRibbonButton* connect : {form->ButtonConnect, form->ButtonConnect2, form->ButtonConnect3}) {
        connect->Click();
        EXPECT_TRUE(Cycle().IsConnected());
        // Ends each pass unconnected, so the next page's button has to make the connection itself.
        form->ButtonDisconnect->Click();
        EXPECT_FALSE(Cycle().IsConnected());
    }
}

TEST_F(MainWindowTest, PortsAreAddedOnlyWhileNotConnected)
{
    form->BitBtnComClick();
    // One click gives two ports because one is already present at the start. The list is emptied
    // next so that the later counts start from 0.
    EXPECT_EQ(TBRPort::PortCount(), 2);
    TBRPort::FreeAll();
    Cycle().Connect();
    form->BitBtnComClick();
    form->BitBtnUDPClick();
    form->BitBtnURLClick();
    EXPECT_EQ(TBRPort::PortCount(), 0);
    Cycle().Disconnect();
    form->BitBtnUDPClick();
    form->BitBtnURLClick();
    EXPECT_EQ(TBRPort::PortCount(), 2);
}

TEST_F(MainWindowTest, DialogsOpenOnlyWhileNotConnected)
{
    TBRPort::FreeAll();
    Cycle().Connect();
    form->MenuItem_SettingsClick();
    form->MenuItem_AboutClick();
    EXPECT_FALSE(TGlobal::ModalHost()->Showing());

    Cycle().Disconnect();
    bool showing = false;
    // The About click returns only once its dialog is closed. The timer must therefore be queued
    // beforehand: it fires inside the dialog's event loop, notes that the dialog is showing and
    // cancels it. Without the cancel the click would not return.
    QTimer::singleShot(0, form.get(), [&] {
        showing = TGlobal::ModalHost()->Showing();
        TGlobal::ModalHost()->CancelModal();
    });
    form->MenuItem_AboutClick();
    EXPECT_TRUE(showing);
}

TEST_F(MainWindowTest, GroupMenusOpenBelowTheirButton)
{
    form->ButtonInstChart->Click();
    EXPECT_EQ(popupMenu, form->Popup_Diagramme);
    // The menu opens at the button's left edge, 2 pixels below it: top 52 + height 30 + gap 2 = 84
    // in page coordinates, mapped to the screen.
    EXPECT_EQ(popupPoint, form->PageEdit->mapToGlobal(QPoint(104, 52 + 30 + 2)));
    form->ButtonInstBmp->Click();
    EXPECT_EQ(popupMenu, form->Popup_BmpInstr);
    EXPECT_EQ(popupPoint, form->PageEdit->mapToGlobal(QPoint(584, 18 + 30 + 2)));
}

TEST_F(MainWindowTest, ExtrasMenuIsRightAlignedBelowItsButton)
{
    form->IconButtonExtrasClick();
    EXPECT_EQ(popupMenu, form->Popup_Extras);
    const QPoint corner = form->Menue->mapToGlobal(QPoint(974, 29 + 2));
    // The menu's right edge meets the button's, so its x depends on the menu's width: one 150 wide
    // would open at 974 - 150 = 824 from the left of the top area.
    EXPECT_EQ(popupPoint, QPoint(corner.x() - form->Popup_Extras->sizeHint().width(), corner.y()));
    QStringList items;
    for (QAction* a : form->Popup_Extras->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{"Sprache", "Einstellungen", "Über Brenlo"}));
}

TEST_F(MainWindowTest, ColourSwatchesOutlineUnderThePointer)
{
    QEvent enter(QEvent::Enter);
    // The event is sent directly, so the real pointer position plays no part. WindowText carries
    // the outline and Window the swatch's fill.
    QApplication::sendEvent(form->ConsFontColor, &enter);
    EXPECT_EQ(form->ConsFontColor->palette().color(QPalette::WindowText), QColor(0x86, 0xA8, 0xD0));
    EXPECT_EQ(form->ConsFontColor->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xEC));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form->ConsFontColor, &leave);
    EXPECT_EQ(form->ConsFontColor->palette().color(QPalette::WindowText), QColor(0xB4, 0xB4, 0xB4));
    EXPECT_EQ(form->ConsBackColor->palette().color(QPalette::Window), QColor(0x47, 0x47, 0x47));
}

TEST_F(MainWindowTest, ConnectionStatusFollowsTheCycle)
{
    TBRPort::FreeAll();
    Cycle().Connect();
    EXPECT_EQ(form->StatusLabel->text(), "Verbunden");
    // isHidden() reports the widget's own state; isVisible() would also be false whenever a parent
    // is not shown.
    EXPECT_FALSE(form->Alive->isHidden());
    Cycle().Disconnect();
    EXPECT_EQ(form->StatusLabel->text(), "Getrennt");
    EXPECT_TRUE(form->Alive->isHidden());
}

} // namespace

// The notice labels of the run page, and the dialog "Globale Einstellungen".
#include "support/shell_fixture.h"
#include "support/test_catalogue.h"

#include "foundation/uConvert.h"
#include "foundation/uGlobalSettings.h"
#include "foundation/uNotifys.h"
#include "foundation/uRunCycle.h"
#include "framework/widgets/EmbeddedModalForm.h"
#include "ports/uBRPort.h"
#include "shell/uGlobalSettingsForm.h"
#include "shell/uGlobalSettingsSection.h"
#include "shell/uInit.h"
#include "shell/uSheetSelect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <thread>

namespace {

// A notice counts as lit when its label is enabled. The tests raise flags in TNotifys, call
// RefreshTimerTick themselves to carry them to the labels, and then compare Lit() with the
// expected pattern.
class NoticesTest : public ShellTest {
protected:
    // The order is send loss, receive loss, connection lost, so {false, true, false} means receive
    // loss alone. On the page the receive label stands first, at y 18.
    std::vector<bool> Lit() const
    {
        return {form->LabelNotifySendLoss->isEnabled(), form->LabelNotifyRecvLoss->isEnabled(),
                form->LabelNotifyConnLost->isEnabled()};
    }
    static void RaiseAllFromAnotherThread()
    {
        std::thread producer([] {
            TNotifys::SendLoss();
            TNotifys::ReceiveLoss();
            TNotifys::ConnectionLost();
        });
        // The join ends the thread before the helper returns, so all three flags are already
        // raised and the checks that follow need no waiting.
        producer.join();
    }
    static TRunCycle& Cycle() { return *TGlobal::Cycle(); }

    const std::vector<bool> all = {true, true, true};
    const std::vector<bool> none = {false, false, false};
};

TEST_F(NoticesTest, LabelsSitInTheirPlaces)
{
    struct TRow {
        QLabel* Label;
        int Y;
        const char* Text;
    };
    const TRow rows[] = {{form->LabelNotifyRecvLoss, 18, "Paketverlust (Empfang)"},
                         {form->LabelNotifySendLoss, 40, "Paketverlust (Senden)"},
                         {form->LabelNotifyConnLost, 62, "Verbindungsabbruch"}};
    for (const TRow& row : rows) {
        EXPECT_EQ(row.Label->geometry(), QRect(824, row.Y, 136, 24)) << row.Text;
        EXPECT_EQ(row.Label->text(), row.Text);
        EXPECT_FALSE(row.Label->isEnabled());
        // The colours sit in the palette's groups, red for active and gray for disabled, so
        // enabling or disabling a label is enough to recolour it.
        EXPECT_EQ(row.Label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::red));
        EXPECT_EQ(row.Label->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(Qt::gray));
    }
}

TEST_F(NoticesTest, RaisedFromAnotherThreadTheyLightAtTheNextTickAndStayLit)
{
    // The tab is selected before the connect, because selecting it while not connected would
    // itself darken the labels.
    ClickTab(TSheetSelect::TabRun);
    TBRPort::FreeAll();
    Cycle().Connect();
    ASSERT_TRUE(Cycle().IsConnected());

    RaiseAllFromAnotherThread();
    // The labels are widgets and belong to the GUI thread. The other thread only leaves flags
    // behind, and the tick called here turns them into lit labels.
    EXPECT_EQ(Lit(), none) << "raising a flag shows nothing by itself";
    Cycle().RefreshTimerTick();
    EXPECT_EQ(Lit(), all);
    // The tick consumes the flags it shows. With none pending, the second tick has nothing to
    // raise, so labels still lit after it prove that a tick never darkens them.
    for (auto notice : {TNotifys::TNotice::SendLoss, TNotifys::TNotice::ReceiveLoss, TNotifys::TNotice::ConnectionLost})
        EXPECT_FALSE(TNotifys::IsPending(notice));
    Cycle().RefreshTimerTick();
    EXPECT_EQ(Lit(), all) << "a lit label stays lit after its flag was cleared";

    // Selecting the run tab again while connected prepares nothing.
    ClickTab(TSheetSelect::TabConsole);
    ClickTab(TSheetSelect::TabRun);
    EXPECT_TRUE(Cycle().IsConnected());
    EXPECT_EQ(Lit(), all);

    // Connecting again darkens them.
    Cycle().Disconnect();
    Cycle().Connect();
    EXPECT_EQ(Lit(), none);
}

TEST_F(NoticesTest, AnOverflowingSendQueueLightsTheSendLossLabel)
{
    TBRPort::FreeAll();
    Cycle().Connect();
    ASSERT_TRUE(Cycle().IsConnected());
    // Far more frames than the queue holds between two turns of the
    // transmit thread.
    bool accepted = false;
    // The loop ends at the first loss. The limit of 100000 only bounds it: if the queue never
    // overflowed, the test would fail at the label check instead of running forever.
    for (int i = 0; i < 100000 && !TNotifys::IsPending(TNotifys::TNotice::SendLoss); ++i)
        Cycle().Send(1, "#1F1;", accepted);
    Cycle().RefreshTimerTick();
    EXPECT_TRUE(form->LabelNotifySendLoss->isEnabled());
    EXPECT_FALSE(form->LabelNotifyRecvLoss->isEnabled());
}

TEST_F(NoticesTest, RunTabSelectionWhileNotConnectedDarkensThem)
{
    // There is no connect in this test: a tick lights a label without a connection too, which
    // gives the tab selection something to darken.
    TNotifys::ReceiveLoss();
    Cycle().RefreshTimerTick();
    EXPECT_EQ(Lit(), (std::vector<bool>{false, true, false}));
    ClickTab(TSheetSelect::TabRun);
    EXPECT_EQ(Lit(), none);

    TNotifys::SendLoss();
    Cycle().RefreshTimerTick();
    form->ButtonValResetClick();
    EXPECT_EQ(Lit(), none) << "the value reset darkens them too";
}

class SettingsDialogTest : public ShellTest {
protected:
    void TearDown() override
    {
        // The separator is set through a static call and would outlast the fixture, so it goes
        // back to the system's for the tests that follow.
        TGlobalSettings::SetDecimalSeparator(dsSystem);
        ShellTest::TearDown();
    }
    TFormGlobalSettings& Form() { return *dynamic_cast<TFormGlobalSettings*>(TGlobal::FormGlobalSettings()); }
    // Opens the dialog from the menu; inside it, `act` runs and then the
    // button is clicked (OK or Abbrechen).
    bool RunDialog(const std::function<void(TFormGlobalSettings&)>& act, bool ok)
    {
        bool shown = false;
        // The timer is queued before the menu click, because the click may not return until the
        // dialog is closed; the lambda then runs while the dialog is open. It captures locals by
        // reference and so must have fired before RunDialog returns.
        QTimer::singleShot(0, form.get(), [&] {
            TEmbeddedModalFormManager* host = TGlobal::ModalHost();
            shown = host->Showing();
            // When no dialog came up, neither act nor a button click runs, and RunDialog returns
            // false.
            if (!shown)
                return;
            act(Form());
            (ok ? host->ButtonOK() : host->ButtonClose())->click();
        });
        form->MenuItem_SettingsClick();
        Settle();
        return shown;
    }
    static TGlobalSettingsSection& S() { return TGlobalSettingsSection::Instance(); }
};

TEST_F(SettingsDialogTest, LaidOutAsDesigned)
{
    TFormGlobalSettings& f = Form();
    EXPECT_EQ(f.size(), QSize(442, 145));
    EXPECT_EQ(TGlobal::SettingsItem()->Title, "Globale Einstellungen");
    EXPECT_EQ(TGlobal::SettingsItem()->CaptionOK, "OK");
    EXPECT_EQ(TGlobal::SettingsItem()->CaptionClose, "Abbrechen");
    struct TRow {
        QLabel* Label;
        QWidget* Control;
        int Y;
        const char* Text;
    };
    const TRow rows[] = {{f.LabelDecSep, f.ComboBoxDecSep, 16, "Dezimaltrenner"},
                         {f.LabelOnStart, f.CheckBoxLoadLastProject, 62, "Beim Programmstart"},
                         {f.LabelModeOnStart, f.ComboBoxModeOnStart, 96, "Modus nach Programmstart"}};
    for (const TRow& row : rows) {
        EXPECT_EQ(row.Label->pos(), QPoint(24, row.Y)) << row.Text;
        EXPECT_EQ(row.Label->text(), row.Text);
        EXPECT_EQ(row.Control->x(), 256) << row.Text;
        EXPECT_EQ(row.Control->y(), row.Y) << row.Text;
        // The check box reaches to the form's margin: room for its caption.
        EXPECT_EQ(row.Control->width(), row.Control == f.CheckBoxLoadLastProject ? 442 - 256 - 6 : 160) << row.Text;
    }
    EXPECT_EQ(f.CheckBoxLoadLastProject->text(), "Letztes Projekt laden");
    EXPECT_EQ(f.ComboBoxDecSep->count(), 3);
    EXPECT_EQ(f.ComboBoxDecSep->itemText(1), "Punkt");
    EXPECT_EQ(f.ComboBoxModeOnStart->itemText(1), "Ausführen");

    // A selection other than the first entry, made before the language change, shows at the end
    // that refilling the list keeps the chosen index.
    f.ComboBoxDecSep->setCurrentIndex(2);
    {
        const TScopedCatalogue english(
            {{"uglobalsettingsform.ssgpunkt", "Point"}, {"uglobalsettingsform.ssgausf", "Run"}});
        // LangUpdate has to run while the catalogue is in scope. The counts checked afterwards
        // stay at 3 and 2, so the entries are replaced and not appended.
        f.LangUpdate();
    }
    EXPECT_EQ(f.ComboBoxDecSep->count(), 3);
    EXPECT_EQ(f.ComboBoxDecSep->itemText(1), "Point");
    EXPECT_EQ(f.ComboBoxModeOnStart->count(), 2);
    EXPECT_EQ(f.ComboBoxModeOnStart->itemText(1), "Run");
    EXPECT_EQ(f.ComboBoxDecSep->currentIndex(), 2);
}

TEST_F(SettingsDialogTest, OkAppliesCancelDoesNotAndNothingIsWrittenBeforeShutdown)
{
    const auto choose = [](TFormGlobalSettings& f) {
        f.ComboBoxDecSep->setCurrentIndex(2);
        f.ComboBoxModeOnStart->setCurrentIndex(1);
        f.CheckBoxLoadLastProject->setChecked(true);
    };
    // Cancel comes first, while the settings still hold their defaults, so the same choices show
    // that only OK carries them over.
    ASSERT_TRUE(RunDialog(choose, false));
    EXPECT_EQ(TGlobalSettings::DecimalSeparatorMode(), dsSystem);
    EXPECT_FALSE(S().StartInRunMode);
    EXPECT_FALSE(S().AutoLoadProject);

    ASSERT_TRUE(RunDialog(choose, true));
    EXPECT_EQ(TGlobalSettings::DecimalSeparatorMode(), dsKomma);
    EXPECT_EQ(uConvert::RealToText(12.5), "12,5");
    EXPECT_TRUE(S().StartInRunMode);
    EXPECT_TRUE(S().AutoLoadProject);
    EXPECT_TRUE(SettingsLines().empty()) << "the file is written at shutdown";

    // The dialog shows what the settings hold.
    std::vector<int> shown;
    ASSERT_TRUE(RunDialog(
        [&shown](TFormGlobalSettings& f) {
            // The state is copied before the button click and compared after the dialog has
            // closed. {2, 1, 1} stands for comma, run mode and a ticked box; then only the
            // separator changes, to point.
            shown = {f.ComboBoxDecSep->currentIndex(), f.ComboBoxModeOnStart->currentIndex(),
                     f.CheckBoxLoadLastProject->isChecked() ? 1 : 0};
            f.ComboBoxDecSep->setCurrentIndex(1);
        },
        true));
    EXPECT_EQ(shown, (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(uConvert::RealToText(12.5), "12.5");

    TGlobal::Shutdown();
    const auto lines = SettingsLines();
    ASSERT_EQ(lines.size(), 8U);
    EXPECT_EQ(lines[5], "decimalSeparator point");
    EXPECT_EQ(lines[6], "autoLoadProject true");
    EXPECT_EQ(lines[7], "startInRunMode true");
}

TEST_F(SettingsDialogTest, NotWhileConnected)
{
    TBRPort::FreeAll();
    TGlobal::Cycle()->Connect();
    ASSERT_TRUE(TGlobal::Cycle()->IsConnected());
    // The menu click opens nothing during a connection, so the empty action is never called and
    // the result is false.
    EXPECT_FALSE(RunDialog([](TFormGlobalSettings&) {}, true));
}

} // namespace

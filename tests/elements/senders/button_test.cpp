/*
 * Sends real Qt mouse and key events to a text button and checks the frames that reach a UDP peer,
 * the outcome kept in LastSend and the send animation that goes with it. The mode decides which
 * events send and which payload they carry, and the global decimal separator decides how a number
 * is written. Further tests cover layout, the full send queue, saving and cloning, and the
 * property listing, whose payload rows appear according to the mode. Buttons are made and given
 * their sources before PrepareRun, and a connection has to be up before frames can arrive.
 */
#include "support/test_catalogue.h"
#include "support/udp_peer_fixture.h"

#include "elements/senders/uBRButton.h"
#include "foundation/uGlobalSettings.h"
#include "foundation/uNotifys.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"

#include "framework/core/uSendAnim.h"
#include <QCheckBox>
#include <QLabel>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

enum class TEvent { LeftClick, RightClick, RightPress, RightRelease, Space };

void Mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // Qt reports the buttons held after the event, so a press includes its own button and a
    // release does not.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void Key(QWidget* target, QEvent::Type type)
{
    // A Qt button clicks when the space key is released, so callers have to send both a press and
    // a release.
    QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(target, &event);
}

// Turns one table entry into the events a user would cause. RightPress and RightRelease are
// separate so that a test can look at each half of a right click.
void Fire(TBRButton* b, TEvent e)
{
    switch (e) {
    case TEvent::LeftClick:
        Mouse(b->B1, QEvent::MouseButtonPress, Qt::LeftButton);
        Mouse(b->B1, QEvent::MouseButtonRelease, Qt::LeftButton);
        break;
    case TEvent::RightClick:
        Mouse(b->B1, QEvent::MouseButtonPress, Qt::RightButton);
        Mouse(b->B1, QEvent::MouseButtonRelease, Qt::RightButton);
        break;
    case TEvent::RightPress:
        Mouse(b->B1, QEvent::MouseButtonPress, Qt::RightButton);
        break;
    case TEvent::RightRelease:
        Mouse(b->B1, QEvent::MouseButtonRelease, Qt::RightButton);
        break;
    case TEvent::Space:
        Key(b->B1, QEvent::KeyPress);
        Key(b->B1, QEvent::KeyRelease);
        break;
    }
}

// The user picks a word of a drop-down.
void Pick(QComboBox* box, int index)
{
    // setCurrentIndex does not emit activated, which Qt sends for a choice made by the user, so
    // the signal is emitted by hand.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

class ButtonTest : public UdpPeerTest {
protected:
    void SetUp() override
    {
        UdpPeerTest::SetUp();
        TBRButton::BuildFLSet();
        TBRButton::BuildListing();
    }
    void TearDown() override
    {
        // The separator is global, and the frame tests leave it at whatever their last row used.
        TGlobalSettings::SetDecimalSeparator(dsSystem);
        UdpPeerTest::TearDown();
    }

    TBRButton* NewButton(std::string source = "")
    {
        auto* b = static_cast<TBRButton*>(TBRButton::ElemCreate());
        b->SetSource(source);
        return b;
    }
    // Takes the mode by value, so tests can pass a literal without a local variable for each call.
    static void SetMode(TBRButton* b, int mode) { b->SetMode(mode); }
};

TEST_F(ButtonTest, NewButtonHasTheClassDefaults)
{
    TBRButton* b = NewButton();
    EXPECT_EQ(b->geometry(), QRect(0, 0, 100, 50));
    EXPECT_EQ(b->Frame.BrushColor, 0x707070);
    EXPECT_EQ(b->FrameColor, 0xC0C0C0);
    EXPECT_EQ(b->FrameWidth, 6);
    EXPECT_EQ(b->Denom, "Taster");
    EXPECT_EQ(b->Kind, 8);
    EXPECT_EQ(b->TypeName, "BRButton");
    EXPECT_EQ(b->Direction, 3);
    EXPECT_FALSE(b->Refresh);
    EXPECT_TRUE(b->ShowAnim);
    // The starting value differs from the expected one, so a getter that leaves its argument alone
    // would be noticed. The same goes for flag below.
    int mode = -1;
    b->GetMode(mode);
    EXPECT_EQ(mode, 0);
    bool flag = false;
    TBRButton::ShowDenomField.Get(b, flag);
    EXPECT_TRUE(flag);
    // The inner button is inset by the frame width less 1, here 5 on each side: 100 - 10 by 50 -
    // 10.
    EXPECT_EQ(b->B1->geometry(), QRect(5, 5, 90, 40));
    EXPECT_EQ(b->B1->text(), "Taster");
    // Both checks compare pointers: the field set and the listing belong to the class and are
    // shared by its buttons.
    EXPECT_EQ(b->FileSet, TBRButton::ClassSet());
    EXPECT_EQ(b->GetEditorListing(), TBRButton::Listing());

    // The name follows the current translation.
    TBRButton* other = nullptr;
    {
        const TScopedCatalogue english({{"ubrbutton.sbuttitel", "Button"}});
        other = NewButton();
    }
    // The catalogue is gone by now, so the name was taken when the button was created and does not
    // change with the language afterwards.
    EXPECT_EQ(other->Denom, "Button");
}

TEST_F(ButtonTest, CaptionAndLayout)
{
    Host->show(); // resize events reach shown elements at once
    TBRButton* b = NewButton("#5");
    struct Row {
        bool denom, source;
        QString caption;
    };
    for (const Row& r : {Row{true, true, "Taster =>#5"}, Row{true, false, "Taster"}, Row{false, true, "=>#5"},
                         Row{false, false, ""}}) {
        bool flag = r.denom;
        TBRButton::ShowDenomField.Set(b, flag);
        flag = r.source;
        TBRButton::ShowSourceField.Set(b, flag);
        EXPECT_EQ(b->B1->text(), r.caption);
    }
    b->resize(200, 80);
    EXPECT_EQ(b->B1->geometry(), QRect(5, 5, 190, 70));
    int fw = 10;
    b->SetFrameWidth(fw);
    // A frame width of 10 gives an inset of 9, so 200 - 18 = 182 and 80 - 18 = 62.
    EXPECT_EQ(b->B1->geometry(), QRect(9, 9, 182, 62));
    b->resize(10, 10);
    // The inset would leave 10 - 18 = -8, so the size is held at 0 and does not go negative.
    EXPECT_EQ(b->B1->geometry(), QRect(9, 9, 0, 0));
}

// mode x event x separator x value -> the frames at the device and the
// animation kind.
TEST_F(ButtonTest, ButtonFrames)
{
    TBRButton* b = NewButton("#7");
    PrepareRun();
    // The source must have been compiled by PrepareRun, otherwise the frames would be missing for
    // a reason other than the mode.
    ASSERT_TRUE(b->Compiled);
    ASSERT_TRUE(Connect());
    using V = std::vector<std::string>;
    struct Row {
        int mode;
        TEvent event;
        TDecimalSeparator separator;
        std::string text;
        double number;
        V frames;
        int kind; // 0: no send
    };
    // The button is shared, so the RightPress and RightRelease rows belong together in this order.
    // Numbers are written with up to 15 significant digits, as the row for one third shows, and
    // the separator also applies in front of an exponent: -1.5E20 becomes -1,5E20.
    const Row rows[] = {
        {0, TEvent::LeftClick, dsSystem, "", 0, V{"#7F1;"}, 1},
        {0, TEvent::Space, dsSystem, "", 0, V{"#7F1;"}, 1},
        {0, TEvent::RightClick, dsSystem, "", 0, V{}, 0},
        {1, TEvent::LeftClick, dsSystem, "", 0, V{"#7F1;", "#7F0;"}, 1},
        {1, TEvent::RightPress, dsSystem, "", 0, V{"#7F1;"}, 1},
        {1, TEvent::RightRelease, dsSystem, "", 0, V{"#7F0;"}, 1},
        {1, TEvent::Space, dsSystem, "", 0, V{}, 0},
        {2, TEvent::LeftClick, dsSystem, "Hallo", 0, V{"#7SHallo;"}, 1},
        {2, TEvent::LeftClick, dsSystem, "", 0, V{"#7S;"}, 1},
        // Sent as it stands; the device cuts it where it finds ";" and "#".
        {2, TEvent::LeftClick, dsSystem, "a;b#c", 0, V{"#7Sa;", "#c;"}, 1},
        {2, TEvent::Space, dsKomma, "Grüße", 0, V{"#7SGrüße;"}, 1},
        {2, TEvent::RightClick, dsSystem, "Hallo", 0, V{}, 0},
        {3, TEvent::LeftClick, dsSystem, "", 0.5, V{"#7F0.5;"}, 1},
        {3, TEvent::LeftClick, dsPoint, "", 0.5, V{"#7F0.5;"}, 1},
        {3, TEvent::LeftClick, dsKomma, "", 0.5, V{"#7F0,5;"}, 1},
        {3, TEvent::Space, dsKomma, "", 12.3, V{"#7F12,3;"}, 1},
        {3, TEvent::LeftClick, dsKomma, "", -1.5E20, V{"#7F-1,5E20;"}, 1},
        {3, TEvent::LeftClick, dsPoint, "", 1.0 / 3.0, V{"#7F0.333333333333333;"}, 1},
        {3, TEvent::RightClick, dsKomma, "", 0.5, V{}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "mode " << r.mode << " event " << static_cast<int>(r.event)
                                          << " separator " << r.separator << " " << r.text << r.number);
        SetMode(b, r.mode);
        std::string text = r.text;
        // Both payloads are written in each row, whatever the mode, so nothing is left over from
        // the row before.
        TBRButton::FreeTextField.Set(b, text);
        double number = r.number;
        TBRButton::FreeNumberField.Set(b, number);
        TGlobalSettings::SetDecimalSeparator(r.separator);
        // Cleared so that a kind of 0 after the event means that no send was tried, and not that
        // an old result is still there.
        b->LastSend = {};
        // Animations from earlier rows may still be running, so the check below looks for a rise
        // in the count and not for a fixed number.
        const int animations = TAnim::Running();
        Fire(b, r.event);
        EXPECT_EQ(FramesAtDevice(), r.frames);
        EXPECT_EQ(b->LastSend.Kind, r.kind);
        EXPECT_EQ(TAnim::Running() > animations, r.kind != 0);
    }
    SetMode(b, 2);
    std::string raw = "a;b#c";
    TBRButton::FreeTextField.Set(b, raw);
    b->B1MouseClick();
    // LastSend holds the frame as it was handed over, in one piece. The device makes two frames of
    // the same text and drops the b between them.
    EXPECT_EQ(b->LastSend.Frame, "#7Sa;b#c;");
}

TEST_F(ButtonTest, OutcomeDecidesFrameAndAnimation)
{
    Port->Filter.FilterActive = true;
    Port->Filter.FilterLow = 50;
    Port->Filter.FilterHigh = 59;
    TBRButton* bound = NewButton("#7");
    TBRButton* unbound = NewButton("");
    // A source that is a formula and not a plain channel cannot be sent to, so it is expected to
    // count as unbound.
    TBRButton* formula = NewButton("#5+1");
    TBRButton* filtered = NewButton("#60");
    TBRButton* quiet = NewButton("#7");
    bool off = false;
    // Turns off the animation alone; the frame must still go out and be reported as sent.
    quiet->SetShowAnim(off);
    PrepareRun();

    // Not connected: yellow, also for an unbound button.
    for (TBRButton* b : {bound, unbound}) {
        b->B1MouseClick();
        // Being disconnected takes precedence over being unbound. The frame is not queued in that
        // case, but the animation still runs.
        EXPECT_EQ(b->LastSend.Kind, skNotAccepted);
        EXPECT_FALSE(b->LastSend.Queued);
        EXPECT_TRUE(b->LastSend.Animated);
    }
    ASSERT_TRUE(Connect());
    struct Row {
        TBRButton* button;
        std::vector<std::string> frames;
        TSendKind kind;
        bool queued;
        bool animated;
    };
    // Queued and accepted are separate results: the frame for #60 enters the queue and is turned
    // down after that, while an unbound button does not get as far as the queue.
    const Row rows[] = {
        {unbound, {}, skUnbound, false, true},     {formula, {}, skUnbound, false, true},
        {filtered, {}, skNotAccepted, true, true}, {bound, {"#7F1;"}, skSent, true, true},
        {quiet, {"#7F1;"}, skSent, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button->Source.toStdString());
        const int animations = TAnim::Running();
        r.button->B1MouseClick();
        EXPECT_EQ(FramesAtDevice(), r.frames);
        EXPECT_EQ(r.button->LastSend.Kind, r.kind);
        EXPECT_EQ(r.button->LastSend.Queued, r.queued);
        EXPECT_EQ(r.button->LastSend.Animated, r.animated);
        EXPECT_EQ(TAnim::Running() > animations, r.animated);
    }
    // The animation runs along the top edge, in the colour of its kind.
    const int before = TAnim::Running();
    bound->B1MouseClick();
    ASSERT_EQ(TAnim::Running(), before + 1);
    // Runs the event loop so the animations can finish. Those started by the rows above have to
    // end too, as the count covers them all.
    PumpUntil([&] { return TAnim::Running() == 0; });
    EXPECT_EQ(TAnim::Running(), 0);
}

TEST_F(ButtonTest, FullSendQueueRaisesTheNoticeAndTheButtonGoesOn)
{
    TBRButton* b = NewButton("#7");
    PrepareRun();
    // Connected without a transmit thread: nothing drains the queue.
    Terminal.Connected = true;
    // 300 clicks are more than the queue takes when nothing empties it, which is what raises the
    // notice.
    for (int i = 0; i < 300; ++i)
        b->B1MouseClick();
    EXPECT_TRUE(TNotifys::IsPending(TNotifys::TNotice::SendLoss));
    EXPECT_EQ(b->LastSend.Kind, skNotAccepted); // no port is connected
    // The last click still counts as queued although the notice says that frames were lost, so a
    // full queue does not block the button.
    EXPECT_TRUE(b->LastSend.Queued);
    // The flag was set by hand and not by connecting, so it is also taken back by hand before the
    // fixture shuts down.
    Terminal.Connected = false;
}

TEST_F(ButtonTest, DisabledButtonIsHiddenInRun)
{
    TBRButton* b = NewButton("#7");
    bool on = true;
    b->SetDisabled(on);
    // isVisible needs visible parents; with the host hidden it would be false in both checks.
    Host->show();
    // The setting is static and takes effect at once on elements that already exist. It is turned
    // on again below, so later tests do not start with it off.
    TBRElement::SetHiddenElementsVisible(false);
    EXPECT_FALSE(b->isVisible());
    TBRElement::SetHiddenElementsVisible(true);
    EXPECT_TRUE(b->isVisible());
}

TEST_F(ButtonTest, SectionKeysByModeRoundTripAndClone)
{
    TBRButton* b = NewButton("#7");
    std::string text = "Hallo";
    TBRButton::FreeTextField.Set(b, text);
    double number = 2.5;
    TBRButton::FreeNumberField.Set(b, number);
    // The section name and the keys in front of the payload; tail holds those behind it. The
    // lambda puts the payload keys between the two, since the order of the keys is checked as
    // well.
    const std::vector<std::string> common{"BRBUTTON",   "disabled", "denom", "source", "showDenom",
                                          "showSource", "position", "size",  "mode"};
    const std::vector<std::string> tail{"font", "frameColor", "framewidth", "showAnim"};
    auto expected = [&](std::vector<std::string> middle) {
        std::vector<std::string> keys = common;
        keys.insert(keys.end(), middle.begin(), middle.end());
        keys.insert(keys.end(), tail.begin(), tail.end());
        return keys;
    };
    SetMode(b, 0);
    EXPECT_EQ(KeysOf(SaveSection(b)), expected({}));
    SetMode(b, 1);
    EXPECT_EQ(KeysOf(SaveSection(b)), expected({}));
    SetMode(b, 2);
    const std::string textSection = SaveSection(b);
    EXPECT_EQ(KeysOf(textSection), expected({"freeText"}));
    // The mode is saved as a word, not as its number 2.
    EXPECT_NE(textSection.find("mode freeText"), std::string::npos);
    SetMode(b, 3);
    EXPECT_EQ(KeysOf(SaveSection(b)), expected({"freeNumber"}));

    // A file with both payload keys loads both, whatever the mode.
    auto* loaded = static_cast<TBRButton*>(
        LoadSection("BRBUTTON\nmode standard\nfreeText \"Welt\"\nfreeNumber 1,25\nshowAnim false\n"));
    // The section has mode standard but both payloads, and its number uses a comma, which must be
    // read as 1.25. Keys it does not have keep the class defaults, such as the size of 100 by 50
    // and the name.
    ASSERT_NE(loaded, nullptr);
    std::string loadedText;
    TBRButton::FreeTextField.Get(loaded, loadedText);
    double loadedNumber = 0;
    TBRButton::FreeNumberField.Get(loaded, loadedNumber);
    EXPECT_EQ(loadedText, "Welt");
    EXPECT_EQ(loadedNumber, 1.25);
    EXPECT_FALSE(loaded->ShowAnim);
    EXPECT_EQ(loaded->size(), QSize(100, 50));
    EXPECT_EQ(loaded->Denom, "Taster");

    // Full round trip and clone (both payloads, whatever the mode).
    bool flag = true;
    TBRButton::ShowSourceField.Set(b, flag);
    flag = false;
    TBRButton::ShowDenomField.Set(b, flag);
    // The flag is still false here, so this hides the animation as the line above hid the name.
    b->SetShowAnim(flag);
    uDrawHelpers::TBRFont font{"DejaVu Sans", 12, 0x0000FF};
    TBRButton::FontField.Set(b, font);
    TColor colour = 0x123456;
    b->SetFrameColor(colour);
    b->setGeometry(20, 30, 120, 60);
    // Saved in mode 3 with the remaining settings changed from their defaults, so a setting lost
    // in loading would make the two texts differ.
    const std::string saved = SaveSection(b);
    TBRElement* again = LoadSection(saved);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(SaveSection(again), saved);
    // With the name hidden and the source shown, the caption is the source part alone.
    EXPECT_EQ(static_cast<TBRButton*>(again)->B1->text(), "=>#7");

    SetMode(b, 0);
    // In mode 0 a saved section would hold neither payload. Finding both in the copy shows that
    // Clone carries over more than a section does.
    b->Clone();
    auto* copy = static_cast<TBRButton*>(b->LastClone);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->pos(), QPoint(0, 0));
    std::string copyText;
    TBRButton::FreeTextField.Get(copy, copyText);
    double copyNumber = 0;
    TBRButton::FreeNumberField.Get(copy, copyNumber);
    EXPECT_EQ(copyText, "Hallo");
    EXPECT_EQ(copyNumber, 2.5);
    // The copy starts at 0, 0 while the original stands at 20, 30. The section includes the
    // position, so the original is moved there before the two are compared.
    b->move(0, 0);
    EXPECT_EQ(SaveSection(copy), SaveSection(b));
}

TEST_F(ButtonTest, ListingRowsAndModeSwitching)
{
    TEEListing* listing = TBRButton::Listing();
    ASSERT_NE(listing, nullptr);
    const auto& rows = listing->Entries;
    // The checks below use fixed row indices, so a wrong count has to stop the test before one of
    // them reads past the end. A row added to the listing shifts the indices below it.
    ASSERT_EQ(rows.size(), 20u);
    auto* title = dynamic_cast<TEEETitelActive*>(rows[0]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Caption, "Taster");
    for (std::size_t i : {1u, 4u, 7u, 11u, 13u, 17u, 19u})
        EXPECT_NE(dynamic_cast<TEEELinie*>(rows[i]), nullptr) << i;
    EXPECT_NE(dynamic_cast<TEEEZeichenUAuswahl*>(rows[2]), nullptr);
    EXPECT_NE(dynamic_cast<TEEEAusgangUAuswahl*>(rows[3]), nullptr);
    EXPECT_NE(dynamic_cast<TEEEIntPaar*>(rows[5]), nullptr);
    EXPECT_NE(dynamic_cast<TEEEIntPaar*>(rows[6]), nullptr);
    auto* mode = dynamic_cast<TEEEAuswahlbox*>(rows[8]);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->Label->text(), "Modus");
    ASSERT_EQ(mode->ComboBox->count(), 4);
    EXPECT_EQ(mode->ComboBox->itemText(0), "Standard (F1)");
    EXPECT_EQ(mode->ComboBox->itemText(1), "Ein-Aus-Signal (F1+F0)");
    EXPECT_EQ(mode->ComboBox->itemText(2), "Freitext Zeichen (S)");
    EXPECT_EQ(mode->ComboBox->itemText(3), "Freitext Zahl (F)");
    auto* textRow = dynamic_cast<TEEEZeichenfeld*>(rows[9]);
    ASSERT_NE(textRow, nullptr);
    EXPECT_EQ(textRow->Label->text(), "Ausgabetext (S):");
    auto* numberRow = dynamic_cast<TEEERealFeld*>(rows[10]);
    ASSERT_NE(numberRow, nullptr);
    EXPECT_EQ(numberRow->Caption, "Ausgabewert (F):");
    EXPECT_TRUE(textRow->isHidden());
    EXPECT_TRUE(numberRow->isHidden());
    auto* anim = dynamic_cast<TEEEAuswahlFeld*>(rows[12]);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->Label->text(), "Sendeanimation");
    EXPECT_EQ(anim->CheckBox->text(), "zeigen");
    EXPECT_NE(dynamic_cast<TEEEFont*>(rows[14]), nullptr);
    EXPECT_NE(dynamic_cast<TEEEFarbe*>(rows[15]), nullptr);
    EXPECT_NE(dynamic_cast<TEEEIntFeld*>(rows[16]), nullptr);
    auto* description = dynamic_cast<TEEEBeschreibung*>(rows[18]);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->height(), 140);

    // Showing a button in a mode shows its payload row and re-stacks.
    TBRButton* b = NewButton("#7");
    // Rows 9 and 10 are hidden and take up no height, so row 11 stands directly below the mode
    // row. This is the layout to return to later.
    const int lineBelow = rows[11]->y();
    EXPECT_EQ(lineBelow, rows[8]->y() + rows[8]->height());
    SetMode(b, 2);
    TEEListing::ShowListing(listing, b);
    EXPECT_FALSE(textRow->isHidden());
    EXPECT_TRUE(numberRow->isHidden());
    // The text row takes the place right under the mode row and pushes row 11 down by its own
    // height.
    EXPECT_EQ(textRow->y(), rows[8]->y() + rows[8]->height());
    EXPECT_EQ(rows[11]->y(), textRow->y() + textRow->height());
    Pick(mode->ComboBox, 3); // the user picks "freeNumber"
    // Reading the mode back from the button shows that the choice in the drop-down reached the
    // element and not just the listing.
    int picked = -1;
    b->GetMode(picked);
    EXPECT_EQ(picked, 3);
    EXPECT_TRUE(textRow->isHidden());
    EXPECT_FALSE(numberRow->isHidden());
    // The number row now starts where the text row did, since the hidden text row gives its height
    // back.
    EXPECT_EQ(numberRow->y(), rows[8]->y() + rows[8]->height());
    Pick(mode->ComboBox, 1);
    EXPECT_TRUE(textRow->isHidden());
    EXPECT_TRUE(numberRow->isHidden());
    // With neither payload row on show the gap closes again, back to the place measured at the
    // start.
    EXPECT_EQ(rows[11]->y(), lineBelow);

    // A language switch refills the same word list.
    QComboBox* box = mode->ComboBox;
    {
        // One entry is enough: the first word changes from Standard (F1) to Standard. SetUp builds
        // the listing again for the next test, so the English word does not stay.
        const TScopedCatalogue english({{"ubrbutton.sbutstandard", "Standard"}});
        TBRButton::BuildListing();
    }
    EXPECT_EQ(TBRButton::Listing(), listing);
    // The same drop-down with still four entries means that its words were replaced and not added
    // to the old ones.
    EXPECT_EQ(mode->ComboBox, box);
    EXPECT_EQ(box->count(), 4);
    EXPECT_EQ(box->itemText(0), "Standard");
}

} // namespace

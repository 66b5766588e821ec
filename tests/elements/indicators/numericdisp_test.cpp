/*
 * Checks the numeric display from the text of a number up to a running terminal. NumberText is
 * tested alone with a table. The other tests make a display and go through its fields and setters,
 * its saved section, its layout and its property listing. In a run a frame changes the value, but
 * the label follows only at the refresh tick. Text and number are kept apart: a text given to the
 * display leaves the number as it was.
 */
#include "support/element_fixture.h"
#include "support/test_catalogue.h"

#include "elements/indicators/uBRNumericDisp.h"
#include "foundation/uDrawHelpers.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"

#include <QCheckBox>
#include <QLabel>

#include <cmath>
#include <limits>

namespace {

// Prepares the class but makes no display, because the listing test needs none; the others call
// NewDisp themselves.
class NumericDispTest : public ElementClassTest {
protected:
    void SetUp() override
    {
        ElementClassTest::SetUp();
        TBRNumericDisp::BuildFLSet();
        TBRNumericDisp::BuildListing();
    }

    // ElemCreate returns the base type. The cast is unchecked and holds because the call goes to
    // this class's own creator.
    TBRNumericDisp* NewDisp() { return static_cast<TBRNumericDisp*>(TBRNumericDisp::ElemCreate()); }

    // T is deduced from the field alone, since type_identity_t keeps the value out of the
    // deduction; a literal such as 4 or true is then converted to the field's type. The by-value
    // parameter gives the field a variable to work on, so callers can pass temporaries.
    template <typename T>
    static void Set(TBRNumericDisp* d, const TFieldAccess<T>& field, std::type_identity_t<T> value)
    {
        field.Set(d, value);
    }
};

TEST(NumericDisplayText, GeneralFormatCutPaddedAndUnit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double value;
        int decimal;
        bool fixed;
        QString unit;
        bool showUnit;
        QString text;
    };
    // Decimals are cut, never rounded: 2/3 gives 0.66 and 12.99 gives 12, and -0.5 keeps its sign
    // as -0. The number carries 15 significant digits, so 1/3 with 20 fixed places is fifteen 3s
    // and five padded zeros. With an exponent the cut and the padding apply to the part before the
    // E, as in 1.2E-6 and 1.50E20. Fixed places pad even Nan, and the unit is added last, only
    // when it is switched on.
    const Row rows[] = {
        {13.3, 2, false, "", false, "13.3"},
        {13.3, 2, true, "", false, "13.30"},
        {2.0 / 3.0, 2, false, "", false, "0.66"},
        {12.99, 0, false, "", false, "12"},
        {-0.5, 0, false, "", false, "-0"},
        {12, 2, true, "", false, "12.00"},
        {12.7, 0, true, "", false, "12"},
        {12, 0, true, "", false, "12"},
        {1.0 / 3.0, 20, true, "", false, "0.33333333333333300000"},
        {-1234.5678, 2, false, "", false, "-1234.56"},
        {1.5E20, 2, true, "", false, "1.50E20"},
        {0.000001, 2, false, "", false, "1E-6"},
        {0.0000012345, 1, true, "", false, "1.2E-6"},
        {13.3, 2, false, " V", true, "13.3 V"},
        {13.3, 2, false, " V", false, "13.3"},
        {0, 3, true, "", false, "0.000"},
        {nan, 2, true, "", false, "Nan.00"},
        {nan, 2, false, " V", true, "Nan V"},
        {inf, 2, false, "", false, "+Inf"},
        {-inf, 0, false, "", false, "-Inf"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TBRNumericDisp::NumberText(r.value, r.decimal, r.fixed, r.unit, r.showUnit), r.text)
            << r.value << " " << r.decimal << " " << r.fixed;
}

TEST_F(NumericDispTest, NewDisplayHasTheClassDefaults)
{
    TBRNumericDisp* d = NewDisp();
    EXPECT_EQ(d->geometry(), QRect(0, 0, 200, 50));
    EXPECT_EQ(d->FrameWidth, 6);
    EXPECT_EQ(d->FrameColor, 0xC0C0C0);
    EXPECT_EQ(d->Frame.BrushColor, 0xFFFFFF);
    EXPECT_EQ(d->ValueText->text(), "0");
    EXPECT_EQ(d->NameText->text(), "");
    EXPECT_EQ(d->Kind, 2);
    EXPECT_EQ(d->TypeName, "BRNumericDisp");
    EXPECT_EQ(d->Direction, 1);
    EXPECT_TRUE(d->Refresh);
    EXPECT_TRUE(d->Numeric);
    // The display shares the field set and the listing of its class; it has no copies of its own.
    EXPECT_EQ(d->FileSet, TBRNumericDisp::ClassSet());
    EXPECT_EQ(d->GetEditorListing(), TBRNumericDisp::Listing());
    EXPECT_EQ(d->ValueText->font().pointSize(), 16);
    EXPECT_EQ(d->ValueText->textFormat(), Qt::PlainText);
    EXPECT_FALSE(d->ValueText->autoFillBackground());
    EXPECT_EQ(d->ValueText->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(d->NameText->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_TRUE(d->EditHandle);
    // ElemCreate also enters the new element at the end of the first sheet's list.
    EXPECT_EQ(Sheet(0)->Elements.back(), d);
}

TEST_F(NumericDispTest, SectionWritesTheFifteenKeysInOrder)
{
    // KeysOf puts the section name first, so sixteen strings stand for fifteen keys. Neither the
    // current nor the initial value is among them.
    TBRNumericDisp* d = NewDisp();
    EXPECT_EQ(KeysOf(SaveSection(d)),
              (std::vector<std::string>{"BRNUMERICDISP", "disabled", "denom", "source", "unit", "position", "size",
                                        "showName", "showSource", "showUnit", "decimal", "fixedDecimal", "font",
                                        "bckGndColor", "frameColor", "framewidth"}));
}

TEST_F(NumericDispTest, RoundTripCloneAndMissingKeys)
{
    TBRNumericDisp* d = NewDisp();
    // The setters take references, so one variable is filled again for each call instead of
    // passing literals.
    std::string text = "Temp";
    d->SetDenom(text);
    text = "#5+1";
    d->SetSource(text);
    Set(d, TBRNumericDisp::UnitField, std::string(" °C"));
    Set(d, TBRNumericDisp::ShowNameField, true);
    Set(d, TBRNumericDisp::ShowSourceField, true);
    Set(d, TBRNumericDisp::ShowUnitField, true);
    Set(d, TBRNumericDisp::DecimalField, 4);
    Set(d, TBRNumericDisp::FixedDecimalField, true);
    Set(d, TBRNumericDisp::FontField, uDrawHelpers::TBRFont{"DejaVu Sans", 11, 0x0000FF, true});
    TColor colour = 0x112233;
    d->SetBckGndColor(colour);
    colour = 0x445566;
    d->SetFrameColor(colour);
    int number = 4;
    d->SetFrameWidth(number);
    d->setGeometry(30, 40, 150, 60);
    bool on = true;
    d->SetDisabled(on);

    // Each setting above differs from its default, so a key that is lost in saving or loading
    // shows up as a difference between the two section texts.
    const std::string saved = SaveSection(d);
    TBRElement* loaded = LoadSection(saved);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded, d);
    EXPECT_EQ(SaveSection(loaded), saved);
    // The caption is not stored. It is put together again from name, formula and the two show
    // flags while loading.
    EXPECT_EQ(static_cast<TBRNumericDisp*>(loaded)->NameText->text(), "Temp=#5+1=");

    d->Clone();
    ASSERT_NE(d->LastClone, nullptr);
    EXPECT_EQ(d->LastClone->pos(), QPoint(0, 0));
    // The clone sits at 0, 0 whatever the place of its original, so the original is moved there
    // first; otherwise the position key would differ.
    d->move(0, 0);
    EXPECT_EQ(SaveSection(d->LastClone), SaveSection(d));

    // Keys that the section lacks leave the defaults of a new display in place.
    auto* sparse = static_cast<TBRNumericDisp*>(LoadSection("BRNUMERICDISP\ndecimal 3\n"));
    ASSERT_NE(sparse, nullptr);
    int decimal = 0;
    TBRNumericDisp::DecimalField.Get(sparse, decimal);
    EXPECT_EQ(decimal, 3);
    EXPECT_EQ(sparse->size(), QSize(200, 50));
    EXPECT_EQ(sparse->FrameWidth, 6);
    EXPECT_EQ(sparse->ValueText->font().pointSize(), 16);
    EXPECT_EQ(sparse->ValueText->text(), "0");
}

TEST_F(NumericDispTest, DecimalIsClampedAndRestoresTheNumber)
{
    TBRNumericDisp* d = NewDisp();
    Set(d, TBRNumericDisp::FixedDecimalField, true);
    d->SetValue(1.0 / 3.0);
    // With Changed cleared no value is waiting for a refresh, so the new text below must come from
    // setting the decimals.
    d->Changed = false;
    int decimal = 25;
    TBRNumericDisp::DecimalField.Set(d, decimal);
    TBRNumericDisp::DecimalField.Get(d, decimal);
    EXPECT_EQ(decimal, 20);
    EXPECT_EQ(d->ValueText->text(), "0.33333333333333300000");
    // Puts a text in the way, to see that setting the decimals brings the number back: 1/3 cut to
    // 0 places is "0".
    d->SetText("text");
    decimal = -1;
    TBRNumericDisp::DecimalField.Set(d, decimal); // stored again as a number, so it shows
    TBRNumericDisp::DecimalField.Get(d, decimal);
    EXPECT_EQ(decimal, 0);
    EXPECT_EQ(d->ValueText->text(), "0");
    EXPECT_TRUE(d->Numeric);
}

TEST_F(NumericDispTest, UnitKeepsItsFirstTenCharacters)
{
    TBRNumericDisp* d = NewDisp();
    // The limit counts characters, not bytes. The degree sign takes two bytes in UTF-8 but counts
    // once, so with C there is room for eight digits.
    Set(d, TBRNumericDisp::UnitField, std::string("°C12345678901"));
    std::string unit;
    TBRNumericDisp::UnitField.Get(d, unit);
    EXPECT_EQ(unit, "°C12345678");
    Set(d, TBRNumericDisp::ShowUnitField, true);
    EXPECT_EQ(d->ValueText->text(), "0°C12345678");
    // A character outside the basic plane counts once and is never split.
    Set(d, TBRNumericDisp::UnitField, std::string("\U0001D449123456789AB"));
    // The first character takes four bytes in UTF-8 and two units in a QString, yet nine digits
    // still fit after it: 1 + 9 = 10.
    TBRNumericDisp::UnitField.Get(d, unit);
    EXPECT_EQ(unit, "\U0001D449123456789");
}

TEST_F(NumericDispTest, TextsNeverChangeTheNumberAndResetShowsZero)
{
    TBRNumericDisp* d = NewDisp();
    d->SetValue(12.3);
    d->UpdateDisplay();
    EXPECT_EQ(d->ValueText->text(), "12.3");
    // UpdateDisplay formats the stored number again, so the label is back at 12.3 whatever the
    // text did.
    d->SetText("Hallo");
    d->UpdateDisplay();
    EXPECT_EQ(d->ValueText->text(), "12.3");
    EXPECT_FALSE(d->Changed);

    // ResetValue goes to 0 and not to the initial value 7, and formats that 0 with the current
    // decimals.
    double initial = 7;
    d->SetInitialValue(initial);
    Set(d, TBRNumericDisp::DecimalField, 3);
    Set(d, TBRNumericDisp::FixedDecimalField, true);
    d->ResetValue();
    EXPECT_EQ(d->ValueText->text(), "0.000");
    EXPECT_EQ(d->GetValue(), 0.0);
}

TEST_F(NumericDispTest, NameTextFromNameAndFormula)
{
    TBRNumericDisp* d = NewDisp();
    std::string text = "Temp";
    d->SetDenom(text);
    text = "#5+1";
    d->SetSource(text);
    struct Row {
        bool showName, showSource;
        QString caption;
    };
    // Each part brings its own equals sign, so a part that is switched off leaves none behind.
    for (const Row& r :
         {Row{false, false, ""}, Row{true, false, "Temp="}, Row{false, true, "#5+1="}, Row{true, true, "Temp=#5+1="}}) {
        Set(d, TBRNumericDisp::ShowNameField, r.showName);
        Set(d, TBRNumericDisp::ShowSourceField, r.showSource);
        EXPECT_EQ(d->NameText->text(), r.caption);
    }
    // The last row left both flags on. An empty name or formula must drop out together with its
    // equals sign all the same.
    text = "";
    d->SetDenom(text);
    EXPECT_EQ(d->NameText->text(), "#5+1=");
    d->SetSource(text);
    EXPECT_EQ(d->NameText->text(), "");
}

TEST_F(NumericDispTest, LayoutFollowsSizeFrameNameAndFont)
{
    Host->show(); // resize events reach shown elements at once
    TBRNumericDisp* d = NewDisp();
    // No name: the value spans from f - 3 to W - f - 3.
    EXPECT_EQ(d->NameText->geometry(), QRect(9, 6, 0, 38));
    // With frame 6 the value starts at 6 - 3 = 3 and is 200 - 12 = 188 wide, which ends it at 191
    // = 200 - 6 - 3.
    EXPECT_EQ(d->ValueText->geometry(), QRect(3, 6, 188, 38));

    std::string name = "Druck";
    d->SetDenom(name);
    Set(d, TBRNumericDisp::ShowNameField, true);
    // The width of the name depends on the installed fonts, so it is measured anew at each call.
    // The value box starts at f + n - 3, six pixels before the name box ends at f + 3 + n. Its
    // width stops at 0 and never turns negative.
    auto check = [d](int f) {
        const int n = uDrawHelpers::TextWidthOf(d->NameText->text(), d->NameText->font());
        EXPECT_GT(n, 0);
        EXPECT_EQ(d->NameText->geometry(), QRect(f + 3, f, n, d->height() - 2 * f));
        EXPECT_EQ(d->ValueText->geometry(),
                  QRect(f + n - 3, f, std::max(d->width() - 2 * f - n, 0), d->height() - 2 * f));
    };
    check(6);
    d->resize(300, 80);
    check(6);
    int f = 10;
    d->SetFrameWidth(f);
    check(10);
    // A larger font widens the name, so the layout must be worked out again without a resize.
    Set(d, TBRNumericDisp::FontField, uDrawHelpers::TBRFont{"default", 30});
    EXPECT_EQ(d->NameText->font().pointSize(), 30);
    check(10);
    d->resize(40, 80); // narrower than the name: the value gets no width
    check(10);
    EXPECT_EQ(d->ValueText->width(), 0);
}

TEST_F(NumericDispTest, ValueChangesOnlyOnTheRefreshTick)
{
    TBRNumericDisp* d = NewDisp();
    std::string formula = "#5+1";
    d->SetSource(formula);
    // The formula has to be compiled before a frame can be evaluated, which the assertion after
    // this call makes sure of.
    PrepareRun();
    ASSERT_TRUE(d->Compiled);
    // The frame has a decimal comma: 12,3 on channel 5 plus 1 gives 13.3. It is already received
    // here, but the label still shows 0 until the tick.
    Terminal.ReceiveFrame("#5F12,3;", nullptr, true);
    EXPECT_EQ(d->ValueText->text(), "0");
    Terminal.Run().RefreshTimerTick();
    EXPECT_EQ(d->ValueText->text(), "13.3");
    // A text frame on the same channel must not disturb the number shown.
    Simulate("#5SHallo;");
    EXPECT_EQ(d->ValueText->text(), "13.3");
}

TEST_F(NumericDispTest, ListingHasTheRowsInOrder)
{
    TEEListing* listing = TBRNumericDisp::Listing();
    ASSERT_NE(listing, nullptr);
    const auto& rows = listing->Entries;
    // Stops the test on a wrong count, because the indices below reach up to 18.
    ASSERT_EQ(rows.size(), 19u);
    auto at = [&](std::size_t i) { return rows[i]; };
    auto* title = dynamic_cast<TEEETitelActive*>(at(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Caption, "Numerische Digitalanzeige");
    // These rows are the separator lines between the groups of settings. The index is printed to
    // tell which one failed.
    for (std::size_t i : {1u, 5u, 8u, 11u, 16u, 18u})
        EXPECT_NE(dynamic_cast<TEEELinie*>(at(i)), nullptr) << i;
    auto* name = dynamic_cast<TEEEZeichenUAuswahl*>(at(2));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Label->text(), "Name");
    EXPECT_NE(dynamic_cast<TEEEEingangUAuswahl*>(at(3)), nullptr);
    auto* unit = dynamic_cast<TEEEZeichenUAuswahl*>(at(4));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Label->text(), "Einheit");
    auto* pos = dynamic_cast<TEEEIntPaar*>(at(6));
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->Caption, "Position");
    auto* size = dynamic_cast<TEEEIntPaar*>(at(7));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->Caption, "Abmaße");
    EXPECT_EQ(size->Caption1, "Breite");
    EXPECT_EQ(size->Caption2, "Höhe");
    auto* decimal = dynamic_cast<TEEEIntFeld*>(at(9));
    ASSERT_NE(decimal, nullptr);
    EXPECT_EQ(decimal->Caption, "Nachkommastellen");
    auto* fixed = dynamic_cast<TEEEAuswahlFeld*>(at(10));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->Label->text(), "Feste Kommastellen");
    auto* font = dynamic_cast<TEEEFont*>(at(12));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Caption, "Schriftart");
    auto* back = dynamic_cast<TEEEFarbe*>(at(13));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Caption, "Hintergrundfarbe");
    auto* frame = dynamic_cast<TEEEFarbe*>(at(14));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Caption, "Rahmenfarbe");
    auto* width = dynamic_cast<TEEEIntFeld*>(at(15));
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->Caption, "Rahmenbreite");
    auto* description = dynamic_cast<TEEEBeschreibung*>(at(17));
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->height(), 140);
    EXPECT_TRUE(listing->Area()->isHidden());

    // A second build re-runs on the same rows.
    {
        // The catalogue must still be in force while BuildListing runs, hence the block around
        // both.
        const TScopedCatalogue english({{"ubrnumericdisp.snumidecimal", "Decimals"}});
        TBRNumericDisp::BuildListing();
    }
    // The listing and its rows stay the same objects and only their texts change. That is why the
    // decimal pointer from above can still be read for the new caption.
    EXPECT_EQ(TBRNumericDisp::Listing(), listing);
    EXPECT_EQ(listing->Entries.size(), 19u);
    EXPECT_EQ(decimal->Caption, "Decimals");
}

} // namespace

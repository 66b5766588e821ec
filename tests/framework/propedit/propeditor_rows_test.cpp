/*
 * Drives property-editor rows against a recording test element and checks what they display, what
 * they store and when they reload. A typical test calls Show(), fetches a row by its index with
 * probe.At, types or clicks, and then compares the element's fields and its Log of setter calls
 * with the widget texts. Dialogs are answered by the dialogs object: an unset answer acts as
 * cancel, and its Asked lists record each request. TFileLoad::EntryIndex is global, so tests that
 * check it first set it to a number the row would not write.
 */
#include "framework/propedit/propedit_fixture.h"
#include "foundation/uConvert.h"
#include "framework/widgets/uBuiltInImages.h"
#include "framework/widgets/uRibbonButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <ostream>

namespace {

// A row that does not fill its background still has a palette colour, but that says nothing about
// the row itself; -1 marks this case.
TColor RowColor(const QWidget* row)
{
    return row->autoFillBackground() ? uDrawHelpers::FromQColor(row->palette().color(QPalette::Window)) : -1;
}

} // namespace

// ---- text rows -------------------------------------------------------------------

TEST_F(PropEditTest, TextRowsShowTheirLayoutsColoursAndCaptions)
{
    auto* input = probe.At<TEEEEingangUAuswahl>(rInput);
    EXPECT_EQ(RowColor(input), 0xFEEDDC);
    EXPECT_EQ(input->EqualsLabel->text(), "=");
    EXPECT_EQ(input->EqualsLabel->x(), 128);
    EXPECT_EQ(input->Label->text(), "Eingang");
    EXPECT_EQ(input->CheckBox->text(), "Zeigen");
    EXPECT_EQ(input->Edit->geometry(), QRect(140, 7, 150, 20));
    // Laid out at (300, 9) 60 x 20; the box grows with its caption up to the
    // row's right end, so "Zeigen" is never cut off by a wider font.
    EXPECT_EQ(input->CheckBox->pos(), QPoint(300, 9));
    EXPECT_EQ(input->CheckBox->height(), 20);
    // The upper bound 80 comes from the row width of 380 less the box's left edge at 300. A size
    // hint of 50 gives 60, 70 stays 70, and 95 is held at 80.
    EXPECT_EQ(input->CheckBox->width(), std::clamp(input->CheckBox->sizeHint().width(), 60, 80));

    auto* output = probe.At<TEEEEingang>(rOutput);
    EXPECT_EQ(RowColor(output), 0xDCFEDF);
    EXPECT_EQ(output->EqualsLabel->text(), "=>");
    EXPECT_EQ(output->EqualsLabel->x(), 118);
    EXPECT_EQ(output->Label->text(), "Ausgang");

    auto* text = probe.At<TEEEZeichenfeld>(rName);
    EXPECT_EQ(RowColor(text), -1) << "takes the listing's colour";
    EXPECT_EQ(text->Edit->geometry(), QRect(140, 7, 220, 20));
}

TEST_F(PropEditTest, TextRowsStoreTheTypedTextUnchangedWithoutReloading)
{
    Show();
    auto* text = probe.At<TEEEZeichenfeld>(rName);
    // Leading and trailing blanks, an empty text and non-ASCII letters must all survive; an empty
    // text is stored like any other value and does not count as a cancel.
    for (const QString& typed : {QStringLiteral("  Mit Blanks "), QString(), QStringLiteral("Grüße")}) {
        Type(text->Edit, typed);
        EXPECT_EQ(QStr(element.Name), typed);
    }
    auto* output = probe.At<TEEEEingang>(rOutput);
    Type(output->Edit, QStringLiteral("#12"));
    EXPECT_EQ(element.Output, "#12");
    // Three typed texts give exactly three Name calls, so each edit stores once and typing in the
    // output row does not touch this property.
    EXPECT_EQ(element.Log.Count("Name"), 3);
    // The field keeps the typed text even when the element changes it.
    element.Name = "anders";
    Type(text->Edit, QStringLiteral("x"));
    EXPECT_EQ(text->Edit->text(), "x");
}

TEST_F(PropEditTest, TextWithCheckBoxStoresTextAndFlagSeparately)
{
    Show();
    auto* input = probe.At<TEEEEingangUAuswahl>(rInput);
    EXPECT_EQ(input->Edit->text(), "#5");
    EXPECT_TRUE(input->CheckBox->isChecked());
    Type(input->Edit, QStringLiteral("#6+1"));
    EXPECT_EQ(element.Log.Count("Source"), 1);
    EXPECT_EQ(element.Log.Count("ShowSource"), 0);
    input->CheckBox->click();
    // The count is still 1 after the click: the box has its own setter and does not store the text
    // a second time.
    EXPECT_EQ(element.Log.Count("Source"), 1);
    EXPECT_EQ(element.Log.Last("ShowSource"), "0");
    EXPECT_FALSE(element.ShowSource);
}

TEST_F(PropEditTest, IndexedTextRowWritesItsIndexBeforeEveryCall)
{
    auto* text = probe.At<TEEEZeichenfeld>(rName);
    text->Indexed = true;
    text->Index = 7;
    Show();
    // Overwriting the index after Show() proves that LoadValue itself writes 7, not just the first
    // display.
    TFileLoad::EntryIndex = 0;
    text->LoadValue(&element);
    EXPECT_EQ(TFileLoad::EntryIndex, 7);
    // The same check for the storing path, which has to set the index again because other code may
    // have moved it since the load.
    TFileLoad::EntryIndex = 1;
    Type(text->Edit, QStringLiteral("a"));
    EXPECT_EQ(TFileLoad::EntryIndex, 7);
    // An unindexed row leaves the index alone.
    TFileLoad::EntryIndex = 2;
    Type(probe.At<TEEEEingang>(rOutput)->Edit, QStringLiteral("#1"));
    EXPECT_EQ(TFileLoad::EntryIndex, 2);
}

// ---- number rows -----------------------------------------------------------------

struct TNumberCase {
    // Position in the listing's Entries, given by the same r... constants that probe.At takes.
    int Row;
    int Field; // 1 or 2; single rows use 1
    const char* Typed;
    const char* Property; // the setter expected, or "" for none
    // Counts all setter calls, not just those of Property, so a case also shows that no other
    // setter ran.
    int Calls;
    const char* Stored;   // the setter's argument as logged
    const char* Field1;   // texts shown afterwards
    // Not compared for single rows, which have no second edit.
    const char* Field2;
};

// Readable test names: the row, the field and the typed text.
void PrintTo(const TNumberCase& c, std::ostream* os)
{
    *os << "row " << c.Row << " field " << c.Field << " \"" << c.Typed << "\"";
}

class NumberRowTest : public PropEditTest, public ::testing::WithParamInterface<TNumberCase> {
protected:
    // Maps a row index to its edit fields whatever the row's kind; the second pointer is null for
    // a single field. The last cast is used without a check, so the index must name a single, pair
    // or double number row.
    std::pair<QLineEdit*, QLineEdit*> Fields(int row)
    {
        TEEEintrag* entry = probe.Listing->Entries[static_cast<std::size_t>(row)];
        if (auto* single = dynamic_cast<TEEEEinfachFeld*>(entry)) {
            return {single->Edit, nullptr};
        }
        if (auto* pair = dynamic_cast<TEEEPaarFeld*>(entry)) {
            return {pair->Edit1, pair->Edit2};
        }
        auto* both = dynamic_cast<TEEEDoppelFeld*>(entry);
        return {both->Edit1, both->Edit2};
    }
};

TEST_P(NumberRowTest, StoresValidNumbersAndShowsWhatTheLayoutShows)
{
    const TNumberCase& c = GetParam();
    Show();
    // Drops whatever was logged up to here, so the counts below cover the typing alone.
    element.Log.Calls.clear();
    auto [edit1, edit2] = Fields(c.Row);
    Type(c.Field == 1 ? edit1 : edit2, QString::fromUtf8(c.Typed));
    int calls = 0;
    for (const auto& call : element.Log.Calls) {
        if (call.first == c.Property) {
            ++calls;
        }
    }
    EXPECT_EQ(static_cast<int>(element.Log.Calls.size()), c.Calls);
    // Together with the size check above, this pins the one call in a one-call case to Property. A
    // case with two calls would need one from Property and one from another setter.
    EXPECT_EQ(calls, c.Calls > 0 ? 1 : 0);
    if (c.Calls > 0) {
        EXPECT_EQ(element.Log.Last(c.Property), c.Stored);
    }
    EXPECT_EQ(edit1->text(), QString::fromUtf8(c.Field1));
    if (edit2) {
        EXPECT_EQ(edit2->text(), QString::fromUtf8(c.Field2));
    }
}

// Two cases traced: in rNumber, "150" leads to one Number call logged as 100, and the reload shows
// 100. In rPair, "0042" passes 42 to X, but the field still reads "0042" because that row does not
// reload. In rRealPair a rejected "12a" is replaced by the stored 1.5, while rPair leaves it
// standing.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberRowTest,
    ::testing::Values(
        // single integer: valid -> setter, then the kept value shows
        TNumberCase{rNumber, 1, "150", "Number", 1, "100", "100", ""},
        TNumberCase{rNumber, 1, "+5", "Number", 0, "", "+5", ""},
        TNumberCase{rNumber, 1, "0042", "Number", 1, "42", "42", ""},
        TNumberCase{rNumber, 1, "-7", "Number", 1, "0", "0", ""},
        TNumberCase{rNumber, 1, "12a", "Number", 0, "", "12a", ""},
        TNumberCase{rNumber, 1, "", "Number", 0, "", "", ""},
        // single real: either separator, shown in the shortest form
        TNumberCase{rReal, 1, "1,5", "Real", 1, "1.500000", "1.5", ""},
        TNumberCase{rReal, 1, "1.5", "Real", 1, "1.500000", "1.5", ""},
        TNumberCase{rReal, 1, "0.10", "Real", 1, "0.100000", "0.1", ""},
        TNumberCase{rReal, 1, "x", "Real", 0, "", "x", ""},
        // integer pair: only the finished field, never reloaded
        TNumberCase{rPair, 2, "10000", "Y", 1, "10000", "1", "10000"},
        TNumberCase{rPair, 1, "12a", "X", 0, "", "12a", "2"},
        TNumberCase{rPair, 1, "0042", "X", 1, "42", "0042", "2"},
        // real pair: only the finished field, both always reloaded
        TNumberCase{rRealPair, 1, "12a", "Min", 0, "", "1.5", "2.5"},
        TNumberCase{rRealPair, 2, "3,25", "Max", 1, "3.250000", "1.5", "3.25"},
        TNumberCase{rRealPair, 1, "", "Min", 0, "", "1.5", "2.5"}));

TEST_F(PropEditTest, TwoValueRowStoresBothValidFieldsAndKeepsTheTexts)
{
    Show();
    auto* row = probe.At<TEEEIntDoppel>(rDouble);
    // setText alone stores nothing; finishing the second field then stores both, A before B. The
    // leading zeros stay visible although 11 was stored.
    row->Edit1->setText(QStringLiteral("0011"));
    Type(row->Edit2, QStringLiteral("22"));
    EXPECT_EQ(element.Log.Calls,
              (std::vector<std::pair<std::string, std::string>>{{"A", "11"}, {"B", "22"}}));
    EXPECT_EQ(row->Edit1->text(), "0011");
    element.Log.Calls.clear();
    // An invalid field is skipped on its own and does not hold back its valid neighbour, so B is
    // stored and A is not called.
    row->Edit1->setText(QStringLiteral("bad"));
    Type(row->Edit2, QStringLiteral("23"));
    EXPECT_EQ(element.Log.Calls, (std::vector<std::pair<std::string, std::string>>{{"B", "23"}}));

    auto* reals = probe.At<TEEERealDoppel>(rRealDouble);
    EXPECT_EQ(reals->Edit1->text(), "0.25");
    Type(reals->Edit1, QStringLiteral("1,5"));
    EXPECT_EQ(element.RA, 1.5);
    EXPECT_EQ(element.RB, 0.75);
    // The comma stays because this row is not reloaded after storing; the single real row turns
    // the same input into "1.5".
    EXPECT_EQ(reals->Edit1->text(), "1,5");
}

TEST_F(PropEditTest, NumberRowsShowLabelsAndCutCaptionCopies)
{
    auto* pair = probe.At<TEEEIntPaar>(rPair);
    EXPECT_EQ(pair->Label1->text(), "x =");
    EXPECT_EQ(pair->Edit1->geometry(), QRect(195, 7, 50, 20));
    EXPECT_EQ(pair->Edit2->geometry(), QRect(310, 7, 50, 20));
    // The stored copies are cut, the labels are not: 40 letters become 32 in Caption, and the 12
    // characters of the second text become 10 in Caption1 while Label1 shows them all.
    pair->SetCaptions(QString(40, QLatin1Char('a')), QStringLiteral("0123456789AB"), QStringLiteral("y"));
    EXPECT_EQ(pair->Caption.size(), 32);
    EXPECT_EQ(pair->Caption1, "0123456789");
    EXPECT_EQ(pair->Label1->text(), "0123456789AB");
    // An element may disable a pair's fields and write into them.
    pair->Edit1->setEnabled(false);
    pair->Edit1->setText(QStringLiteral("640"));
    EXPECT_EQ(pair->Edit1->text(), "640");
}

// ---- colour and font rows --------------------------------------------------------

struct TColorCase {
    const char* Typed;
    // When false, the setter must not run and Color holds the starting value 0xFF00.
    bool Stored;
    TColor Color; // the swatch and the element afterwards
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// TColorCase.
void PrintTo(const TColorCase& c, std::ostream* os)
{
    *os << '"' << c.Typed << '"';
}

class ColorRowTest : public PropEditTest, public ::testing::WithParamInterface<TColorCase> {};

TEST_P(ColorRowTest, TypedColoursAreStoredAtOnceOrIgnored)
{
    Show();
    auto* row = probe.At<TEEEFarbe>(rColor);
    // The ignored inputs are judged by the colour staying at 0xFF00, so the start value is
    // asserted before anything is typed.
    ASSERT_EQ(row->Edit->text(), "$0000FF00");
    Type(row->Edit, QString::fromUtf8(GetParam().Typed));
    EXPECT_EQ(element.Log.Count("Color"), GetParam().Stored ? 1 : 0);
    EXPECT_EQ(element.Color, GetParam().Color);
    EXPECT_EQ(row->ColorShape->BrushColor(), GetParam().Color);
    EXPECT_EQ(row->DialogColor, GetParam().Color);
    EXPECT_EQ(row->Edit->text(), QString::fromUtf8(GetParam().Typed)) << "the typed form stays";
    // A refresh reloads the row and replaces the typed form with the standard one: after "255" the
    // field shows the text for 0xFF, and after "red" the unchanged 0xFF00 returns.
    TPropertyEditor::RefreshValues();
    EXPECT_EQ(row->Edit->text(), QStr(uConvert::ColorToText(GetParam().Color)));
}

// Hexadecimal with a dollar sign and plain decimal both lead to 0xFF. A colour name and an empty
// text are not parsed, so the element keeps 0xFF00.
INSTANTIATE_TEST_SUITE_P(Table, ColorRowTest,
                         ::testing::Values(TColorCase{"$0000FF", true, 0xFF}, TColorCase{"255", true, 0xFF},
                                           TColorCase{"red", false, 0xFF00}, TColorCase{"", false, 0xFF00}));

TEST_F(PropEditTest, ColourDialogStoresOnlyOnConfirm)
{
    Show();
    auto* row = probe.At<TEEEFarbe>(rColor);
    row->Indexed = true;
    row->Index = 4;
    TFileLoad::EntryIndex = 0;
    // No answer is set yet, so this dialog is cancelled; the request is still recorded and shows
    // that the dialog starts from the element's current colour.
    row->PickClick();
    ASSERT_EQ(dialogs.ColorAsked, std::vector<TColor>{0xFF00});
    EXPECT_EQ(element.Log.Count("Color"), 0);
    EXPECT_EQ(TFileLoad::EntryIndex, 0) << "a cancelled dialog does not touch the index";
    dialogs.ColorAnswer = 0x123456;
    // The real button must reach the same path as PickClick(). A confirmed colour updates the text
    // and swatch at once, and the index is written just before the store.
    row->PickButton->Click();
    EXPECT_EQ(element.Color, 0x123456);
    EXPECT_EQ(row->Edit->text(), "$00123456");
    EXPECT_EQ(row->ColorShape->BrushColor(), 0x123456);
    EXPECT_EQ(TFileLoad::EntryIndex, 4);
}

struct TFontCase {
    const char* Size;
    // Stored and Shown differ on purpose: a size of "0" is stored as 9 while the field keeps "0".
    int Stored;
    const char* Shown;
};

void PrintTo(const TFontCase& c, std::ostream* os)
{
    *os << "size \"" << c.Size << '"';
}

class FontRowTest : public PropEditTest, public ::testing::WithParamInterface<TFontCase> {};

TEST_P(FontRowTest, SizeBelowOneBecomesNineAndAnInvalidSizeIsRestored)
{
    Show();
    auto* row = probe.At<TEEEFont>(rFont);
    // The name is set without finishing the edit, so the size edit has to carry it along: one Font
    // call stores both fields.
    row->NameEdit->setText(QStringLiteral("Courier"));
    Type(row->SizeEdit, QString::fromUtf8(GetParam().Size));
    EXPECT_EQ(element.Font.Name, "Courier");
    EXPECT_EQ(element.Font.Size, GetParam().Stored);
    // The row writes a whole font, so the colour, which has no text field here, must come through
    // unchanged.
    EXPECT_EQ(element.Font.Color, 0x0000FF);
    EXPECT_EQ(row->SizeEdit->text(), QString::fromUtf8(GetParam().Shown));
    EXPECT_EQ(element.Log.Count("Font"), 1);
}

// "0" and "-3" are valid numbers below one and become 9 without a reload. "abc" is no number, so
// the old size 10 is kept and put back into the field.
INSTANTIATE_TEST_SUITE_P(Table, FontRowTest,
                         ::testing::Values(TFontCase{"12", 12, "12"}, TFontCase{"0", 9, "0"},
                                           TFontCase{"-3", 9, "-3"}, TFontCase{"abc", 10, "10"}));

TEST_F(PropEditTest, FontRowNamesDialogsAndDefaultColour)
{
    element.Font.Color = uDrawHelpers::clDefault;
    Show();
    auto* row = probe.At<TEEEFont>(rFont);
    // The swatch has to paint something for clDefault and uses black, but that black must not be
    // written back; the check after the next edit sees clDefault still in the element.
    EXPECT_EQ(row->ColorShape->BrushColor(), 0x000000);
    EXPECT_EQ(row->NameEdit->text(), "Arial");
    EXPECT_EQ(row->SizeEdit->text(), "10");

    Type(row->NameEdit, QString());
    EXPECT_EQ(element.Font.Name, "");
    EXPECT_EQ(element.Font.Color, uDrawHelpers::clDefault);

    row->FontClick();
    // The one call is from the name typed above.
    EXPECT_EQ(element.Log.Count("Font"), 1) << "cancel changes nothing";
    // An empty family name in the dialog's answer is stored and shown as "default".
    dialogs.FontAnswer = uDrawHelpers::TBRFont{"", 14, uDrawHelpers::clDefault, true};
    row->FontClick();
    EXPECT_EQ(element.Font.Name, "default");
    EXPECT_EQ(element.Font.Size, 14);
    EXPECT_TRUE(element.Font.Bold);
    EXPECT_EQ(row->NameEdit->text(), "default");
    EXPECT_EQ(row->SizeEdit->text(), "14");

    // The colour dialog starts from its own last colour, black at first.
    dialogs.ColorAnswer = 0x00AA00;
    row->ColorClick();
    // With the answer cleared the second dialog is cancelled, yet it is still recorded, which
    // reveals its starting colour: 0x00AA00 from the first pick. The element and the swatch keep
    // that colour.
    dialogs.ColorAnswer.reset();
    row->ColorClick();
    EXPECT_EQ(dialogs.ColorAsked, (std::vector<TColor>{0x000000, 0x00AA00}));
    EXPECT_EQ(element.Font.Color, 0x00AA00);
    EXPECT_EQ(row->ColorShape->BrushColor(), 0x00AA00);
}

TEST_F(PropEditTest, FontRowNeverWritesTheIndex)
{
    auto* row = probe.At<TEEEFont>(rFont);
    row->Indexed = true;
    row->Index = 9;
    Show();
    // The font row ignores Indexed on both paths, unlike the text rows: 1 must survive a load and
    // a store even though Index is 9.
    TFileLoad::EntryIndex = 1;
    row->LoadValue(&element);
    Type(row->SizeEdit, QStringLiteral("11"));
    EXPECT_EQ(TFileLoad::EntryIndex, 1);
}

// ---- titles, line, description ---------------------------------------------------

TEST_F(PropEditTest, ActiveTitleFollowsTheDisabledFlag)
{
    // Set on the field directly, before Show(), so the title meets the flag at its first load and
    // nothing is logged.
    element.Disabled = true;
    Show();
    auto* title = probe.At<TEEETitelActive>(rTitle);
    EXPECT_FALSE(title->CheckBox->isChecked());
    EXPECT_EQ(uDrawHelpers::FromQColor(title->Label->palette().color(QPalette::WindowText)), 0x808080);
    EXPECT_FALSE(probe.Listing->Entries[rName]->isEnabled());
    // The separator line is left enabled when the title switches the value rows off.
    EXPECT_TRUE(probe.Listing->Entries[rLine]->isEnabled());
    EXPECT_TRUE(title->Label->font().bold());
    // Setting the check box during a load must not run the setter, or merely opening the editor
    // would change the element.
    EXPECT_TRUE(element.Log.Calls.empty());

    title->CheckBox->click();
    EXPECT_FALSE(element.Disabled);
    EXPECT_EQ(element.Log.Last("Disabled"), "0");
    EXPECT_TRUE(probe.Listing->Entries[rName]->isEnabled());
    EXPECT_EQ(uDrawHelpers::FromQColor(title->Label->palette().color(QPalette::WindowText)), 0x000000);
}

TEST_F(PropEditTest, TitlesLineAndDescriptionLayout)
{
    // Create() makes this the listing that the following Add calls fill, separate from the probe's
    // own.
    TEEListing* listing = TEEListing::Create();
    auto* title = TEEETitel::Add(QStringLiteral("Ein Titel mit mehr als zweiunddreißig Zeichen"));
    auto* sub = TEEESubTitel::Add(QStringLiteral("Unter"));
    auto* numbered = TEEEIndexTitel::Add(QStringLiteral("Einstellungen der Kurve mit Nummer "));
    auto* line = TEEELinie::Add();
    auto* text = TEEEBeschreibung::Add(80, QStringLiteral("eins\rzwei"));
    TEEELinie::Add();
    EXPECT_EQ(title->Label->text(), "Ein Titel mit mehr als zweiunddreißig Zeichen");
    EXPECT_TRUE(title->Label->font().bold());
    EXPECT_FALSE(sub->Label->font().bold());
    EXPECT_EQ(line->geometry(), QRect(0, 120, 380, 1));
    EXPECT_EQ(line->Line->geometry(), QRect(10, 0, 350, 1));
    EXPECT_EQ(uDrawHelpers::FromQColor(line->Line->palette().color(QPalette::Window)), 0xC0C0C0);
    EXPECT_EQ(text->y(), 121);
    EXPECT_EQ(text->height(), 80);
    EXPECT_EQ(listing->Entries.back()->y(), 201);
    EXPECT_EQ(TPropertyEditor::NextTop, 202);
    EXPECT_FALSE(text->isEnabled());
    EXPECT_TRUE(text->Memo->isReadOnly());
    // A carriage return in the given text becomes a line break in the memo.
    EXPECT_EQ(text->Memo->toPlainText(), "eins\nzwei");
    EXPECT_EQ(text->Memo->height(), 80);

    // The number is appended when the row loads, so the index has to be set before ShowListing.
    TFileLoad::EntryIndex = 3;
    TEEListing::ShowListing(listing, &element);
    // The caption is cut to 32 characters, ending in "Numm", before the 3 is added; the plain
    // title above shows its long text uncut.
    EXPECT_EQ(numbered->Label->text(), "Einstellungen der Kurve mit Numm3");
}

// ---- choice rows -----------------------------------------------------------------

TEST_F(PropEditTest, CheckBoxRowStoresWhenToggled)
{
    Show();
    auto* row = probe.At<TEEEAuswahlFeld>(rFlag);
    EXPECT_EQ(row->CheckBox->text(), "");
    EXPECT_EQ(row->CheckBox->geometry(), QRect(145, 9, 60, 20)) << "a bare box keeps its laid-out size";
    EXPECT_FALSE(row->CheckBox->isChecked());
    row->CheckBox->click();
    EXPECT_TRUE(element.Flag);
    EXPECT_EQ(element.Log.Count("Flag"), 1);
    // Writing the field directly bypasses the setter, so the log can show whether the refresh
    // stores anything.
    element.Flag = false;
    TPropertyEditor::RefreshValues();
    EXPECT_FALSE(row->CheckBox->isChecked());
    EXPECT_EQ(element.Log.Count("Flag"), 1) << "loading never stores";
}

TEST_F(PropEditTest, DropDownSelectsByPositionAndSetsTheIndex)
{
    auto* row = probe.At<TEEEAuswahlbox>(rMode);
    row->Indexed = true;
    row->Index = 2;
    Show();
    EXPECT_FALSE(row->ComboBox->isEditable());
    EXPECT_EQ(row->ComboBox->currentIndex(), 1);
    // The index was already 2 when the element was asked for its value, so the row writes it
    // before the getter runs.
    EXPECT_EQ(element.ModeIndexSeen, 2);
    EXPECT_EQ(element.Log.Count("Mode"), 0);
    TFileLoad::EntryIndex = 0;
    row->ComboBox->setCurrentIndex(2);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is sent by
    // hand to trigger the store.
    emit row->ComboBox->activated(2);
    EXPECT_EQ(element.Mode, 2);
    EXPECT_EQ(TFileLoad::EntryIndex, 2);

    // A re-run takes the refilled words; the value keeps its position.
    TPropertyEditor::CloseEditor();
    texts.Modes = QStringList{QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two")};
    // The row pointer fetched before is used again below, so rebuilding must refill the existing
    // rows, not replace them. Mode is still 2, which now reads "two".
    probe.Build(texts);
    Show();
    EXPECT_EQ(row->ComboBox->count(), 3);
    EXPECT_EQ(row->ComboBox->currentText(), "two");
}

// ---- file rows -------------------------------------------------------------------

struct TFileCase {
    const char* Chosen;
    const char* Stored;
};

void PrintTo(const TFileCase& c, std::ostream* os)
{
    *os << c.Chosen;
}

class FileRowTest : public PropEditTest, public ::testing::WithParamInterface<TFileCase> {};

TEST_P(FileRowTest, AChosenFileIsStoredRelativeOnlyWhenDirectlyInTheProject)
{
    // The project path ends in a slash, and the cases below are compared against it in that form.
    TFileLoad::ProjectPath = "/p/";
    Show();
    auto* row = probe.At<TEEEBildDatei>(rPicture);
    dialogs.FileAnswer = QString::fromUtf8(GetParam().Chosen);
    row->BrowseButton->Click();
    EXPECT_EQ(element.Picture, GetParam().Stored);
    EXPECT_EQ(row->Edit->text(), QString::fromUtf8(GetParam().Stored));
    // Asserted, not expected, because the next line reads the first element.
    ASSERT_EQ(dialogs.FileAsked.size(), 1u);
    EXPECT_EQ(dialogs.FileAsked[0].Directory, "/p/");
}

// "/p/a.png" lies directly in "/p/" and is shortened to its name. "/p/s/a.png" is one folder
// deeper and "/p2/a.png" merely begins with the same letters, so both stay absolute.
INSTANTIATE_TEST_SUITE_P(Table, FileRowTest,
                         ::testing::Values(TFileCase{"/p/a.png", "a.png"}, TFileCase{"/p/s/a.png", "/p/s/a.png"},
                                           TFileCase{"/p2/a.png", "/p2/a.png"}));

TEST_F(PropEditTest, FileRowsDialogsAndTypedNames)
{
    Show();
    auto* picture = probe.At<TEEEBildDatei>(rPicture);
    auto* record = probe.At<TEEEDateiauswahl>(rRecord);
    auto* table = probe.At<TEEEDateiOeffnen>(rTable);
    EXPECT_EQ(picture->Edit->text(), "pic.png");
    // A typed name is stored as it stands: the file need not exist, and a relative path is not
    // expanded.
    Type(record->Edit, QStringLiteral("sub/noch nicht da.txt"));
    EXPECT_EQ(element.Record, "sub/noch nicht da.txt");

    // Without a project the dialogs start in the working directory.
    picture->BrowseClick();
    record->BrowseClick();
    table->BrowseClick();
    // Requests are recorded in click order, picture, record, table, even though each one was
    // cancelled.
    ASSERT_EQ(dialogs.FileAsked.size(), 3u);
    const TEEFileDialogSpec& pic = dialogs.FileAsked[0];
    EXPECT_EQ(pic.Kind, TEEFileDialogSpec::TKind::Open);
    EXPECT_EQ(pic.Title, "Bilddatei auswählen");
    EXPECT_EQ(pic.Filter, "Bildformate (*.png *.bmp *.jpg *.jpeg)");
    EXPECT_EQ(pic.Directory, QDir::currentPath());
    EXPECT_EQ(dialogs.FileAsked[1].Kind, TEEFileDialogSpec::TKind::Save);
    EXPECT_EQ(dialogs.FileAsked[1].Title, "Dateiname");
    EXPECT_EQ(dialogs.FileAsked[2].Title, "Datei Öffnen");
    EXPECT_TRUE(dialogs.FileAsked[2].Filter.isEmpty());
    EXPECT_EQ(element.Log.Count("Picture") + element.Log.Count("Table"), 0) << "cancel stores nothing";

    // Indexed rows address their member.
    table->Indexed = true;
    table->Index = 6;
    Type(table->Edit, QStringLiteral("t.csv"));
    EXPECT_EQ(TFileLoad::EntryIndex, 6);
}

// The standard file dialog as the rows ask for it: the dialog is looked at
// while it runs and then cancelled.
TEST(StandardDialogsTest, FileDialogsHaveTheirKindTitleFilterAndOptions)
{
    struct TSeen {
        bool Found = false;
        QString Title, Directory, Suffix;
        QStringList Filters;
        QFileDialog::AcceptMode Accept = QFileDialog::AcceptOpen;
        QFileDialog::FileMode Mode = QFileDialog::AnyFile;
        // Starts at the opposite of what the save check expects, so that check cannot pass on the
        // default.
        bool AsksOverwrite = true;
    };
    // PickFile blocks until its dialog closes, so the checks cannot simply follow the call. A
    // timer fires inside the dialog's own event loop, copies its settings and cancels it.
    const auto look = [](const TEEFileDialogSpec& spec) {
        TSeen seen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                // Hidden dialogs are passed over, so the settings are read once the dialog is
                // really on screen; until then the timer keeps polling.
                if (!dialog || !dialog->isVisible()) {
                    continue;
                }
                seen = {true,
                        dialog->windowTitle(),
                        dialog->directory().absolutePath(),
                        dialog->defaultSuffix(),
                        dialog->nameFilters(),
                        dialog->acceptMode(),
                        dialog->fileMode(),
                        !dialog->testOption(QFileDialog::DontConfirmOverwrite)};
                // Ends the blocking PickFile call, which then returns no value. Without it the
                // test would hang.
                dialog->reject();
            }
        });
        // Has to start before PickFile, since nothing after that call runs while the dialog is
        // open.
        poll.start(10);
        const std::optional<QString> chosen = TEEStandardDialogs().PickFile(nullptr, spec);
        EXPECT_FALSE(chosen.has_value()) << "cancelled";
        return seen;
    };
    const QString dir = QDir::tempPath();
    const TSeen save = look({TEEFileDialogSpec::TKind::Save, QStringLiteral("Dateiname"), dir, QString()});
    ASSERT_TRUE(save.Found);
    EXPECT_EQ(save.Title, "Dateiname");
    // The dialog reports an absolute path, so the expected directory is put into the same form.
    EXPECT_EQ(save.Directory, QDir(dir).absolutePath());
    EXPECT_EQ(save.Accept, QFileDialog::AcceptSave);
    EXPECT_EQ(save.Mode, QFileDialog::AnyFile);
    // The save dialog sets DontConfirmOverwrite, so picking an existing file raises no question.
    EXPECT_FALSE(save.AsksOverwrite);
    EXPECT_TRUE(save.Suffix.isEmpty());

    const QString filter = QStringLiteral("Bildformate (*.png *.bmp *.jpg *.jpeg)");
    const TSeen open = look({TEEFileDialogSpec::TKind::Open, QStringLiteral("Bilddatei auswählen"), dir, filter});
    ASSERT_TRUE(open.Found);
    EXPECT_EQ(open.Title, "Bilddatei auswählen");
    EXPECT_EQ(open.Accept, QFileDialog::AcceptOpen);
    EXPECT_EQ(open.Mode, QFileDialog::ExistingFile);
    EXPECT_EQ(open.Filters, QStringList{filter});
}

// ---- curve rows, sub-listers, value table ----------------------------------------

TEST_F(PropEditTest, CurveRowsLoadAndStoreTheirOwnMember)
{
    Show();
    auto* curve2 = probe.At<TEEEEingColSub>(rCurve2);
    EXPECT_EQ(RowColor(curve2), 0xFEEDDC);
    EXPECT_EQ(curve2->SourceEdit->text(), "#2");
    EXPECT_EQ(curve2->ColorShape->BrushColor(), 0x22);
    Type(curve2->SourceEdit, QStringLiteral("#20"));
    EXPECT_EQ(element.CurveSource[2], "#20");
    // The neighbouring curve must stay as it was: each row addresses its own array element, and a
    // mix-up of indices would show here.
    EXPECT_EQ(element.CurveSource[1], "#1");

    // The colour dialog is not preset with the curve's colour; cancel
    // changes nothing.
    curve2->ColorClick();
    // The dialog is asked with 0 although the swatch shows 0x22.
    EXPECT_EQ(dialogs.ColorAsked, std::vector<TColor>{0});
    EXPECT_EQ(curve2->ColorShape->BrushColor(), 0x22);
    dialogs.ColorAnswer = 0xABCDEF;
    curve2->ColorClick();
    EXPECT_EQ(element.CurveColor[2], 0xABCDEF);
    EXPECT_EQ(element.CurveColor[3], 0x33);
    EXPECT_EQ(curve2->ColorShape->BrushColor(), 0xABCDEF);
}

TEST_F(PropEditTest, ValueTableListsPointsOrSaysNoneAreLoaded)
{
    Show();
    auto* opener = probe.At<TEEESubLister>(rValues);
    TFileLoad::EntryIndex = 5;
    opener->OpenClick();
    EXPECT_EQ(TFileLoad::EntryIndex, 5) << "an unindexed opener leaves the index";
    auto* viewer = dynamic_cast<TEEEArrayViewer*>(probe.TablePage->Entries[0]);
    // The cast gives null if the page's first entry is of another type; stopping here protects the
    // accesses below.
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Label->text(), "Wertetabelle");
    // The first line of each column is its heading. Without points one more line follows, a blank
    // for X and the message for Y, so both columns stay equally long.
    EXPECT_EQ(viewer->XLines, (QStringList{"X", " "}));
    EXPECT_EQ(viewer->YLines, (QStringList{"Y", "Keine Werte geladen"}));
    // The headings go into the grid's header, so just the message line counts as a row.
    EXPECT_EQ(viewer->Grid->rowCount(), 1);
    EXPECT_EQ(viewer->Grid->item(0, 1)->text(), "Keine Werte geladen");
    EXPECT_EQ(viewer->Grid->horizontalHeaderItem(0)->text(), "X");

    // Returns to the main page, so the next OpenClick() opens the table afresh and loads the
    // points added in between.
    TEESubListing::BackClick();
    element.Status = "500 Werte";
    for (int i = 0; i < 500; ++i) {
        element.Xs.push_back(i * 0.5);
        element.Ys.push_back(1.0 / 3.0);
    }
    opener->OpenClick();
    EXPECT_EQ(viewer->Label->text(), "500 Werte");
    // 500 points fill 500 grid rows; the heading line makes it 501.
    EXPECT_EQ(viewer->Grid->rowCount() + 1, 501);
    // Row 3 is the fourth point, 3 * 0.5 = 1.5. The value 1/3 beside it is written with 15
    // significant digits.
    EXPECT_EQ(viewer->Grid->item(3, 0)->text(), "1.5");
    EXPECT_EQ(viewer->Grid->item(3, 1)->text(), "0.333333333333333");
    EXPECT_EQ(viewer->Grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(viewer->size(), probe.TablePage->Area()->viewport()->size());
}

TEST_F(PropEditTest, ArrowButtonsShowArrowRightAtTheRowsRightEnd)
{
    const std::vector<TRibbonButton*> arrows = {
        probe.At<TEEEFarbe>(rColor)->PickButton,         probe.At<TEEEFont>(rFont)->FontButton,
        probe.At<TEEEBildDatei>(rPicture)->BrowseButton, probe.At<TEEEDateiauswahl>(rRecord)->BrowseButton,
        probe.At<TEEEDateiOeffnen>(rTable)->BrowseButton, probe.At<TEEEEingColSub>(rCurve1)->OpenButton,
        probe.At<TEEESubLister>(rValues)->OpenButton};
    // Find returns a null image for an unknown name, which could equal a missing button picture;
    // BuiltInImagesTest below makes sure that the arrow exists.
    const QImage arrow = uBuiltInImages::Find(QStringLiteral("ArrowRight"));
    for (const TRibbonButton* button : arrows) {
        // 332 + 28 = 360, the same right edge as the plain text field, which starts at 140 and is
        // 220 wide.
        EXPECT_EQ(button->geometry(), QRect(332, 7, 28, 28));
        EXPECT_EQ(button->Picture(), arrow);
        // The 24 by 24 arrow drawn at (3, 2) reaches to 27 and 26 and so fits inside the 28 by 28
        // button.
        EXPECT_EQ(button->PicLeft, 3);
        EXPECT_EQ(button->PicTop, 2);
        EXPECT_TRUE(button->Caption().isEmpty());
    }
}

TEST(BuiltInImagesTest, ArrowsAreRegisteredAt24By24)
{
    for (const char* name : {"ArrowLeft", "ArrowRight"}) {
        const QImage image = uBuiltInImages::Find(QString::fromLatin1(name));
        EXPECT_EQ(image.size(), QSize(24, 24)) << name;
    }
    // An unknown name gives a null image, so callers can test for it with isNull().
    EXPECT_TRUE(uBuiltInImages::Find(QStringLiteral("nothing")).isNull());
}

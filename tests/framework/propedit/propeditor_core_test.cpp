/*
 * Tests the core of the property editor: building and re-running listings, showing them for an
 * element, choosing the panel's side, stacking rows, and moving into sub pages and back. The cases
 * on the fixture start from the listing that SetUp has built, drive the static functions of
 * TEEListing and TPropertyEditor, and then check geometry, row texts, stored values and caught
 * messages. As the current listing, page and fill target are static state, the order of calls
 * within a test matters. PlacePanelTest runs one body over a table of positions, and
 * FramePanelTest checks painted pixels without the fixture.
 */
#include "framework/propedit/propedit_fixture.h"
#include "framework/widgets/uBuiltInImages.h"
#include "framework/widgets/uFramePanel.h"
#include "framework/widgets/uRibbonButton.h"
#include "support/test_catalogue.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

#include <ostream>

namespace {

// Gathers the y of every row in listing order, so two layouts can be compared as a whole.
std::vector<int> Tops(const TEEListing* listing)
{
    std::vector<int> tops;
    for (const TEEEintrag* row : listing->Entries) {
        tops.push_back(row->y());
    }
    return tops;
}

} // namespace

TEST_F(PropEditTest, BuildStacksRowsAndRegistersTheListing)
{
    ASSERT_EQ(probe.Listing->Entries.size(), static_cast<std::size_t>(rCount));
    EXPECT_EQ(TPropertyEditor::EECount(), 1);
    // Registration counts from 1, not from 0.
    EXPECT_EQ(TPropertyEditor::Registered(1), probe.Listing);
    // Title 40, line 1, then rows of 40; the description adds its own height.
    EXPECT_EQ(probe.Listing->Entries[rTitle]->geometry(), QRect(0, 0, 380, 40));
    EXPECT_EQ(probe.Listing->Entries[rLine]->geometry(), QRect(0, 40, 380, 1));
    EXPECT_EQ(probe.Listing->Entries[rName]->y(), 41);
    // With rDescription 23 and rName 2 there are 21 rows of 40 in between, so the description
    // starts at 41 + 840 = 881 and the content ends at 981.
    EXPECT_EQ(probe.Listing->Entries[rDescription]->y(), 41 + 40 * (rDescription - rName));
    EXPECT_EQ(probe.Listing->Entries[rDescription]->height(), 100);
    EXPECT_EQ(probe.Listing->Content()->height(), 41 + 40 * (rDescription - rName) + 100);
    for (const TEEEintrag* row : probe.Listing->Entries) {
        EXPECT_EQ(row->Listing, probe.Listing);
        EXPECT_EQ(row->parentWidget(), probe.Listing->Content());
    }
    // Pages are not registered and hold their own rows from y 0.
    EXPECT_EQ(probe.CurvePage->Entries.size(), 4u);
    EXPECT_EQ(probe.CurvePage->Entries[1]->y(), 40);
    // The listing holds all its pages in the order of their creation, even DeepPage, whose way
    // back leads to CurvePage and not to the listing.
    EXPECT_EQ(probe.Listing->SubListings,
              (std::vector<TEESubListing*>{probe.CurvePage, probe.DeepPage, probe.TablePage}));
    EXPECT_EQ(probe.DeepPage->BackTarget, probe.CurvePage);
    EXPECT_TRUE(probe.Listing->Area()->isHidden());
    EXPECT_TRUE(messages.empty());
}

TEST_F(PropEditTest, HundredListingsFitAndTheNextIsRefusedWithAMessage)
{
    // Starts at 2 because the probe's own listing already takes the first of the 100 places.
    for (int i = 2; i <= TPropertyEditor::MaxListings; ++i) {
        TEEListing::Create();
    }
    EXPECT_EQ(TPropertyEditor::EECount(), 100);
    EXPECT_TRUE(messages.empty());
    // The listing after the hundredth is reported and not counted, yet Create still returns an
    // object that the caller can fill.
    TEEListing* extra = TEEListing::Create();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Internal Error")));
    EXPECT_EQ(TPropertyEditor::EECount(), 100);
    // The refused listing still takes its rows and can be shown.
    auto* row = TEEETitel::Add(QStringLiteral("Extra"));
    EXPECT_EQ(row->Listing, extra);
    TEEListing::ShowListing(extra, &element);
    EXPECT_FALSE(extra->Area()->isHidden());
}

TEST_F(PropEditTest, ReRunBuildReCaptionsTheSameRowsAndKeepsAccessors)
{
    Show();
    // The pointers are kept, not the texts: the comparison after the re-run then proves that the
    // very same row objects are still in use and none was replaced.
    const std::vector<TEEEintrag*> rows = probe.Listing->Entries;
    const std::vector<TEEEintrag*> pageRows = probe.CurvePage->Entries;
    const std::vector<int> tops = Tops(probe.Listing);
    TPropertyEditor::CloseEditor();

    TProbeTexts english;
    english.Title = QStringLiteral("Probe EN");
    english.Name = QStringLiteral("Name EN");
    english.Check = QStringLiteral("Visible");
    english.CurvePage = QStringLiteral("Settings curve ");
    english.Deep = QStringLiteral("Deeper");
    english.Modes = QStringList{QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two")};
    english.Description = QStringLiteral("Line one");
    // Build passes no captions for the input, output and back texts or for the picture dialog's
    // title; these come from the catalogue.
    const TScopedCatalogue own({{"upropertyeditor.seeback", "Back"},
                                {"upropertyeditor.seeinput", "Input"},
                                {"upropertyeditor.seeoutput", "Output"},
                                {"upropertyeditor.seeshow", "Show"},
                                {"upropertyeditor.seepicfiletitle", "Choose picture"}});
    probe.Build(english);
    TPropertyEditor::LangUpdate();

    EXPECT_EQ(probe.Listing->Entries, rows);
    EXPECT_EQ(probe.CurvePage->Entries, pageRows);
    EXPECT_EQ(Tops(probe.Listing), tops);
    // The re-run must not register the listing a second time.
    EXPECT_EQ(TPropertyEditor::EECount(), 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(probe.At<TEEETitelActive>(rTitle)->Label->text(), "Probe EN");
    EXPECT_EQ(probe.At<TEEEZeichenfeld>(rName)->Label->text(), "Name EN");
    EXPECT_EQ(probe.At<TEEEZeichenUAuswahl>(rNameCheck)->CheckBox->text(), "Visible");
    EXPECT_EQ(probe.At<TEEEEingangUAuswahl>(rInput)->Label->text(), "Input");
    EXPECT_EQ(probe.At<TEEEEingangUAuswahl>(rInput)->CheckBox->text(), "Show");
    EXPECT_EQ(probe.At<TEEEEingang>(rOutput)->Label->text(), "Output");
    EXPECT_EQ(probe.At<TEEEAuswahlbox>(rMode)->ComboBox->itemText(1), "one");
    EXPECT_EQ(probe.At<TEEEBeschreibung>(rDescription)->Memo->toPlainText(), "Line one");
    EXPECT_EQ(TEEEBildDatei::PictureOpenDialog().Title, "Choose picture");
    EXPECT_EQ(dynamic_cast<TEEETitel*>(probe.DeepPage->Entries[0])->Label->text(), "Deeper");
    EXPECT_EQ(TPropertyEditor::BackButton()->Caption(), "Back");

    // The accessors of the first build still serve: showing loads the
    // element's values and editing stores through the same setter.
    Show();
    EXPECT_EQ(probe.At<TEEEZeichenfeld>(rName)->Edit->text(), "probe");
    Type(probe.At<TEEEIntFeld>(rNumber)->Edit, QStringLiteral("42"));
    EXPECT_EQ(element.Number, 42);
}

// In RelistMode an Add call hands back an existing row instead of making one. Create has to end
// that mode, or the new title would be matched against rows of the probe's listing and never reach
// the new one.
TEST_F(PropEditTest, ReRunModeEndsWhenANewListingIsCreated)
{
    probe.Build(texts);
    ASSERT_TRUE(TPropertyEditor::RelistMode);
    TEEListing* other = TEEListing::Create();
    EXPECT_FALSE(TPropertyEditor::RelistMode);
    auto* row = TEEETitel::Add(QStringLiteral("Neu"));
    EXPECT_EQ(row->Listing, other);
    EXPECT_EQ(probe.Listing->Entries.size(), static_cast<std::size_t>(rCount));
}

TEST_F(PropEditTest, ShowListingLoadsEveryRowAndShowsThePanel)
{
    element.Name = "Lampe";
    Show();
    EXPECT_FALSE(panel->isHidden());
    // The element is held in a TFLObjectRef, because ShowListing also accepts objects that aren't
    // widgets.
    EXPECT_EQ(TPropertyEditor::CurrentElement, TFLObjectRef(&element));
    EXPECT_EQ(TPropertyEditor::CurrentListing, probe.Listing);
    EXPECT_FALSE(probe.Listing->Area()->isHidden());
    EXPECT_EQ(probe.At<TEEEZeichenfeld>(rName)->Edit->text(), "Lampe");
    EXPECT_EQ(probe.At<TEEEIntFeld>(rNumber)->Edit->text(), "10");
    EXPECT_TRUE(element.Log.Calls.empty()) << "loading never stores";
    EXPECT_EQ(probe.Listing->Area()->geometry(), QRect(0, 0, 400, 800));
}

// A null listing must leave everything as it was: the panel stays hidden and no element becomes
// current.
TEST_F(PropEditTest, ShowListingWithoutAListingOnlyShowsTheMessage)
{
    TEEListing::ShowListing(nullptr, &element);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "EEList nicht initialisiert! Fehlender Aufruf von EEInit in uInit?");
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(TPropertyEditor::CurrentElement);
}

// In the second call the listing stays the same and only the element changes. The open page must
// close all the same, since its rows were loaded from the former element.
TEST_F(PropEditTest, AnotherListingHidesTheFormerAreaAndItsPages)
{
    Show();
    TEEEEingColSub* curve = probe.At<TEEEEingColSub>(rCurve1);
    curve->OpenClick();
    ASSERT_FALSE(probe.CurvePage->Area()->isHidden());

    // Another element of the same class: the page and the bar close.
    TEditProbe second(&window);
    second.Name = "zwei";
    TEEListing::ShowListing(probe.Listing, &second);
    EXPECT_TRUE(probe.CurvePage->Area()->isHidden());
    EXPECT_TRUE(TPropertyEditor::BackBar()->isHidden());
    EXPECT_FALSE(probe.Listing->Area()->isHidden());
    EXPECT_EQ(probe.At<TEEEZeichenfeld>(rName)->Edit->text(), "zwei");

    // Another class: the former listing's area hides too.
    TEEListing* other = TEEListing::Create();
    TEEETitel::Add(QStringLiteral("Andere"));
    TEEListing::ShowListing(other, &second);
    EXPECT_TRUE(probe.Listing->Area()->isHidden());
    EXPECT_FALSE(other->Area()->isHidden());
}

// Left and Width are the element's position and width in the window; OnLeft is the side expected
// for the panel.
struct TPlaceCase {
    int WindowWidth;
    int Left;
    int Width;
    bool OnLeft;
};

// Googletest finds this by argument-dependent lookup and uses it to describe a case; without it a
// failure would show the struct as raw bytes. It must stay in the namespace of TPlaceCase.
void PrintTo(const TPlaceCase& c, std::ostream* os)
{
    *os << "window " << c.WindowWidth << " left " << c.Left << " width " << c.Width;
}

class PlacePanelTest : public PropEditTest, public ::testing::WithParamInterface<TPlaceCase> {};

// Examples for a window of 1200, where the right panel starts at 800. An element from 390 to 890
// would lose 90 pixels on the right but only 10 on the left, so the panel goes left. From 300 to
// 900 it loses 100 on either side, and a tie keeps the right. From 401 to 799 the right panel
// covers nothing and stays.
TEST_P(PlacePanelTest, PanelTakesTheUsualSideUnlessTheOtherCoversLessOfTheElement)
{
    int resized = 0;
    TPropertyEditor::PanelResizeHook = [&] { ++resized; };
    window.resize(GetParam().WindowWidth, 800);
    element.setGeometry(GetParam().Left, 10, GetParam().Width, 50);
    Show();
    EXPECT_EQ(panel->x(), GetParam().OnLeft ? 0 : GetParam().WindowWidth - 400);
    // Checked before the window changes size below, so only the call made by Show counts.
    EXPECT_EQ(resized, 1);
    // The panel keeps its side when the window changes size.
    window.resize(GetParam().WindowWidth + 200, 700);
    // The window is now 200 wider and the panel still 400 wide, so on the right its x is
    // WindowWidth + 200 - 400; for 1200 that is 1000.
    EXPECT_EQ(panel->x(), GetParam().OnLeft ? 0 : GetParam().WindowWidth - 200);
}

// Right, unless the element starts right of x 400 and reaches into the right
// 400 pixels; but where the element is covered there and the other side
// covers less of it, the other side.
INSTANTIATE_TEST_SUITE_P(Edges, PlacePanelTest,
                         ::testing::Values(TPlaceCase{1200, 401, 500, true}, TPlaceCase{1200, 401, 398, false},
                                           TPlaceCase{1200, 10, 1100, false}, TPlaceCase{1200, 400, 500, true},
                                           TPlaceCase{1200, 390, 500, true}, TPlaceCase{1200, 300, 600, false},
                                           TPlaceCase{1200, 350, 500, false}, TPlaceCase{800, 340, 200, true},
                                           TPlaceCase{800, 360, 300, true}, TPlaceCase{800, 300, 200, false},
                                           TPlaceCase{800, 401, 100, true}, TPlaceCase{800, 0, 400, false},
                                           TPlaceCase{1920, 380, 1300, true}, TPlaceCase{1920, 200, 1400, false},
                                           TPlaceCase{1920, 1500, 200, true}, TPlaceCase{1920, 900, 200, false}));

// Only what the window shows counts: a part that the element's parent cuts
// off is hidden on either side.
TEST_F(PropEditTest, OnlyThePartOfTheElementInSightCounts)
{
    QWidget view(&window);
    view.setGeometry(0, 0, 700, 800);
    view.show();
    element.setParent(&view);
    element.setGeometry(350, 10, 550, 50); // in sight from 350 to 700
    // Qt hides a widget when its parent changes, so it has to be shown again before it can count
    // as in sight.
    element.show();
    Show();
    EXPECT_EQ(panel->x(), 800) << "the usual side covers nothing in sight";
    element.setGeometry(350, 10, 550, 50);
    view.setGeometry(0, 0, 1200, 800); // now all in sight: the left side covers less
    Show();
    // The element now shows from 350 to 900: the right panel would cover 100 pixels of it, the
    // left one only 50.
    EXPECT_EQ(panel->x(), 0);
    // view is a local and deletes its children when it goes out of scope; the element is a member
    // of the fixture and must be back under window by then.
    element.setParent(&window);
}

TEST_F(PropEditTest, ObjectsWithoutAPositionGetThePanelOnTheRight)
{
    // Not a widget, so there is no geometry from which a covered part could be worked out.
    struct TBackground {
        void GetName(std::string& v) { v = "bg"; }
    } background;
    // From 900 to 1100 the element lies under the right panel, which sends the panel left first.
    // Only so does the later 800 prove that the side was chosen anew.
    element.setGeometry(900, 10, 200, 50);
    Show();
    ASSERT_EQ(panel->x(), 0);
    TEEListing::ShowListing(probe.Listing, &background);
    EXPECT_EQ(panel->x(), 800);
}

// While the area is hidden, isVisible is false for every row in it. Arranging must therefore go by
// each row's own hidden flag, or it would leave all of them out.
TEST_F(PropEditTest, ArrangeStacksVisibleRowsWhileTheAreaIsHidden)
{
    ASSERT_TRUE(probe.Listing->Area()->isHidden());
    probe.Listing->Entries[3]->hide();
    probe.Listing->Entries[5]->hide();
    // Noted before arranging, since a hidden row should be skipped and not moved.
    const int top3 = probe.Listing->Entries[3]->y();
    const int top5 = probe.Listing->Entries[5]->y();
    TEEListing::Arrange(probe.Listing);
    int y = 0;
    for (std::size_t i = 0; i < probe.Listing->Entries.size(); ++i) {
        const TEEEintrag* row = probe.Listing->Entries[i];
        if (i == 3 || i == 5) {
            EXPECT_EQ(row->y(), i == 3 ? top3 : top5) << "hidden rows keep their place";
            continue;
        }
        EXPECT_EQ(row->y(), y) << "row " << i;
        y += row->height();
    }
    EXPECT_EQ(probe.Listing->Content()->height(), y);
    // Shown again, a row returns to its place at the next arrangement.
    probe.Listing->Entries[3]->show();
    probe.Listing->Entries[5]->show();
    // Nothing has been shown in this test, and ArrangeListing takes no argument, so the current
    // listing is set by hand.
    TPropertyEditor::CurrentListing = probe.Listing;
    TPropertyEditor::ArrangeListing();
    // Row 3 has title, line and one row above it: 41 + 40 = 81. Row 5 has two more: 41 + 120 =
    // 161.
    EXPECT_EQ(probe.Listing->Entries[3]->y(), 81);
    EXPECT_EQ(probe.Listing->Entries[5]->y(), 161);
}

TEST_F(PropEditTest, CloseEditorStoresTheTextBeingTypedOnce)
{
    Show();
    QLineEdit* edit = probe.At<TEEEZeichenfeld>(rName)->Edit;
    edit->setFocus();
    // Sets the text without the signal that ends editing, so nothing is stored until CloseEditor
    // runs.
    edit->setText(QStringLiteral("getippt"));
    TPropertyEditor::CloseEditor();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(element.Name, "getippt");
    // Closing can reach the field in two ways, by storing its text and by taking the focus from
    // it; the setter must still run only once.
    EXPECT_EQ(element.Log.Count("Name"), 1);
}

TEST_F(PropEditTest, RefreshValuesReloadsOnlyWhileThePanelShows)
{
    Show();
    element.Name = "neu";
    TPropertyEditor::RefreshValues();
    EXPECT_EQ(probe.At<TEEEZeichenfeld>(rName)->Edit->text(), "neu");
    TPropertyEditor::CloseEditor();
    // An unchanged count shows that no counted getter ran at all, which the unchanged text alone
    // would not prove.
    const int gets = element.Gets;
    element.Name = "später";
    TPropertyEditor::RefreshValues();
    EXPECT_EQ(element.Gets, gets);
    EXPECT_EQ(probe.At<TEEEZeichenfeld>(rName)->Edit->text(), "neu");
}

// Rows 0 and 1 are the title, which carries the Disabled accessors, and the line below it. They
// stay enabled so that the title can still be used while the rest is locked.
TEST_F(PropEditTest, SetEntriesEnabledLeavesTheFirstTwoRows)
{
    TEEListing::SetEntriesEnabled(probe.Listing, false);
    EXPECT_TRUE(probe.Listing->Entries[0]->isEnabled());
    EXPECT_TRUE(probe.Listing->Entries[1]->isEnabled());
    for (std::size_t i = 2; i < probe.Listing->Entries.size(); ++i) {
        EXPECT_FALSE(probe.Listing->Entries[i]->isEnabled()) << i;
    }
    // With just these two rows there is nothing left to disable, and the call must cope with that.
    TEEListing* small = TEEListing::Create();
    TEEETitel::Add(QStringLiteral("a"));
    TEEELinie::Add();
    TEEListing::SetEntriesEnabled(small, false);
    EXPECT_TRUE(small->Entries[0]->isEnabled());
    EXPECT_TRUE(small->Entries[1]->isEnabled());
}

TEST_F(PropEditTest, PagesTwoDeepLeadBackByTheirBackTargets)
{
    Show();
    probe.At<TEEEEingColSub>(rCurve2)->OpenClick();
    EXPECT_EQ(TPropertyEditor::CurrentSub, probe.CurvePage);
    TFramePanel* bar = TPropertyEditor::BackBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isHidden());
    // The bar takes the lowest 40 of the panel's 800 pixels. The page's area is 761 high, so it
    // reaches one pixel under the bar.
    EXPECT_EQ(bar->geometry(), QRect(0, 760, 400, 40));
    EXPECT_EQ(bar->Color(), 0xE4E4E4);
    EXPECT_EQ(probe.CurvePage->Area()->geometry(), QRect(0, 0, 400, 761));
    EXPECT_EQ(TPropertyEditor::BackButton()->geometry(), QRect(5, 5, 100, 30));
    EXPECT_EQ(TPropertyEditor::BackButton()->Caption(), "Zurück");
    EXPECT_EQ(TPropertyEditor::BackButton()->Picture(), uBuiltInImages::Find(QStringLiteral("ArrowLeft")));
    EXPECT_EQ(TPropertyEditor::BackButton()->PicTop, 3);
    // focusWidget names the child that has the focus within the window even if the window itself
    // isn't active.
    EXPECT_EQ(window.focusWidget(), TPropertyEditor::BackButton());

    // Entry 3 is the last row of the curve page, the one that Build links to DeepPage.
    dynamic_cast<TEEESubLister*>(probe.CurvePage->Entries[3])->OpenClick();
    EXPECT_EQ(TPropertyEditor::CurrentSub, probe.DeepPage);
    EXPECT_FALSE(probe.CurvePage->Area()->isHidden()) << "earlier pages stay underneath";

    // The first step back goes to CurvePage, the BackTarget of DeepPage, so the bar must stay.
    // Only the second reaches the main listing, where no page is current any more.
    TEESubListing::BackClick();
    EXPECT_EQ(TPropertyEditor::CurrentSub, probe.CurvePage);
    EXPECT_TRUE(probe.DeepPage->Area()->isHidden());
    EXPECT_FALSE(bar->isHidden());

    // Written straight into the element, past the setter, so the new colour can appear in the row
    // only if going back reads the values again.
    element.CurveColor[2] = 0x777;
    TEESubListing::BackClick();
    EXPECT_EQ(TPropertyEditor::CurrentSub, nullptr);
    EXPECT_TRUE(probe.CurvePage->Area()->isHidden());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(probe.At<TEEEEingColSub>(rCurve2)->ColorShape->BrushColor(), 0x777) << "top rows reloaded";
}

TEST_F(PropEditTest, ASharedPageEditsTheMemberItWasOpenedFor)
{
    Show();
    probe.At<TEEEEingColSub>(rCurve3)->OpenClick();
    auto* title = dynamic_cast<TEEEIndexTitel*>(probe.CurvePage->Entries[0]);
    EXPECT_EQ(title->Label->text(), "Einstellungen Kurve 3");
    auto* color = dynamic_cast<TEEEFarbe*>(probe.CurvePage->Entries[1]);
    // The field shows the colour as eight hexadecimal digits after a dollar sign, but the shorter
    // form with six digits typed below is accepted too.
    EXPECT_EQ(color->Edit->text(), "$00000033");
    Type(color->Edit, QStringLiteral("$0000FF"));
    Type(dynamic_cast<TEEEZeichenfeld*>(probe.CurvePage->Entries[2])->Edit, QStringLiteral("#9"));
    // Comparing the whole map also proves that curves 1 and 2 kept their colours and that no entry
    // for another index was added.
    EXPECT_EQ(element.CurveColor, (std::map<int, TColor>{{1, 0x11}, {2, 0x22}, {3, 0xFF}}));
    EXPECT_EQ(element.CurveSource[3], "#9");
    EXPECT_EQ(element.CurveSource[1], "#1");

    TEESubListing::BackClick();
    EXPECT_EQ(probe.At<TEEEEingColSub>(rCurve3)->SourceEdit->text(), "#9");
    // title and color still point to the same rows: opening the page for curve 1 loads them again
    // instead of making new ones.
    probe.At<TEEEEingColSub>(rCurve1)->OpenClick();
    EXPECT_EQ(title->Label->text(), "Einstellungen Kurve 1");
    EXPECT_EQ(color->Edit->text(), "$00000011");
}

// No page is open here, yet the page's area and the bar must follow the panel as well: at a height
// of 600 the bar starts at 560 and the area is 561 high.
TEST_F(PropEditTest, PanelResizeKeepsAreasAndBackBarFitted)
{
    Show();
    panel->resize(400, 600);
    EXPECT_EQ(probe.Listing->Area()->geometry(), QRect(0, 0, 400, 600));
    EXPECT_EQ(probe.CurvePage->Area()->geometry(), QRect(0, 0, 400, 561));
    EXPECT_EQ(TPropertyEditor::BackBar()->geometry(), QRect(0, 560, 400, 40));
}

TEST(FramePanelTest, PaintsFrameInnerLineAndFill)
{
    TFramePanel panel;
    panel.resize(50, 20);
    panel.SetColor(0xE4E4E4);
    // Each call grabs the panel afresh, so changes of colour and size show at once. The mask drops
    // the alpha byte that QImage::pixel returns.
    auto px = [&](int x, int y) { return panel.grab().toImage().pixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(px(0, 0), 0xABADB3u);
    EXPECT_EQ(px(49, 19), 0xABADB3u);
    // From the outside in come one pixel of frame, one pixel of white line, and then the fill.
    EXPECT_EQ(px(1, 1), 0xFFFFFFu);
    EXPECT_EQ(px(48, 18), 0xFFFFFFu);
    EXPECT_EQ(px(1, 10), 0xFFFFFFu);
    EXPECT_EQ(px(10, 10), 0xE4E4E4u);
    panel.SetColor(0x0000FF);
    panel.resize(80, 30);
    // TColor keeps red in the lowest byte, while the pixel has it in the highest, so 0x0000FF is
    // painted as 0xFF0000. The grey used before is the same in both orders and could not show a
    // mix-up.
    EXPECT_EQ(px(10, 10), 0xFF0000u);
    EXPECT_EQ(px(79, 29), 0xABADB3u);
    EXPECT_EQ(px(78, 28), 0xFFFFFFu);
}

// Build has moved CurrentListing on to a page, so it no longer names the listing whose area is
// showing. ShowListing must find and hide that area all the same, or two listings would lie on top
// of each other.
TEST_F(PropEditTest, ShowingAfterAReRunHidesTheListingThatWasShown)
{
    Show();
    TPropertyEditor::CloseEditor();
    probe.Build(texts);
    ASSERT_NE(TPropertyEditor::CurrentListing, probe.Listing) << "a build leaves the last page current";
    TEEListing* other = TEEListing::Create();
    TEEETitel::Add(QStringLiteral("Andere"));
    TEEListing::ShowListing(other, &element);
    EXPECT_TRUE(probe.Listing->Area()->isHidden());
    EXPECT_FALSE(other->Area()->isHidden());
}

TEST_F(PropEditTest, AReRunThatDiffersFromTheFirstBuildReportsAnInternalError)
{
    const std::size_t deepRows = probe.DeepPage->Entries.size();
    const std::size_t tableRows = probe.TablePage->Entries.size();
    // Goes back to the page's first row. The title added next is of the same class as entry 0, so
    // the existing row is returned and nothing is reported.
    TEEListing::BeginRelisting(probe.DeepPage);
    auto* title = TEEETitel::Add(QStringLiteral("Tiefer"));
    EXPECT_EQ(title, probe.DeepPage->Entries[0]);
    EXPECT_TRUE(messages.empty());
    // Entry 1 of this page is an integer field, so a colour row doesn't fit there. The call
    // reports this but still returns a row, which callers that use the result at once depend on.
    auto* wrong = TEEEFarbe::Add(QStringLiteral("Farbe"), {}, {});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Internal Error")));
    ASSERT_NE(wrong, nullptr);
    // The stray row joins no listing, not even the page filled last.
    EXPECT_EQ(wrong->Listing, nullptr);
    EXPECT_EQ(probe.DeepPage->Entries.size(), deepRows);
    EXPECT_EQ(probe.TablePage->Entries.size(), tableRows);
    EXPECT_EQ(TPropertyEditor::FillTarget, probe.TablePage);
    // Without a listing to belong to, no page is made: the result is null and a second message is
    // reported.
    EXPECT_EQ(TEESubListing::CreateSub(nullptr, nullptr), nullptr);
    EXPECT_EQ(messages.size(), 2u);
}

/*
 * Checks the real tab strip together with the real sheet list, through direct calls, menu actions
 * and mouse events. The strip arranges its tabs first and then reports through its On...
 * callbacks, and TSheet follows by creating, showing, swapping or freeing the sheet at the same
 * index. Menu commands act on PopupTab, which has to be set before they run. Pixel positions rest
 * on a 21-pixel arrow, a 20-pixel dummy and a 10-pixel overlap by which the active tab is wider
 * and starts further left. A long random run and a comparison of loading with stepwise building
 * close the file.
 */
#include "support/element_probes.h"
#include "support/test_catalogue.h"

#include "framework/core/uTabLeiste.h"

#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <random>
#include <thread>

namespace {

// Sends the event straight to the widget and returns after it was handled, so tests can check the
// result on the next line. The event follows Qt's rules: a move names no causing button but lists
// the held one, and a release lists no button as held.
void Mouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButton button)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

QColor Rgb(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

// A host form with one sheet and the real tab strip below it, connected to
// the sheet list as at start-up.
class TabStripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFileLoad::Init();
        TSheet::BuildFLSet();
        Host = std::make_unique<QWidget>();
        // The strip is 20 pixels high and sits at y = 600, so a height of 621 leaves one row of
        // the host below it.
        Host->resize(800, 621);
        Host->show(); // resize events reach shown widgets at once
        // The context must exist before InitSheets(), which puts the first sheet into this host.
        Context = std::make_unique<TElementContext>(Host.get());
        TSheet::InitSheets();
        Strip = new TTabLeiste(Host.get());
        Strip->show();
        Strip->AnchorToHost();
        // Connecting comes last, when the first sheet and the first tab both exist and match.
        TSheet::ConnectTabStrip(*Strip);
    }
    void TearDown() override
    {
        // The strip goes first: it is a child of the host, so deleting it after the host would
        // free it twice, and its end also clears the context's TabStrip. A test that deleted the
        // strip itself must set Strip to null.
        delete Strip;
        Context.reset();
        Host.reset();
    }

    // n tabs in all, with one-letter captions (all as narrow as a tab gets).
    void Tabs(int n, int width)
    {
        Strip->resize(width, 20);
        // Tabs are added but not removed, so a later call with a larger n extends the strip:
        // Tabs(10, 400) after Tabs(6, 400) adds four.
        while (Strip->TabCount() < n)
            Strip->AddTab();
        for (int i = 0; i < n; ++i)
            Strip->SetCaption(i, QString(QChar('A' + i)));
    }
    // Chooses the tab that the menu commands act on, as a right click would, but without opening
    // the menu.
    void Popup(int index) { Strip->PopupTab = Strip->Tab(index); }
    TSheet* Sheet(int index) { return TSheet::SheetList()[static_cast<std::size_t>(index)]; }
    // Hidden tabs give -1, so one comparison covers both position and visibility. A tab cut off by
    // the right arrow is not hidden and gives its real position.
    std::vector<int> Lefts() const
    {
        std::vector<int> lefts;
        for (TTab* tab : Strip->TabList)
            lefts.push_back(tab->isHidden() ? -1 : tab->x());
        return lefts;
    }
    std::vector<int> Widths() const
    {
        std::vector<int> widths;
        for (TTab* tab : Strip->TabList)
            widths.push_back(tab->width());
        return widths;
    }

    std::unique_ptr<QWidget> Host;
    std::unique_ptr<TElementContext> Context;
    TTabLeiste* Strip = nullptr;
};

TEST_F(TabStripTest, CreationGeometry)
{
    EXPECT_EQ(Strip->Overlap, 10);
    EXPECT_EQ(Strip->Dummy->geometry(), QRect(21, 0, 20, 20));
    EXPECT_EQ(Strip->LeftArrow->geometry(), QRect(0, 0, 21, 20));
    EXPECT_EQ(Strip->RightArrow->geometry(), QRect(779, 0, 21, 20));
    ASSERT_EQ(Strip->TabCount(), 1);
    TTab* first = Strip->Tab(0);
    EXPECT_EQ(first->Caption(), QStringLiteral("Blatt 1"));
    EXPECT_TRUE(first->Active);
    // The left arrow (21) and the dummy (20) end at 41; the active tab starts one overlap earlier,
    // at 31.
    EXPECT_EQ(first->x(), 31);
    // The active tab is wider by the overlap, so its right edge stays where that of an inactive
    // tab would be.
    EXPECT_EQ(first->width(), first->NeededWidth() + 10);
    EXPECT_EQ(Strip->ActiveIndex(), 0);
    EXPECT_EQ(Strip->FirstVisible, 0);
    EXPECT_EQ(Strip->LastVisible, 0);
    // With a single tab there is nothing to page to on either side.
    EXPECT_FALSE(Strip->LeftArrow->ArrowEnabled());
    EXPECT_FALSE(Strip->RightArrow->ArrowEnabled());
    EXPECT_TRUE(Strip->Dummy->AtStart);
    EXPECT_TRUE(Strip->Initialized);
    EXPECT_EQ(Strip->TabColor, 0xD2EAEC);
    // The menu: five commands and two separators.
    const auto actions = Strip->Popup->actions();
    ASSERT_EQ(actions.size(), 7);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Neues Blatt"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Blatt Löschen"));
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->text(), QStringLiteral("Nach Links"));
    EXPECT_EQ(actions[4]->text(), QStringLiteral("Nach Rechts"));
    EXPECT_TRUE(actions[5]->isSeparator());
    EXPECT_EQ(actions[6]->text(), QStringLiteral("Umbenennen"));
}

TEST_F(TabStripTest, TheStripFollowsTheBottomOfItsHost)
{
    EXPECT_EQ(Strip->geometry(), QRect(0, 600, 800, 20));
    Host->resize(500, 421);
    // The strip's top stays 21 pixels above the host's lower edge: 421 - 21 = 400. The right arrow
    // keeps to the right end: 500 - 21 = 479.
    EXPECT_EQ(Strip->geometry(), QRect(0, 400, 500, 20));
    EXPECT_EQ(Strip->RightArrow->x(), 479);
}

TEST_F(TabStripTest, TabWidthsAreClampedAndCaptionsFromAFileRearrange)
{
    Strip->AddTab();
    Strip->SetCaption(1, QStringLiteral("x"));
    // An inactive tab is between 80 and 200 pixels wide; the caption itself is kept in full when
    // it does not fit.
    EXPECT_EQ(Strip->Tab(1)->width(), 80);
    Strip->SetCaption(1, QString(100, QChar('W')));
    EXPECT_EQ(Strip->Tab(1)->width(), 200);
    EXPECT_EQ(Strip->Tab(1)->Caption().size(), 100);
    Strip->SetCaption(0, QString(100, QChar('W')));
    // The overlap is added after clamping, so the active tab reaches 200 + 10 = 210.
    EXPECT_EQ(Strip->Tab(0)->width(), 210);
    // A medium caption gets its own width at once.
    Strip->SetCaption(1, QStringLiteral("Kesselhaus Nord Ost"));
    // The width depends on the font, so it is compared with NeededWidth() and not with a fixed
    // number.
    EXPECT_EQ(Strip->Tab(1)->width(), Strip->Tab(1)->NeededWidth());
    EXPECT_GT(Strip->Tab(1)->width(), 80);
    EXPECT_EQ(Strip->GetCaption(1), QStringLiteral("Kesselhaus Nord Ost"));
    // With two tabs index 2 is out of range: reading gives an empty caption, and writing to index
    // 5 changes nothing and adds no tab.
    EXPECT_EQ(Strip->GetCaption(2), QString());
    Strip->SetCaption(5, QStringLiteral("none"));
    EXPECT_EQ(Strip->TabCount(), 2);
}

TEST_F(TabStripTest, SelectingShiftsTheTwoTabsAndReportsLast)
{
    Tabs(3, 800);
    // The tabs start at 31, 121 and 201, the first being 90 wide. Activating tab 1 moves tab 0 to
    // 41 and narrows it to 80, and moves tab 1 to 111 and widens it to 90. Both still end where
    // they did, so tab 2 need not move.
    const std::vector<int> before = Lefts();
    int changes = 0;
    int seenActive = -1;
    bool seenShifted = false;
    // This replaces the handler set by ConnectTabStrip(), so it must call SheetChange() itself or
    // the sheet would not follow the tab.
    Strip->OnChange = [&] {
        ++changes;
        seenActive = Strip->ActiveIndex();
        seenShifted = Strip->Tab(1)->x() == before[1] - 10;
        TSheet::SheetChange();
    };
    // Tab 0 is active already and the other indexes do not exist, so none of these calls may
    // report a change.
    for (int ignored : {0, -1, 3, 7})
        Strip->SetActiveTab(ignored);
    EXPECT_EQ(changes, 0);
    Strip->SetActiveTab(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seenActive, 1);
    EXPECT_TRUE(seenShifted);
    EXPECT_EQ(Strip->PrevIndex, 0);
    EXPECT_EQ(Strip->Tab(0)->x(), before[0] + 10);
    EXPECT_EQ(Strip->Tab(0)->width(), 80);
    EXPECT_EQ(Strip->Tab(1)->width(), 90);
    EXPECT_FALSE(Strip->Tab(0)->Active);
    EXPECT_TRUE(Strip->Tab(1)->Active);
    EXPECT_EQ(TSheet::CurrentSheet(), Sheet(1));
}

TEST_F(TabStripTest, AddNumbersByCountAndDoesNotActivate)
{
    Tabs(3, 800);
    // The caption is taken on purpose: with three tabs the next one is named "Blatt 4" from the
    // count alone, so two tabs may bear the same name.
    Strip->SetCaption(2, QStringLiteral("Blatt 4"));
    int news = 0;
    // Replaces the connected handler, so it has to create the sheet itself to keep one sheet for
    // each tab.
    Strip->OnNew = [&] {
        ++news;
        TSheet::NewSheet();
    };
    Strip->AddTab();
    EXPECT_EQ(news, 1);
    EXPECT_EQ(Strip->GetCaption(3), QStringLiteral("Blatt 4"));
    EXPECT_EQ(Strip->ActiveIndex(), 0);
    EXPECT_EQ(TSheet::SheetList().size(), 4u);
    EXPECT_EQ(TSheet::CurrentSheet(), Sheet(0));
    // Through the menu.
    Strip->MenuNew->trigger();
    EXPECT_EQ(Strip->TabCount(), 5);
}

TEST_F(TabStripTest, DeletingTheActiveFirstTabMakesTheSecondCurrentBeforeTheFirstGoes)
{
    Tabs(3, 800);
    QPointer<TSheet> first = Sheet(0);
    TSheet* second = Sheet(1);
    bool firstAliveAtChange = false;
    Strip->OnChange = [&] {
        // Records whether the old sheet still exists when the change is reported. SheetChange()
        // leaves that sheet, so it may be freed only afterwards.
        firstAliveAtChange = !first.isNull();
        TSheet::SheetChange();
    };
    Popup(0);
    Strip->MenuDelete->trigger();
    EXPECT_TRUE(firstAliveAtChange);
    EXPECT_TRUE(first.isNull());
    // The second tab became active at index 1 and slid down to 0 when the first was removed.
    EXPECT_EQ(Strip->ActiveIndex(), 0);
    EXPECT_EQ(Strip->TabCount(), 2);
    EXPECT_EQ(Strip->GetCaption(0), QStringLiteral("B"));
    EXPECT_TRUE(Strip->Tab(0)->Active);
    EXPECT_EQ(TSheet::CurrentSheet(), second);
    EXPECT_EQ(Sheet(0), second);
}

TEST_F(TabStripTest, DeletingOtherTabsKeepsTheCurrentSheet)
{
    Tabs(4, 800);
    Strip->SetActiveTab(2);
    TSheet* current = Sheet(2);
    Popup(0); // left of the active one
    Strip->DeleteTab();
    // The sheet stays the same and its index drops from 2 to 1, because a tab to its left is gone.
    EXPECT_EQ(Strip->ActiveIndex(), 1);
    EXPECT_EQ(TSheet::CurrentSheet(), current);
    EXPECT_EQ(Sheet(1), current);
    Popup(2); // right of it
    Strip->DeleteTab();
    // A tab removed to the right leaves the active index alone.
    EXPECT_EQ(Strip->ActiveIndex(), 1);
    EXPECT_EQ(TSheet::SheetList().size(), 2u);
    // The active one (not first): its left neighbour becomes current.
    Popup(1);
    Strip->DeleteTab();
    EXPECT_EQ(Strip->ActiveIndex(), 0);
    EXPECT_EQ(TSheet::SheetList().size(), 1u);
    EXPECT_EQ(TSheet::CurrentSheet(), Sheet(0));
    // The last tab stays.
    Popup(0);
    Strip->DeleteTab();
    EXPECT_EQ(Strip->TabCount(), 1);
    EXPECT_EQ(TSheet::SheetList().size(), 1u);
}

TEST_F(TabStripTest, MovingExchangesNeighboursAndTheActiveTabFollows)
{
    Tabs(3, 800);
    const std::vector<TSheet*> sheets = TSheet::SheetList();
    std::vector<std::pair<int, int>> moves;
    // Keeps the connected handler and calls it from the recording one, so the sheets still move
    // with the tabs.
    auto connected = Strip->OnMove;
    Strip->OnMove = [&](int a, int b) {
        moves.emplace_back(a, b);
        connected(a, b);
    };
    Popup(0);
    Strip->MenuToRight->trigger();
    // The order is now B, A, C. The active tab stays the same object and its index follows it.
    EXPECT_EQ(Strip->ActiveIndex(), 1);
    EXPECT_TRUE(Strip->Tab(1)->Active);
    EXPECT_EQ(TSheet::SheetList(), (std::vector<TSheet*>{sheets[1], sheets[0], sheets[2]}));
    EXPECT_EQ(Strip->GetCaption(1), QStringLiteral("A"));
    Popup(2);
    Strip->MenuToLeft->trigger(); // the inactive right neighbour of the active tab
    EXPECT_EQ(Strip->ActiveIndex(), 2);
    EXPECT_EQ(TSheet::SheetList(), (std::vector<TSheet*>{sheets[1], sheets[2], sheets[0]}));
    // A move reports the lower index first in both directions: moving tab 2 left gives {1, 2}, not
    // {2, 1}.
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
    Popup(0);
    Strip->MoveTabLeft();
    Popup(2);
    Strip->MoveTabRight();
    // The first tab cannot go further left nor the last further right, and neither attempt reports
    // a move.
    EXPECT_EQ(moves.size(), 2u);
}

TEST_F(TabStripTest, RenamingThroughTheFieldAndAPressHidesIt)
{
    Tabs(2, 800);
    Popup(1);
    Strip->MenuRename->trigger();
    EXPECT_FALSE(Strip->RenameEdit->isHidden());
    EXPECT_EQ(Strip->RenameEdit->text(), QStringLiteral("B"));
    EXPECT_EQ(Strip->RenameEdit->geometry(), Strip->Tab(1)->geometry());
    Strip->RenameEdit->setText(QStringLiteral("Pumpenhaus mit langem Namen"));
    // The signal is emitted by hand in place of the Enter key or the loss of focus.
    emit Strip->RenameEdit->editingFinished();
    EXPECT_TRUE(Strip->RenameEdit->isHidden());
    EXPECT_EQ(Strip->GetCaption(1), QStringLiteral("Pumpenhaus mit langem Namen"));
    EXPECT_EQ(Strip->Tab(1)->width(), Strip->Tab(1)->NeededWidth());
    std::string name;
    // The sheet's name comes from its tab, so renaming the tab renames the sheet.
    Sheet(1)->GetName(name);
    EXPECT_EQ(name, "Pumpenhaus mit langem Namen");

    // PopupTab still points to tab 1, so the field opens again without a new right click.
    Strip->RenameTab();
    Mouse(Strip->Tab(0), QEvent::MouseButtonPress, QPoint(40, 5), Qt::LeftButton);
    EXPECT_TRUE(Strip->RenameEdit->isHidden());
    Mouse(Strip->Tab(0), QEvent::MouseButtonRelease, QPoint(40, 5), Qt::LeftButton);
}

TEST_F(TabStripTest, AReleaseSelectsOnlyNearThePress)
{
    Tabs(3, 800);
    TTab* tab = Strip->Tab(2);
    Mouse(tab, QEvent::MouseButtonPress, QPoint(20, 5), Qt::LeftButton);
    // Eleven pixels to the side is too far. The release is back at the press point and still
    // selects nothing, so straying once during the press is enough to cancel it.
    Mouse(tab, QEvent::MouseMove, QPoint(31, 5), Qt::LeftButton);
    Mouse(tab, QEvent::MouseButtonRelease, QPoint(20, 5), Qt::LeftButton);
    EXPECT_EQ(Strip->ActiveIndex(), 0);
    Mouse(tab, QEvent::MouseButtonPress, QPoint(20, 5), Qt::LeftButton);
    // Ten pixels on both axes still count as a click, so the limit holds for each axis and not for
    // their sum.
    Mouse(tab, QEvent::MouseMove, QPoint(30, 15), Qt::LeftButton);
    Mouse(tab, QEvent::MouseButtonRelease, QPoint(30, 15), Qt::LeftButton);
    EXPECT_EQ(Strip->ActiveIndex(), 2);
    EXPECT_EQ(TSheet::CurrentSheet(), Sheet(2));

    Mouse(Strip->Tab(1), QEvent::MouseButtonPress, QPoint(20, 5), Qt::RightButton);
    Mouse(Strip->Tab(1), QEvent::MouseButtonRelease, QPoint(20, 5), Qt::RightButton);
    // A right click marks the tab for the menu commands without activating it.
    EXPECT_EQ(Strip->PopupTab, Strip->Tab(1));
    EXPECT_TRUE(Strip->Popup->isVisible());
    Strip->Popup->hide();
    EXPECT_EQ(Strip->ActiveIndex(), 2);
    // Until the strip is initialised, a right click opens no menu.
    Strip->Initialized = false;
    Strip->PopupTab = nullptr;
    Mouse(Strip->Tab(0), QEvent::MouseButtonPress, QPoint(20, 5), Qt::RightButton);
    Mouse(Strip->Tab(0), QEvent::MouseButtonRelease, QPoint(20, 5), Qt::RightButton);
    EXPECT_FALSE(Strip->Popup->isVisible());
    EXPECT_EQ(Strip->PopupTab, nullptr);
}

TEST_F(TabStripTest, ArrowsPageThroughTabsThatDoNotFit)
{
    struct Expect {
        std::vector<int> Lefts; // -1: hidden
        int First, Last;
        bool LeftOn, RightOn;
    };
    // Compares the whole paging state after a step. The dummy counts as being at the start exactly
    // when the left arrow is off, so that flag needs no column of its own.
    auto check = [&](const Expect& e, const char* step) {
        EXPECT_EQ(Lefts(), e.Lefts) << step;
        EXPECT_EQ(Strip->FirstVisible, e.First) << step;
        EXPECT_EQ(Strip->LastVisible, e.Last) << step;
        EXPECT_EQ(Strip->LeftArrow->ArrowEnabled(), e.LeftOn) << step;
        EXPECT_EQ(Strip->RightArrow->ArrowEnabled(), e.RightOn) << step;
        EXPECT_EQ(Strip->Dummy->AtStart, !e.LeftOn) << step;
    };
    Tabs(6, 400);
    EXPECT_EQ(Widths(), (std::vector<int>{90, 80, 80, 80, 80, 80}));
    // The right arrow begins at 400 - 21 = 379. Tab 3 ends at 361 and is the last shown in full;
    // tab 4 starts at 361 and is cut off but not hidden; tab 5 would start at 441 and is hidden.
    check({{31, 121, 201, 281, 361, -1}, 0, 3, false, true}, "start");
    // The rest fits: the last tab aligns at the right end.
    Mouse(Strip->RightArrow, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    Mouse(Strip->RightArrow, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton);
    // Tab 2 is inactive and so starts at 41, not 31. The last tab ends at 361, and the 18 pixels
    // left before the arrow are too few for another tab.
    check({{-1, -1, 41, 121, 201, 281}, 2, 5, true, false}, "right");
    Strip->RightArrowClick();
    check({{-1, -1, 41, 121, 201, 281}, 2, 5, true, false}, "right again");
    Strip->LeftArrowClick();
    check({{31, 121, 201, 281, 361, -1}, 0, 3, false, true}, "left");

    // Activating a tab hidden to the right makes it the last shown in full.
    Strip->SetActiveTab(5);
    // Tab 5 is now active, so it starts 10 pixels earlier, at 271, and ends at 361 as before.
    check({{-1, -1, 41, 121, 201, 271}, 2, 5, true, false}, "activate 5");
    // One hidden to the left becomes active but stays hidden.
    Strip->SetActiveTab(0);
    // Activating does not scroll back to the left; the sheet changes while its tab stays out of
    // sight.
    EXPECT_TRUE(Strip->Tab(0)->isHidden());
    EXPECT_EQ(Strip->FirstVisible, 2);
    // The dummy activates the tab before the first shown.
    Strip->SetActiveTab(3);
    Mouse(Strip->Dummy, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    Mouse(Strip->Dummy, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
    EXPECT_EQ(Strip->ActiveIndex(), 1);
    // Tab 1 is active and first, so it starts at 31. Tab 4 ends at 361, and tab 5 starts there and
    // is cut off, which keeps the right arrow on.
    check({{-1, 31, 121, 201, 281, 361}, 1, 4, true, true}, "dummy");
    EXPECT_EQ(TSheet::CurrentSheet(), Sheet(1));

    // With many tabs, paging right shows the first hidden one at the left.
    Tabs(10, 400);
    Strip->SetActiveTab(0);
    Strip->LeftArrowClick();
    check({{31, 121, 201, 281, 361, -1, -1, -1, -1, -1}, 0, 3, false, true}, "ten");
    Strip->RightArrowClick();
    // The new page starts with tab 4, which the page before showed only in part, so no tab is
    // skipped. Tab 8 is now the one cut off.
    check({{-1, -1, -1, -1, 41, 121, 201, 281, 361, -1}, 4, 7, true, true}, "ten right");

    Strip->ResetTabs();
    check({{31}, 0, 0, false, false}, "reset");
    EXPECT_EQ(Strip->GetCaption(0), QStringLiteral("Blatt 1"));
    EXPECT_TRUE(Strip->Tab(0)->Active);
    EXPECT_FALSE(Strip->Tab(0)->isHidden());
}

TEST_F(TabStripTest, AFirstIndexBeyondTheLastTabStillPagesBack)
{
    Tabs(6, 400);
    // Tab 5 becomes the first shown, so deleting it leaves the strip pointing one past the new
    // last index, 4.
    Strip->ScrollTo(5);
    Popup(5);
    Strip->DeleteTab(); // the last tab, shown first
    ASSERT_EQ(Strip->TabCount(), 5);
    EXPECT_GE(Strip->LastVisible, 0);
    EXPECT_LE(Strip->LastVisible, 4);
    EXPECT_FALSE(Strip->Tab(Strip->LastVisible)->isHidden());
    EXPECT_TRUE(Strip->LeftArrow->ArrowEnabled());
    Strip->LeftArrowClick();
    EXPECT_LT(Strip->FirstVisible, 4);

    // A single tab wider than the room between the arrows.
    Strip->resize(150, 20);
    Strip->SetCaption(4, QString(100, QChar('W')));
    const int first = Strip->FirstForLast(4);
    // The right arrow begins at 129, so a tab of 200 pixels does not fit even if it is the first
    // shown. FirstForLast() then answers with the index after it, one beyond the last tab.
    EXPECT_EQ(first, 5);
    Strip->ScrollTo(first);
    EXPECT_EQ(Strip->LastVisible, 4);
    // ScrollTo() takes that index and settles on tab 4 as both first and last, so the range stays
    // valid and paging back still works.
    EXPECT_EQ(Strip->FirstVisible, 4);
    EXPECT_TRUE(Strip->LeftArrow->ArrowEnabled());
    Strip->LeftArrowClick();
    EXPECT_LT(Strip->FirstVisible, 4);
}

TEST_F(TabStripTest, ColourLanguageAndPainting)
{
    Tabs(2, 800);
    Strip->SetTabColor(0x00FF00);
    // The colour can also be read without a strip object, through a static method.
    EXPECT_EQ(TTabLeiste::SharedTabColor(), 0x00FF00);
    // Face holds the picture of the last painting, so each tab has to be painted before its pixels
    // are read.
    Strip->Tab(0)->grab(); // paints the faces
    Strip->Tab(1)->grab();
    const QImage& active = Strip->Tab(0)->Face;
    const int h = 20;
    EXPECT_EQ(active.pixelColor(active.width() - 5, 3), QColor(0, 255, 0));
    EXPECT_EQ(active.pixelColor(0, 0), Rgb(0x808080));
    EXPECT_EQ(active.pixelColor(1, 0), Rgb(0xA0A0A0));
    EXPECT_EQ(active.pixelColor(active.width() - 1, 5), Rgb(0x808080));
    EXPECT_TRUE(Strip->Tab(0)->mask().contains(QPoint(active.width() - 1, 0)));
    // The active tab overlaps its left neighbour. The mask cuts away the corner below its slanted
    // edge, so the neighbour shows through there.
    EXPECT_FALSE(Strip->Tab(0)->mask().contains(QPoint(1, h - 2)));

    const QImage& inactive = Strip->Tab(1)->Face;
    EXPECT_EQ(inactive.pixelColor(inactive.width() - 5, 3), Rgb(0xC0C0C0));
    // An inactive tab has no mask; it fills that corner with the strip's background colour
    // instead.
    EXPECT_EQ(inactive.pixelColor(1, h - 2), Rgb(0xE4E4E4));
    EXPECT_EQ(inactive.pixelColor(0, h / 2), Rgb(0x808080));
    EXPECT_EQ(inactive.pixelColor(5, 0), Rgb(0x808080));
    EXPECT_TRUE(Strip->Tab(1)->mask().isEmpty());

    const QImage strip = Strip->grab().toImage();
    // The two tabs end at 201, so x = 600 shows the bare strip: a dark line along the top and the
    // background below it.
    EXPECT_EQ(strip.pixelColor(600, 0), Rgb(0x808080));
    EXPECT_EQ(strip.pixelColor(600, 10), Rgb(0xE4E4E4));
    // The dummy at the start draws the first tab's slanted edge.
    const QImage dummy = Strip->Dummy->grab().toImage();
    EXPECT_EQ(dummy.pixelColor(11, 1), Rgb(0x808080));
    EXPECT_EQ(dummy.pixelColor(12, 1), Rgb(0xA0A0A0));
    EXPECT_EQ(dummy.pixelColor(14, 1), Rgb(0xC0C0C0));
    EXPECT_EQ(dummy.pixelColor(5, 5), Rgb(0xE4E4E4));

    // The four arrow pictures.
    for (const char* name : {"aktiv_links", "inaktiv_links", "aktiv_rechts", "inaktiv_rechts"}) {
        const QImage image = uTabLeiste::ArrowImage(QString::fromLatin1(name));
        ASSERT_EQ(image.size(), QSize(21, 20)) << name;
        const bool right = QString::fromLatin1(name).endsWith(QStringLiteral("rechts"));
        const QColor glyph =
            QString::fromLatin1(name).startsWith(QStringLiteral("aktiv")) ? QColor(90, 90, 90) : QColor(127, 127, 127);
        EXPECT_EQ(image.pixelColor(0, 0), QColor(127, 127, 127)) << name;
        EXPECT_EQ(image.pixelColor(3, 2), QColor(195, 195, 195)) << name;
        // The right arrow mirrors the left one within 21 columns, x becoming 20 - x: 6 and 14
        // match, as do 13 and 7.
        EXPECT_EQ(image.pixelColor(right ? 14 : 6, 4), glyph) << name;
        EXPECT_EQ(image.pixelColor(right ? 7 : 13, 15), glyph) << name;
        EXPECT_EQ(image.pixelColor(right ? 7 : 13, 16), QColor(195, 195, 195)) << name;
    }
    EXPECT_EQ(Strip->LeftArrow->ImageName(), QStringLiteral("inaktiv_links"));

    {
        // The catalogue applies until the end of this block, so LangUpdate() has to run inside it
        // to pick up the new text.
        const TScopedCatalogue english({{"utableiste.snew", "New sheet"}});
        Strip->LangUpdate();
        EXPECT_EQ(Strip->MenuNew->text(), QStringLiteral("New sheet"));
    }
    Strip->LangUpdate();
    // Captions belong to the project, so a language change leaves them as they are.
    EXPECT_EQ(Strip->GetCaption(0), QStringLiteral("A"));
}

TEST_F(TabStripTest, TheFormulaFunctionSwitchesSheetsInTheGuiThread)
{
    Tabs(3, 800);
    TSheetHook* hook = TFunctionBase::SheetHook();
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->SheetCount(), 3);
    // The hook counts the active sheet from 1, while RequestActiveTab() takes an index from 0: a
    // request for 2 makes ActiveSheet() give 3.
    EXPECT_EQ(hook->ActiveSheet(), 1);
    std::thread port([hook] { hook->RequestActiveTab(2); });
    // After the join the request is certain to be queued, so an unchanged index shows that it
    // waits for the GUI thread.
    port.join();
    EXPECT_EQ(Strip->ActiveIndex(), 0); // not before the GUI thread runs it
    // Delivers the events queued for the strip, which is where the request was posted.
    QCoreApplication::sendPostedEvents(Strip);
    EXPECT_EQ(Strip->ActiveIndex(), 2);
    EXPECT_EQ(hook->ActiveSheet(), 3);
    EXPECT_EQ(TSheet::CurrentSheet(), Sheet(2));
    delete Strip;
    // TearDown() deletes Strip again, which does nothing on null.
    Strip = nullptr;
    EXPECT_EQ(TFunctionBase::SheetHook(), nullptr);
    EXPECT_EQ(Context->TabStrip, nullptr);
}

// Any sequence of strip commands keeps the strip and the sheet list in step:
// one tab per sheet, the active tab's sheet current, exactly one active tab,
// widths as computed, the shown tabs edge to edge from the dummy on, and the
// visible range and the left arrow consistent.
TEST_F(TabStripTest, RandomCommandsKeepStripAndSheetsInStep)
{
    // The fixed seed gives the same commands in each run, so a failing step can be repeated. The
    // C++ standard fixes this generator's output but not that of its distributions, hence the
    // plain remainder in pick().
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int overlap = Strip->Overlap;
    // The right edge of the dummy, 21 + 20 = 41, where an inactive first tab starts.
    const int firstLeft = Strip->LeftArrow->width() + Strip->Dummy->width();
    for (int step = 0; step < 1500; ++step) {
        SCOPED_TRACE(step);
        const int n = Strip->TabCount();
        const int i = pick(n);
        Popup(i);
        // Adding has two cases of ten and deleting one, so the strip tends to grow beyond what
        // fits and paging is exercised.
        switch (pick(10)) {
        case 0:
        case 1:
            Strip->AddTab();
            break;
        case 2:
            Strip->DeleteTab();
            break;
        case 3:
            Strip->MoveTabLeft();
            break;
        case 4:
            Strip->MoveTabRight();
            break;
        case 5:
            // pick(n + 1) can give n itself, one beyond the last tab, which must be ignored.
            Strip->SetActiveTab(pick(n + 1));
            break;
        case 6:
            Strip->RightArrowClick();
            break;
        case 7:
            Strip->LeftArrowClick();
            break;
        case 8:
            Strip->DummyClick();
            break;
        default:
            // Up to 39 letters, or none, so both width limits are reached.
            Strip->SetCaption(i, QString(pick(40), QChar('W')));
            break;
        }
        if (pick(50) == 0)
            Strip->resize(100 + pick(700), 20);
        if (pick(300) == 0) { // a new project
            // The sheets are deleted behind the strip's back, so tabs and sheets differ in number
            // until ResetTabs(); the checks below run after that.
            while (TSheet::SheetList().size() > 1)
                TSheet::SheetDelete(static_cast<int>(TSheet::SheetList().size()) - 1);
            Strip->ResetTabs();
            Sheet(0)->show();
        }

        ASSERT_EQ(static_cast<int>(TSheet::SheetList().size()), Strip->TabCount());
        ASSERT_EQ(TSheet::CurrentSheet(), Sheet(Strip->ActiveIndex()));
        ASSERT_GE(Strip->FirstVisible, 0);
        ASSERT_LE(Strip->FirstVisible, Strip->LastVisible);
        ASSERT_LT(Strip->LastVisible, Strip->TabCount());
        ASSERT_EQ(Strip->LeftArrow->ArrowEnabled(), Strip->FirstVisible > 0);
        ASSERT_EQ(Strip->RightArrow->ArrowEnabled(), Strip->LastVisible < Strip->TabCount() - 1);
        int active = 0;
        for (TTab* tab : Strip->TabList) {
            active += tab->Active ? 1 : 0;
            // Covers hidden tabs too, so a width left over from an earlier active state is found
            // at once and not when the tab is next shown.
            ASSERT_EQ(tab->width(), tab->NeededWidth() + (tab->Active ? overlap : 0));
        }
        ASSERT_EQ(active, 1);
        ASSERT_TRUE(Strip->Tab(Strip->ActiveIndex())->Active);
        const TTab* first = Strip->Tab(Strip->FirstVisible);
        // An active first tab starts at 31, and adding the overlap gives 41 in both cases.
        ASSERT_EQ(first->x() + (first->Active ? overlap : 0), firstLeft);
        // Covers the tabs shown in full; one cut off after LastVisible lies outside this range.
        for (int k = Strip->FirstVisible; k < Strip->LastVisible; ++k) {
            const TTab* left = Strip->Tab(k);
            const TTab* right = Strip->Tab(k + 1);
            ASSERT_FALSE(left->isHidden());
            // With tab 1 active, tab 0 ends at 41 + 80 = 121 and tab 1 starts at 111, and 111 + 10
            // = 121. The left tab needs no correction, because being active does not move its
            // right edge.
            ASSERT_EQ(left->x() + left->width(), right->x() + (right->Active ? overlap : 0)) << k;
        }
    }
}

// A load adds, names and activates a tab for each sheet but arranges the
// strip once, at its end: the strip then looks as if each step had arranged
// it, with the last sheet's tab active and shown.
TEST_F(TabStripTest, ALoadArrangesTheStripOnceItEnds)
{
    // Runs the same commands with and without the loading flag and returns the resulting state. In
    // the tuple, 0 and 1 are positions and widths, 2 is the active index, 3 and 4 are the visible
    // range.
    const auto build = [this](bool loading) {
        TFileLoad::Loading = loading;
        Strip->resize(400, 20);
        // Tab 0 exists already, so 29 more make 30 and the last index is 29.
        for (int i = 1; i < 30; ++i) {
            Strip->AddTab();
            Strip->SetCaption(i, QStringLiteral("Blatt %1").arg(i));
            Strip->SetActiveTab(i);
        }
        TFileLoad::Loading = false;
        // Called in both runs, so the two differ in nothing but the flag during building.
        Strip->FinishLoad();
        return std::make_tuple(Lefts(), Widths(), Strip->ActiveIndex(), Strip->FirstVisible, Strip->LastVisible,
                               Strip->children().indexOf(Strip->Tab(Strip->ActiveIndex())));
    };
    const auto loaded = build(true);
    EXPECT_EQ(std::get<2>(loaded), 29);
    EXPECT_GT(std::get<3>(loaded), 0) << "scrolled to the active tab";
    EXPECT_EQ(std::get<4>(loaded), 29);
    EXPECT_NE(std::get<0>(loaded)[29], -1) << "the active tab is shown";
    Strip->ResetTabs();
    // Brings the list back to the single sheet the second run starts from. Deleting a sheet takes
    // it off the list, and the loop relies on that to end.
    while (TSheet::SheetList().size() > 1)
        delete TSheet::SheetList().back();
    const auto stepwise = build(false);
    // Positions include -1 for hidden tabs, so this also compares which tabs are shown.
    EXPECT_EQ(std::get<0>(loaded), std::get<0>(stepwise));
    EXPECT_EQ(std::get<1>(loaded), std::get<1>(stepwise));
    EXPECT_EQ(std::get<3>(loaded), std::get<3>(stepwise));
    EXPECT_EQ(std::get<4>(loaded), std::get<4>(stepwise));
}

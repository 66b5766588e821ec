/*
 * Exercises a tab strip of five tabs through its layout, its selection and its painting. The
 * fixture fills in captions and widths, runs the layout and then hooks the change callback, so
 * each test starts with tab 0 selected and a change count of zero. Selection tests compare tab
 * geometry and that count; painting tests read single pixels from grabbed images.
 */
#include "framework/widgets/uTabBar.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Clears the alpha byte, to match the masked pixel values it is compared with.
QRgb Rgb(int r, int g, int b)
{
    return qRgb(r, g, b) & 0xFFFFFF;
}

class TabBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar.setGeometry(0, 0, 719, 30);
        bar.Captions = {"Ausführen", "Bearbeiten", "Konsole", "Terminal", "Schnittstelle"};
        bar.Widths = {100, 100, 100, 100, 100};
        bar.SetColor(0xC0C0C0);
        // Captions, widths and colour are set before the layout runs. The callback is attached
        // after it, so changes counts nothing from the setup itself.
        bar.UpdateLayout();
        bar.OnChange = [this](TTabBar* sender) {
            ++changes;
            seen = sender->TabIndex();
        };
    }

    QRect Geometry(int i) const { return bar.Tab(i)->geometry(); }
    // Renders the widget anew on each call; x and y are relative to w, not to the bar.
    QRgb Pixel(QWidget& w, int x, int y) { return w.grab().toImage().pixel(x, y) & 0xFFFFFF; }

    TTabBar bar{nullptr, 5};
    int changes = 0;
    int seen = -1;
};

TEST_F(TabBarTest, LayoutPlacesTabsAndRaisesTheFirst)
{
    // Each tab starts one pixel after the end of the one before: 2 + 100 + 1 = 103.
    EXPECT_EQ(bar.Positions(), (std::vector<int>{2, 103, 204, 305, 406}));
    // The selected tab grows by two pixels on both sides and uses the full height: x 2 - 2 = 0,
    // width 100 + 4 = 104. It thereby covers column 103, the first of its neighbour.
    EXPECT_EQ(Geometry(0), QRect(0, 0, 104, 30));
    EXPECT_EQ(Geometry(1), QRect(103, 4, 100, 26));
    EXPECT_EQ(Geometry(4), QRect(406, 4, 100, 26));
    EXPECT_TRUE(bar.Tab(0)->Active);
    EXPECT_EQ(bar.Tab(2)->Caption, "Konsole");
    EXPECT_EQ(changes, 0);
}

TEST_F(TabBarTest, SetTabIndexMovesTheSelectionAndFiresOnce)
{
    bar.SetTabIndex(1);
    EXPECT_EQ(bar.TabIndex(), 1);
    EXPECT_EQ(Geometry(1), QRect(101, 0, 104, 30));
    EXPECT_EQ(Geometry(0), QRect(2, 4, 100, 26));
    EXPECT_TRUE(bar.Tab(1)->Active);
    EXPECT_FALSE(bar.Tab(0)->Active);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seen, 1);
}

TEST_F(TabBarTest, SetTabIndexIgnoresCurrentAndOutOfRange)
{
    bar.SetTabIndex(1);
    // 5 is the first index past the end, and 1 is the tab already selected.
    for (int index : {5, -1, 1, 99}) {
        bar.SetTabIndex(index);
        EXPECT_EQ(bar.TabIndex(), 1) << index;
    }
    EXPECT_EQ(changes, 1);
}

TEST_F(TabBarTest, ClickOnAnotherTabSelectsItAndOnTheSelectedDoesNothing)
{
    // Presses with the right button, so selection must not depend on the left one; no release is
    // sent, so the press alone has to select.
    auto press = [](QWidget* w) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    press(bar.Tab(3));
    EXPECT_EQ(bar.TabIndex(), 3);
    press(bar.Tab(3));
    EXPECT_EQ(changes, 1);
}

TEST_F(TabBarTest, PaintingOfBarAndTabs)
{
    // Tab 2 spans columns 204 to 303 but starts at row 4, so the bar shows at (300, 1). Column 700
    // is past the last tab, which ends at 505.
    const QImage image = bar.grab().toImage();
    // Bar colour above the unselected tabs, grey bottom line beyond them.
    EXPECT_EQ(image.pixel(300, 1) & 0xFFFFFF, Rgb(192, 192, 192));
    EXPECT_EQ(image.pixel(700, 29) & 0xFFFFFF, Rgb(0x8F, 0x8F, 0x8F));
    EXPECT_EQ(image.pixel(700, 10) & 0xFFFFFF, Rgb(192, 192, 192));

    // Unselected tab: edge, white rows 1 and 10, the two gradients.
    TTabElement* tab = bar.Tab(4);
    // Coordinates are now relative to the tab. Column 3 keeps clear of the edge and the caption
    // while reading the gradient rows, 245 to 224 above and 220 to 205 below.
    EXPECT_EQ(Pixel(*tab, 0, 10), Rgb(0x8F, 0x8F, 0x8F));
    EXPECT_EQ(Pixel(*tab, 50, 0), Rgb(0x8F, 0x8F, 0x8F));
    EXPECT_EQ(Pixel(*tab, 3, 1), Rgb(255, 255, 255));
    EXPECT_EQ(Pixel(*tab, 3, 2), Rgb(245, 245, 245));
    EXPECT_EQ(Pixel(*tab, 3, 9), Rgb(224, 224, 224));
    EXPECT_EQ(Pixel(*tab, 3, 10), Rgb(255, 255, 255));
    EXPECT_EQ(Pixel(*tab, 3, 11), Rgb(220, 220, 220));
    EXPECT_EQ(Pixel(*tab, 3, 24), Rgb(205, 205, 205));

    // Selected tab: white, edges left, top and right, none at the bottom.
    TTabElement* active = bar.Tab(0);
    EXPECT_EQ(Pixel(*active, 0, 15), Rgb(0x8F, 0x8F, 0x8F));
    EXPECT_EQ(Pixel(*active, 50, 0), Rgb(0x8F, 0x8F, 0x8F));
    EXPECT_EQ(Pixel(*active, 103, 15), Rgb(0x8F, 0x8F, 0x8F));
    EXPECT_EQ(Pixel(*active, 50, 29), Rgb(255, 255, 255));
    EXPECT_EQ(Pixel(*active, 3, 3), Rgb(255, 255, 255));
}

TEST_F(TabBarTest, CaptionIsCentredOnTheTab)
{
    const QImage image = bar.Tab(2)->InactiveBitmap;
    // Starting values from an empty range: if no dark pixel is found, right stays below left and
    // the assertion after the loops fails. The threshold of 120 lies below the edge grey of 0x8F
    // (143), so neither edge nor gradient counts as text.
    int left = image.width();
    int right = -1;
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (qGray(image.pixel(x, y)) < 120) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left);
    EXPECT_LE(std::abs((left + right) / 2 - image.width() / 2), 3);
}

TEST_F(TabBarTest, WideningRebuildsTheBackgroundButKeepsTheTabs)
{
    bar.resize(900, 30);
    // Column 880 lies beyond the old width of 719, so the line there needs a background made for
    // the new width.
    EXPECT_EQ(bar.grab().toImage().pixel(880, 29) & 0xFFFFFF, Rgb(0x8F, 0x8F, 0x8F));
    EXPECT_EQ(Geometry(4), QRect(406, 4, 100, 26));
}

} // namespace

#include "ports/uComPort.h"
#include "ports/uUDPPort.h"
#include "views/uConsoleSheet.h"
#include "views/uTermSheet.h"
#include "views/uViewColours.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>

#include <atomic>

namespace {

// ---------------------------------------------------------------- text box

class TermBoxTest : public ::testing::Test {
protected:
    // A box whose text area is `areaWidth` wide.
    void Size(int areaWidth, int height = 300)
    {
        // The scroll bar takes its width from the box, so it is added here to leave exactly
        // `areaWidth` for text. Showing the box matters too: Qt holds back resize events while a
        // widget is hidden.
        Box.resize(areaWidth + Box.ScrollBar()->sizeHint().width(), height);
        Box.show();
    }
    void Add(int n, unsigned char byte = 'A')
    {
        for (int i = 0; i < n; ++i)
            Box.AddChar(byte);
    }
    QImage Paint()
    {
        // The bitmap has the size of the text area without the scroll bar, so pixel x / 14 gives
        // the column and y / 30 the line.
        QImage bitmap(Box.Area()->size(), QImage::Format_RGB32);
        Box.Render(bitmap);
        return bitmap;
    }

    TTermBox Box;
};

TEST_F(TermBoxTest, WrapsByTheTextAreaWidth)
{
    Size(140);
    EXPECT_EQ(Box.AreaWidth(), 140);
    Add(10);
    EXPECT_EQ(Box.Lines(), 1);
    EXPECT_EQ(Box.LastX(), 140);
    Add(1);
    EXPECT_EQ(Box.Lines(), 2);
    EXPECT_EQ(Box.LastX(), 14);
}

TEST_F(TermBoxTest, KeepsAtMost200Lines)
{
    Size(140);
    // 2000 cells at ten a line fill exactly 200 lines. One more cell opens a line too many, so the
    // ten cells of the oldest line go: 2001 - 10 = 1991.
    Add(2000);
    EXPECT_EQ(Box.Lines(), 200);
    Box.AddChar('B'); // the 201st line: the first line goes
    EXPECT_EQ(Box.Lines(), 200);
    EXPECT_EQ(Box.Count(), 1991);
    EXPECT_EQ(Box.Chain().back().Ch, 'B');
}

TEST_F(TermBoxTest, KeepsAtMost35000Cells)
{
    Size(14 * 500); // 500 cells a line: 70 lines hold 35000 cells
    Add(35000);
    EXPECT_EQ(Box.Lines(), 70);
    // Cell 35001 breaks the cell limit long before the line limit. A whole line is dropped, not
    // one cell: 35001 - 500 = 34501, which is 69 full lines and one cell on the 70th.
    Box.AddChar('B');
    EXPECT_EQ(Box.Count(), 34501);
    EXPECT_EQ(Box.Lines(), 70);
}

TEST_F(TermBoxTest, NarrowAreaStillBounded)
{
    // A width that holds no whole cell must still take one per line, or wrapping would make no
    // progress. 1000 cells then make 1000 lines, of which the last 200 stay.
    Size(10); // narrower than one cell: one cell per line
    Add(1000);
    EXPECT_EQ(Box.Lines(), 200);
    EXPECT_EQ(Box.Count(), 200);
}

TEST_F(TermBoxTest, ResizeRewraps)
{
    Size(140);
    // The 25 cells wrap as 10 + 10 + 5, then at 70 pixels as five full lines of 5, then at 280
    // pixels as 20 + 5. The last two layouts both end at x = 70, one on a full line and one on a
    // short line.
    Add(25);
    EXPECT_EQ(Box.Lines(), 3);
    Size(70);
    EXPECT_EQ(Box.Lines(), 5);
    EXPECT_EQ(Box.LastX(), 70);
    Size(280);
    EXPECT_EQ(Box.Lines(), 2);
    EXPECT_EQ(Box.LastX(), 70);
}

TEST_F(TermBoxTest, ScrollBarEnabledOnlyWhenLinesOverflow)
{
    Size(140, 90); // three visible lines
    Paint();
    EXPECT_FALSE(Box.ScrollBar()->isEnabled());
    // Three full lines just fit into 90 pixels, so the bar must stay disabled at this boundary.
    Add(30);
    Paint();
    EXPECT_FALSE(Box.ScrollBar()->isEnabled());
    Add(30); // six lines
    Paint();
    EXPECT_TRUE(Box.ScrollBar()->isEnabled());
    // The position counts from 1 and names the top line: with six lines and three visible, the
    // last useful position is 6 - 3 + 1 = 4.
    EXPECT_EQ(Box.ScrollBar()->maximum(), 4);
    EXPECT_EQ(Box.ScrollBar()->value(), 1); // new text never scrolls
    Box.ScrollBar()->setValue(4);
    // At 20 cells a line the 60 cells need only three lines, so position 4 would lie past the end
    // of the text.
    Size(280, 90); // three lines fit: position pulled back
    Paint();
    EXPECT_FALSE(Box.ScrollBar()->isEnabled());
    EXPECT_EQ(Box.ScrollBar()->value(), 1);
    Box.Clear();
    EXPECT_EQ(Box.Count(), 0);
    // An empty box still counts one line, the one the next cell goes to.
    EXPECT_EQ(Box.Lines(), 1);
    EXPECT_FALSE(Box.ScrollBar()->isEnabled());
    EXPECT_EQ(Paint().pixel(5, 5), qRgb(255, 255, 255));
}

TEST_F(TermBoxTest, DrawsPlainAndSpecialCells)
{
    Size(140, 90);
    Box.AddChar('W');
    Box.AddSpecial(0x0D, u'\u240D');
    const QImage image = Paint();
    // The line's grey top strip, the white body and the rule at the bottom.
    EXPECT_EQ(image.pixel(100, 2), qRgb(0xE0, 0xE0, 0xE0));
    // x = 100 lies right of both cells, which end at 28, so these samples see the line's own
    // background and no glyph.
    EXPECT_EQ(image.pixel(100, 20), qRgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(image.pixel(100, 29), qRgb(0x80, 0x80, 0x80));
    // The special cell's grey background, the plain cell's white corner.
    EXPECT_EQ(image.pixel(14 + 13, 28), qRgb(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(image.pixel(13, 28), qRgb(0xFF, 0xFF, 0xFF));
    // The plain cell's glyph leaves dark pixels in its body.
    int dark = 0;
    // Counting dark pixels instead of comparing shapes keeps the test independent of the font in
    // use. The range covers the first cell between the grey strip and the bottom rule.
    for (int y = 11; y < 28; ++y)
        for (int x = 0; x < 14; ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 0);
    // Nothing is drawn on the empty second line.
    EXPECT_EQ(image.pixel(5, 45), qRgb(0xFF, 0xFF, 0xFF));
}

// ---------------------------------------------------------------- view

class TermViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The ribbon widgets belong to `Ribbon` as their Qt parent. They must exist before the
        // view is built, because it receives `Controls` in its constructor.
        Controls.CheckBox1 = new QCheckBox(&Ribbon);
        Controls.ComboPortChoice = new QComboBox(&Ribbon);
        Controls.StatusFrame = new QFrame(&Ribbon);
        TBRPort::SetTerm(&Term);
        ViewPtr = std::make_unique<TTermView>(Term, Sheet, Controls, [this] { return Connected.load(); });
    }
    void TearDown() override
    {
        // This runs before the members are destroyed, so the ports are freed while `Term` and the
        // view still exist, and the static pointer does not outlive `Term`.
        TBRPort::FreeAll();
        TBRPort::SetTerm(nullptr);
    }
    void ReceiveFrames(int n)
    {
        // Each frame also adds one character, since received commands alone do not make a flush do
        // anything. Even numbers carry the flag that shows as "x" in the second column. Numbering
        // restarts at 1 with each call.
        for (int i = 1; i <= n; ++i) {
            Term.AddChars("#");
            Term.AddReceivedCommand("'#" + std::to_string(i) + "F1;'", i % 2 == 0);
        }
    }
    TColor Pen() const { return uViewColours::PenColor(Controls.StatusFrame); }

    QWidget Ribbon;
    TTerm Term;
    TTerminalSheet Sheet;
    TTermControls Controls;
    std::atomic<bool> Connected{false};
    // Declared after the objects it refers to, so it is destroyed before them.
    std::unique_ptr<TTermView> ViewPtr;
    TTermView& View() { return *ViewPtr; }
};

TEST_F(TermViewTest, RowsAreCappedAndNumberedOn)
{
    // One frame more than the 51 rows a grid keeps: frame 1 drops out, row 0 shows frame 2 with
    // its mark, and row 1 shows the unmarked frame 3. The text box has its own limits and keeps
    // all 52 characters.
    ReceiveFrames(52);
    Term.AddSentCommand("'#7F1;'");
    View().Flush();
    QTableWidget* grid = Sheet.CommandRecvList;
    ASSERT_EQ(grid->rowCount(), 51);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("2 | '#2F1;'"));
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("x"));
    EXPECT_EQ(grid->item(1, 1)->text(), QString());
    EXPECT_EQ(grid->item(50, 0)->text(), QStringLiteral("52 | '#52F1;'"));
    ASSERT_EQ(Sheet.CommandSendList->rowCount(), 1);
    EXPECT_EQ(Sheet.CommandSendList->item(0, 0)->text(), QStringLiteral("1 | '#7F1;'"));
    EXPECT_EQ(Sheet.Box->Count(), 52);
}

// A busy period only makes rows of the frames that stay in view; the
// numbers run on as if every frame had been a row.
TEST_F(TermViewTest, OnlyTheRowsThatStayAreMade)
{
    ReceiveFrames(30);
    View().Flush();
    // 90 new frames exceed the grid's 51 rows, so even some of the new ones are never seen: 120 -
    // 51 + 1 = 70 is the first that stays. For the 60 sent commands it is 10.
    for (int i = 31; i <= 120; ++i) {
        Term.AddChars("#");
        Term.AddReceivedCommand("'#" + std::to_string(i) + "F1;'", false);
    }
    for (int i = 1; i <= 60; ++i)
        Term.AddSentCommand("'#7F" + std::to_string(i) + ";'");
    View().Flush();
    QTableWidget* grid = Sheet.CommandRecvList;
    ASSERT_EQ(grid->rowCount(), 51);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("70 | '#70F1;'"));
    EXPECT_EQ(grid->item(50, 0)->text(), QStringLiteral("120 | '#120F1;'"));
    EXPECT_EQ(View().ReceivedCounter, 120);
    ASSERT_EQ(Sheet.CommandSendList->rowCount(), 51);
    EXPECT_EQ(Sheet.CommandSendList->item(0, 0)->text(), QStringLiteral("10 | '#7F10;'"));
    EXPECT_EQ(View().SentCounter, 60);

    // A full grid takes a few more: the rows move up with their marks.
    for (int i = 121; i <= 123; ++i)
        Term.AddReceivedCommand("'#" + std::to_string(i) + "F1;'", i == 122);
    // No character was added this time; the sent command is enough for the flush to take the
    // waiting received frames too.
    Term.AddSentCommand("'#7F61;'");
    View().Flush();
    ASSERT_EQ(grid->rowCount(), 51);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("73 | '#73F1;'"));
    EXPECT_EQ(grid->item(47, 0)->text(), QStringLiteral("120 | '#120F1;'"));
    EXPECT_EQ(grid->item(50, 0)->text(), QStringLiteral("123 | '#123F1;'"));
    // Three rows left at the top, so frame 120 moved from row 50 to 47. Frame 121 in row 48 has no
    // mark and frame 122 in row 49 has one, which shows that marks stay with their frames.
    EXPECT_EQ(grid->item(48, 1)->text(), QString());
    EXPECT_EQ(grid->item(49, 1)->text(), QStringLiteral("x"));
    ASSERT_EQ(Sheet.CommandSendList->rowCount(), 51);
    EXPECT_EQ(Sheet.CommandSendList->item(0, 0)->text(), QStringLiteral("11 | '#7F11;'"));
    EXPECT_EQ(Sheet.CommandSendList->item(50, 0)->text(), QStringLiteral("61 | '#7F61;'"));
}

TEST_F(TermViewTest, ReceivedFramesWaitForADirtyFlush)
{
    // Without new characters the flush leaves the frame waiting. It is not lost: the next flush
    // that finds a character shows it.
    Term.AddReceivedCommand("'#1F1;'", true);
    View().Flush();
    EXPECT_EQ(Sheet.CommandRecvList->rowCount(), 0);
    Term.AddChars("x");
    View().Flush();
    EXPECT_EQ(Sheet.CommandRecvList->rowCount(), 1);
}

TEST_F(TermViewTest, ControlBytesShowAsPictures)
{
    // The literal is split because a hex escape takes every hex digit that follows; unsplit, the
    // "A" would become part of the escape.
    Term.AddChars("\r\n\x7F"
                  "A\x01");
    View().Flush();
    const auto& cells = Sheet.Box->Chain();
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_TRUE(cells[0].Special);
    // Control pictures start at U+2400, so 0x0D gives U+240D and 0x01 gives U+2401. 0x7F lies
    // outside that run and has its own picture, U+2421. `Ch` keeps the raw byte.
    EXPECT_EQ(cells[0].Code, u'\u240D');
    EXPECT_EQ(cells[1].Code, u'\u240A');
    EXPECT_EQ(cells[2].Code, u'\u2421');
    EXPECT_EQ(cells[2].Ch, 0x7F);
    EXPECT_FALSE(cells[3].Special);
    EXPECT_EQ(cells[4].Code, u'\u2401');
    EXPECT_EQ(Sheet.Box->Lines(), 1); // no byte starts a new line
}

TEST_F(TermViewTest, ClearAllEmptiesEverything)
{
    ReceiveFrames(3);
    View().Flush();
    ReceiveFrames(2); // pending in the buffers
    View().ClearAll();
    EXPECT_EQ(Sheet.CommandRecvList->rowCount(), 0);
    EXPECT_EQ(Sheet.Box->Count(), 0);
    EXPECT_EQ(View().ReceivedCounter, 0);
    // Nothing may turn up here: the two pending frames were dropped by the clear, not just hidden.
    // Numbering then restarts at 1.
    View().Flush();
    EXPECT_EQ(Sheet.CommandRecvList->rowCount(), 0);
    ReceiveFrames(1);
    View().Flush();
    EXPECT_EQ(Sheet.CommandRecvList->item(0, 0)->text(), QStringLiteral("1 | '#1F1;'"));
}

TEST_F(TermViewTest, PortChoiceMonitoringAndFallBack)
{
    // The list follows the order of creation. Its labels count from 1, while ChoosePort and
    // SelectedPort count from 0.
    TComPort& com = TComPort::PortCreate();
    TUDPPort& udp = TUDPPort::PortCreate();
    View().FillPortChoice();
    QComboBox* combo = Controls.ComboPortChoice;
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QString::fromStdString("1: " + com.GetDescription()));
    EXPECT_EQ(combo->itemText(1), QString::fromStdString("2: " + udp.GetDescription()));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_FALSE(com.Monitor); // inactive: nothing monitored
    EXPECT_EQ(Pen(), 0xB4B4B4);

    // Activation starts monitoring on the selected port alone. The pen tells three states apart:
    // 0xB4B4B4 inactive, 0xFFFF active without a connection, 0xFF00 active and connected.
    View().SetActive(true);
    EXPECT_TRUE(com.Monitor);
    EXPECT_FALSE(udp.Monitor);
    EXPECT_EQ(Pen(), 0xFFFF);

    // The same choice changes nothing; another one clears and moves the monitor.
    ReceiveFrames(1);
    View().Flush();
    View().ChoosePort(0);
    EXPECT_EQ(Sheet.CommandRecvList->rowCount(), 1);
    View().ChoosePort(1);
    EXPECT_EQ(View().SelectedPort, 1);
    EXPECT_EQ(Sheet.CommandRecvList->rowCount(), 0);
    EXPECT_FALSE(com.Monitor);
    EXPECT_TRUE(udp.Monitor);

    // The chosen port vanishes: the next fill falls back to the first.
    TBRPort::FreePort(&udp);
    // `udp` must not be touched after FreePort. Index 1 no longer exists, so the selection returns
    // to 0 and monitoring moves back to `com`.
    View().FillPortChoice();
    EXPECT_EQ(View().SelectedPort, 0);
    EXPECT_EQ(combo->count(), 1);
    EXPECT_TRUE(com.Monitor);

    Connected = true;
    View().ShowStatus();
    EXPECT_EQ(Pen(), 0xFF00);
    // `Connected` is still true here: the inactive colour takes precedence over the connection
    // state.
    View().SetActive(false);
    EXPECT_FALSE(com.Monitor);
    EXPECT_EQ(Pen(), 0xB4B4B4);
}

TEST_F(TermViewTest, SheetPlacesTheBoxOnResize)
{
    EXPECT_EQ(Sheet.Box->geometry(), QRect(16, 16, 265, 278));
    Sheet.show();
    Sheet.resize(1100, 400);
    // The box takes the width left over by the fixed parts, 1100 - 650 = 450, and the height less
    // two margins of 16.
    EXPECT_EQ(Sheet.Box->geometry(), QRect(16, 16, 1100 - 326 - 52 - 272, 368));
    // QRect::right() is left + width - 1, hence the extra 1 beyond the margin of 16.
    EXPECT_EQ(Sheet.CommandSendList->geometry().right(), 1100 - 16 - 1);
    // The headers' grey outline does not colour their captions.
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    for (const QLabel* label : {Sheet.Label1, Sheet.Label2, Sheet.Label3})
        EXPECT_EQ(label->palette().color(QPalette::WindowText), text) << label->text().toStdString();
}

TEST(TrafficViews, FlushReachesOnlyActiveViews)
{
    TTerm term;
    TTerminalSheet sheet;
    TTermView view(term, sheet, {}, [] { return false; });
    TConsoleSheet consSheet;
    TCons cons(consSheet, {}, [] { return false; });
    TTrafficViews views(view, term, cons);

    // The terminal view is inactive, so the first flush leaves this character buffered. Once
    // `Active` is set, the second flush delivers it.
    term.AddChars("a");
    cons.SetActive(true);
    cons.AddText("Sx");
    views.Flush();
    EXPECT_EQ(sheet.Box->Count(), 0);
    EXPECT_EQ(cons.Lines().back(), QStringLiteral("Konsolex"));
    term.Active = true;
    views.Flush();
    EXPECT_EQ(sheet.Box->Count(), 1);
}

} // namespace

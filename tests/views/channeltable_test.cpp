/*
 * Checks a table that lists the channels used in element formulas, input channels above output
 * channels. The fixture creates probe elements with formula texts, Show gathers their channels
 * into rows, and a click on a row marks the elements that use its channel. Elements must therefore
 * exist before Show, and the tests fetch row pointers again after calling it. In the fixture's
 * table two callbacks collect the marks in a vector; the last test builds a table without them, so
 * its marks arrive in TEditPanel.
 */
#include "support/formula_engine.h"
#include "support/element_probes.h"
#include "formula/UFunctions.h"
#include "formula/UInterpreter.h"
#include "formula/uOperatorTable.h"
#include "views/uChannelTable.h"

#include <QLabel>
#include <QMouseEvent>

#include <mutex>
#include "views/views_fixture.h"

namespace {

class ChannelTableTest : public ElementTest {
protected:
    // Area is a child of Panel and is freed with it, so it stays a raw pointer. The two callbacks
    // take the place of real marking: UnmarkAll empties Marked, MarkElement appends, so Marked
    // holds the result of the latest click in click order.
    void SetUp() override
    {
        ElementTest::SetUp();
        InitFormulaEngine();
        Panel = std::make_unique<QWidget>();
        Area = new QWidget(Panel.get());
        Table = std::make_unique<TChannelTable>(Panel.get(), Area, &Terminal);
        Table->MarkElement = [this](TBRElement* element) { Marked.push_back(element); };
        Table->UnmarkAll = [this] { Marked.clear(); };
    }
    void TearDown() override
    {
        // The table was given pointers to Panel and Area, so it goes before the widgets do, and
        // the base class cleans up last.
        Table.reset();
        Panel.reset();
        ElementTest::TearDown();
    }

    TProbeElement* Input(const char* formula)
    {
        TProbeElement* e = NewProbe();
        e->Direction = fdNumberIn;
        e->Source = QString::fromLatin1(formula);
        return e;
    }
    TProbeElement* Output(const char* formula)
    {
        TProbeElement* e = NewProbe();
        e->Direction = fdOut;
        e->Source = QString::fromLatin1(formula);
        return e;
    }
    static QStringList Texts(const TChSetList& list)
    {
        QStringList texts;
        for (const auto& row : list.Rows())
            texts << row->ChannelLabel->text();
        return texts;
    }
    static std::vector<int> Tops(const TChSetList& list)
    {
        std::vector<int> tops;
        for (const auto& row : list.Rows())
            tops.push_back(row->y());
        return tops;
    }

    std::unique_ptr<QWidget> Panel;
    QWidget* Area = nullptr;
    std::unique_ptr<TChannelTable> Table;
    std::vector<TBRElement*> Marked;
};

TEST_F(ChannelTableTest, EmptyProject)
{
    Panel->hide();
    Table->Show();
    EXPECT_FALSE(Panel->isHidden());
    EXPECT_TRUE(Table->Inputs.Rows().empty());
    EXPECT_EQ(Table->TitleIn->y(), 0);
    // With n input rows the second title stands at 26 + 26 * n + 1, which is 27 for an empty list.
    EXPECT_EQ(Table->TitleOut->y(), 27);
    EXPECT_EQ(Table->TitleIn->TitleLabel->text(), QStringLiteral("Verwendete Eingangskanäle"));
    EXPECT_EQ(Table->TitleOut->TitleLabel->text(), QStringLiteral("Verwendete Ausgangskanäle"));
    Output("#9");
    Table->Show();
    // The first output row stands 26 below its title: 27 + 26 = 53.
    EXPECT_EQ(Tops(Table->Outputs), std::vector<int>{53});
    Table->Hide();
    EXPECT_TRUE(Panel->isHidden());
}

TEST_F(ChannelTableTest, RowsSortedUniqueAndLaidOut)
{
    // Channel 7 occurs in two formulas but gets a single row. The order is by number: as text,
    // "#10" and "#300" would come before "#2".
    Input("#300+#7");
    Input("#10*#7");
    Input("#2");
    Input("#5+"); // does not compile: no rows
    Output("#7");
    Output("#0"); // channel 0 stands for no output
    Table->Show();
    EXPECT_EQ(Texts(Table->Inputs), (QStringList{"#2", "#7", "#10", "#300"}));
    EXPECT_EQ(Tops(Table->Inputs), (std::vector<int>{26, 52, 78, 104}));
    // Four rows: 26 + 4 * 26 + 1 = 131. The output row follows at 131 + 26 = 157.
    EXPECT_EQ(Table->TitleOut->y(), 131);
    EXPECT_EQ(Texts(Table->Outputs), QStringList{"#7"});
    EXPECT_EQ(Tops(Table->Outputs), std::vector<int>{157});
    const TChannelSet* row = Table->Inputs.Rows().front();
    // A row is 25 high while rows are 26 apart, which leaves a line of one pixel between them.
    EXPECT_EQ(row->geometry(), QRect(0, 26, 400, 25));
    EXPECT_EQ(row->ChannelLabel->geometry(), QRect(10, 2, 150, 20));
    EXPECT_EQ(row->Color(), 0xE0E0E0);
}

TEST_F(ChannelTableTest, ClickMarksUsersAndOwners)
{
    TProbeElement* a = Input("#7");
    TProbeElement* b = Input("#7+#1");
    Input("#1");
    TProbeElement* sender = Output("#7");
    // The formula sits in a sub-element, yet the click has to mark the owner that contains it.
    auto* owner = TBRElement::CreateOnCurrentSheet<TProbeOwner>();
    owner->Subs[1]->Direction = fdNumberIn;
    owner->Subs[1]->Source = QStringLiteral("#7");
    Table->Show();

    // The input channels are 1 and 7 in rising order, so index 1 is channel 7.
    TChannelSet* in7 = Table->Inputs.Rows()[1];
    ASSERT_EQ(in7->Channel, 7);
    Table->RowClick(in7);
    // Marks come in the order of creation. The sender uses #7 too, but as an output, so it belongs
    // to the row in the other list.
    EXPECT_EQ(Marked, (std::vector<TBRElement*>{a, b, owner}));
    EXPECT_EQ(in7->Color(), TChannelSet::SelectColor);

    TChannelSet* out7 = Table->Outputs.Rows()[0];
    Table->RowClick(out7);
    // The earlier three marks are gone: a new click unmarks first, and the selection moves from
    // one list to the other.
    EXPECT_EQ(Marked, std::vector<TBRElement*>{sender});
    EXPECT_EQ(in7->Color(), 0xE0E0E0);

    // Hovering: the selected row keeps its colour, another row lights up.
    Table->RowEnter(out7);
    EXPECT_EQ(out7->Color(), TChannelSet::SelectColor);
    TChannelSet* in1 = Table->Inputs.Rows()[0];
    Table->RowEnter(in1);
    EXPECT_EQ(in1->Color(), TChannelSet::HoverColor);
    Table->RowLeave(in1);
    EXPECT_EQ(in1->Color(), 0xE0E0E0);

    // A click on the label reaches the row.
    Panel->show();
    ViewsInput::Click(in1->ChannelLabel);
    EXPECT_EQ(Table->SelectedRow(), in1);
    // Channel 1 is read by b and by the third input.
    EXPECT_EQ(Marked.size(), 2u);

    // Show forgets the selection; the next click works normally.
    Table->Show();
    EXPECT_EQ(Table->SelectedRow(), nullptr);
    TChannelSet* again = Table->Inputs.Rows()[1];
    Table->RowClick(again);
    EXPECT_EQ(Table->SelectedRow(), again);
    Table->Hide();
    EXPECT_EQ(Table->SelectedRow(), nullptr);
}

} // namespace

namespace {

TEST_F(ChannelTableTest, DefaultMarkingGoesThroughTheSheetEditor)
{
    TProbeElement* reader = Input("#4");
    auto* owner = TBRElement::CreateOnCurrentSheet<TProbeOwner>();
    owner->Subs[0]->Direction = fdNumberIn;
    owner->Subs[0]->Source = QStringLiteral("#4");
    // A second table on the same widgets, with its callbacks left as constructed; the fixture's
    // own table would divert the marks into Marked.
    TChannelTable table(Panel.get(), Area, &Terminal);
    table.Show();
    ASSERT_EQ(table.Inputs.Rows().size(), 1u);
    table.RowClick(table.Inputs.Rows()[0]);
    // An assertion that stops the test here, because the next lines index the marks 0 and 1.
    ASSERT_EQ(TEditPanel::MarkCount(), 2);
    EXPECT_EQ(TEditPanel::Mark(0)->Element, reader);
    EXPECT_EQ(TEditPanel::Mark(1)->Element, owner);
    // The marks are reached through the class and not through the table, so they would outlast
    // this test.
    TEditPanel::UnmarkAll();
}

} // namespace

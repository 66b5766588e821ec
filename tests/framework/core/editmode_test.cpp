/*
 * Drives the edit mode of sheets as a user would. Mouse events go to the clear handles that lie
 * over the elements, keys to the host's FormKeyDown and menu commands to its click methods. These
 * act on the marks held by TEditPanel, and the tests then compare elements, handles, mark frames,
 * stacking and the sheets' lists with each other. Sheets, marks, editor and clipboard are shared
 * state, so the fixture builds them in a fixed order and clears them after each test. Requests to
 * close the editor or hide the channel table are counted through callbacks.
 */
#include "support/element_probes.h"

#include "framework/core/uCopyPaste.h"
#include "framework/core/uRunSheet.h"
#include "framework/core/uSheetScroller.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <iterator>
#include <random>

namespace {

// A probe that opens a listing of its own in the property editor.
class TListedProbe : public TProbeElement {
public:
    explicit TListedProbe(QWidget* owner) : TProbeElement(owner) {}
    TEEListing* GetEditorListing() override { return Listing; }
    // One listing shared by all probes of this class. The fixture sets it before it creates them,
    // and a test may put another in its place before a click opens the editor.
    static inline TEEListing* Listing = nullptr;
};

// A probe that counts how often it is drawn (on screen or into a picture).
class TPaintCountProbe : public TProbeElement {
public:
    explicit TPaintCountProbe(QWidget* owner) : TProbeElement(owner) {}
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++Paints;
        TProbeElement::paintEvent(event);
    }
};

// Builds the event as Qt would deliver it: a release has no button held any more, and a move names
// no button of its own but lists the one held down. The global position comes from where the
// widget is now, so the same local point means another place once the widget has moved.
void Mouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButton button,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, buttons, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// A run sheet host (800 x 621) with one sheet in edit mode, three probes and
// the editor connected to the host's keys and menus.
class EditModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFileLoad::Init();
        TSheet::BuildFLSet();
        TPropertyEditor::EEInit();
        // Add names no listing, so Create has to come right before it for the title to land in
        // this one.
        TListedProbe::Listing = TEEListing::Create();
        TEEETitel::Add(QStringLiteral("Probe"));
        Host = std::make_unique<TRunSheet>(nullptr);
        Host->resize(800, 621);
        Context = std::make_unique<TElementContext>(Host.get());
        Context->CloseEditor = [this] { ++EditorClosed; };
        Context->HideChannelTable = [this] { ++TableHidden; };
        // The strip is connected before InitSheets, and the probes below need the current sheet
        // that this leaves behind.
        TSheet::ConnectTabStrip(Strip);
        TSheet::InitSheets();
        TProbeElement::Set();
        TEditPanel::Init();
        TEditPanel::ConnectHost(*Host);
        // The probes stand at x = 10, 110 and 210, all at y = 20; the expected places in the tests
        // are counted from these.
        for (int i = 0; i < 3; ++i)
            P[i] = Probe(10 + 100 * i, 20);
        TSheet::EnterEditMode();
    }
    // The marks go first, while the handles they refer to still exist, and the context goes before
    // the host it was built on. The clipboard belongs to the whole application, so a copied
    // element would otherwise be carried into the next test.
    void TearDown() override
    {
        TEditPanel::UnmarkAll();
        Context.reset();
        Host.reset();
        TPropertyEditor::EEInit();
        TListedProbe::Listing = nullptr;
        QGuiApplication::clipboard()->clear();
    }

    // Puts a probe on the current sheet at its default size. NotifyChanged follows the direct move
    // because the handle is expected to have the element's bounds once it has been called.
    TProbeElement* Probe(int x, int y)
    {
        auto* probe = TBRElement::CreateOnCurrentSheet<TListedProbe>();
        probe->move(x, y);
        TBRElement::NotifyChanged(probe);
        return probe;
    }
    TSheet* Sheet(int index) { return TSheet::SheetList()[static_cast<std::size_t>(index)]; }
    static TEditComp* H(TBRElement* e) { return e->EditHandle.data(); }

    static void Click(TBRElement* e, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The events go to the handle and not to the element, as the handle lies on top and gets
        // the mouse in edit mode.
        Mouse(H(e), QEvent::MouseButtonPress, QPoint(5, 5), button, modifiers);
        Mouse(H(e), QEvent::MouseButtonRelease, QPoint(5, 5), button, modifiers);
    }
    // Press on e, one move by (dx, dy), release there.
    static void Drag(TBRElement* e, int dx, int dy, Qt::MouseButton button = Qt::LeftButton,
                     Qt::KeyboardModifiers moveModifiers = Qt::NoModifier)
    {
        // The modifiers apply to the move alone; press and release are plain. By the release the
        // handle has moved along, so the same local point lies another (dx, dy) further on the
        // sheet. The element must keep the place the move gave it: 10 dragged by 5 ends at 15, not
        // 20.
        Mouse(H(e), QEvent::MouseButtonPress, QPoint(5, 5), button);
        Mouse(H(e), QEvent::MouseMove, QPoint(5 + dx, 5 + dy), button, moveModifiers);
        Mouse(H(e), QEvent::MouseButtonRelease, QPoint(5 + dx, 5 + dy), button);
    }
    // FormKeyDown takes the key by reference and sets it to 0 when it has used it. A result of 0
    // therefore means consumed, and the unchanged key means that it was left for others.
    int Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Host->FormKeyDown(key, modifiers);
        return key;
    }
    // Lists the child widgets from back to front. Qt keeps children in stacking order: raise()
    // moves a widget to the end of the list and lower() to its start.
    static std::vector<QWidget*> Stacking(QWidget* parent)
    {
        std::vector<QWidget*> order;
        for (QObject* child : parent->children())
            if (child->isWidgetType())
                order.push_back(static_cast<QWidget*>(child));
        return order;
    }

    std::unique_ptr<TRunSheet> Host;
    std::unique_ptr<TElementContext> Context;
    TFakeTabStrip Strip;
    TProbeElement* P[3] = {};
    int EditorClosed = 0;
    int TableHidden = 0;
};

TEST_F(EditModeTest, PressesMarkAndFramesShowOnlyTheirRing)
{
    Host->show();
    // Another handle gets the focus first, so that the check after the click shows that the press
    // moved it.
    H(P[2])->setFocus();
    ASSERT_EQ(Host->focusWidget(), H(P[2]));
    Click(P[0]);
    EXPECT_EQ(Host->focusWidget(), Sheet(0)); // the press focuses the current sheet
    EXPECT_EQ(TPropertyEditor::CurrentElement, TFLObjectRef(static_cast<TBRElement*>(P[0])));
    // The clicks before this may have closed the editor as well, so the count is compared with its
    // value here.
    const int closed = EditorClosed;
    Click(P[1], Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(TEditPanel::MarkCount(), 2);
    // Two marks: the editor closes instead of showing one of them.
    EXPECT_EQ(EditorClosed, closed + 1);
    EXPECT_EQ(TEditPanel::Mark(0), H(P[0]));
    EXPECT_EQ(TEditPanel::Mark(1), H(P[1]));
    QWidget* frame = TEditPanel::MarkFrame(1);
    EXPECT_EQ(frame->geometry(), H(P[1])->geometry().adjusted(-3, -3, 3, 3));
    EXPECT_EQ(frame->parentWidget(), Sheet(0)->EditPanel);
    EXPECT_EQ(frame->palette().color(QPalette::Window), QColor(0x5A, 0xC4, 0xCF));
    // The frame is 3 pixels wider than the handle on each side and its mask leaves out the middle.
    // Point (2, 20) is still on the left edge, while (3, 3) is the first one inside and must let
    // the element show through.
    const QRegion ring = frame->mask();
    EXPECT_TRUE(ring.contains(QPoint(0, 0)));
    EXPECT_TRUE(ring.contains(QPoint(2, 20)));
    EXPECT_FALSE(ring.contains(QPoint(3, 3)));
    EXPECT_FALSE(ring.contains(QPoint(20, 15)));

    // Ctrl on a marked one keeps it; a plain press leaves only that one,
    // which the property editor then shows.
    Click(P[0], Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(TEditPanel::MarkCount(), 2);
    Click(P[1]);
    ASSERT_EQ(TEditPanel::MarkCount(), 1);
    EXPECT_EQ(TEditPanel::Mark(0), H(P[1]));
    EXPECT_EQ(TPropertyEditor::CurrentElement, TFLObjectRef(static_cast<TBRElement*>(P[1])));
    EXPECT_GE(TableHidden, 1);
}

// A project load changes each element once per property: the handle only
// takes the element's bounds, and nothing paints the element for it.
TEST_F(EditModeTest, AHandleTakesTheBoundsAndNoPicture)
{
    auto* e = TBRElement::CreateOnCurrentSheet<TPaintCountProbe>();
    for (int i = 0; i < 20; ++i) {
        e->resize(30 + i, 20);
        TBRElement::NotifyChanged(e);
        EXPECT_EQ(H(e)->geometry(), e->geometry());
    }
    // The host is not shown in this test, so a paint could come only from drawing the element into
    // a picture.
    EXPECT_EQ(e->Paints, 0);
}

TEST_F(EditModeTest, AHundredMarksAtMost)
{
    std::vector<TProbeElement*> more;
    for (int i = 0; i < 100; ++i)
        more.push_back(Probe(i, 300));
    for (TProbeElement* p : more)
        TEditPanel::MarkElement(p);
    EXPECT_EQ(TEditPanel::MarkCount(), 100);
    TEditPanel::MarkElement(P[0]);
    EXPECT_EQ(TEditPanel::MarkCount(), 100);
    // The mark beyond the limit is dropped and does not push out the last one.
    EXPECT_NE(TEditPanel::Mark(99), H(P[0]));
}

TEST_F(EditModeTest, DragsMoveFromFivePixelsAndCtrlSnapsTowardZero)
{
    struct Row {
        int StartX, Dx;
        Qt::KeyboardModifiers Mods;
        int EndX;
        bool Dragged;
    };
    // Four pixels are still a click and five are a drag. With Ctrl the new place is cut to a
    // multiple of 10 toward zero: 23 + 14 = 37 gives 30, and -13 + 7 = -6 gives 0, not -10.
    const Row rows[] = {
        {10, 4, Qt::NoModifier, 10, false},      {10, 5, Qt::NoModifier, 15, true},
        {23, 7, Qt::ControlModifier, 30, true},  {-13, 7, Qt::ControlModifier, 0, true},
        {23, 14, Qt::ControlModifier, 30, true}, {-13, 5, Qt::ControlModifier, -0, true},
    };
    for (const Row& row : rows) {
        P[0]->move(row.StartX, 20);
        TBRElement::NotifyChanged(P[0]);
        const int closedBefore = EditorClosed;
        Drag(P[0], row.Dx, 0, Qt::LeftButton, row.Mods);
        EXPECT_EQ(P[0]->x(), row.EndX) << row.StartX << "+" << row.Dx;
        EXPECT_EQ(H(P[0])->geometry(), P[0]->geometry());
        // The flag still tells after the release whether the press had become a drag.
        EXPECT_EQ(TEditPanel::Dragging(), row.Dragged);
        // A drag closes the editor, while a press that stayed a click shows the element in it.
        if (row.Dragged)
            EXPECT_GT(EditorClosed, closedBefore);
        else
            EXPECT_EQ(TPropertyEditor::CurrentElement, TFLObjectRef(static_cast<TBRElement*>(P[0])));
    }
}

// The handles are clear, so the marked elements go along with the drag and
// the user sees them move.
TEST_F(EditModeTest, HandlesAndElementsFollowTheDragAndStayOnRelease)
{
    Click(P[0]);
    Click(P[1], Qt::LeftButton, Qt::ControlModifier);
    // Ctrl keeps both marks; a plain press on P[1] would leave it as the only one, and P[0] would
    // not move along.
    Mouse(H(P[1]), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::ControlModifier);
    // From (5, 5) to (25, 15) is a move by (20, 10), so P[0] goes from (10, 20) to (30, 30) and
    // P[1] from (110, 20) to (130, 30).
    Mouse(H(P[1]), QEvent::MouseMove, QPoint(25, 15), Qt::LeftButton);
    EXPECT_EQ(H(P[0])->pos(), QPoint(30, 30));
    EXPECT_EQ(H(P[1])->pos(), QPoint(130, 30));
    EXPECT_EQ(P[0]->pos(), QPoint(30, 30));
    EXPECT_EQ(P[1]->pos(), QPoint(130, 30));
    EXPECT_EQ(P[2]->pos(), QPoint(210, 20)); // not marked
    // The frames are hidden during the drag and come back at the new bounds on release.
    EXPECT_TRUE(TEditPanel::MarkFrame(0)->isHidden());
    // The handle under the mouse moved: later events reach it at the same
    // sheet points through their global positions.
    const auto at = [this](QPoint onSheet) { return H(P[1])->mapFromGlobal(Sheet(0)->mapToGlobal(onSheet)); };
    // The press was at sheet point (115, 25), so (125, 30) is (10, 5) from it. The distance counts
    // from the press and not from the last move: P[0] stands at 10 + 10 = 20 and 20 + 5 = 25.
    Mouse(H(P[1]), QEvent::MouseMove, at({125, 30}), Qt::LeftButton); // back a little
    EXPECT_EQ(P[0]->pos(), QPoint(20, 25));
    Mouse(H(P[1]), QEvent::MouseMove, at({135, 35}), Qt::LeftButton);
    Mouse(H(P[1]), QEvent::MouseButtonRelease, at({135, 35}), Qt::LeftButton);
    EXPECT_EQ(P[0]->pos(), QPoint(30, 30));
    EXPECT_EQ(P[1]->pos(), QPoint(130, 30));
    EXPECT_EQ(P[2]->pos(), QPoint(210, 20));
    EXPECT_EQ(TEditPanel::MarkFrame(0)->geometry(), H(P[0])->geometry().adjusted(-3, -3, 3, 3));
    EXPECT_FALSE(TEditPanel::MarkFrame(0)->isHidden());
}

TEST_F(EditModeTest, RightDragMovesNothingAndOpensNoMenu)
{
    // 30 pixels are well past the 5 that start a left drag, so it is the button that keeps the
    // element in place.
    Drag(P[0], 30, 30, Qt::RightButton);
    EXPECT_EQ(P[0]->pos(), QPoint(10, 20));
    EXPECT_EQ(H(P[0])->pos(), QPoint(10, 20));
    EXPECT_FALSE(Host->PopupMenu1->isVisible());
    EXPECT_EQ(TEditPanel::PopupHandle(), nullptr);

    // The same button without a move opens the menu, and the handle under it is remembered as the
    // target of the menu commands.
    Click(P[1], Qt::RightButton);
    EXPECT_EQ(TEditPanel::PopupHandle(), H(P[1]));
    EXPECT_TRUE(Host->PopupMenu1->isVisible());
    Host->PopupMenu1->hide();
}

TEST_F(EditModeTest, EmptyPanelUnmarksAndItsRightReleaseOffersPaste)
{
    Click(P[0]);
    const int closed = EditorClosed;
    const int hidden = TableHidden;
    QWidget* panel = Sheet(0)->EditPanel;
    // The press alone unmarks, closes the editor and hides the table; the paste menu waits for the
    // release.
    Mouse(panel, QEvent::MouseButtonPress, QPoint(500, 400), Qt::RightButton);
    EXPECT_EQ(TEditPanel::MarkCount(), 0);
    EXPECT_EQ(EditorClosed, closed + 1);
    EXPECT_EQ(TableHidden, hidden + 1);
    EXPECT_FALSE(Host->PopupMenu2->isVisible());
    Mouse(panel, QEvent::MouseButtonRelease, QPoint(500, 400), Qt::RightButton);
    EXPECT_TRUE(Host->PopupMenu2->isVisible());
    Host->PopupMenu2->hide();
}

// The arrows step to the grid, never against their direction, and stop at
// the places a load reads back and the scroll bars reach (0 and 9000); an
// element already beyond them (from a file) goes no further out.
TEST_F(EditModeTest, ArrowsStepToTheGridNeverAgainstTheirDirection)
{
    struct Row {
        int Key, Start, End;
    };
    // A step ends on the next multiple of 10 in its direction: 25 to the left gives 20, 20 gives
    // 10, and -15 to the right gives -10. Left from -15 stays, since moving to the limit 0 would
    // go against the key, while left from 9005 comes back to 9000.
    const Row rows[] = {
        {Qt::Key_Left, 20, 10},      {Qt::Key_Left, 25, 20},      {Qt::Key_Left, 0, 0},
        {Qt::Key_Left, 1, 0},        {Qt::Key_Left, -15, -15},    {Qt::Key_Left, -10, -10},
        {Qt::Key_Right, 20, 30},     {Qt::Key_Right, 25, 30},     {Qt::Key_Right, 0, 10},
        {Qt::Key_Right, -15, -10},   {Qt::Key_Right, -10, 0},     {Qt::Key_Up, 25, 20},
        {Qt::Key_Up, -15, -15},      {Qt::Key_Down, 25, 30},      {Qt::Key_Down, -15, -10},
        {Qt::Key_Right, 8995, 9000}, {Qt::Key_Right, 9000, 9000}, {Qt::Key_Down, 9000, 9000},
        {Qt::Key_Left, 9005, 9000},
    };
    TEditPanel::MarkElement(P[0]);
    for (const Row& row : rows) {
        const bool vertical = row.Key == Qt::Key_Up || row.Key == Qt::Key_Down;
        P[0]->move(vertical ? 0 : row.Start, vertical ? row.Start : 0);
        TBRElement::NotifyChanged(P[0]);
        // The key counts as used even where the limit keeps the element in place.
        EXPECT_EQ(Key(row.Key), 0);
        EXPECT_EQ(vertical ? P[0]->y() : P[0]->x(), row.End) << row.Key << " from " << row.Start;
        EXPECT_EQ(H(P[0])->geometry(), P[0]->geometry());
    }
}

TEST_F(EditModeTest, ArrowMovesAllMarksAndTheirFrames)
{
    for (TProbeElement* p : P)
        TEditPanel::MarkElement(p);
    // Ctrl makes no difference to an arrow: 10, 110 and 210 go to 20, 120 and 220.
    Key(Qt::Key_Right, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(P[i]->x(), 20 + 100 * i) << i;
        EXPECT_EQ(TEditPanel::MarkFrame(i)->geometry(), P[i]->geometry().adjusted(-3, -3, 3, 3));
    }
}

// The open editor's position rows follow an arrow move as they follow a drag.
TEST_F(EditModeTest, ArrowMovesShowInTheOpenEditorsPositionRow)
{
    // Replaces the fixture's listing before the click, so that the probe opens one with a position
    // row. The row is bound to the element's getters and setters for left and top.
    TListedProbe::Listing = TEEListing::Create();
    auto* position =
        TEEEIntPaar::Add(QStringLiteral("Position"), QStringLiteral("x ="), QStringLiteral("y ="), &TBRElement::GetLeft,
                         &TBRElement::SetLeft, &TBRElement::GetTop, &TBRElement::SetTop);
    QWidget panel(Host.get());
    TPropertyEditor::SetHost(Host.get(), &panel);
    Host->show();
    Click(P[0]);
    ASSERT_FALSE(panel.isHidden());
    EXPECT_EQ(position->Edit1->text(), "10");

    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(P[0]->pos(), QPoint(20, 30));
    EXPECT_EQ(position->Edit1->text(), "20");
    EXPECT_EQ(position->Edit2->text(), "30");
    // The panel is a local, so the editor has to let go of it before it is destroyed at the end of
    // the test.
    TPropertyEditor::SetHost(nullptr, nullptr);
}

// Ctrl+S with elements marked is the main window's: see the shell's key tests.
TEST_F(EditModeTest, KeysAreConsumedOnlyWhileSomethingIsMarked)
{
    EXPECT_EQ(Key(Qt::Key_A), Qt::Key_A);
    EXPECT_EQ(Key(Qt::Key_C, Qt::ControlModifier), Qt::Key_C);
    TEditPanel::MarkElement(P[0]);
    // With a mark set, even a key that has no command here is used up.
    EXPECT_EQ(Key(Qt::Key_A), 0);
    // Through a real key event on a child of the host.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
    QCoreApplication::sendEvent(H(P[1]), &press);
    EXPECT_EQ(TEditPanel::MarkCount(), 1) << "the mark stays";
    // Not in run mode.
    TSheet::EnterRunMode();
    EXPECT_EQ(TEditPanel::MarkCount(), 0);
    EXPECT_EQ(Key(Qt::Key_Left), Qt::Key_Left);
}

TEST_F(EditModeTest, DeleteRemovesEveryMarkAndClosesTheEditor)
{
    // A QPointer turns null when its object is deleted, so the checks below see a real deletion
    // and not just a removal from the lists. P[0] and P[2] must not be used after that.
    QPointer<TProbeElement> a = P[0];
    QPointer<TProbeElement> b = P[2];
    TEditPanel::MarkElement(a);
    TEditPanel::MarkElement(b);
    const int closed = EditorClosed;
    EXPECT_EQ(Key(Qt::Key_Delete), 0);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(TEditPanel::MarkCount(), 0);
    EXPECT_EQ(EditorClosed, closed + 1);
    EXPECT_EQ(Sheet(0)->Elements, std::vector<TBRElement*>{P[1]});
    EXPECT_EQ(Sheet(0)->EditPanel->HandleList.size(), 1u);
    // The menu command with nothing marked does nothing.
    Host->MenuItem_DelClick();
    EXPECT_EQ(Sheet(0)->Elements.size(), 1u);
}

TEST_F(EditModeTest, FrontAndBackReorderTheRightClickedElementOnly)
{
    TSheet* sheet = Sheet(0);
    // P[1] is marked before the right click on P[0], yet the commands below must move the element
    // whose menu was opened.
    TEditPanel::MarkElement(P[1]);
    Click(P[0], Qt::RightButton);
    Host->PopupMenu1->hide();
    Host->MenuItem_ToFrontClick();
    // The element list runs from back to front, so P[0] moves from the start of {P[0], P[1], P[2]}
    // to its end.
    EXPECT_EQ(sheet->Elements, (std::vector<TBRElement*>{P[1], P[2], P[0]}));
    auto order = Stacking(sheet);
    // The edit panel has to stay on top of the elements, because its handles must go on receiving
    // the mouse.
    EXPECT_EQ(order.back(), sheet->EditPanel);
    // Captures order by reference, so it searches the new stacking after order is filled again
    // below.
    auto pos = [&](QWidget* w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    EXPECT_GT(pos(P[0]), pos(P[2]));
    auto handles = Stacking(sheet->EditPanel);
    auto hpos = [&](QWidget* w) { return std::find(handles.begin(), handles.end(), w) - handles.begin(); };
    EXPECT_GT(hpos(H(P[0])), hpos(H(P[2])));

    Click(P[2], Qt::RightButton);
    Host->PopupMenu1->hide();
    Host->MenuItem_ToBackClick();
    EXPECT_EQ(sheet->Elements, (std::vector<TBRElement*>{P[2], P[1], P[0]}));
    order = Stacking(sheet);
    EXPECT_EQ(order.back(), sheet->EditPanel);
    EXPECT_LT(pos(P[2]), pos(P[1]));
}

TEST_F(EditModeTest, ElementsOfAnotherSheetAreFramedOnTheirOwnSheet)
{
    Strip.AddTab();
    // The current sheet is set directly, without a tab change, so that the next probe is created
    // on the second sheet. It is set back before anything is marked.
    Context->CurrentSheet = Sheet(1);
    TProbeElement* other = Probe(50, 60);
    Context->CurrentSheet = Sheet(0);
    TEditPanel::MarkElement(P[0]);
    TEditPanel::MarkElement(other);
    ASSERT_EQ(TEditPanel::MarkCount(), 2);
    EXPECT_EQ(TEditPanel::MarkFrame(1)->parentWidget(), Sheet(1)->EditPanel);
    // The probe is 40 x 30 at (50, 60); 3 pixels more on each side give (47, 57) and 46 x 36.
    EXPECT_EQ(TEditPanel::MarkFrame(1)->geometry(), QRect(47, 57, 46, 36));
    Key(Qt::Key_Right);
    EXPECT_EQ(other->x(), 60);
    EXPECT_EQ(P[0]->x(), 20);
}

// What the user sees of a sheet in edit mode: the edit colour, the picture
// unscaled at the top left, over it the clear edit panel.
TEST_F(EditModeTest, EditModeShowsTheEditColourThenThePictureUnscaled)
{
    // The probes are deleted so that nothing but the background appears in the shot. Their
    // pointers in P are dead from here on.
    TSheet* sheet = Sheet(0);
    for (TBRElement* p : P)
        delete p;
    sheet->Background.EditColor = 0x0000FF; // red
    QImage picture(900, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Set directly, so that no picture mode scales it first. It is wider than the 800 pixels of
    // the sheet and 30 high: (799, 29) is its last visible pixel, and row 30 is the first to show
    // the edit colour.
    sheet->Background.Bitmap = picture;
    ASSERT_TRUE(TEditPanel::EditMode());
    const QImage shot = sheet->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(800, 600));
    EXPECT_EQ(shot.pixelColor(799, 29), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(0, 30), QColor(Qt::red));
}

// The handle lies over its element and shows its current face: a change
// of the element shows at once, with no picture to take again.
TEST_F(EditModeTest, HandlesShowTheElementsFace)
{
    ASSERT_TRUE(TEditPanel::EditMode());
    TColor green = 0x00FF00;
    P[0]->SetBckGndColor(green);
    EXPECT_EQ(H(P[0])->geometry(), P[0]->geometry());
    // The sheet is grabbed and not the element, so the panel and the handle are drawn over the
    // face as on screen. Pixel (20, 15) is the middle of the 40 x 30 probe.
    const QImage face = Sheet(0)->grab(H(P[0])->geometry()).toImage();
    EXPECT_EQ(face.size(), P[0]->size());
    EXPECT_EQ(face.pixelColor(20, 15), QColor(0, 255, 0));
    TColor blue = 0xFF0000;
    P[0]->SetBckGndColor(blue);
    EXPECT_EQ(Sheet(0)->grab(H(P[0])->geometry()).toImage().pixelColor(20, 15), QColor(0, 0, 255));
}

// --- the element clipboard ---

TEST_F(EditModeTest, PasteClonesTheElementAsItIsNowOntoTheCurrentSheet)
{
    std::string name = "old";
    P[1]->SetDenom(name);
    TEditPanel::MarkElement(P[1]);
    Key(Qt::Key_C, Qt::ControlModifier);
    // The name changes after the copy. The pastes must carry the new one, as the clipboard names
    // the element and does not hold its state.
    name = "new";
    P[1]->SetDenom(name);
    Strip.AddTab();
    Strip.SetActiveTab(1);
    EXPECT_EQ(TEditPanel::MarkCount(), 0);
    // Marked on the first sheet to show that a paste goes to the current sheet and leaves the
    // marks as they are.
    TEditPanel::MarkElement(P[0]);
    Key(Qt::Key_V, Qt::ControlModifier);
    Host->MenuItem_PasteClick();
    ASSERT_EQ(Sheet(1)->Elements.size(), 2u);
    for (TBRElement* copy : Sheet(1)->Elements) {
        std::string copied;
        copy->GetDenom(copied);
        EXPECT_EQ(copied, "new");
        // The copy does not take over the place of its source, which stands at (110, 20).
        EXPECT_EQ(copy->pos(), QPoint(0, 0));
        EXPECT_EQ(copy->size(), P[1]->size());
        EXPECT_EQ(copy->EditHandle->parentWidget(), Sheet(1)->EditPanel);
        EXPECT_EQ(copy->EditHandle->geometry(), copy->geometry());
    }
    EXPECT_EQ(TEditPanel::MarkCount(), 1);
    EXPECT_EQ(TEditPanel::Mark(0), H(P[0]));
}

// On a scrolled sheet a paste lands at the visible area's top left, in sheet
// coordinates; unscrolled that is (0, 0).
TEST_F(EditModeTest, APasteLandsAtTheTopLeftOfTheVisibleArea)
{
    // An element this far out makes the sheet larger than the visible area, so that Fit leaves the
    // scroll bars a range to move in.
    P[2]->move(1500, 1200);
    TBRElement::NotifyChanged(P[2]);
    TSheetScroller* scroller = Context->Scroller();
    scroller->Fit();
    scroller->horizontalScrollBar()->setValue(200);
    scroller->verticalScrollBar()->setValue(300);
    ASSERT_EQ(Sheet(0)->pos(), QPoint(-200, -300));
    TEditPanel::MarkElement(P[1]);
    Key(Qt::Key_C, Qt::ControlModifier);
    const std::size_t before = Sheet(0)->Elements.size();
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Sheet(0)->Elements.size(), before + 1);
    TBRElement* copy = Sheet(0)->Elements.back();
    // The sheet stands at (-200, -300), so the corner of the visible area is its point (200, 300).
    EXPECT_EQ(copy->pos(), QPoint(200, 300));
    EXPECT_EQ(copy->EditHandle->geometry(), copy->geometry());
}

// Ctrl+V straight after choosing another sheet's tab: the keys stay with the
// sheets when the sheet that had them is hidden.
TEST_F(EditModeTest, AnotherSheetTakesOverTheKeysOfTheSheetThatHadThem)
{
    Host->show();
    Click(P[1]);
    ASSERT_EQ(Host->focusWidget(), Sheet(0));
    Key(Qt::Key_C, Qt::ControlModifier);
    Strip.AddTab();
    Strip.SetActiveTab(1);
    QWidget* focus = Host->focusWidget();
    // Either the sheet itself or a widget inside it may have the focus.
    ASSERT_TRUE(focus && (focus == Sheet(1) || Sheet(1)->isAncestorOf(focus)));
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    // Sent to the focused widget and not through FormKeyDown, so the paste works only if the keys
    // still reach the host from there.
    QCoreApplication::sendEvent(focus, &paste);
    EXPECT_EQ(Sheet(1)->Elements.size(), 1u);
}

TEST_F(EditModeTest, TheMenuCopiesTheRightClickedElementOfTheCurrentSheet)
{
    Click(P[2], Qt::RightButton);
    Host->PopupMenu1->hide();
    Host->MenuItem_CopyClick();
    Host->MenuItem_PasteClick();
    ASSERT_EQ(Sheet(0)->Elements.size(), 4u);
    EXPECT_EQ(Sheet(0)->Elements.back()->size(), P[2]->size());
}

TEST_F(EditModeTest, PasteDoesNothingWithoutALiveElementOfThisInstance)
{
    // Pastes once and returns how many elements the sheet gained: 1 when the clipboard was
    // accepted, otherwise 0.
    auto pasteCount = [&] {
        const std::size_t before = Sheet(0)->Elements.size();
        Key(Qt::Key_V, Qt::ControlModifier);
        return Sheet(0)->Elements.size() - before;
    };
    QClipboard* clipboard = QGuiApplication::clipboard();

    TEditPanel::MarkElement(P[0]);
    Key(Qt::Key_C, Qt::ControlModifier);
    TEditPanel::UnmarkAll();
    const QByteArray token = clipboard->mimeData()->data(TCopyPaste::FormatName());
    EXPECT_EQ(token, TCopyPaste::Token(P[0]));
    // The untouched token must paste first, or the zeros below would prove nothing about the
    // changed ones.
    EXPECT_EQ(pasteCount(), 1u);

    // Another instance names the same serial under its own nonce.
    QByteArray foreign = token;
    // XOR with a value other than zero is certain to change the byte, whatever it was.
    foreign[0] = static_cast<char>(foreign[0] ^ 0x5A);
    auto* data = new QMimeData;
    data->setData(TCopyPaste::FormatName(), foreign);
    // The clipboard takes ownership of the data, so it is not deleted here and the next case makes
    // a new object.
    clipboard->setMimeData(data);
    EXPECT_EQ(pasteCount(), 0u);

    data = new QMimeData;
    data->setData(TCopyPaste::FormatName(), token.left(TCopyPaste::TokenSize - 1));
    clipboard->setMimeData(data);
    // Starts as true, so that the false below must have been written by Paste.
    bool success = true;
    EXPECT_EQ(TCopyPaste::Paste(success), nullptr);
    EXPECT_FALSE(success);
    EXPECT_EQ(pasteCount(), 0u);

    clipboard->setText(QStringLiteral("Text from another program"));
    EXPECT_EQ(pasteCount(), 0u);

    // A deleted element, and a new project.
    TCopyPaste::Copy(P[2]);
    delete P[2];
    EXPECT_EQ(pasteCount(), 0u);
    TCopyPaste::Copy(P[1]);
    TSheet::DeleteElements(Sheet(0));
    EXPECT_EQ(pasteCount(), 0u);
    EXPECT_TRUE(Sheet(0)->Elements.empty());
}

// An owner brought to the front through its menu stands after its own
// sub-elements; freeing its sheet (or deleting it as a mark) must still free
// each element exactly once.
TEST_F(EditModeTest, AnOwnerBroughtToTheFrontIsFreedOnceWithItsSubs)
{
    Strip.AddTab();
    Strip.SetActiveTab(1);
    auto* owner = TBRElement::CreateOnCurrentSheet<TProbeOwner>();
    // These pointers turn null when their objects are deleted, so they show below that the owner
    // and both of its subs were freed with the sheet.
    QPointer<TProbeOwner> alive = owner;
    QPointer<TAttachedBRElement> sub0 = owner->Subs[0];
    QPointer<TAttachedBRElement> sub1 = owner->Subs[1];
    TProbeElement* other = Probe(100, 100);
    Click(owner, Qt::RightButton);
    Host->PopupMenu1->hide();
    Host->MenuItem_ToFrontClick();
    auto& list = Sheet(1)->Elements;
    // The owner's subs move with it, right after it.
    EXPECT_EQ(list, (std::vector<TBRElement*>{other, owner, sub0.data(), sub1.data()}));

    Strip.DeleteTab(1);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(sub0.isNull());
    EXPECT_TRUE(sub1.isNull());
    ASSERT_EQ(TSheet::SheetList().size(), 1u);
    // The first sheet keeps its three probes.
    EXPECT_EQ(Sheet(0)->Elements.size(), 3u);

    // The same on the first sheet, through the new-project path and Delete.
    owner = TBRElement::CreateOnCurrentSheet<TProbeOwner>();
    Click(owner, Qt::RightButton);
    Host->PopupMenu1->hide();
    Host->MenuItem_ToFrontClick();
    // Two subs follow the owner, so it stands third from the end and not last.
    ASSERT_EQ(Sheet(0)->Elements.end()[-3], owner);
    Click(owner);
    EXPECT_EQ(Key(Qt::Key_Delete), 0);
    // Deleting the marked owner took its two subs along: six elements became three.
    EXPECT_EQ(Sheet(0)->Elements.size(), 3u);
    owner = TBRElement::CreateOnCurrentSheet<TProbeOwner>();
    Click(owner, Qt::RightButton);
    Host->PopupMenu1->hide();
    Host->MenuItem_ToFrontClick();
    TSheet::DeleteElements(Sheet(0));
    EXPECT_TRUE(Sheet(0)->Elements.empty());
    EXPECT_TRUE(Sheet(0)->EditPanel->HandleList.empty());
}

// Any mix of clicks, drags, keys, menu commands, new elements, marks across
// sheets, sheet switches and deletions keeps every element with its handle
// on its own sheet's panel at its bounds, every mark framed on the panel of
// its handle, and each sheet's handle list equal to its element list.
TEST_F(EditModeTest, RandomEditingKeepsHandlesMarksAndListsInStep)
{
    // The fixed seed gives the same sequence on every run, so a failure comes back at the step
    // that the trace names.
    std::mt19937 random(11);
    // Gives a number from 0 to n - 1. n must not be 0, which is why the callers test for empty
    // lists first.
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    // Leaves out the attached sub-elements: the handle list is compared with the elements that are
    // placed on their own.
    auto placed = [](const TSheet* sheet) {
        std::vector<TBRElement*> list;
        std::copy_if(sheet->Elements.begin(), sheet->Elements.end(), std::back_inserter(list),
                     [](const TBRElement* e) { return !e->Attached; });
        return list;
    };
    const int keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Delete, Qt::Key_C, Qt::Key_V};
    Strip.AddTab();
    for (int step = 0; step < 1500; ++step) {
        SCOPED_TRACE(step);
        // Read afresh in each step, as the step before may have deleted elements or changed the
        // sheet.
        const std::vector<TBRElement*> here = placed(TSheet::CurrentSheet());
        TBRElement* e = here.empty() ? nullptr : here[pick(here.size())];
        const auto mods = pick(2) ? Qt::ControlModifier : Qt::NoModifier;
        const auto button = pick(3) ? Qt::LeftButton : Qt::RightButton;
        switch (pick(14)) {
        case 0:
            if (e)
                Click(e, button, mods);
            break;
        case 1:
            if (e)
                Drag(e, static_cast<int>(pick(41)) - 20, static_cast<int>(pick(41)) - 20, button, mods);
            break;
        case 2:
            Key(keys[pick(7)], mods);
            break;
        case 3:
            if (here.size() < 30)
                Probe(static_cast<int>(pick(300)) - 100, static_cast<int>(pick(300)) - 100);
            break;
        case 4:
            if (here.size() < 30) {
                auto* owner = TBRElement::CreateOnCurrentSheet<TProbeOwner>();
                owner->move(static_cast<int>(pick(200)), static_cast<int>(pick(200)));
                TBRElement::NotifyChanged(owner);
            }
            break;
        case 5:
            Host->MenuItem_ToFrontClick();
            break;
        case 6:
            Host->MenuItem_ToBackClick();
            break;
        case 7:
            Host->MenuItem_CopyClick();
            break;
        case 8:
            Host->MenuItem_PasteClick();
            break;
        case 9:
            Strip.SetActiveTab(static_cast<int>(pick(TSheet::SheetList().size())));
            break;
        case 10: {
            // Picks from any sheet, the current one or another, so that marks on different sheets
            // come together.
            const std::vector<TBRElement*> other = placed(Sheet(static_cast<int>(pick(TSheet::SheetList().size()))));
            if (!other.empty())
                TEditPanel::MarkElement(other[pick(other.size())]);
            break;
        }
        case 11:
            // Sent straight to the panel, which makes it a press on empty ground whatever lies at
            // that point.
            Mouse(TSheet::CurrentSheet()->EditPanel, QEvent::MouseButtonPress, QPoint(700, 500), button);
            break;
        case 12:
            TSheet::EnterRunMode();
            TSheet::EnterEditMode();
            break;
        default:
            // Adds a sheet up to three and deletes one only when there are three. Two or three are
            // left after each step, so there is a sheet to pick from and an index below 3 is valid
            // for DeleteTab.
            if (TSheet::SheetList().size() < 3)
                Strip.AddTab();
            else if (pick(4) == 0)
                Strip.DeleteTab(static_cast<int>(pick(3)));
            break;
        }
        // Right clicks may have opened a menu; it is closed before the next step.
        Host->PopupMenu1->hide();
        Host->PopupMenu2->hide();

        for (TSheet* sheet : TSheet::SheetList()) {
            const std::vector<TBRElement*> list = placed(sheet);
            ASSERT_EQ(sheet->EditPanel->HandleList.size(), list.size());
            // This covers the attached elements too; the handle checks below are for the placed
            // ones.
            for (TBRElement* element : sheet->Elements)
                ASSERT_EQ(element->Sheet(), sheet);
            for (TBRElement* element : list) {
                ASSERT_TRUE(element->EditHandle);
                ASSERT_EQ(element->parentWidget(), sheet);
                ASSERT_EQ(element->EditHandle->Panel(), sheet->EditPanel);
                ASSERT_EQ(element->EditHandle->geometry(), element->geometry());
            }
        }
        ASSERT_LE(TEditPanel::MarkCount(), TEditPanel::MaxMarks);
        for (int m = 0; m < TEditPanel::MarkCount(); ++m) {
            const TEditComp* handle = TEditPanel::Mark(m);
            // A mark must not outlive its handle, and the two lines below use the handle.
            ASSERT_NE(handle, nullptr);
            ASSERT_EQ(TEditPanel::MarkFrame(m)->parentWidget(), handle->Panel());
            ASSERT_EQ(TEditPanel::MarkFrame(m)->geometry(), handle->geometry().adjusted(-3, -3, 3, 3));
        }
    }
}

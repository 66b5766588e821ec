// The main road with plain base elements on the current sheet: tab switching
// with compile states, the receive simulation reaching an element, the value
// reset, and the project-file sets.
#include "support/shell_fixture.h"

#include "elements/charts/uBRChart.h"
#include "elements/indicators/uBRPicture.h"
#include "elements/senders/uBRButton.h"
#include "elements/senders/uBRStringSend.h"
#include "elements/uElementCatalogue.h"
#include "foundation/uFileLoad.h"
#include "foundation/uRunCycle.h"
#include "foundation/uTerminal.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uRunSheet.h"
#include "framework/core/uSendAnim.h"
#include "framework/core/uSheet.h"
#include "framework/core/uSheetScroller.h"
#include "framework/core/uTabLeiste.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uPropertyEditor.h"
#include "framework/widgets/uTabBar.h"
#include "ports/uBRPort.h"
#include "shell/uFileHandling.h"
#include "shell/uInit.h"
#include "shell/uShellElements.h"
#include "shell/uViewMode.h"
#include "support/mouse_events.h"
#include "support/window_events.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <QLineEdit>
#include <algorithm>
#include <functional>

namespace {

constexpr TColor Normal = 0x123456;
constexpr TColor Compiled = 0x85C47D;
constexpr TColor Grey = 0xC0C0C0;
constexpr TColor Failed = 0x2222BD;

class ElementRoadTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Times2 = Add("#1*2", false);
        Broken = Add("#1+", false);
        Empty = Add("", false);
        Off = Add("#1", true);
    }

    static TBRElement* Add(std::string source, bool disabled)
    {
        TBRElement* e = TBRElement::CreateOnCurrentSheet<TBRElement>();
        TEditComp::CreateForElement(e);
        e->Direction = 1;
        e->Refresh = true;
        e->SetSource(source);
        e->SetDisabled(disabled);
        TColor colour = Normal;
        e->SetFrameColor(colour);
        e->show();
        return e;
    }

    std::vector<TColor> Frames() const
    {
        return {Times2->Frame.PenColor, Broken->Frame.PenColor, Empty->Frame.PenColor, Off->Frame.PenColor};
    }

    TBRElement* Times2 = nullptr;
    TBRElement* Broken = nullptr;
    TBRElement* Empty = nullptr;
    TBRElement* Off = nullptr;
};

struct Row {
    const char* action;
    int tab;
    bool editMode;
    bool connected;
    std::vector<TColor> frames;
    bool disabledVisible;
};

void Play(const std::vector<Row>& rows, const std::function<void(const std::string&)>& act,
          const std::function<std::vector<TColor>()>& frames, const TBRElement* off)
{
    for (const Row& row : rows) {
        act(row.action);
        SCOPED_TRACE(row.action);
        EXPECT_EQ(TGlobal::TabBar()->TabIndex(), row.tab);
        EXPECT_EQ(TEditPanel::EditMode(), row.editMode);
        EXPECT_EQ(TGlobal::Cycle()->IsConnected(), row.connected);
        EXPECT_EQ(frames(), row.frames);
        EXPECT_EQ(!off->isHidden(), row.disabledVisible);
    }
}

TEST_F(ElementRoadTest, TabSequenceWithCompileStates)
{
    TBRPort::FreeAll(); // as after a new project: no ports
    const std::vector<TColor> normal{Normal, Normal, Normal, Normal};
    const std::vector<TColor> states{Compiled, Failed, Grey, Grey};
    auto act = [this](const std::string& a) {
        if (a == "connect")
            TGlobal::Cycle()->Connect();
        else if (a == "disconnect")
            TGlobal::Cycle()->Disconnect();
        else
            ClickTab(std::stoi(a.substr(4)));
    };
    Play(
        {
            {"tab 0", 0, false, false, states, true},
            {"connect", 0, false, true, normal, false},
            {"tab 2", 2, false, true, normal, false},
            {"tab 0", 0, false, true, normal, false},
            {"disconnect", 0, false, false, normal, false},
            {"tab 3", 3, false, false, normal, false},
            {"tab 0", 0, false, false, states, true},
            {"tab 1", 1, true, false, normal, true},
            {"tab 0", 0, false, false, states, true},
            {"connect", 0, false, true, normal, false},
            {"tab 1", 1, true, false, normal, true},
        },
        act, [this] { return Frames(); }, Off);
}

TEST_F(ElementRoadTest, CompileStateCheckBoxShowsAndHidesTheStates)
{
    ClickTab(0);
    form->CheckBoxCompileState->setChecked(false);
    EXPECT_EQ(Frames(), (std::vector<TColor>{Normal, Normal, Normal, Normal}));
    EXPECT_TRUE(Off->isHidden());
    form->CheckBoxCompileState->setChecked(true);
    EXPECT_EQ(Frames(), (std::vector<TColor>{Compiled, Failed, Grey, Grey}));
    EXPECT_FALSE(Off->isHidden());
}

TEST_F(ElementRoadTest, ReceiveSimulationReachesTheElementAtOnce)
{
    ClickTab(0);
    form->EditSimulateRecv->setText(QStringLiteral("#1F10;"));
    form->BitBtnRecvSimuClick();
    EXPECT_EQ(AnimColour(form->PanelRecvSimu), QColor(0, 0x80, 0));
    EXPECT_DOUBLE_EQ(Times2->GetValue(), 20.0);
    EXPECT_FALSE(Times2->Changed.load()); // redrawn by the one display tick

    form->EditSimulateRecv->setText(QStringLiteral("/#1F7;"));
    form->BitBtnRecvSimuClick();
    EXPECT_EQ(AnimColour(form->PanelRecvSimu), QColor(255, 0, 0));
    EXPECT_DOUBLE_EQ(TGlobal::Terminal()->Channels[1].Value, 7.0);
    EXPECT_DOUBLE_EQ(Times2->GetValue(), 20.0);
}

TEST_F(ElementRoadTest, ValueResetResetsEveryElement)
{
    ClickTab(0);
    form->EditSimulateRecv->setText(QStringLiteral("#1F10;"));
    form->BitBtnRecvSimuClick();
    ASSERT_DOUBLE_EQ(Times2->GetValue(), 20.0);
    form->ButtonValResetClick();
    EXPECT_DOUBLE_EQ(Times2->GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(TGlobal::Terminal()->Channels[1].Value, 0.0);
}

TEST_F(ElementRoadTest, DeleteButtonRemovesTheMarkedElements)
{
    TEditPanel::MarkElement(Broken);
    TEditPanel::MarkElement(Empty);
    form->ButtonDeleteClick();
    EXPECT_EQ(TSheet::CurrentSheet()->Elements, (std::vector<TBRElement*>{Times2, Off}));
}

TEST_F(ElementRoadTest, BackgroundButtonOpensTheBackgroundListing)
{
    EXPECT_TRUE(form->PanelProperties->isHidden());
    form->ButtonHintergrundClick();
    EXPECT_FALSE(form->PanelProperties->isHidden());
    EXPECT_EQ(form->PanelProperties->height(), form->height() - 120);
    ClickTab(0); // the run tab closes the editor
    EXPECT_TRUE(form->PanelProperties->isHidden());
}

TEST_F(ElementRoadTest, TheSheetTabStripSitsAtTheBottomOfTheHost)
{
    TTabLeiste* strip = nullptr;
    for (QObject* child : TGlobal::RunSheet()->children())
        if (auto* s = dynamic_cast<TTabLeiste*>(child))
            strip = s;
    ASSERT_NE(strip, nullptr);
    const QWidget* host = TGlobal::RunSheet();
    EXPECT_EQ(strip->geometry(), QRect(0, host->height() - 21, host->width(), 20));
    EXPECT_TRUE(strip->Initialized); // its menu opens in edit mode
    form->resize(1100, 600);
    EXPECT_EQ(strip->geometry(), QRect(0, host->height() - 21, host->width(), 20));
}

TEST_F(ElementRoadTest, ProjectFileSetsInRegistrationOrder)
{
    std::vector<std::string> names;
    for (const auto& set : TFileLoad::SetList())
        names.push_back(set->Name());
    ASSERT_GE(names.size(), 5U);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"BRSHEET", "BRGENERAL", "BRCOMPORT", "BRUDPPORT", "BRURLPORT"}));
}

// Every class's add-menu item on the edit tab, as a user picks it: the new
// element shows on the sheet in edit mode as the user sees it (under the
// edit panel; not the bare background), and a click on it opens it in the
// property editor.
TEST_F(ShellTest, EveryAddedElementShowsOnTheEditPanelAndOpensOnAClick)
{
    ClickTab(1);
    Settle();
    TSheet* sheet = TSheet::CurrentSheet();
    ASSERT_TRUE(TEditPanel::EditMode());
    for (const TElementClass& c : uElementCatalogue::Classes()) {
        if (!c.Available())
            continue;
        SCOPED_TRACE(c.ClassName);
        TSheet::DeleteElements(sheet);
        Settle();
        const QImage bare = sheet->grab().toImage();
        const std::size_t before = sheet->Elements.size();
        form->AddElementItems.at(static_cast<std::size_t>(c.Number - 1))->trigger();
        Settle();
        ASSERT_GT(sheet->Elements.size(), before);
        TBRElement* added = sheet->Elements.at(before);
        const QRect place = added->geometry().intersected(sheet->EditPanel->rect());
        ASSERT_FALSE(place.isEmpty());
        const QImage shown = sheet->grab().toImage();
        EXPECT_NE(shown.copy(place), bare.copy(place)) << "the new element does not show";
        TPropertyEditor::CurrentElement = TFLObjectRef();
        QWidget* target = sheet->EditPanel->childAt(place.center());
        ASSERT_NE(target, nullptr) << "nothing to click at the new element's place";
        const QPoint at = target->mapFrom(sheet->EditPanel, place.center());
        uMouseEvents::Press(target, Qt::LeftButton, at);
        uMouseEvents::Release(target, Qt::LeftButton, at);
        Settle();
        EXPECT_TRUE(TPropertyEditor::CurrentElement == TFLObjectRef(added)) << "a click does not open it";
    }
    TSheet::DeleteElements(sheet);
}

// The project as saved, as text.
QByteArray SavedProject(const QString& path)
{
    TFileLoad::FileName = path.toStdString();
    if (!TFileLoad::SaveProject())
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the event loop for a while, timers included (bounded).
void RunFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

// A panel laid out on a large screen, opened on a small one: the sheet
// scrolls to every element, with real wheel and mouse events delivered
// through the application to whatever lies under the pointer.
class SheetScrollTest : public ShellTest {
protected:
    static constexpr TColor Magenta = 0xFF00FF;

    void SetUp() override
    {
        ShellTest::SetUp();
        form->resize(800, 480);
        form->show();
        Settle();
    }
    static TSheetScroller* Scroller() { return TElementContext::Current()->Scroller(); }
    // A display in magenta at the place, on the current sheet.
    static TBRElement* Far(int x, int y)
    {
        TBRElement* e = uElementCatalogue::Find("TBRNumericDisp")->ElemCreate();
        TColor colour = Magenta;
        e->SetBckGndColor(colour);
        e->move(x, y);
        TBRElement::NotifyChanged(e);
        e->show();
        Settle();
        return e;
    }
    // Whether the window as shown holds the magenta element.
    bool Shown() const
    {
        const QImage shot = form->grab().toImage();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) == QColor(255, 0, 255))
                    return true;
        return false;
    }
    // One wheel notch at the middle of the visible sheet area, delivered to
    // the widget under the pointer and passed on to its parents until one
    // takes it, as the application passes on a real wheel's event.
    void Wheel(QPoint delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* area = Scroller()->viewport();
        const QPoint global = area->mapToGlobal(area->rect().center());
        QWidget* target = area->childAt(area->rect().center());
        for (QWidget* w = target ? target : area; w; w = w->parentWidget()) {
            QWheelEvent event(w->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(), delta, Qt::NoButton, mods,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &event);
            if (event.isAccepted())
                break;
        }
        Settle();
    }
    // Every class of the catalogue on the run and the edit tab, each alone
    // on an emptied sheet, as after a new project.
    void ForEveryClassOnBothTabs(const std::function<void(const TElementClass&, int tab)>& check)
    {
        TBRPort::FreeAll(); // nothing to open on connect
        for (const TElementClass& c : uElementCatalogue::Classes()) {
            if (!c.Available())
                continue;
            for (const int tab : {0, 1}) {
                SCOPED_TRACE(std::string(c.ClassName) + (tab == 0 ? ", run tab" : ", edit tab"));
                ClickTab(tab);
                Settle();
                TSheet::DeleteElements(TSheet::CurrentSheet());
                check(c, tab);
            }
        }
        TSheet::DeleteElements(TSheet::CurrentSheet());
    }
    // Wheels until the bar stops moving (bounded).
    void WheelToTheEnd(QPoint delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QScrollBar* bar = (delta.x() != 0 || mods & Qt::ShiftModifier) ? Scroller()->horizontalScrollBar()
                                                                       : Scroller()->verticalScrollBar();
        for (int i = 0; i < 500; ++i) {
            const int before = bar->value();
            Wheel(delta, mods);
            if (bar->value() == before)
                break;
        }
    }
};

TEST_F(SheetScrollTest, AFarElementIsReachedByTheWheelInRunAndEditMode)
{
    EXPECT_FALSE(Scroller()->verticalScrollBar()->isVisible()) << "no bar while everything is in view";
    EXPECT_FALSE(Scroller()->horizontalScrollBar()->isVisible());
    TBRElement* far = Far(1500, 1000);
    for (const int tab : {0, 1}) {
        SCOPED_TRACE(tab == 0 ? "run mode" : "edit mode");
        ClickTab(tab);
        Settle();
        Scroller()->ScrollHome();
        Settle();
        EXPECT_TRUE(Scroller()->verticalScrollBar()->isVisible());
        EXPECT_TRUE(Scroller()->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(Shown());
        WheelToTheEnd({0, -120});
        EXPECT_FALSE(Shown()) << "only down, not yet right";
        WheelToTheEnd({0, -120}, Qt::ShiftModifier);
        EXPECT_TRUE(Shown()) << "the far element after scrolling";
        WheelToTheEnd({120, 0}); // a sideways wheel, back to the left
        EXPECT_EQ(Scroller()->horizontalScrollBar()->value(), 0);
        // Positions stay sheet coordinates at any scroll position.
        EXPECT_EQ(far->pos(), QPoint(1500, 1000));
    }
    // The background colour fills the view at every scroll position.
    ClickTab(0);
    WheelToTheEnd({0, -120});
    WheelToTheEnd({0, -120}, Qt::ShiftModifier);
    const QImage shot = Scroller()->grab().toImage();
    const QColor run = uDrawHelpers::ToQColor(TSheet::CurrentSheet()->Background.RunColor);
    EXPECT_EQ(shot.pixelColor(5, 5), run);
    EXPECT_EQ(shot.pixelColor(Scroller()->viewport()->width() - 5, 5), run);
    TFileLoad::FileName = QDir(dir.path()).filePath(QStringLiteral("far.brlo")).toStdString();
    ASSERT_TRUE(TFileLoad::SaveProject());
    QFile saved(QString::fromStdString(TFileLoad::FileName));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("position x=1500 y=1000")) << "saved at its sheet coordinates";
}

TEST_F(SheetScrollTest, AnElementDraggedPastTheBottomIsFoundAgain)
{
    ClickTab(1);
    Settle();
    TBRElement* e = Far(100, 100);
    QWidget* handle = e->EditHandle.data();
    ASSERT_NE(handle, nullptr);
    QWidget* area = Scroller()->viewport();
    const auto send = [&](QEvent::Type type, QPoint global) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, handle->mapFromGlobal(QPointF(global)), QPointF(global), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
        Settle();
    };
    const QPoint start = handle->mapToGlobal(handle->rect().center());
    send(QEvent::MouseButtonPress, start);
    // Down to the visible area's bottom edge and past it: the sheet scrolls
    // after the drag.
    const QPoint below = area->mapToGlobal(QPoint(start.x() - area->mapToGlobal(QPoint()).x(), area->height() + 30));
    for (int i = 0; i < 20; ++i)
        send(QEvent::MouseMove, below);
    RunFor(500); // beyond the edge the sheet scrolls on a timer
    // Back just inside the bottom edge, and dropped there.
    const QPoint inside = below - QPoint(0, 40);
    send(QEvent::MouseMove, inside);
    send(QEvent::MouseButtonRelease, inside);
    EXPECT_GT(e->y(), area->height()) << "moved past the visible area's bottom";
    EXPECT_GT(Scroller()->verticalScrollBar()->value(), 0) << "the drag scrolled after it";
    EXPECT_TRUE(Shown()) << "and the element is in view";
    // Back to the top: out of view; down again with the wheel: found.
    Scroller()->ScrollHome();
    Settle();
    EXPECT_FALSE(Shown());
    WheelToTheEnd({0, -120});
    EXPECT_TRUE(Shown());
    EXPECT_EQ(TEditPanel::Mark(0), e->EditHandle.data());
    EXPECT_EQ(TEditPanel::MarkFrame(0)->geometry(), handle->geometry().adjusted(-3, -3, 3, 3))
        << "the mark frame stays on its handle";
}

// Out of the visible area an element and its handle are hidden, so that
// Qt's walks over a window's shown widgets (first paint, activation) meet
// only what is in view; what an element asks for itself still holds.
TEST_F(SheetScrollTest, OnlyTheElementsInViewAreShown)
{
    ClickTab(1);
    Settle();
    TBRElement* near = Far(100, 100);
    TBRElement* far = Far(1500, 1000);
    TBRElement* hiding = Far(1500, 1100);
    const auto shown = [](const TBRElement* e) { return e->isVisibleTo(e->parentWidget()); };
    const auto handleShown = [](const TBRElement* e) { return !e->EditHandle->isHidden(); };
    const auto toTheFarCorner = [this] {
        WheelToTheEnd({0, -120});
        WheelToTheEnd({0, -120}, Qt::ShiftModifier);
    };
    Scroller()->ScrollHome();
    Settle();
    EXPECT_TRUE(shown(near) && handleShown(near));
    EXPECT_FALSE(shown(far) || handleShown(far)) << "out of view: element and handle hidden";
    toTheFarCorner();
    EXPECT_TRUE(shown(far) && handleShown(far)) << "scrolled into view";
    EXPECT_FALSE(shown(near) || handleShown(near)) << "scrolled out of view";
    // An element that hides itself (hidden in run mode, a picture's blank)
    // stays hidden in view, and one that shows itself out of view waits
    // until it comes into view.
    hiding->hide();
    Scroller()->ScrollHome();
    Settle();
    toTheFarCorner();
    EXPECT_FALSE(shown(hiding)) << "hidden by itself, also in view";
    Scroller()->ScrollHome();
    Settle();
    hiding->show();
    EXPECT_FALSE(shown(hiding)) << "asked to show, but out of view";
    toTheFarCorner();
    EXPECT_TRUE(shown(hiding));
    // A hidden element gets no move event: a new place from the property
    // editor still brings it into view.
    Scroller()->ScrollHome();
    Settle();
    ASSERT_FALSE(shown(far));
    int x = 200;
    int y = 150;
    far->SetLeft(x);
    far->SetTop(y);
    Settle();
    EXPECT_TRUE(shown(far) && handleShown(far)) << "moved into view";
    EXPECT_EQ(far->EditHandle->geometry(), far->geometry());
}

// What the window shows, as painted into its backing store (a widget grab
// paints anew and would hide a repaint that was never asked for).
QImage OnScreen(QWidget* window)
{
    return window->screen()->grabWindow(window->winId()).toImage();
}

// Whether most of what the view shows of the element is its colour on the
// window's screen.
bool PaintedOnScreen(QWidget* window, const TBRElement* element, const QWidget* view, const QColor& colour)
{
    const QImage shot = OnScreen(window);
    const QRect inView = QRect(element->mapTo(view, QPoint(0, 0)), element->size()).intersected(view->rect());
    const QRect inWindow(view->mapTo(window, inView.topLeft()), inView.size());
    int hits = 0;
    for (int y = inWindow.top(); y <= inWindow.bottom(); ++y)
        for (int x = inWindow.left(); x <= inWindow.right(); ++x)
            hits += shot.pixelColor(x, y) == colour ? 1 : 0;
    return !inWindow.isEmpty() && hits * 2 > inWindow.width() * inWindow.height();
}

// A wheel step, with the pointer resting over the sheet as the platform
// delivers it, paints what comes into view under the pointer; an element
// placed into view through its position rows is painted too.
TEST_F(SheetScrollTest, WhatComesIntoViewIsPainted)
{
    const QColor magenta(255, 0, 255);
    for (const int tab : {0, 1}) {
        SCOPED_TRACE(tab == 0 ? "run tab" : "edit tab");
        ClickTab(tab);
        Settle();
        TSheet* sheet = TSheet::CurrentSheet();
        TSheet::DeleteElements(sheet);
        QWidget* area = Scroller()->viewport();
        const QPoint pointer = area->mapToGlobal(area->rect().center());
        const QPoint column = sheet->mapFromGlobal(pointer) - QPoint(10, 0);
        TBRElement* below = Far(column.x(), 1500);
        TBRElement* placed = Far(3000, 3000);
        Scroller()->ScrollHome();
        Settle();
        uWindowEvents::MoveTo(form.get(), pointer);
        Settle();
        ASSERT_FALSE(below->isVisibleTo(sheet));
        for (int i = 0; i < 200 && !below->geometry().contains(sheet->mapFromGlobal(pointer)); ++i) {
            uWindowEvents::Wheel(form.get(), pointer, {0, -120});
            Settle();
        }
        ASSERT_TRUE(below->geometry().contains(sheet->mapFromGlobal(pointer))) << "the wheel brought it under";
        EXPECT_TRUE(PaintedOnScreen(form.get(), below, area, magenta)) << "painted where it came into view";
        // Out of view, then given a place in view through its rows.
        const QPoint seen = sheet->mapFromGlobal(area->mapToGlobal(QPoint(40, 40)));
        ASSERT_FALSE(placed->isVisibleTo(sheet));
        int x = seen.x();
        int y = seen.y();
        placed->SetLeft(x);
        placed->SetTop(y);
        Settle();
        EXPECT_TRUE(PaintedOnScreen(form.get(), placed, area, magenta)) << "painted where it was placed";
    }
}

// Every class of the catalogue, run tab and edit tab: what a wheel step
// brings into view under the resting pointer is on the screen (the window's
// backing store) as the window draws it.
TEST_F(SheetScrollTest, EveryClassComesIntoViewPainted)
{
    TSheet* sheet = TSheet::CurrentSheet();
    QWidget* area = Scroller()->viewport();
    const QPoint pointer = area->mapToGlobal(area->rect().center());
    ForEveryClassOnBothTabs([&](const TElementClass& c, int) {
        TBRElement* e = c.ElemCreate();
        e->move(sheet->mapFromGlobal(pointer).x() - 10, 1200);
        TBRElement::NotifyChanged(e);
        e->show();
        Scroller()->ScrollHome();
        Settle();
        uWindowEvents::MoveTo(form.get(), pointer);
        Settle();
        ASSERT_FALSE(e->isVisibleTo(sheet));
        for (int i = 0; i < 200 && e->mapTo(area, QPoint(0, 0)).y() > area->height() / 2; ++i) {
            uWindowEvents::Wheel(form.get(), pointer, {0, -120});
            Settle();
        }
        const QRect shown = QRect(e->mapTo(form.get(), QPoint(0, 0)), e->size())
                                .intersected(QRect(area->mapTo(form.get(), QPoint(0, 0)), area->size()));
        ASSERT_FALSE(shown.isEmpty()) << "the wheel brought it into view";
        EXPECT_TRUE(e->isVisibleTo(sheet)) << "shown in view";
        const QImage screen = OnScreen(form.get()).copy(shown).convertToFormat(QImage::Format_RGB32);
        const QImage drawn = form->grab(shown).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(screen, drawn) << "on the screen as drawn";
    });
}

// The element the user types into keeps the keys when scrolled out of view.
TEST_F(SheetScrollTest, TheElementWithTheKeysStaysShown)
{
    ClickTab(0);
    Settle();
    TBRElement* typing = uElementCatalogue::Find("TBRStringSend")->ElemCreate();
    typing->move(50, 50);
    TBRElement::NotifyChanged(typing);
    Far(100, 1500);
    auto* edit = typing->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    form->activateWindow();
    edit->setFocus();
    Settle();
    ASSERT_TRUE(edit->hasFocus());
    WheelToTheEnd({0, -120});
    ASSERT_GT(Scroller()->verticalScrollBar()->value(), 100);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(typing->isVisibleTo(typing->parentWidget()));
}

// Every class of the catalogue, run tab and edit tab: with the pointer
// resting over the element, a wheel turn down and one sideways scroll the
// sheet, as over empty sheet; over a chart Ctrl with the wheel zooms the
// chart and leaves the sheet where it is.
TEST_F(SheetScrollTest, TheWheelOverEveryClassScrollsTheSheet)
{
    TSheet* sheet = TSheet::CurrentSheet();
    QWidget* area = Scroller()->viewport();
    const QPoint pointer = area->mapToGlobal(area->rect().center());
    const auto scrolled = [this] {
        return QPoint(Scroller()->horizontalScrollBar()->value(), Scroller()->verticalScrollBar()->value());
    };
    const auto turn = [this, &pointer](QPoint delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Scroller()->ScrollHome();
        Settle();
        uWindowEvents::Wheel(form.get(), pointer, delta, mods);
        Settle();
    };
    const int step = QApplication::wheelScrollLines() * TSheetScroller::WheelStep;
    ForEveryClassOnBothTabs([&](const TElementClass& c, int tab) {
        Far(3000, 3000); // room to scroll both ways
        TBRElement* e = c.ElemCreate();
        e->show();
        Scroller()->ScrollHome();
        Settle();
        e->move(sheet->mapFromGlobal(pointer) - QPoint(e->width() / 2, e->height() / 2));
        TBRElement::NotifyChanged(e);
        Settle();
        uWindowEvents::MoveTo(form.get(), pointer);
        Settle();
        ASSERT_TRUE(e->geometry().contains(sheet->mapFromGlobal(pointer)))
            << "the pointer rests over it: " << e->x() << "," << e->y() << " " << e->width() << "x" << e->height();
        turn({0, -120});
        EXPECT_EQ(scrolled(), QPoint(0, step)) << "a turn down";
        turn({-120, 0});
        EXPECT_EQ(scrolled(), QPoint(step, 0)) << "a sideways turn";
        auto* chart = dynamic_cast<TBRChart*>(e);
        if (!chart || tab != 0)
            return;
        ASSERT_EQ(QApplication::widgetAt(pointer), chart->Plot) << "over the plot";
        ASSERT_FALSE(chart->Plot->Zoomed());
        turn({0, 120}, Qt::ControlModifier);
        EXPECT_TRUE(chart->Plot->Zoomed()) << "Ctrl with the wheel zooms";
        EXPECT_EQ(scrolled(), QPoint(0, 0)) << "and does not scroll";
    });
}

// The look under a resting pointer follows a wheel step: the push button
// scrolled under the pointer shows its hover face, the one scrolled away
// from under it its plain face, in the window as drawn.
TEST_F(SheetScrollTest, TheWheelMovesTheHoverLookWithTheButtons)
{
    TBRPort::FreeAll();
    ClickTab(0);
    Settle();
    TSheet* sheet = TSheet::CurrentSheet();
    QWidget* area = Scroller()->viewport();
    const QPoint pointer = area->mapToGlobal(area->rect().center());
    Far(100, 3000); // room to scroll
    const auto button = [&](int below) {
        auto* b = static_cast<TBRButton*>(uElementCatalogue::Find("TBRButton")->ElemCreate());
        b->move(sheet->mapFromGlobal(pointer) - QPoint(b->width() / 2, b->height() / 2 - below));
        TBRElement::NotifyChanged(b);
        b->show();
        return b;
    };
    TBRButton* first = button(0);
    TBRButton* second = button(first->height() + 40);
    Settle();
    const auto face = [this](const TBRButton* b) {
        const QRect at(b->B1->mapTo(form.get(), QPoint(0, 0)), b->B1->size());
        return form->grab(at).toImage().convertToFormat(QImage::Format_RGB32);
    };
    uWindowEvents::MoveTo(form.get(), area->mapToGlobal(QPoint(5, area->height() - 5)));
    Settle();
    const QImage plain = face(first);
    uWindowEvents::MoveTo(form.get(), pointer);
    Settle();
    ASSERT_TRUE(first->B1->underMouse());
    const QImage hover = face(first);
    ASSERT_NE(hover, plain) << "a push button has a hover face";
    for (int i = 0; i < 20 && !second->B1->rect().contains(second->B1->mapFromGlobal(pointer)); ++i) {
        uWindowEvents::Wheel(form.get(), pointer, {0, -40}); // a third of a notch: 20 px
        Settle();
    }
    ASSERT_TRUE(second->B1->rect().contains(second->B1->mapFromGlobal(pointer))) << "scrolled under the pointer";
    ASSERT_TRUE(first->isVisibleTo(sheet)) << "the first still in view";
    EXPECT_EQ(face(second), hover) << "the button under the pointer";
    EXPECT_EQ(face(first), plain) << "the button scrolled away";
    // And back up.
    for (int i = 0; i < 20 && !first->B1->rect().contains(first->B1->mapFromGlobal(pointer)); ++i) {
        uWindowEvents::Wheel(form.get(), pointer, {0, 40});
        Settle();
    }
    EXPECT_EQ(face(first), hover);
    EXPECT_EQ(face(second), plain);
    TSheet::DeleteElements(sheet);
}

// "To front" and "to back" change the order of the sheet's elements, not
// their places: at every wheel step that follows, in both directions and on
// both tabs, every element in the view is shown and on the screen.
TEST_F(SheetScrollTest, AReorderedSheetShowsEveryElementInView)
{
    ClickTab(1);
    Settle();
    TSheet* sheet = TSheet::CurrentSheet();
    std::vector<TBRElement*> displays;
    for (const int y : {10, 700})
        for (const int x : {10, 1200, 1400, 1600})
            displays.push_back(Far(x, y));
    QWidget* area = Scroller()->viewport();
    const QPoint pointer = area->mapToGlobal(area->rect().center());
    const QColor magenta(255, 0, 255);
    const auto everyOneInViewShown = [&](const char* where) {
        const QRect view(sheet->mapFromParent(QPoint(0, 0)), area->size());
        for (const TBRElement* e : displays) {
            const QRect seen = e->geometry() & view;
            if (seen.isEmpty())
                continue;
            EXPECT_TRUE(e->isVisibleTo(sheet)) << where << ", " << e->x() << "," << e->y();
            if (seen.width() >= 10 && seen.height() >= 10) {
                EXPECT_TRUE(PaintedOnScreen(form.get(), e, area, magenta)) << where << ", " << e->x() << "," << e->y();
            }
        }
    };
    // Right, down, left and up again: no fit in between that would look at
    // every place anew.
    const auto tour = [&] {
        for (const int tab : {1, 0}) {
            ClickTab(tab);
            Settle();
            for (const QPoint delta : {QPoint(-120, 0), QPoint(0, -120), QPoint(120, 0), QPoint(0, 120)}) {
                for (int i = 0; i < 40; ++i) {
                    const QPoint before(Scroller()->horizontalScrollBar()->value(),
                                        Scroller()->verticalScrollBar()->value());
                    uWindowEvents::Wheel(form.get(), pointer, delta);
                    Settle();
                    everyOneInViewShown(tab == 0 ? "run tab" : "edit tab");
                    if (before ==
                        QPoint(Scroller()->horizontalScrollBar()->value(), Scroller()->verticalScrollBar()->value()))
                        break;
                }
            }
        }
        ClickTab(1);
        Settle();
    };
    // The first, one in the middle and the last of the list, each way.
    for (const bool toFront : {true, false}) {
        for (const std::size_t at : {std::size_t{0}, std::size_t{3}, displays.size() - 1}) {
            SCOPED_TRACE(std::string(toFront ? "to front, " : "to back, ") + std::to_string(at));
            TEditPanel::Reorder(sheet->Elements[at], toFront);
            Settle();
            tour();
        }
    }
}

// Full window and full screen give the sheets more room, and still scroll.
TEST_F(SheetScrollTest, FullWindowAndFullScreenScrollToo)
{
    Far(2500, 1800);
    for (const bool screen : {false, true}) {
        SCOPED_TRACE(screen ? "full screen" : "full window");
        screen ? TViewMode::EnterFullScreen() : TViewMode::EnterFullWindow();
        Settle();
        Scroller()->ScrollHome();
        Settle();
        EXPECT_FALSE(Shown());
        WheelToTheEnd({0, -120});
        WheelToTheEnd({0, -120}, Qt::ShiftModifier);
        EXPECT_TRUE(Shown());
        screen ? TViewMode::LeaveFullScreen() : TViewMode::LeaveFullWindow();
        Settle();
    }
}

QColor Rgb(TColor colour)
{
    return uDrawHelpers::ToQColor(colour);
}

// What the main window shows at a point of one of its widgets.
QColor Seen(const QImage& shot, const QWidget* top, const QWidget* widget, QPoint at)
{
    return shot.pixelColor(widget->mapTo(top, at));
}

// Every colour a part names is drawn inside the sheet, as the window shows
// it: a widget of an element that fills itself with its palette's window
// colour must not take the scroll box's white base instead.
TEST_F(SheetScrollTest, EveryClassShowsItsNamedColoursInsideTheSheet)
{
    TBRPort::FreeAll(); // as after a new project: nothing to open on connect
    TSheet* sheet = TSheet::CurrentSheet();
    for (const TElementClass& c : uElementCatalogue::Classes()) {
        if (!c.Available())
            continue;
        SCOPED_TRACE(c.ClassName);
        ClickTab(0);
        Settle();
        TSheet::DeleteElements(sheet);
        TBRElement* e = c.ElemCreate();
        e->move(60, 40);
        TBRElement::NotifyChanged(e);
        e->show();
        Settle();
        // The points of the element where its part names a colour.
        std::vector<std::pair<QPoint, TColor>> named;
        if (const auto* picture = dynamic_cast<TBRPicture*>(e))
            named.emplace_back(picture->PicturePanel->geometry().bottomRight() - QPoint(2, 2), 0x808080);
        if (const auto* text = dynamic_cast<TBRStringSend*>(e))
            named.emplace_back(text->Shape->geometry().topLeft() + QPoint(2, 0), 0x707070);
        const auto checkNamed = [&](const char* where) {
            const QImage shot = form->grab().toImage();
            for (const auto& [at, colour] : named)
                EXPECT_EQ(Seen(shot, form.get(), e, at), Rgb(colour)) << where;
        };
        checkNamed("run tab");
        // The send bar, not connected (not sent) and connected (sent).
        for (const bool connected : {false, true}) {
            if (connected)
                TGlobal::Cycle()->Connect();
            TAnim::PostAnim(e, connected ? 1 : 2);
            QApplication::sendPostedEvents(); // the bar starts; its steps wait for their timer
            QWidget* bar = nullptr;
            for (QObject* child : e->children())
                if (auto* anim = dynamic_cast<TAnim*>(child); anim && anim->Shape())
                    bar = anim->Shape();
            ASSERT_NE(bar, nullptr);
            const QRect shown = bar->geometry() & e->rect();
            if (!shown.isEmpty()) {
                EXPECT_EQ(Seen(form->grab().toImage(), form.get(), e, shown.center()),
                          Rgb(connected ? TAnim::SentColor : TAnim::NotSentColor))
                    << (connected ? "connected" : "not connected");
            }
            TGlobal::Cycle()->Disconnect();
            RunFor(TAnim::Interval * (TAnim::Steps + 2));
        }
        // The edit tab with the element marked: the element shows through its
        // handle, and the mark's ring surrounds it.
        ClickTab(1);
        Settle();
        TEditPanel::MarkElement(e);
        Settle();
        checkNamed("edit tab");
        const QWidget* handle = e->EditHandle.data();
        ASSERT_NE(handle, nullptr);
        const QImage shot = form->grab().toImage();
        const QRect ring = handle->geometry();
        for (const QPoint at : {QPoint(ring.left() - 2, ring.center().y()), QPoint(ring.center().x(), ring.top() - 2),
                                QPoint(ring.right() + 2, ring.center().y())})
            EXPECT_EQ(Seen(shot, form.get(), sheet->EditPanel, at), Rgb(TEditPanel::MarkColor)) << "the mark's ring";
        TEditPanel::UnmarkAll();
    }
    TSheet::DeleteElements(sheet);
}

// Which widgets get the pointer's events.
class TPointerReceivers : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (watched->isWidgetType() &&
            (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease))
            Seen.push_back(static_cast<QWidget*>(watched));
        return false;
    }
    std::vector<QWidget*> Seen;
};

// A drag past the bottom of the visible area, with the pointer as the
// platform delivers it: the handle keeps the pointer, the sheet scrolls on
// while the pointer rests beyond the edge, and the element lies under the
// pointer where it is released, saved in sheet coordinates.
TEST_F(SheetScrollTest, ADragPastTheEdgeScrollsAfterThePointerAndDropsUnderIt)
{
    struct TCase {
        QSize Window;
        const char* ClassName;
    };
    for (const TCase& c :
         {TCase{{800, 480}, "TBRNumericDisp"}, TCase{{1920, 1080}, "TBRAnalogDisp"}, TCase{{800, 480}, "TBRLUT"}}) {
        SCOPED_TRACE(c.ClassName);
        form->resize(c.Window);
        ClickTab(1);
        Settle();
        TSheet* sheet = TSheet::CurrentSheet();
        TSheet::DeleteElements(sheet);
        TBRElement* e = uElementCatalogue::Find(c.ClassName)->ElemCreate();
        e->move(100, 60);
        TBRElement::NotifyChanged(e);
        e->show();
        Scroller()->ScrollHome();
        Settle();
        QWidget* handle = e->EditHandle.data();
        ASSERT_NE(handle, nullptr);
        const QWidget* area = Scroller()->viewport();
        const QPoint grip(e->width() / 2, 2); // at the element's top edge
        const QPoint start = handle->mapToGlobal(grip);
        TPointerReceivers receivers;
        QApplication::instance()->installEventFilter(&receivers);
        uWindowEvents::Press(form.get(), start);
        const QPoint below = area->mapToGlobal(QPoint(area->mapFromGlobal(start).x(), area->height() + 40));
        for (int i = 1; i <= 4; ++i) {
            uWindowEvents::MoveTo(form.get(), start + (below - start) * i / 4, Qt::LeftButton);
            Settle();
        }
        const int moved = Scroller()->verticalScrollBar()->value();
        RunFor(1000);
        EXPECT_GT(Scroller()->verticalScrollBar()->value(), moved + 100)
            << "the sheet scrolls on while the pointer rests beyond the edge";
        const QPoint back = area->mapToGlobal(QPoint(area->mapFromGlobal(start).x(), area->height() / 2));
        uWindowEvents::MoveTo(form.get(), back, Qt::LeftButton);
        Settle();
        const QPoint under = sheet->mapFromGlobal(back) - grip;
        EXPECT_EQ(e->pos(), under) << "the element follows the pointer back up";
        uWindowEvents::Release(form.get(), back);
        Settle();
        QApplication::instance()->removeEventFilter(&receivers);
        EXPECT_EQ(e->pos(), under) << "and stays where it is released";
        EXPECT_EQ(handle->geometry(), e->geometry());
        ASSERT_FALSE(receivers.Seen.empty());
        EXPECT_EQ(std::count(receivers.Seen.begin(), receivers.Seen.end(), handle),
                  static_cast<std::ptrdiff_t>(receivers.Seen.size()))
            << "the handle held the pointer throughout";
        const QByteArray saved = SavedProject(QDir(dir.path()).filePath(QStringLiteral("dragged.brlo")));
        EXPECT_TRUE(saved.contains(QStringLiteral("position x=%1 y=%2").arg(under.x()).arg(under.y()).toUtf8()))
            << "saved in sheet coordinates";
    }
}

// A drag (and the arrow keys) stop at the farthest place a load reads back,
// so that the saved project brings the element back where it was left.
TEST_F(SheetScrollTest, ADragStopsWhereALoadStillReadsThePlace)
{
    ClickTab(1);
    Settle();
    TBRElement* e = Far(8800, 100);
    WheelToTheEnd({0, -120}, Qt::ShiftModifier);
    ASSERT_GT(Scroller()->horizontalScrollBar()->value(), 8000);
    QWidget* handle = e->EditHandle.data();
    const QPoint start = handle->mapToGlobal(handle->rect().center());
    uWindowEvents::Press(form.get(), start);
    const QPoint far = start + QPoint(700, 0); // toward x 9500
    for (int i = 1; i <= 4; ++i) {
        uWindowEvents::MoveTo(form.get(), start + (far - start) * i / 4, Qt::LeftButton);
        Settle();
    }
    RunFor(500);
    uWindowEvents::Release(form.get(), far);
    Settle();
    EXPECT_EQ(e->x(), TBRElement::MaxPlace);
    int key = Qt::Key_Right;
    TEditPanel::KeyDown(key, Qt::NoModifier);
    EXPECT_EQ(e->x(), TBRElement::MaxPlace) << "the arrow keys stop there too";
    key = Qt::Key_Up;
    TEditPanel::KeyDown(key, Qt::NoModifier);
    key = Qt::Key_Up;
    TEditPanel::KeyDown(key, Qt::NoModifier);
    EXPECT_EQ(e->y(), 80);
    const std::string name = QDir(dir.path()).filePath(QStringLiteral("edge.brlo")).toStdString();
    TFileLoad::FileName = name;
    ASSERT_TRUE(TFileLoad::SaveProject());
    TFileHandling::New();
    TFileLoad::FileName = name;
    ASSERT_TRUE(TFileHandling::ReadProject());
    ASSERT_EQ(TSheet::CurrentSheet()->Elements.size(), 1u);
    EXPECT_EQ(TSheet::CurrentSheet()->Elements.front()->pos(), QPoint(TBRElement::MaxPlace, 80));
}

// A drag held over the sheet with the pointer as the platform delivers it,
// on the 800 x 480 main window at the screen's top left.
class SheetDragTest : public SheetScrollTest {
protected:
    void SetUp() override
    {
        SheetScrollTest::SetUp();
        form->move(0, 0);
        form->activateWindow();
        ClickTab(1);
        Settle();
    }
    QWidget* Area() const { return Scroller()->viewport(); }
    // A point of the visible area, global.
    QPoint InArea(int x, int y) const { return Area()->mapToGlobal(QPoint(x, y)); }
    QPoint Scrolled() const
    {
        return {Scroller()->horizontalScrollBar()->value(), Scroller()->verticalScrollBar()->value()};
    }
    // Presses on the element's middle.
    void Grab(TBRElement* e)
    {
        Dragged = e;
        Grip = e->rect().center();
        Pointer = e->EditHandle->mapToGlobal(Grip);
        uWindowEvents::Press(form.get(), Pointer);
        Settle();
    }
    // Moves the held pointer there in four steps.
    void DragTo(QPoint global)
    {
        const QPoint from = Pointer;
        for (int i = 1; i <= 4; ++i) {
            Pointer = from + (global - from) * i / 4;
            uWindowEvents::MoveTo(form.get(), Pointer, Qt::LeftButton);
            Settle();
        }
    }
    void Drop()
    {
        uWindowEvents::Release(form.get(), Pointer);
        Settle();
    }
    // The place the dragged element takes under the pointer.
    QPoint UnderPointer() const { return TSheet::CurrentSheet()->mapFromGlobal(Pointer) - Grip; }
    // The element's place in the window.
    QPoint InWindow(const TBRElement* e) const { return e->mapTo(form.get(), QPoint()); }
    // Whether the whole mark ring around the element shows in the window.
    bool RingShown(const TBRElement* e) const
    {
        const QImage shot = form->grab().toImage();
        const QRect inner(InWindow(e), e->size());
        const QRect outer = inner.adjusted(-TEditPanel::FrameWidth, -TEditPanel::FrameWidth, TEditPanel::FrameWidth,
                                           TEditPanel::FrameWidth);
        const QColor mark = uDrawHelpers::ToQColor(TEditPanel::MarkColor);
        for (int y = outer.top(); y <= outer.bottom(); ++y)
            for (int x = outer.left(); x <= outer.right(); ++x)
                if (!inner.contains(x, y) && (!shot.rect().contains(x, y) || shot.pixelColor(x, y) != mark))
                    return false;
        return true;
    }
    // Whether the sheet scrolls after a pointer (any timer of the scroll box).
    static bool Following()
    {
        const auto timers = Scroller()->findChildren<QTimer*>();
        return std::any_of(timers.begin(), timers.end(), [](const QTimer* t) { return t->isActive(); });
    }
    void Key(int key)
    {
        uWindowEvents::Key(form.get(), key);
        Settle();
    }

    TBRElement* Dragged = nullptr;
    QPoint Grip;    // where the element was pressed, in its own coordinates
    QPoint Pointer; // global
};

// Dragged past an edge, the sheet following for a while, brought back into
// the middle of the view and dropped: the view does not move at the drop,
// the element stays where it was let go with its ring in full view.
TEST_F(SheetDragTest, ADropStaysWhereItWasLetGo)
{
    struct TCase {
        const char* Edge;
        QPoint Beyond; // the pointer past the edge, in the visible area
    };
    const int w = Area()->width();
    const int h = Area()->height();
    for (const TCase& c :
         {TCase{"bottom", {200, h + 40}}, TCase{"right", {w + 40, 120}}, TCase{"bottom right", {w + 30, h + 30}}}) {
        SCOPED_TRACE(c.Edge);
        TSheet::DeleteElements(TSheet::CurrentSheet());
        TBRElement* e = Far(150, 60);
        Scroller()->ScrollHome();
        Settle();
        Grab(e);
        DragTo(Area()->mapToGlobal(c.Beyond));
        RunFor(1000);
        ASSERT_GT(Scrolled().manhattanLength(), 100) << "the sheet followed the pointer";
        DragTo(InArea(Area()->width() / 2, Area()->height() / 2));
        ASSERT_EQ(e->pos(), UnderPointer());
        const QPoint before = InWindow(e);
        Drop();
        RunFor(200);
        const QPoint after = InWindow(e);
        EXPECT_LE((after - before).manhattanLength(), 1)
            << "before (" << before.x() << ", " << before.y() << "), after (" << after.x() << ", " << after.y() << ")";
        EXPECT_EQ(e->pos(), UnderPointer()) << "under the pointer that let it go";
        EXPECT_TRUE(RingShown(e)) << "its mark ring in full view";
        // Scrolled back home, the range shrinks to the element's reach.
        Scroller()->horizontalScrollBar()->setValue(0);
        Scroller()->verticalScrollBar()->setValue(0);
        Settle();
        EXPECT_EQ(Scroller()->horizontalScrollBar()->maximum() + Area()->width(),
                  std::max(e->x() + e->width(), Area()->width()));
        EXPECT_EQ(Scroller()->verticalScrollBar()->maximum() + Area()->height(),
                  std::max(e->y() + e->height(), Area()->height()));
    }
}

// Where the window meets the screen's edge the pointer can go no further: a
// drag resting in the narrow band inside an edge of the visible area scrolls
// the sheet toward that edge, and the element follows; just outside the band
// nothing scrolls, so a drop near the edge stays possible.
TEST_F(SheetDragTest, ADragScrollsAtEveryEdgeFromTheBandInsideIt)
{
    struct TCase {
        const char* Edge;
        QPoint Direction; // toward the edge
    };
    const int inBand = TSheetScroller::FollowBand / 2;
    const int outside = TSheetScroller::FollowBand + 8;
    for (const TCase& c :
         {TCase{"left", {-1, 0}}, TCase{"right", {1, 0}}, TCase{"top", {0, -1}}, TCase{"bottom", {0, 1}}}) {
        SCOPED_TRACE(c.Edge);
        TSheet::DeleteElements(TSheet::CurrentSheet());
        Far(3000, 2000); // room to scroll every way
        Scroller()->horizontalScrollBar()->setValue(1000);
        Scroller()->verticalScrollBar()->setValue(800);
        Settle();
        const int w = Area()->width(); // between the bars
        const int h = Area()->height();
        TBRElement* e = Far(1000 + w / 2 - 40, 800 + h / 2 - 15);
        Grab(e);
        const auto atEdge = [&](int inset) {
            const QPoint middle(w / 2, h / 2);
            const QPoint edge(c.Direction.x() < 0   ? inset
                              : c.Direction.x() > 0 ? w - 1 - inset
                                                    : middle.x(),
                              c.Direction.y() < 0   ? inset
                              : c.Direction.y() > 0 ? h - 1 - inset
                                                    : middle.y());
            return Area()->mapToGlobal(edge);
        };
        DragTo(atEdge(inBand));
        const QPoint from = Scrolled();
        RunFor(1000);
        const QPoint gone = Scrolled() - from;
        EXPECT_GT(QPoint::dotProduct(gone, c.Direction), 20) << "scrolled toward the edge";
        EXPECT_EQ(QPoint::dotProduct(gone, QPoint(c.Direction.y(), c.Direction.x())), 0) << "and only toward it";
        EXPECT_EQ(e->pos(), UnderPointer()) << "the element follows";
        DragTo(atEdge(outside));
        const QPoint resting = Scrolled();
        RunFor(500);
        EXPECT_EQ(Scrolled(), resting) << "outside the band nothing scrolls";
        EXPECT_FALSE(Following());
        Drop();
        EXPECT_EQ(e->pos(), UnderPointer()) << "dropped near the edge, where it was let go";
    }
}

// However a drag ends, the sheet stops scrolling after it: afterwards the
// view stays where the user puts it, and no timer runs.
TEST_F(SheetDragTest, ADragsScrollingEndsWithTheDragWhateverEndsIt)
{
    struct TCase {
        const char* End;
        std::function<void()> Act;
    };
    const std::vector<TCase> cases = {
        {"release", [this] { Drop(); }},
        {"Delete", [this] { Key(Qt::Key_Delete); }},
        {"Escape", [this] { Key(Qt::Key_Escape); }},
        {"window unmapped",
         [this] {
             form->hide();
             Settle();
             form->show();
             Settle();
         }},
        {"tab switch",
         [this] {
             ClickTab(0);
             Settle();
         }},
        {"closed project",
         [this] {
             TFileHandling::New();
             Settle();
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.End);
        ClickTab(1);
        Settle();
        TSheet::DeleteElements(TSheet::CurrentSheet());
        Far(100, 1500); // room to scroll down
        TBRElement* e = Far(150, 60);
        Scroller()->ScrollHome();
        Settle();
        Grab(e);
        DragTo(InArea(Area()->width() + 40, 100));
        RunFor(300);
        ASSERT_GT(Scrolled().x(), 0) << "the sheet follows the pointer beyond the right edge";
        ASSERT_TRUE(Following());
        c.Act();
        EXPECT_FALSE(Following()) << "nothing scrolls after the drag any more";
        // The user scrolls down with the wheel: the view stays there.
        Wheel({0, -120});
        const QPoint put = Scrolled();
        RunFor(500);
        EXPECT_EQ(Scrolled(), put) << "the view stays where the user put it";
        Drop(); // the button is let go at last (after the window came back)
        RunFor(200);
        EXPECT_EQ(Scrolled(), put);
        EXPECT_FALSE(Following());
    }
}

// The property editor covers as little as it can of the clicked element as
// the window shows it (not where it lies on a scrolled sheet): on the right
// unless the element starts right of x 400 and reaches into the right 400
// pixels; where that side covers the element and the other covers less, on
// the other. A second click on what stays in sight reaches the element.
TEST_F(SheetScrollTest, ThePropertyEditorCoversAsLittleOfTheClickedElementAsItCan)
{
    ClickTab(1);
    Settle();
    form->activateWindow();
    Far(4000, 100); // room to scroll
    struct TCase {
        QSize Window;
        int ShownX; // in the window
        int Width;
        int Scrolled;
        bool Left;
    };
    const QSize small(800, 480);
    const QSize large(1920, 1080);
    const TCase cases[] = {
        // Clear of the usual side, crossing the middle or not.
        {small, 100, 90, 0, false}, {small, 10, 300, 0, false}, {small, 600, 90, 0, true},
        {small, 420, 100, 500, true}, {small, 100, 90, 1400, false}, {large, 100, 90, 0, false},
        {large, 900, 200, 0, false}, {large, 300, 200, 1000, false}, {large, 1500, 200, 0, true},
        {large, 401, 1200, 0, true}, {large, 1600, 250, 1400, true},
        // Covered on the usual side: the other side covers less.
        {small, 340, 200, 0, true}, {small, 360, 300, 0, true}, {small, 340, 200, 1000, true},
        {small, 400, 200, 0, true}, {large, 380, 1300, 0, true}, {large, 390, 1200, 700, true},
        // Covered on both sides, less on the usual one or as much.
        {small, 250, 200, 0, false}, {small, 300, 200, 0, false}, {small, 50, 700, 0, false},
        {large, 200, 1400, 0, false},
    };
    QScrollBar* bar = Scroller()->horizontalScrollBar();
    for (const TCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("window %1 shown x %2 width %3 scrolled %4")
                         .arg(c.Window.width())
                         .arg(c.ShownX)
                         .arg(c.Width)
                         .arg(c.Scrolled)
                         .toStdString());
        form->resize(c.Window);
        Settle();
        bar->setValue(c.Scrolled);
        Settle();
        ASSERT_EQ(bar->value(), c.Scrolled);
        TBRElement* e = Far(0, 150);
        e->resize(c.Width, 40);
        e->move(c.ShownX - e->mapTo(form.get(), QPoint()).x(), 150);
        TBRElement::NotifyChanged(e);
        Settle();
        ASSERT_EQ(e->mapTo(form.get(), QPoint()).x(), c.ShownX);
        QWidget* viewport = Scroller()->viewport();
        const QRect inView = QRect(viewport->mapTo(form.get(), QPoint()), viewport->size());
        const QRect shown = QRect(e->mapTo(form.get(), QPoint()), e->size()) & inView;
        QWidget* handle = e->EditHandle.data();
        const QPoint first = form->mapToGlobal(shown.center());
        uWindowEvents::Press(form.get(), first);
        uWindowEvents::Release(form.get(), first);
        Settle();
        ASSERT_TRUE(TPropertyEditor::CurrentElement == TFLObjectRef(e));
        QWidget* panel = TPropertyEditor::Panel();
        ASSERT_TRUE(panel && panel->isVisible());
        EXPECT_EQ(panel->x(), c.Left ? 0 : c.Window.width() - TPropertyEditor::PanelWidth);
        // The second click lands on the middle of the larger part beside the
        // editor; it marks the element again.
        const QRect editor(panel->mapTo(form.get(), QPoint()), panel->size());
        const QRect before(shown.topLeft(), QPoint(std::min(shown.right(), editor.left() - 1), shown.bottom()));
        const QRect after(QPoint(std::max(shown.left(), editor.right() + 1), shown.top()), shown.bottomRight());
        const QRect free = before.width() >= after.width() ? before : after;
        ASSERT_GT(free.width(), 0) << "the editor hides the whole element";
        TEditPanel::UnmarkAll();
        const QPoint second = form->mapToGlobal(free.center());
        uWindowEvents::Press(form.get(), second);
        uWindowEvents::Release(form.get(), second);
        Settle();
        EXPECT_EQ(TEditPanel::Mark(0), handle) << "the second click missed the element";
        TPropertyEditor::CloseEditor();
        delete e;
        Settle();
    }
}

// The field of a row that the user picks or types a value in: the drop-down
// of a choice, the first field of a number row; null for other rows.
QWidget* WorkedField(TEEEintrag* row)
{
    if (auto* choice = dynamic_cast<TEEEAuswahlbox*>(row))
        return choice->ComboBox;
    if (auto* one = dynamic_cast<TEEEEinfachFeld*>(row))
        return one->Edit;
    if (auto* pair = dynamic_cast<TEEEPaarFeld*>(row))
        return pair->Edit1;
    if (auto* two = dynamic_cast<TEEEDoppelFeld*>(row))
        return two->Edit1;
    return nullptr;
}

// The property editor's pages as a user reaches and works in them.
class EditorWheelTest : public SheetScrollTest {
protected:
    // On the edit tab, for every class in turn: a new element of the class,
    // alone on the sheet, opened in the editor by a click; work gets its
    // listing and then the listing's pages.
    void ForEveryClass(const std::function<void(const std::vector<TEEListing*>&)>& work)
    {
        ClickTab(1);
        Settle();
        form->activateWindow();
        for (const TElementClass& c : uElementCatalogue::Classes()) {
            if (!c.Available())
                continue;
            SCOPED_TRACE(c.ClassName);
            TSheet::DeleteElements(TSheet::CurrentSheet());
            TBRElement* e = c.ElemCreate();
            e->move(40, 40);
            TBRElement::NotifyChanged(e);
            e->show();
            Settle();
            const QPoint at = e->EditHandle->mapToGlobal(QPoint(3, 3));
            uWindowEvents::Press(form.get(), at);
            uWindowEvents::Release(form.get(), at);
            Settle();
            TEEListing* listing = TPropertyEditor::CurrentListing;
            ASSERT_NE(listing, nullptr);
            std::vector<TEEListing*> pages{listing};
            pages.insert(pages.end(), listing->SubListings.begin(), listing->SubListings.end());
            work(pages);
            TPropertyEditor::CloseEditor();
        }
        TSheet::DeleteElements(TSheet::CurrentSheet());
    }
    // Each page shown in turn (and left by its back button) for work.
    static void EachPage(const std::vector<TEEListing*>& pages, const std::function<void(TEEListing*)>& work)
    {
        for (TEEListing* page : pages) {
            if (page->IsSub())
                TEESubListing::Show(static_cast<TEESubListing*>(page));
            Settle();
            work(page);
            if (page->IsSub())
                TEESubListing::BackClick();
        }
    }

    // Picks the next word of a choice as a user does: a click opens its list, a
    // click on the word closes it again.
    static void PickNext(QWidget* top, QComboBox* choice)
    {
        const QPoint at = choice->mapToGlobal(choice->rect().center());
        uWindowEvents::Press(top, at);
        uWindowEvents::Release(top, at);
        Settle();
        QAbstractItemView* list = choice->view();
        ASSERT_TRUE(list->isVisible()) << "the list opens";
        RunFor(QApplication::doubleClickInterval() + 50); // a list ignores a release right after it opened
        const QModelIndex next = list->model()->index((choice->currentIndex() + 1) % choice->count(), 0);
        list->scrollTo(next);
        const QPoint word = list->viewport()->mapToGlobal(list->visualRect(next).center());
        uWindowEvents::Press(list, word);
        uWindowEvents::Release(list, word);
        Settle();
        EXPECT_FALSE(list->isVisible()) << "the list closes";
    }

    // Types a number into a field the click put the focus in, and Enter.
    static void TypeNumber(QWidget* top, QWidget* field)
    {
        const QPoint at = field->mapToGlobal(field->rect().center());
        uWindowEvents::Press(top, at);
        uWindowEvents::Release(top, at);
        Settle();
        ASSERT_TRUE(field->hasFocus()) << "the click gives the field the focus";
        uWindowEvents::Key(top, Qt::Key_A, Qt::ControlModifier);
        uWindowEvents::Key(top, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
        uWindowEvents::Key(top, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        Settle();
    }
};

// On a small screen most rows are reached by scrolling the editor: a wheel
// turned over a row without the focus scrolls the page and changes nothing,
// on every listing and page of every class.
TEST_F(EditorWheelTest, TheWheelOverTheEditorScrollsItsPageAndChangesNoValue)
{
    const QString path = QDir(dir.path()).filePath(QStringLiteral("wheel.brlo"));
    int scrolledPages = 0;
    ForEveryClass([&](const std::vector<TEEListing*>& pages) {
        const QByteArray before = SavedProject(path);
        EachPage(pages, [&](TEEListing* page) {
            QScrollArea* area = page->Area();
            QScrollBar* bar = area->verticalScrollBar();
            for (TEEEintrag* row : page->Entries) {
                if (row->isHidden())
                    continue;
                std::vector<QWidget*> targets{row};
                for (QWidget* child : row->findChildren<QWidget*>())
                    if (child->isVisible() && child->window() == form.get())
                        targets.push_back(child);
                for (QWidget* target : targets) {
                    area->ensureWidgetVisible(row, 0, 0);
                    Settle();
                    const int top = bar->value();
                    const QRect seen =
                        QRect(target->mapTo(area->viewport(), QPoint()), target->size()) & area->viewport()->rect();
                    if (seen.isEmpty())
                        continue;
                    uWindowEvents::Wheel(form.get(), area->viewport()->mapToGlobal(seen.center()), {0, -120});
                    Settle();
                    if (top < bar->maximum()) {
                        EXPECT_GT(bar->value(), top) << "the page scrolls under " << target->metaObject()->className();
                        ++scrolledPages;
                    }
                }
            }
        });
        EXPECT_EQ(SavedProject(path), before) << "a wheel without the focus changed the element";
    });
    EXPECT_GT(scrolledPages, 0) << "no page could scroll: the screen is too large for this test";
}

// A choice keeps the focus after its list closed, and a number field after
// Enter; neither takes the wheel then: with the pointer moved to another
// row, eight wheel turns down and eight up scroll the page, also when they
// bring the row worked in under the pointer, and change nothing. Every
// listing and page of every class.
TEST_F(EditorWheelTest, AfterAPickOrATypedNumberTheWheelOnlyScrollsThePage)
{
    const QString path = QDir(dir.path()).filePath(QStringLiteral("worked.brlo"));
    int choices = 0;
    int passedUnder = 0;
    ForEveryClass([&](const std::vector<TEEListing*>& pages) {
        EachPage(pages, [&](TEEListing* page) {
            QScrollArea* area = page->Area();
            for (TEEEintrag* row : page->Entries) {
                QWidget* field = WorkedField(row);
                if (!field || !field->isVisible() || !field->isEnabled())
                    continue;
                SCOPED_TRACE(QStringLiteral("row at %1").arg(row->y()).toStdString());
                area->ensureWidgetVisible(field, 0, 60);
                Settle();
                if (auto* choice = qobject_cast<QComboBox*>(field)) {
                    PickNext(form.get(), choice);
                    ++choices;
                } else {
                    TypeNumber(form.get(), field);
                }
                ASSERT_TRUE(field->hasFocus()) << "the row worked in keeps the focus";
                const std::string picked = SavedProject(path).toStdString();
                // The pointer goes to the row above, or below where there is
                // none in sight.
                const QRect seen(row->mapTo(area->viewport(), QPoint()), row->size());
                const int y = seen.top() >= 30 ? seen.top() - 20 : seen.bottom() + 20;
                const QPoint rest = area->viewport()->mapToGlobal(QPoint(200, y));
                uWindowEvents::MoveTo(form.get(), rest);
                Settle();
                for (const int step :
                     {-120, -120, -120, -120, -120, -120, -120, -120, 120, 120, 120, 120, 120, 120, 120, 120}) {
                    uWindowEvents::Wheel(form.get(), rest, {0, step});
                    Settle();
                    if (field->rect().contains(field->mapFromGlobal(rest)))
                        ++passedUnder;
                }
                EXPECT_EQ(SavedProject(path).toStdString(), picked) << "the wheel changed the element";
            }
        });
    });
    EXPECT_GT(choices, 0);
    EXPECT_GT(passedUnder, 0) << "no page scrolled a row worked in under the pointer";
}

} // namespace

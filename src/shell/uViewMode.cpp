#include "shell/uViewMode.h"

#include "shell/uInit.h"
#include "shell/uMain.h"

#include <QCoreApplication>
#include <QFrame>
#include <QScreen>

namespace {

struct TViewState {
    TViewMode::TState State = TViewMode::vsNormal;
    // The window's placement when its border went.
    bool WasMaximized = false;
    QRect Bounds;
};

TViewState& View()
{
    static TViewState view;
    return view;
}

// The window lays its areas out for the view state already set: the page,
// property and channel areas take the whole height in a view and start
// below the top area outside one.
void HideTopArea(TMainForm& form)
{
    form.Menue->hide();
    form.LayoutRightEdge();
    QCoreApplication::processEvents();
}

void ShowTopArea(TMainForm& form)
{
    form.Menue->show();
    form.LayoutRightEdge();
}

// Changing the frame hides a shown window: it is shown again.
void SetFrameless(TMainForm& form, bool on)
{
    const bool shown = form.isVisible();
    form.setWindowFlag(Qt::FramelessWindowHint, on);
    if (shown && !form.isVisible())
        form.show();
}

void ToggleBorder(TMainForm& form)
{
    TViewState& v = View();
    if (!form.windowFlags().testFlag(Qt::FramelessWindowHint)) {
        v.WasMaximized = form.isMaximized();
        v.Bounds = v.WasMaximized ? form.normalGeometry() : form.geometry();
        SetFrameless(form, true);
        if (form.isMaximized()) {
            // The normal state first, or it comes later and takes its own
            // place back.
            form.showNormal();
            QCoreApplication::processEvents();
        }
        if (const QScreen* screen = form.screen())
            form.setGeometry(screen->geometry());
    } else {
        SetFrameless(form, false);
        if (v.WasMaximized) {
            form.setGeometry(v.Bounds);
            if (form.isVisible())
                form.showMaximized();
            else
                form.setWindowState(form.windowState() | Qt::WindowMaximized);
        } else {
            form.setGeometry(v.Bounds);
        }
    }
}

// The connection marker keeps its visibility wherever it goes.
void MoveAlive(TMainForm& form, QWidget* into, QPoint at)
{
    const bool visible = !form.Alive->isHidden();
    form.Alive->setParent(into);
    form.Alive->move(at);
    form.Alive->setVisible(visible);
    form.Alive->raise();
}

// After a change of the frame the window's size may have changed too.
void ShowPanel(TMainForm& form, QFrame* panel)
{
    form.LayoutRightEdge();
    panel->show();
    panel->raise();
    MoveAlive(form, panel, {22, 2});
}

// Back in the top area: 36 from the right edge, 6 from the top, a place
// that later resizes keep.
void HidePanel(TMainForm& form, QFrame* panel)
{
    constexpr int RightGap = 36;
    constexpr int Top = 6;
    panel->hide();
    form.SetAlivePlace(RightGap, Top);
    MoveAlive(form, form.Menue, {form.Menue->width() - RightGap, Top});
}

} // namespace

TViewMode::TState TViewMode::State()
{
    return View().State;
}

void TViewMode::Reset()
{
    View() = TViewState{};
}

void TViewMode::EnterFullWindow()
{
    TMainForm* form = TGlobal::MainForm();
    if (!form || View().State != vsNormal)
        return;
    View().State = vsFullWindow;
    HideTopArea(*form);
    ShowPanel(*form, form->FullWindowMenu);
}

void TViewMode::LeaveFullWindow()
{
    TMainForm* form = TGlobal::MainForm();
    if (!form || View().State == vsNormal)
        return;
    View().State = vsNormal;
    ShowTopArea(*form);
    HidePanel(*form, form->FullWindowMenu);
}

void TViewMode::EnterFullScreen()
{
    TMainForm* form = TGlobal::MainForm();
    if (!form || View().State != vsNormal)
        return;
    View().State = vsFullScreen;
    HideTopArea(*form);
    ToggleBorder(*form);
    ShowPanel(*form, form->FullScreenMenu);
}

void TViewMode::LeaveFullScreen()
{
    TMainForm* form = TGlobal::MainForm();
    if (!form || View().State == vsNormal)
        return;
    View().State = vsNormal;
    ToggleBorder(*form);
    ShowTopArea(*form);
    HidePanel(*form, form->FullScreenMenu);
}

#include "framework/core/uSheetScroller.h"

#include "foundation/uFileLoad.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uSheet.h"
#include "framework/widgets/uSolidScrollBarStyle.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

TSheet* Current()
{
    const TElementContext* context = TElementContext::Current();
    return context ? context->CurrentSheet : nullptr;
}

} // namespace

TSheetScroller::TSheetScroller(QWidget* host) : QAbstractScrollArea(host), FFollowTimer(new QTimer(this))
{
    FFollowTimer->setInterval(FollowInterval);
    connect(FFollowTimer, &QTimer::timeout, this, [this] {
        if (!FollowStep())
            FFollowTimer->stop();
    });
    setObjectName(QStringLiteral("SheetScroller"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The sheets paint everything of the visible area. A scroll area's
    // viewport takes the base role (white), and a widget inherits its
    // parent's background role: without the window role here every widget
    // inside a sheet that fills itself with its palette's window colour
    // (a mark frame, a send animation, a picture's panel) would fill white.
    viewport()->setAutoFillBackground(false);
    viewport()->setBackgroundRole(QPalette::Window);
    horizontalScrollBar()->setSingleStep(WheelStep);
    verticalScrollBar()->setSingleStep(WheelStep);
    // Painted with every element under them: solid fills, no gradients.
    FBarStyle = new TSolidScrollBarStyle;
    FBarStyle->setParent(this);
    horizontalScrollBar()->setStyle(FBarStyle);
    verticalScrollBar()->setStyle(FBarStyle);
    FollowHost();
    Fit();
    show();
}

void TSheetScroller::FollowHost()
{
    const QWidget* host = parentWidget();
    if (host)
        setGeometry(0, 0, host->width(), std::max(host->height() - TabStripBand, 0));
}

void TSheetScroller::Fit()
{
    FFitPending = false;
    TSheet* sheet = Current();
    // Something came, went or moved: the places are looked at anew, and
    // the placing below uses what this look found.
    QSize content = sheet ? sheet->TakePlaces() : QSize();
    // While a drag holds elements the sheet does not shrink: a shrinking
    // range would scroll the sheet away from under the pointer.
    if (TEditPanel::DragHeld())
        content = content.expandedTo(FContent);
    // The bars take room from the visible area: a bar that shows can make
    // the other one needed.
    QSize view = maximumViewportSize();
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool needH = content.width() > view.width();
    bool needV = content.height() > view.height();
    if (needH && !needV)
        needV = content.height() > view.height() - barWidth;
    if (needV && !needH)
        needH = content.width() > view.width() - barWidth;
    view -= QSize(needV ? barWidth : 0, needH ? barWidth : 0);
    FVisible = view;
    FContent = content;
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setRange(0, std::max(content.width() - view.width(), 0));
    verticalScrollBar()->setRange(0, std::max(content.height() - view.height(), 0));
    PlaceSheet();
}

void TSheetScroller::ScheduleFit()
{
    if (FFitPending || TFileLoad::Loading)
        return;
    FFitPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (FFitPending)
                Fit();
        },
        Qt::QueuedConnection);
}

void TSheetScroller::ScrollHome()
{
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    Fit(); // places the sheet with its own extent
}

void TSheetScroller::HoldBack(bool hold)
{
    viewport()->setVisible(!hold);
}

void TSheetScroller::FollowDrag(QPoint global)
{
    FPointer = global;
    Fit(); // the dragged elements may reach further now
    const QPoint at = viewport()->mapFromGlobal(global);
    if (viewport()->rect().contains(at))
        FFollowTimer->stop();
    else if (!FFollowTimer->isActive())
        FFollowTimer->start();
}

void TSheetScroller::StopFollowing()
{
    FFollowTimer->stop();
    ScheduleFit(); // what the drop left out of view hides
}

bool TSheetScroller::FollowStep()
{
    if (!TEditPanel::DragHeld())
        return false;
    const QPoint at = viewport()->mapFromGlobal(FPointer);
    const QRect view = viewport()->rect();
    // The distance beyond the edge, as the step: a pointer far beyond
    // scrolls fast, one just beyond scrolls slowly.
    const auto step = [](int p, int low, int high) {
        const int beyond = p < low ? p - low : p > high ? p - high : 0;
        return std::clamp(beyond, -MaxFollowStep, MaxFollowStep);
    };
    const int dx = step(at.x(), view.left(), view.right());
    const int dy = step(at.y(), view.top(), view.bottom());
    if (dx == 0 && dy == 0)
        return false;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setValue(h->value() + dx);
    v->setValue(v->value() + dy);
    // The sheet moved under the resting pointer: the elements follow it,
    // and the sheet grows with them so that the next step can go on.
    TEditPanel::FollowPointer();
    Fit();
    return true;
}

void TSheetScroller::PlaceSheet()
{
    TSheet* sheet = Current();
    if (!sheet)
        return;
    // The extent the last fit found: scrolling moves the sheet and shows
    // what comes into view.
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    sheet->setGeometry(QRect(-scrolled, FVisible.expandedTo(FContent)));
    sheet->ShowOnly(QRect(scrolled, FVisible));
    // A sheet not shown yet gets its resize event only when shown; its
    // edit panel must cover it at once.
    if (sheet->EditPanel)
        sheet->EditPanel->setGeometry(sheet->rect());
}

void TSheetScroller::scrollContentsBy(int, int)
{
    PlaceSheet();
}

void TSheetScroller::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    Fit();
    // The other sheets take the visible area's size, ready to be shown.
    const TElementContext* context = TElementContext::Current();
    if (!context)
        return;
    for (TSheet* sheet : context->SheetList)
        if (sheet != context->CurrentSheet)
            sheet->PlaceInHost();
}

void TSheetScroller::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const bool sideways = std::abs(delta.x()) > std::abs(delta.y());
    const int amount = sideways ? delta.x() : delta.y();
    const bool horizontal = sideways || (event->modifiers() & Qt::ShiftModifier);
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    const int lines = QApplication::wheelScrollLines();
    bar->setValue(bar->value() - amount * lines * bar->singleStep() / 120);
    event->accept();
}

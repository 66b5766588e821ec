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
    connect(horizontalScrollBar(), &QScrollBar::sliderReleased, this, [this] { ShrinkAfterScroll(); });
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] { ShrinkAfterScroll(); });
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
    FReach = sheet ? sheet->TakePlaces() : QSize();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const QPoint scrolled(h->value(), v->value());
    // The bars take room from the visible area: a bar that shows can make
    // the other one needed. A scrolled sheet keeps its bar: the view stays.
    QSize view = maximumViewportSize();
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool needH = FReach.width() > view.width() || scrolled.x() > 0;
    bool needV = FReach.height() > view.height() || scrolled.y() > 0;
    if (needH && !needV)
        needV = FReach.height() > view.height() - barWidth;
    if (needV && !needH)
        needH = FReach.width() > view.width() - barWidth;
    view -= QSize(needV ? barWidth : 0, needH ? barWidth : 0);
    // The range shrinks no further than the place shown: a shrinking range
    // would clamp the scroll position, and the view would jump away from
    // where the user dropped or deleted something (or, during a drag, from
    // under the pointer).
    const QSize content = FReach.expandedTo(QSize(scrolled.x(), scrolled.y()) + view);
    FVisible = view;
    FContent = content;
    h->setPageStep(view.width());
    v->setPageStep(view.height());
    h->setRange(0, std::max(content.width() - view.width(), 0));
    v->setRange(0, std::max(content.height() - view.height(), 0));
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
    if (FollowVelocity().isNull())
        FFollowTimer->stop();
    else if (!FFollowTimer->isActive())
        FFollowTimer->start();
}

void TSheetScroller::StopFollowing()
{
    FFollowTimer->stop();
    ScheduleFit(); // what the drop left out of view hides
}

QPoint TSheetScroller::FollowVelocity() const
{
    const QPoint at = viewport()->mapFromGlobal(FPointer);
    const QRect view = viewport()->rect();
    // How deep the pointer lies past the band's inner line: in the band a
    // step of up to half the band's width, beyond the edge that and the
    // distance beyond, so a pointer far beyond scrolls fast.
    const auto step = [](int p, int low, int high) {
        const int past = p < low + FollowBand    ? low + FollowBand - p
                         : p > high - FollowBand ? p - high + FollowBand
                                                 : 0;
        const int speed = past <= FollowBand ? (past + 1) / 2 : past - FollowBand / 2;
        return (p < low + FollowBand ? -1 : 1) * std::min(speed, MaxFollowStep);
    };
    return {step(at.x(), view.left(), view.right()), step(at.y(), view.top(), view.bottom())};
}

bool TSheetScroller::FollowStep()
{
    if (!TEditPanel::DragHeld())
        return false;
    const QPoint velocity = FollowVelocity();
    if (velocity.isNull())
        return false;
    // The dragged elements go ahead to where the step brings the pointer,
    // so that the sheet reaches that far and the step has room also when
    // the pointer rests inside the view.
    TEditPanel::FollowPointer(velocity);
    Fit();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const QPoint before(h->value(), v->value());
    h->setValue(h->value() + velocity.x());
    v->setValue(v->value() + velocity.y());
    // The sheet moved under the resting pointer, by as much as it could:
    // the elements lie under the pointer again. Nothing moved (an edge, the
    // bound of the places): no more steps until the pointer moves.
    TEditPanel::FollowPointer();
    return QPoint(h->value(), v->value()) != before;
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
    ShrinkAfterScroll();
}

bool TSheetScroller::Stretched() const
{
    return FContent.width() > std::max(FReach.width(), FVisible.width()) ||
           FContent.height() > std::max(FReach.height(), FVisible.height());
}

void TSheetScroller::ShrinkAfterScroll()
{
    // A drag fits as it goes, and a range that changed under a slider the
    // user holds would pull the slider away from the pointer.
    if (Stretched() && !TEditPanel::DragHeld() && !horizontalScrollBar()->isSliderDown() &&
        !verticalScrollBar()->isSliderDown())
        ScheduleFit();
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

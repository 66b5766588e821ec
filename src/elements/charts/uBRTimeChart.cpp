/*
 * Plots sampled inputs as curves over time, with either elapsed seconds or the date on the x axis.
 * On the sampling thread the timer calls SampleTick, which calculates the inputs and puts one row
 * into FBuffer; on the GUI thread UpdateDisplay moves the rows into the curves, trims them and
 * shifts the time window. Settings and the running clock that both threads use are atomics. A
 * change of time mode or a reset empties the curves and restarts the time, while StreamStart and
 * StreamStop only switch the sampling.
 */
#include "elements/charts/uBRTimeChart.h"

#include "foundation/uConvert.h"
#include "foundation/uDebugLog.h"
#include "foundation/uFileLoad.h"
#include "foundation/uNotifys.h"
#include "foundation/uStrSearch.h"
#include "foundation/uTerminal.h"
#include "framework/core/uControlTexts.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uElementContext.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <span>

namespace {

using TFont = uDrawHelpers::TBRFont;

QColor Color(TColor c)
{
    return uDrawHelpers::ToQColor(c);
}

} // namespace

// --- creation ---

namespace {

const TBRChart::TLook TimeLook{2, "BRTimeChrtCH", false, "BRTimeChCntrlCH", true, "source"};

} // namespace

TBRTimeChart::TBRTimeChart(QWidget* owner) : TBRChart(owner, TimeLook, Rows())
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRTimeChart");
    Direction = fdNumberIn;
    Calculated = false;
    FileSet = ClassSet();
    resize(DefaultWidth, DefaultHeight);
    FDateTicker = QSharedPointer<TDateTimeMarkTicker>::create();
    FDateTicker->setTickCount(FSpacingX);
    for (int i = 1; i <= MaxCurves; ++i) {
        // The plot takes ownership of the graph, so FCurves holds plain pointers that are never
        // deleted here.
        auto* curve = new TChartCurve(Plot->xAxis, FYAxes[1]);
        curve->setAdaptiveSampling(true);
        FCurves[static_cast<std::size_t>(i)] = curve;
        AddCurve(i, curve);
    }
    Retranslate();
    FBuffer.SetOnFull([](TBufferBase&) { TNotifys::ReceiveLoss(); });
    FinishChart();
    SetWindow(FScaleTMin, FScaleTMax);
    // Created after the curves and the buffer, because its callback works with what was set up
    // above. It samples only once StreamStart activates it.
    FTimer = std::make_unique<TCompareTimer>(TVirtualTickcount64::Current());
    // The duty cycle is in seconds, the timer's interval in milliseconds: 0.1 gives 100.
    FTimer->SetInterval(static_cast<int>(uConvert::RoundHalfEven(FDutyCycle.load() * 1000)));
    FTimer->SetOnTimer([this](TCompareTimer&, std::int64_t elapsed) { SampleTick(elapsed); });
    Streaming = true;
    MarkChanged();
}

TBRTimeChart::~TBRTimeChart()
{
    // The sampling thread reads the sub-elements: it ends before they go.
    FTimer.reset();
}

void TBRTimeChart::StyleCurve(int i)
{
    const auto n = static_cast<std::size_t>(i);
    FCurves[n]->SetLook(Color(FColors[n]), FStrength[n]);
}

void TBRTimeChart::ClearCurve(int i)
{
    FCurves[static_cast<std::size_t>(i)]->data()->clear();
}

void TBRTimeChart::XSpacingApplied()
{
    FDateTicker->setTickCount(FSpacingX);
}

TBRElement* TBRTimeChart::ElemCreate()
{
    return CreateOnCurrentSheet<TBRTimeChart>();
}

TEEListing* TBRTimeChart::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

TFLSet* TBRTimeChart::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

void TBRTimeChart::Clone()
{
    LastClone = CloneThroughFileSet();
}

void TBRTimeChart::Retranslate()
{
    namespace t = ubrtimechart;
    const TKeyedText formats[] = {t::schformatms,  t::schformatsec,  t::schformatmin,   t::schformathour,
                                  t::schformatday, t::schformatweek, t::schformatmonth, t::schformatyear};
    // The order of the table is the ticker's index order, from milliseconds up to years; a new
    // format has to keep it.
    for (std::size_t k = 0; k < std::size(formats); ++k)
        FDateTicker->Formats[k] = TDateTimeMarkTicker::QtFormat(Tr(formats[k]));
    Plot->QueueReplot();
    update();
}

void TBRTimeChart::CurveQtyApplied()
{
    // The sampling thread reads this atomic copy instead of FCurveQty, which belongs to the GUI
    // thread.
    FSampledQty.store(FCurveQty);
    FBuffer.SetWidth(FCurveQty + 1);
}

void TBRTimeChart::RestoreXView()
{
    if (FUseTimeDate.load())
        Plot->xAxis->setRange(FStartTime + uConvert::RoundHalfEven(FWindowMin),
                              FStartTime + uConvert::RoundHalfEven(FWindowMax));
    else
        Plot->xAxis->setRange(FWindowMin, FWindowMax);
}

// --- sampling (sampling thread) ---

double TBRTimeChart::Now() const
{
    // The date ticker expects seconds since the epoch, with the milliseconds as fraction.
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

void TBRTimeChart::SampleTick(std::int64_t elapsedMs)
{
    // Advances by the nominal duty cycle, not by measured time. UpdateDisplay uses this clock only
    // to decide when the window moves; the points get their own time below.
    FSampleClock.fetch_add(FDutyCycle.load());
    TTerminal* terminal = uTerminal::Terminal();
    // Read once, so the loop and the length of the row agree even if the quantity changes
    // meanwhile.
    const int qty = FSampledQty.load();
    std::array<double, MaxCurves + 1> row{};
    if (terminal)
        terminal->CalculateLocked(*this);
    // The key must suit the axis mode: epoch seconds for dates, otherwise seconds from the timer's
    // elapsed time.
    row[0] = FUseTimeDate.load() ? Now() : static_cast<double>(elapsedMs) / 1000.0;
    row[1] = GetValue();
    for (int i = 2; i <= qty; ++i) {
        TBRElement& input = *CurveInputs[static_cast<std::size_t>(i)];
        if (terminal)
            terminal->CalculateLocked(input);
        row[static_cast<std::size_t>(i)] = input.GetValue();
    }
    // Passes on the used part only: three curves give four values, time included.
    FBuffer.Put(std::span<const double>(row.data(), static_cast<std::size_t>(qty) + 1));
    MarkChanged();
}

// --- display (GUI thread) ---

void TBRTimeChart::TrimCurve(QCPGraph* curve)
{
    const QSharedPointer<QCPGraphDataContainer> data = curve->data();
    const int before = data->size();
    // PointLimit must not be smaller than TrimBlock, or the cutting position below could lie
    // outside the data.
    if (before <= PointLimit)
        return;
    // Cutting at a key only moves the container's start; keys repeat only
    // in theory, and then the rest of the block goes by position.
    data->removeBefore((data->constBegin() + TrimBlock)->key);
    // Counts the points the cut by key left over. If three points before the cutting position
    // share its key, they survive and missing is 3.
    const int missing = TrimBlock - (before - data->size());
    if (missing > 0) {
        QVector<QCPGraphData> kept(data->constBegin() + missing, data->constEnd());
        data->set(kept, true);
    }
}

void TBRTimeChart::UpdateDisplay()
{
    // The changed flag stays set: every refresh looks for rows.
    if (!FBuffer.Swap())
        return;
    std::span<const double> row;
    bool any = false;
    while (FBuffer.Get(row)) {
        any = true;
        // Rows taken before a change of quantity may be longer or shorter than the present one;
        // only curves found in both are fed.
        const int n = std::min(static_cast<int>(row.size()) - 1, FCurveQty);
        for (int i = 1; i <= n; ++i)
            FCurves[static_cast<std::size_t>(i)]->addData(row[0], row[static_cast<std::size_t>(i)]);
    }
    if (!any)
        return;
    for (int i = 1; i <= FCurveQty; ++i)
        TrimCurve(FCurves[static_cast<std::size_t>(i)]);
    const double t = FSampleClock.load();
    double d = 0;
    // While zoomed the due shift is only collected, so the view stays put. With a span of 10 and a
    // window up to 10, a clock of 10.5 makes 10 pending; the first refresh with rows after the
    // zoom applies it.
    if (Plot->Zoomed()) {
        if (t > FWindowMax + FPendingShift)
            FPendingShift += FTimeSpan;
    } else {
        d = FPendingShift;
        FPendingShift = 0;
        // Adds at most one span per refresh; a window still behind catches up on the next ones.
        if (t > FWindowMax + d)
            d += FTimeSpan;
    }
    if (d > 0)
        SetWindow(FWindowMin + d, FWindowMax + d);
    Plot->QueueReplot();
}

void TBRTimeChart::SetWindow(double lo, double hi)
{
    FWindowMin = lo;
    FWindowMax = hi;
    if (!FUseTimeDate.load()) {
        FXTicker->Source.DefaultExtentMin = lo;
        FXTicker->Source.DefaultExtentMax = hi;
    }
    // A zoomed view stays; the window is what the restoring click shows.
    if (!Plot->Zoomed()) {
        // In date mode the bounds are rounded to whole seconds and placed after the start time:
        // start 1000.25 and a window from 0 to 9.6 show 1000.25 to 1010.25.
        if (FUseTimeDate.load())
            Plot->xAxis->setRange(FStartTime + uConvert::RoundHalfEven(lo), FStartTime + uConvert::RoundHalfEven(hi));
        else
            Plot->xAxis->setRange(lo, hi);
        Plot->QueueReplot();
    }
}

void TBRTimeChart::RestartTime()
{
    // Set before SetWindow, which builds the date range from it.
    FStartTime = Now();
    FSampleClock.store(0);
    FPendingShift = 0;
    SetWindow(FScaleTMin, FScaleTMax);
}

void TBRTimeChart::ApplyTimeMode()
{
    // Points keyed in the old mode would lie far off the new axis, so they go before the ticker
    // changes.
    ClearCurves();
    FTimer->Restart();
    if (FUseTimeDate.load())
        Plot->xAxis->setTicker(FDateTicker);
    else
        Plot->xAxis->setTicker(FXTicker);
    RestartTime();
}

void TBRTimeChart::ResetChart()
{
    FTimer->Restart();
    RestartTime();
    // Moves waiting rows into the curves so that the clearing below removes them as well;
    // otherwise old samples would reappear with the next refresh.
    UpdateDisplay();
    ClearCurves();
    UpdateDisplay();
}

void TBRTimeChart::ResetValue()
{
    TBRElement::ResetValue(); // drains the buffer through UpdateDisplay
    FTimer->Restart();
    UpdateDisplay();
    ClearCurves();
    FSampleClock.store(0);
    RestartTime();
    ApplyAxisTransforms();
}

void TBRTimeChart::StreamStart()
{
    uDebugLog::DebugLn("StreamStart");
    // Taken anew at each start, so a duty cycle changed since then takes effect.
    FTimer->SetInterval(static_cast<int>(uConvert::RoundHalfEven(FDutyCycle.load() * 1000)));
    FTimer->SetActive(true);
    // With dates the window has to begin at the present time; with elapsed seconds the window and
    // the sample clock carry on.
    if (FUseTimeDate.load())
        RestartTime();
}

void TBRTimeChart::StreamStop()
{
    uDebugLog::DebugLn("StreamStop");
    // Only sampling ends; curves stay, and rows still in the buffer are drawn by the next refresh.
    FTimer->SetActive(false);
}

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

TBRTimeChart::TBRTimeChart(QWidget* owner) : TBRElement(owner)
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRTimeChart");
    Direction = fdNumberIn;
    Calculated = false;
    FileSet = ClassSet();
    resize(DefaultWidth, DefaultHeight);
    for (int i = 1; i <= MaxAxes; ++i) {
        FYMin[static_cast<std::size_t>(i)] = 0;
        FYMax[static_cast<std::size_t>(i)] = 10;
        FYSpan[static_cast<std::size_t>(i)] = 10;
    }
    FDecimals.fill(20);
    FFixedDecimals.fill(false);
    FAxisColors.fill(0x000000);
    FColors = DefaultColors;
    FStrength.fill(1);
    FCurveAxis.fill(1);
    Frame.BrushColor = ChartColor;
    TitleLabel = uElementClass::NewElementLabel(this, Qt::AlignLeft | Qt::AlignVCenter);
    TitleLabel->hide();
    FFont = uDrawHelpers::FromQFont(TitleLabel->font());
    BuildPlot();
    BuildAxes();
    BuildCurves();
    for (int i = 2; i <= MaxCurves; ++i) {
        auto* input = new TBRElement(this);
        input->Attached = true;
        input->Direction = fdNumberIn;
        input->TypeName = QStringLiteral("BRTimeChrtCH%1").arg(i);
        input->Refresh = false;
        input->Calculated = false;
        input->hide();
        CurveInputs[static_cast<std::size_t>(i)] = input;
    }
    ControlInput = new TAttachedBRElement(this);
    ControlInput->Attached = true;
    ControlInput->Direction = fdTextIn;
    ControlInput->TypeName = QStringLiteral("BRTimeChCntrlCH");
    ControlInput->Refresh = false;
    ControlInput->OnText = [this](TAttachedBRElement*) { ControlText(); };
    ControlInput->hide();
    Retranslate();
    ApplyCurveQty();
    ApplyAxisQty();
    ApplyAxisTransforms();
    SetWindow(FScaleTMin, FScaleTMax);
    FBuffer.SetOnFull([](TBufferBase&) { TNotifys::ReceiveLoss(); });
    FTimer = std::make_unique<TCompareTimer>(TVirtualTickcount64::Current());
    FTimer->SetInterval(static_cast<int>(uConvert::RoundHalfEven(FDutyCycle.load() * 1000)));
    FTimer->SetOnTimer([this](TCompareTimer&, std::int64_t elapsed) { SampleTick(elapsed); });
    PanelResize(this);
    TEditComp::CreateForElement(this);
    Streaming = true;
    Refresh = true;
    MarkChanged();
}

TBRTimeChart::~TBRTimeChart()
{
    // The sampling thread reads the sub-elements: it ends first.
    FTimer.reset();
    for (TBRElement*& input : CurveInputs) {
        delete input;
        input = nullptr;
    }
    delete ControlInput;
    ControlInput = nullptr;
}

void TBRTimeChart::BuildPlot()
{
    Plot = new TChartPlot(this);
    Plot->setBackground(Color(ChartColor));
    Plot->axisRect()->setBackground(Color(PlotColor));
    Plot->OnRestore = [this] { RestoreView(); };
    Plot->show();
}

void TBRTimeChart::StyleYAxis(QCPAxis* axis, int i)
{
    const auto n = static_cast<std::size_t>(i);
    axis->setTicker(FYTickers[n]);
    FYTickers[n].data()->SetAxis(axis);
    axis->setSubTicks(false);
    axis->setTickPen(QPen(Color(FAxisColors[n])));
    axis->setBasePen(QPen(Color(FAxisColors[n])));
    axis->grid()->setVisible(i == 1);
    axis->grid()->setPen(QPen(Color(GridColor), 0, Qt::SolidLine));
    axis->grid()->setSubGridVisible(false);
    axis->setLabelPadding(1);
}

void TBRTimeChart::BuildAxes()
{
    QCPAxis* x = Plot->xAxis;
    FTimeTicker =
        QSharedPointer<TMarkTicker>::create(x, [this](double v, double zoom) { return FormatMark(0, v, zoom); });
    FTimeTicker->Source.IntervalCount = FSpacingX;
    FDateTicker = QSharedPointer<TDateTimeMarkTicker>::create();
    FDateTicker->setTickCount(FSpacingX);
    x->setTicker(FTimeTicker);
    x->setSubTicks(false);
    x->grid()->setPen(QPen(Color(GridColor), 0, Qt::SolidLine));
    x->grid()->setSubGridVisible(false);
    for (int i = 1; i <= MaxAxes; ++i) {
        const auto n = static_cast<std::size_t>(i);
        FYTickers[n] = QSharedPointer<TMarkTicker>::create(
            nullptr, [this, i](double v, double zoom) { return FormatMark(i, v, zoom); });
        FYTickers[n]->Source.IntervalCount = 5;
        FYTickers[n]->Source.DefaultExtentMin = 0;
        FYTickers[n]->Source.DefaultExtentMax = 10;
        FYAxes[n] = i == 1 ? Plot->yAxis : Plot->axisRect()->addAxis(QCPAxis::atLeft);
        StyleYAxis(FYAxes[n], i);
    }
    Plot->xAxis2->setVisible(false);
    Plot->yAxis2->setVisible(false);
    Plot->SetMovedAxes(x, {FYAxes.begin() + 1, FYAxes.end()});
}

void TBRTimeChart::BuildCurves()
{
    for (int i = 1; i <= MaxCurves; ++i) {
        const auto n = static_cast<std::size_t>(i);
        auto* curve = new TChartCurve(Plot->xAxis, FYAxes[1]);
        curve->setAdaptiveSampling(true);
        curve->SetLook(Color(FColors[n]), FStrength[n]);
        FCurves[n] = curve;
    }
}

TBRElement* TBRTimeChart::ElemCreate()
{
    return CreateOnCurrentSheet<TBRTimeChart>();
}

TEEListing* TBRTimeChart::GetEditorListing()
{
    return Listing();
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
    for (std::size_t k = 0; k < std::size(formats); ++k)
        FDateTicker->Formats[k] = TDateTimeMarkTicker::QtFormat(Tr(formats[k]));
    Plot->replot(QCustomPlot::rpQueuedReplot);
    update();
}

// --- indexes and counts ---

int TBRTimeChart::Index(int lo, int hi)
{
    return std::clamp(TFileLoad::EntryIndex, lo, hi);
}

void TBRTimeChart::ApplyCurveQty()
{
    for (int i = 1; i <= MaxCurves; ++i)
        FCurves[static_cast<std::size_t>(i)]->setVisible(i <= FCurveQty);
    FSampledQty.store(FCurveQty);
    FBuffer.SetWidth(FCurveQty + 1);
}

// --- Y axes ---

void TBRTimeChart::ApplyAxisTransforms()
{
    for (int c = 1; c <= MaxCurves; ++c) {
        int& axis = FCurveAxis[static_cast<std::size_t>(c)];
        if (axis > FAxisQty)
            axis = 1;
        FCurves[static_cast<std::size_t>(c)]->setValueAxis(FYAxes[static_cast<std::size_t>(axis)]);
    }
    // Every axis shows the same fraction of its own range, so zoom and pan
    // keep the curves in place against each other.
    for (int i = 1; i <= MaxAxes; ++i) {
        const auto n = static_cast<std::size_t>(i);
        FYAxes[n]->setRange(FYMin[n] + FYViewLo * FYSpan[n], FYMin[n] + FYViewHi * FYSpan[n]);
    }
    Plot->replot(QCustomPlot::rpQueuedReplot);
}

void TBRTimeChart::SetYRange(int i, double lo, double hi)
{
    const auto n = static_cast<std::size_t>(i);
    // The zoomed view keeps its fraction of the new range.
    QCPAxis* first = FYAxes[1];
    if (Plot->Zoomed() && FYSpan[1] != 0) {
        FYViewLo = (first->range().lower - FYMin[1]) / FYSpan[1];
        FYViewHi = (first->range().upper - FYMin[1]) / FYSpan[1];
    }
    FYMin[n] = lo;
    FYMax[n] = hi;
    FYSpan[n] = hi - lo;
    FYTickers[n]->Source.DefaultExtentMin = lo;
    FYTickers[n]->Source.DefaultExtentMax = hi;
    ApplyAxisTransforms();
}

void TBRTimeChart::RestoreView()
{
    FYViewLo = 0;
    FYViewHi = 1;
    if (FUseTimeDate.load())
        Plot->xAxis->setRange(FStartTime + uConvert::RoundHalfEven(FWindowMin),
                              FStartTime + uConvert::RoundHalfEven(FWindowMax));
    else
        Plot->xAxis->setRange(FWindowMin, FWindowMax);
    ApplyAxisTransforms();
}

void TBRTimeChart::PlaceAxis(int i, bool left)
{
    const auto n = static_cast<std::size_t>(i);
    QCPAxis* old = FYAxes[n];
    if ((old->axisType() == QCPAxis::atLeft) == left)
        return;
    QCPAxis* axis = Plot->axisRect()->addAxis(left ? QCPAxis::atLeft : QCPAxis::atRight);
    axis->setRange(old->range());
    axis->setLabel(old->label());
    axis->setLabelFont(old->labelFont());
    axis->setTickLabelFont(old->tickLabelFont());
    axis->setVisible(old->visible());
    FYAxes[n] = axis;
    StyleYAxis(axis, i);
    for (QCPGraph* curve : FCurves)
        if (curve && curve->valueAxis() == old)
            curve->setValueAxis(axis);
    if (Plot->yAxis == old)
        Plot->yAxis = axis;
    Plot->axisRect()->removeAxis(old);
    Plot->SetMovedAxes(Plot->xAxis, {FYAxes.begin() + 1, FYAxes.end()});
    Plot->replot(QCustomPlot::rpQueuedReplot);
}

QString TBRTimeChart::FormatMark(int index, double value, double zoom) const
{
    if (index < 0 || index > FAxisQty)
        return {};
    const auto n = static_cast<std::size_t>(index);
    return QString::fromStdString(uFixedIntervalChartSource::FormatMark(value, zoom, FDecimals[n], FFixedDecimals[n]));
}

// --- title and layout ---

void TBRTimeChart::UpdateTitle()
{
    QString text;
    if (FShowName)
        text = Denom;
    if (FShowUnit && !FUnitText.isEmpty())
        text += QStringLiteral(" in ") + FUnitText;
    if (FShowName || FShowUnit) {
        TitleLabel->setText(text);
        FLabelHeight = uDrawHelpers::TextHeightOf(TitleLabel->font());
        TitleLabel->resize(TitleLabel->width(), FLabelHeight);
        TitleLabel->show();
    } else {
        FLabelHeight = 0;
        TitleLabel->hide();
    }
    PanelResize(this);
}

void TBRTimeChart::UpdateLabels()
{
    UpdateTitle();
}

void TBRTimeChart::SourceChanged()
{
    UpdateTitle();
}

void TBRTimeChart::PanelResize(QObject*)
{
    if (!Plot)
        return; // the base constructor's first resize
    const int fw = FrameWidth;
    const int w = std::max(width() - 2 * fw, 0);
    if (FLabelHeight == 0)
        Plot->setGeometry(fw, fw, w, std::max(height() - 2 * fw, 0));
    else
        Plot->setGeometry(fw, FLabelHeight + fw + 5, w, std::max(height() - 2 * fw - FLabelHeight - 6, 0));
    TitleLabel->setGeometry(fw + 6, fw + 3, std::max(width() - 2 * fw - 6, 0), TitleLabel->height());
}

void TBRTimeChart::ShowCompileState()
{
    if (Attached)
        return;
    if (Disabled) {
        Frame.PenColor = 0xC0C0C0;
        update();
        return;
    }
    bool neutral = Neutral;
    bool good = Compiled || Neutral;
    for (int i = 2; i <= FCurveQty; ++i) {
        const TBRElement* input = CurveInputs[static_cast<std::size_t>(i)];
        neutral = neutral && input->Neutral;
        good = good && (input->Compiled || input->Neutral);
    }
    Frame.PenColor = neutral ? 0xC0C0C0 : good ? 0x85C47D : 0x2222BD;
    update();
}

void TBRTimeChart::SetBckGndColor(TColor& color)
{
    Plot->setBackground(Color(color));
    TBRElement::SetBckGndColor(color);
}

// --- sampling (sampling thread) ---

double TBRTimeChart::Now() const
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

void TBRTimeChart::SampleTick(std::int64_t elapsedMs)
{
    FSampleClock.fetch_add(FDutyCycle.load());
    TTerminal* terminal = uTerminal::Terminal();
    const int qty = FSampledQty.load();
    std::array<double, MaxCurves + 1> row{};
    if (terminal)
        terminal->CalculateLocked(*this);
    row[0] = FUseTimeDate.load() ? Now() : static_cast<double>(elapsedMs) / 1000.0;
    row[1] = GetValue();
    for (int i = 2; i <= qty; ++i) {
        TBRElement& input = *CurveInputs[static_cast<std::size_t>(i)];
        if (terminal)
            terminal->CalculateLocked(input);
        row[static_cast<std::size_t>(i)] = input.GetValue();
    }
    FBuffer.Put(std::span<const double>(row.data(), static_cast<std::size_t>(qty) + 1));
    MarkChanged();
}

// --- display (GUI thread) ---

void TBRTimeChart::TrimCurve(QCPGraph* curve)
{
    const QSharedPointer<QCPGraphDataContainer> data = curve->data();
    const int before = data->size();
    if (before <= PointLimit)
        return;
    // Cutting at a key only moves the container's start; keys repeat only
    // in theory, and then the rest of the block goes by position.
    data->removeBefore((data->constBegin() + TrimBlock)->key);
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
    if (Plot->Zoomed()) {
        if (t > FWindowMax + FPendingShift)
            FPendingShift += FTimeSpan;
    } else {
        d = FPendingShift;
        FPendingShift = 0;
        if (t > FWindowMax + d)
            d += FTimeSpan;
    }
    if (d > 0)
        SetWindow(FWindowMin + d, FWindowMax + d);
    Plot->replot(QCustomPlot::rpQueuedReplot);
}

void TBRTimeChart::SetWindow(double lo, double hi)
{
    FWindowMin = lo;
    FWindowMax = hi;
    if (!FUseTimeDate.load()) {
        FTimeTicker->Source.DefaultExtentMin = lo;
        FTimeTicker->Source.DefaultExtentMax = hi;
    }
    // A zoomed view stays; the window is what the restoring click shows.
    if (!Plot->Zoomed()) {
        if (FUseTimeDate.load())
            Plot->xAxis->setRange(FStartTime + uConvert::RoundHalfEven(lo), FStartTime + uConvert::RoundHalfEven(hi));
        else
            Plot->xAxis->setRange(lo, hi);
        Plot->replot(QCustomPlot::rpQueuedReplot);
    }
}

void TBRTimeChart::RestartTime()
{
    FStartTime = Now();
    FSampleClock.store(0);
    FPendingShift = 0;
    SetWindow(FScaleTMin, FScaleTMax);
}

void TBRTimeChart::ClearCurves()
{
    for (QCPGraph* curve : FCurves)
        if (curve)
            curve->data()->clear();
    Plot->replot(QCustomPlot::rpQueuedReplot);
}

void TBRTimeChart::ApplyTimeMode()
{
    ClearCurves();
    FTimer->Restart();
    if (FUseTimeDate.load())
        Plot->xAxis->setTicker(FDateTicker);
    else
        Plot->xAxis->setTicker(FTimeTicker);
    RestartTime();
}

void TBRTimeChart::ResetChart()
{
    FTimer->Restart();
    RestartTime();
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
    FTimer->SetInterval(static_cast<int>(uConvert::RoundHalfEven(FDutyCycle.load() * 1000)));
    FTimer->SetActive(true);
    if (FUseTimeDate.load())
        RestartTime();
}

void TBRTimeChart::StreamStop()
{
    uDebugLog::DebugLn("StreamStop");
    FTimer->SetActive(false);
}

void TBRTimeChart::ControlText()
{
    // The commands act in the GUI thread, between two refreshes.
    const std::string text = ControlInput->GetText().toStdString();
    if (uStrSearch::MatchAtNoCase(text, "clear", 1))
        PostValueMessage(this, ccClear);
    else if (uStrSearch::MatchAtNoCase(text, "reset", 1))
        PostValueMessage(this, ccReset);
}

void TBRTimeChart::HandleValueMessage(std::int32_t arg)
{
    if (arg == ccClear)
        ClearCurves();
    else if (arg == ccReset)
        ResetChart();
}

#include "elements/charts/uBRXYChart.h"

#include "foundation/uNotifys.h"

#include <span>

namespace {

const TBRChart::TLook XYLook{1, "BRXYChrtCH", true, "BRXYChControlCH", false, "sourceY"};

} // namespace

// --- creation ---

TBRXYChart::TBRXYChart(QWidget* owner) : TBRChart(owner, XYLook, Rows())
{
    Kind = ClassKind;
    TypeName = QStringLiteral("BRXYChart");
    Direction = fdNumberIn;
    FileSet = ClassSet();
    resize(DefaultWidth, DefaultHeight);
    for (int i = 1; i <= MaxCurves; ++i) {
        auto* curve = new TXYCurve(Plot->xAxis, FYAxes[1]);
        FCurves[static_cast<std::size_t>(i)] = curve;
        AddCurve(i, curve);
    }
    FBuffer.SetOnFull([](TBufferBase&) { TNotifys::ReceiveLoss(); });
    FinishChart();
    SetXWindow(FScaleXMin, FScaleXMax);
}

TBRElement* TBRXYChart::ElemCreate()
{
    return CreateOnCurrentSheet<TBRXYChart>();
}

TEEListing* TBRXYChart::GetEditorListing()
{
    return uElementClass::EditorListing(&Listing, &BuildListing);
}

TFLSet* TBRXYChart::ClassSet()
{
    return uElementClass::FindSet(SectionKey);
}

void TBRXYChart::Clone()
{
    LastClone = CloneThroughFileSet();
}

void TBRXYChart::StyleCurve(int i)
{
    const auto n = static_cast<std::size_t>(i);
    FCurves[n]->SetLook(uDrawHelpers::ToQColor(FColors[n]), FStrength[n]);
}

void TBRXYChart::ClearCurve(int i)
{
    FCurves[static_cast<std::size_t>(i)]->Clear();
}

void TBRXYChart::CurveQtyApplied()
{
    // A new row width empties the buffer; the curves keep their points.
    FTakenQty.store(FCurveQty);
    FBuffer.SetWidth(FCurveQty + 1);
}

// --- X range ---

void TBRXYChart::SetXWindow(double lo, double hi)
{
    FScaleXMin = lo;
    FScaleXMax = hi;
    FXTicker->Source.DefaultExtentMin = lo;
    FXTicker->Source.DefaultExtentMax = hi;
    // A zoomed view stays; the range is what the restoring click shows.
    if (!Plot->Zoomed())
        Plot->xAxis->setRange(lo, hi);
    Replot();
}

void TBRXYChart::RestoreXView()
{
    Plot->xAxis->setRange(FScaleXMin, FScaleXMax);
}

// --- rows (the thread that computed x) ---

void TBRXYChart::SetValue(double value)
{
    TBRChart::SetValue(value);
    // A row of its own per call: a reset in the GUI thread may take one
    // while a port thread does.
    const int qty = FTakenQty.load();
    std::array<double, MaxCurves + 1> row{};
    row[0] = GetValue();
    for (int i = 1; i <= qty; ++i)
        row[static_cast<std::size_t>(i)] = CurveInputs[static_cast<std::size_t>(i)]->GetValue();
    FBuffer.Put(std::span<const double>(row.data(), static_cast<std::size_t>(qty) + 1));
}

// --- display (GUI thread) ---

void TBRXYChart::TrimCurve(TXYCurve& curve)
{
    if (curve.Count() > static_cast<std::size_t>(PointLimit))
        curve.TrimFront(TrimBlock);
}

void TBRXYChart::UpdateDisplay()
{
    TBRChart::UpdateDisplay();
    if (!FBuffer.Swap())
        return;
    std::span<const double> row;
    bool any = false;
    while (FBuffer.Get(row)) {
        any = true;
        const int n = std::min(static_cast<int>(row.size()) - 1, FCurveQty);
        for (int i = 1; i <= n; ++i)
            FCurves[static_cast<std::size_t>(i)]->AddPoint(row[0], row[static_cast<std::size_t>(i)]);
    }
    if (!any)
        return;
    for (int i = 1; i <= FCurveQty; ++i)
        TrimCurve(*FCurves[static_cast<std::size_t>(i)]);
    Replot();
}

void TBRXYChart::ResetChart()
{
    RestoreXView();
    UpdateDisplay();
    ClearCurves();
    UpdateDisplay();
}

void TBRXYChart::ResetValue()
{
    TBRChart::ResetValue(); // one row of the reset value, drawn at once
    UpdateDisplay();
    ClearCurves();
    RestoreXView();
    ApplyAxisTransforms();
}

// The XY chart's project-file section, its accessors of the X range and the
// lines, and its property listing.
#include "elements/charts/uBRXYChart.h"

#include "framework/core/uControlTexts.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"

// Separate from the time chart's holder, so each class keeps its own listing. It is built on the
// first call, which may come from the constructor.
TBRChart::TRows& TBRXYChart::Rows()
{
    static TRows rows;
    return rows;
}

TEEListing* TBRXYChart::Listing()
{
    return Rows().Listing.Get();
}

// --- section ---

void TBRXYChart::BuildFLSet()
{
    using E = TBRElement;
    using C = TBRXYChart;
    // The section's main source key is "sourceY" here, because the element's own formula is x and
    // gets a key of its own in the next hook.
    TSectionParts parts{SectionKey, &C::ElemCreate, "sourceY", {}, {}, {}, {}};
    // Bound to the source accessors of the base element, since x is the formula of the element
    // itself.
    parts.AfterDenom = [] { TFLEString::Create("sourceX", &E::GetSource, &E::SetSource); };
    parts.ScaleX = [] {
        TFLEReal::Create("scaleXMin", &C::GetScaleXMin, &C::SetScaleXMin);
        TFLEReal::Create("scaleXMax", &C::GetScaleXMax, &C::SetScaleXMax);
    };
    parts.AfterXDecimals = [] { TFLEBool::Create("lineVisible", &C::GetLineVisible, &C::SetLineVisible); };
    BuildSection(parts);
}

// --- listing ---

void TBRXYChart::BuildListing()
{
    using E = TBRElement;
    using C = TBRXYChart;
    namespace c = ubrcontrols;
    namespace t = ubrxychart;
    // Filled by position with texts of one type, so the order must match the struct exactly. The
    // captions for the X range and the curve line are missing here because the hooks below use
    // them.
    TListingParts p{t::sxychtitel,
                    t::sxychanzkurven,
                    t::sxychscaley,
                    t::sxychspacing,
                    t::sxychzeitx,
                    t::sxychvaly,
                    t::sxychdecimal,
                    t::sxychfixeddecim,
                    t::sxychachseinst,
                    t::sxychxachseinst,
                    t::sxychyachseinst,
                    t::sxychanzyachsen,
                    t::sxychachtitel,
                    t::sxychkurveneinst,
                    t::sxychkuvenfarbe,
                    t::sxychkurvenstaerke,
                    t::sxychyachse,
                    t::sxychsteuerkanal,
                    t::sxychcurvebackcol,
                    t::sxychachsfarbe,
                    t::sxychskalenfont,
                    t::sxychtitelfont,
                    t::sxychanordnung,
                    t::sxychlinks,
                    t::sxychdescr,
                    t::sxychsteuerkanaldescr,
                    DescriptionHeight,
                    ControlDescriptionHeight,
                    "",
                    {},
                    {},
                    {},
                    {},
                    {},
                    {}};
    // Curve 3 gets a caption ending in " Y3", to tell it from the X input added below.
    p.CurveCaption = [](int i) { return Tr(c::sbrin) + QStringLiteral(" Y%1").arg(i); };
    // Add takes no caption, so the row it returns is labelled afterwards to mark it as the X
    // input.
    p.AfterName = [] {
        TEEEEingang* row = TEEEEingang::Add(&E::GetSource, &E::SetSource);
        TEEEEingang::SetCaption(row, Tr(c::sbrin) + QStringLiteral(" X"));
        TEEELinie::Add();
    };
    p.ScaleXRow = [] {
        TEEERealPaar::Add(Tr(t::sxychscalex), QStringLiteral("Min"), QStringLiteral("Max"), &C::GetScaleXMin,
                          &C::SetScaleXMin, &C::GetScaleXMax, &C::SetScaleXMax);
    };
    p.AfterSpacing = [] {
        TEEEAuswahlFeld::Add(Tr(t::sxychkurvenlinie), Tr(c::sbrshow), &C::GetLineVisible, &C::SetLineVisible);
        TEEELinie::Add();
    };
    p.CurvePageEnd = [] { TEEEBeschreibung::Add(CurveDescriptionHeight, Tr(t::sxychcurvesettingdescr)); };
    // The hooks are complete only at this point, so anything added to p has to stand above this
    // call.
    BuildChartListing(Rows(), p);
}

// --- accessors ---

void TBRXYChart::GetScaleXMin(double& value)
{
    value = FScaleXMin;
}

// With 0 to 20, a value of 30 gives 30 to 50, and a value of 5 gives 5 to 20 with a new width of
// 15.
void TBRXYChart::SetScaleXMin(double& value)
{
    // A minimum at or above the maximum (or not comparable) keeps the width.
    if (!(value < FScaleXMax))
        FScaleXMax = value + FXSpan;
    FScaleXMin = value;
    // Must come after the shift, which uses the previous width.
    FXSpan = FScaleXMax - FScaleXMin;
    SetXWindow(FScaleXMin, FScaleXMax);
    NotifyChanged(this);
}

void TBRXYChart::GetScaleXMax(double& value)
{
    value = FScaleXMax;
}

// Works like SetScaleXMin from the other side: with 0 to 20, a maximum of 0 is not above the
// minimum, so the range becomes -20 to 0.
void TBRXYChart::SetScaleXMax(double& value)
{
    if (!(value > FScaleXMin))
        FScaleXMin = value - FXSpan;
    FScaleXMax = value;
    FXSpan = FScaleXMax - FScaleXMin;
    SetXWindow(FScaleXMin, FScaleXMax);
    NotifyChanged(this);
}

void TBRXYChart::GetLineVisible(bool& value)
{
    value = FCurves[1]->LineVisible();
}

void TBRXYChart::SetLineVisible(bool& value)
{
    // Runs over MaxCurves and not the shown count, so a curve that is shown later already has the
    // right state and curve 1 can answer for all.
    for (int i = 1; i <= MaxCurves; ++i)
        FCurves[static_cast<std::size_t>(i)]->SetLineVisible(value);
    // One redraw after the loop covers all curves.
    Replot();
    NotifyChanged(this);
}

// The time chart's project-file section, its accessors of the time base and
// its property listing.
#include "elements/charts/uBRTimeChart.h"

#include "foundation/uConvert.h"
#include "framework/core/uControlTexts.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETitleEntries.h"

#include <algorithm>
#include <cmath>

// The function-local static is built on the first call, so it does not depend on the order in
// which other static objects are set up.
TBRChart::TRows& TBRTimeChart::Rows()
{
    static TRows rows;
    return rows;
}

TEEListing* TBRTimeChart::Listing()
{
    return Rows().Listing.Get();
}

// --- section ---

void TBRTimeChart::BuildFLSet()
{
    using C = TBRTimeChart;
    // The parts are filled by position. The trailing hooks start empty, and those that the time
    // chart needs are set by name below.
    TSectionParts parts{SectionKey, &C::ElemCreate, "source", {}, {}, {}, {}};
    parts.AfterShowUnit = [] {
        TFLEReal::Create("dutycycle", &C::GetDutyCycle, &C::SetDutyCycle);
        TFLEBool::Create("useTimeDate", &C::GetUseTimeDate, &C::SetUseTimeDate);
    };
    // Each setter may move the other limit, but a stored pair still comes out right. From 0 to 20,
    // a minimum of 30 first moves the maximum to 50; the stored maximum, say 35, then replaces it
    // and leaves 30 alone.
    parts.ScaleX = [] {
        TFLEReal::Create("scaleTMin", &C::GetScaleTMin, &C::SetScaleTMin);
        TFLEReal::Create("scaleTMax", &C::GetScaleTMax, &C::SetScaleTMax);
    };
    BuildSection(parts);
}

// --- listing ---

void TBRTimeChart::BuildListing()
{
    using C = TBRTimeChart;
    namespace c = ubrcontrols;
    namespace t = ubrtimechart;
    // The texts are matched by position and share one type, so two swapped ones still compile and
    // only show up as wrong labels. The texts for period, time scale, time of day and curve input
    // are not here because the hooks below use them.
    TListingParts p{t::smchtitel,
                    t::smchanzkurven,
                    t::smchscaley,
                    t::smchspacing,
                    t::smchzeitx,
                    t::smchvaly,
                    t::smchdecimal,
                    t::smchfixeddecim,
                    t::smchachseinst,
                    t::smchtachseinst,
                    t::smchyachseinst,
                    t::smchanzyachsen,
                    t::smchachtitel,
                    t::smchkurveneinst,
                    t::smchkuvenfarbe,
                    t::smchkurvenstaerke,
                    t::smchyachse,
                    t::smchsteuerkanal,
                    t::smchcurvebackcol,
                    t::smchachsfarbe,
                    t::smchskalenfont,
                    t::smchtitelfont,
                    t::smchanordnung,
                    t::smchlinks,
                    t::smchdescr,
                    t::smchsteuerkanaldescr,
                    DescriptionHeight,
                    ControlDescriptionHeight,
                    " ",
                    {},
                    {},
                    {},
                    {},
                    {},
                    {}};
    // Translates at the time of the call. With the German text, curve 3 gives "Eingang Kurve 3".
    p.CurveCaption = [](int i) { return Tr(t::smchin) + QStringLiteral(" %1").arg(i); };
    // The entries hold pointers to member functions and no element, so one listing can serve all
    // time charts.
    p.BeforeScales = [] {
        TEEERealFeld::Add(Tr(t::smchperiode), &C::GetDutyCycle, &C::SetDutyCycle);
        TEEELinie::Add();
    };
    p.ScaleXRow = [] {
        TEEERealPaar::Add(Tr(t::smchscalex), QStringLiteral("Min"), QStringLiteral("Max"), &C::GetScaleTMin,
                          &C::SetScaleTMin, &C::GetScaleTMax, &C::SetScaleTMax);
    };
    p.AfterSpacing = [] {
        TEEEAuswahlFeld::Add(Tr(t::smchtimedate), Tr(c::sbrshow), &C::GetUseTimeDate, &C::SetUseTimeDate);
        TEEELinie::Add();
    };
    // Comes last because the hooks must be set before the parts are handed over.
    BuildChartListing(Rows(), p);
}

// --- accessors: time base ---

void TBRTimeChart::GetDutyCycle(double& value)
{
    value = FDutyCycle.load();
}

void TBRTimeChart::SetDutyCycle(double& value)
{
    // NaN needs its own case: std::clamp would return it unchanged, since both of its comparisons
    // fail. Otherwise 0.001 becomes 0.01 and 90 becomes 60.
    value = std::isnan(value) ? 0.01 : std::clamp(value, 0.01, 60.0);
    FDutyCycle.store(value);
    NotifyChanged(this);
}

void TBRTimeChart::GetUseTimeDate(bool& value)
{
    value = FUseTimeDate.load();
}

void TBRTimeChart::SetUseTimeDate(bool& value)
{
    if (value != FUseTimeDate.load()) {
        // Stored before the call, so that ApplyTimeMode already finds the new mode.
        FUseTimeDate.store(value);
        ApplyTimeMode();
    }
    // Reports even an unchanged flag.
    NotifyChanged(this);
}

void TBRTimeChart::GetScaleTMin(double& value)
{
    value = FScaleTMin;
}

// A minimum at or above the maximum moves the maximum along by the old width. With 0 to 20, a
// value of 25 gives 25 to 45, while 5 gives 5 to 20 and a new width of 15.
void TBRTimeChart::SetScaleTMin(double& value)
{
    if (value >= FScaleTMax)
        FScaleTMax = value + FTimeSpan;
    FScaleTMin = value;
    // Follows the shift above, which still needs the old width.
    FTimeSpan = FScaleTMax - FScaleTMin;
    if (FUseTimeDate.load())
        RestartTime();
    else
        SetWindow(FScaleTMin, FScaleTMax);
    NotifyChanged(this);
}

void TBRTimeChart::GetScaleTMax(double& value)
{
    value = FScaleTMax;
}

// Mirrors SetScaleTMin: with 0 to 20, a value of -5 moves the minimum to -25 and keeps the width
// of 20. An equal value counts as crossed too, so the window never shrinks to nothing.
void TBRTimeChart::SetScaleTMax(double& value)
{
    if (value <= FScaleTMin)
        FScaleTMin = value - FTimeSpan;
    FScaleTMax = value;
    FTimeSpan = FScaleTMax - FScaleTMin;
    if (FUseTimeDate.load())
        RestartTime();
    else
        SetWindow(FScaleTMin, FScaleTMax);
    NotifyChanged(this);
}

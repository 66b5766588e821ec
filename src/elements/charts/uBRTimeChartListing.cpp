// The time chart's project-file section, its accessors and its property
// listing with the curve, axis and control-channel pages.
#include "elements/charts/uBRTimeChart.h"

#include "foundation/uConvert.h"
#include "foundation/uFileLoad.h"
#include "framework/core/uControlTexts.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEESubEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

using TFont = uDrawHelpers::TBRFont;
constexpr int MaxUnitChars = 10;

TClassListing ClassListing;
// The rows that follow the counts.
std::array<QPointer<TEEEintrag>, TBRTimeChart::MaxCurves + 1> CurveRows;
std::array<QPointer<TEEEintrag>, TBRTimeChart::MaxAxes + 1> AxisRows;
QPointer<TEEEintrag> AxisQtyRow;

void ShowRows(const auto& rows, int count, int first)
{
    for (int i = first; i < static_cast<int>(rows.size()); ++i)
        uElementClass::ShowRow(rows[static_cast<std::size_t>(i)].data(), i <= count);
}

// The page a sub-lister opens: made on the first build, re-filled later.
TEESubListing* Page(TEEListing* listing, std::size_t slot, bool fresh, TEEListing* back)
{
    if (fresh || listing->SubListings.size() <= slot)
        return TEESubListing::CreateSub(listing, back);
    return listing->SubListings[slot];
}

QFont AxisFont(const TFont& font)
{
    return uDrawHelpers::ToQFont(font);
}

void SetTickFont(QCPAxis* axis, const TFont& font)
{
    axis->setTickLabelFont(AxisFont(font));
    if (font.Color != uDrawHelpers::clDefault)
        axis->setTickLabelColor(uDrawHelpers::ToQColor(font.Color));
}

void SetTitleFont(QCPAxis* axis, const TFont& font)
{
    axis->setLabelFont(AxisFont(font));
    if (font.Color != uDrawHelpers::clDefault)
        axis->setLabelColor(uDrawHelpers::ToQColor(font.Color));
}

TFont TickFont(const QCPAxis* axis)
{
    return uDrawHelpers::FromQFont(axis->tickLabelFont(), uDrawHelpers::FromQColor(axis->tickLabelColor()));
}

TFont TitleFont(const QCPAxis* axis)
{
    return uDrawHelpers::FromQFont(axis->labelFont(), uDrawHelpers::FromQColor(axis->labelColor()));
}

} // namespace

TEEListing* TBRTimeChart::Listing()
{
    return ClassListing.Get();
}

// --- section ---

void TBRTimeChart::BuildFLSet()
{
    using E = TBRElement;
    using C = TBRTimeChart;
    const auto indexed = [](auto& entry, int i) {
        entry.Tag = i;
        entry.Indexed = true;
        entry.Active = i == 1;
    };
    const auto curves = [&indexed](const char* prefix, const char* suffix, auto create) {
        for (int i = 1; i <= MaxCurves; ++i)
            indexed(create(prefix + std::to_string(i) + suffix), i);
    };
    TFLSet::Create(SectionKey, &C::ElemCreate);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    TFLEInteger::Create("curveQty", &C::GetCurveQty, &C::SetCurveQty);
    curves(
        "source", "",
        [](const std::string& k) -> auto& { return TFLEString::Create(k, &C::GetCurveSource, &C::SetCurveSource); });
    curves(
        "curve", "Color",
        [](const std::string& k) -> auto& { return TFLEColor::Create(k, &C::GetCurveColor, &C::SetCurveColor); });
    curves(
        "curve", "Strength", [](const std::string& k) -> auto& {
            return TFLEInteger::Create(k, &C::GetCurveStrength, &C::SetCurveStrength);
        });
    TFLEString::Create("unit", &C::GetUnit, &C::SetUnit);
    TFLEIntXY::Create("position", &E::GetLeft, &E::SetLeft, &E::GetTop, &E::SetTop);
    TFLEIntXY::Create("size", &E::GetElemWidth, &E::SetElemWidth, &E::GetElemHeight, &E::SetElemHeight);
    TFLEBool::Create("showName", &C::GetShowName, &C::SetShowName);
    TFLEBool::Create("showUnit", &C::GetShowUnit, &C::SetShowUnit);
    TFLEReal::Create("dutycycle", &C::GetDutyCycle, &C::SetDutyCycle);
    TFLEBool::Create("useTimeDate", &C::GetUseTimeDate, &C::SetUseTimeDate);
    TFLEString::Create("controlSource", &C::GetControlSource, &C::SetControlSource);
    TFLEFont::Create("font", &C::GetFont, &C::SetFont);
    TFLEColor::Create("bckGndColor", &E::GetBckGndColor, &E::SetBckGndColor);
    TFLEColor::Create("curveBackColor", &C::GetCurveBackColor, &C::SetCurveBackColor);
    TFLEColor::Create("frameColor", &E::GetFrameColor, &E::SetFrameColor);
    TFLEInteger::Create("framewidth", &E::GetFrameWidth, &E::SetFrameWidth);
    TFLEString::Create("xAxisTitle", &C::GetXAxisTitle, &C::SetXAxisTitle);
    TFLEBool::Create("showXAchsLabel", &C::GetShowXAxisTitle, &C::SetShowXAxisTitle);
    TFLEReal::Create("scaleTMin", &C::GetScaleTMin, &C::SetScaleTMin);
    TFLEReal::Create("scaleTMax", &C::GetScaleTMax, &C::SetScaleTMax);
    TFLEInteger::Create("spacingX", &C::GetSpacingX, &C::SetSpacingX);
    auto& xDecimal = TFLEInteger::Create("axisXDecimal", &C::GetDecimals, &C::SetDecimals);
    xDecimal.Tag = 0;
    xDecimal.Indexed = true;
    auto& xFixed = TFLEBool::Create("axisXFixDecimal", &C::GetFixedDecimals, &C::SetFixedDecimals);
    xFixed.Tag = 0;
    xFixed.Indexed = true;
    TFLEColor::Create("xAxisColor", &C::GetXAxisColor, &C::SetXAxisColor);
    TFLEFont::Create("xAxisLabelFont", &C::GetXAxisLabelFont, &C::SetXAxisLabelFont);
    TFLEFont::Create("xAxisTitleFont", &C::GetXAxisTitleFont, &C::SetXAxisTitleFont);
    TFLEInteger::Create("axisQty", &C::GetAxisQty, &C::SetAxisQty);
    for (int i = 1; i <= MaxAxes; ++i) {
        const std::string a = "axis" + std::to_string(i);
        indexed(TFLEString::Create(a + "Titel", &C::GetAxisTitle, &C::SetAxisTitle), i);
        indexed(TFLEBool::Create(a + "ShowLabel", &C::GetAxisShowTitle, &C::SetAxisShowTitle), i);
        indexed(TFLEBool::Create(a + "Left", &C::GetAxisLeft, &C::SetAxisLeft), i);
        indexed(TFLEReal::Create(a + "YMin", &C::GetAxisYMin, &C::SetAxisYMin), i);
        indexed(TFLEReal::Create(a + "YMax", &C::GetAxisYMax, &C::SetAxisYMax), i);
        indexed(TFLEInteger::Create(a + "YSpacing", &C::GetAxisYSpacing, &C::SetAxisYSpacing), i);
        indexed(TFLEInteger::Create(a + "Decimal", &C::GetDecimals, &C::SetDecimals), i);
        indexed(TFLEBool::Create(a + "FixDecimal", &C::GetFixedDecimals, &C::SetFixedDecimals), i);
        indexed(TFLEColor::Create(a + "color", &C::GetAxisColor, &C::SetAxisColor), i);
        indexed(TFLEFont::Create(a + "ScaleFont", &C::GetAxisScaleFont, &C::SetAxisScaleFont), i);
        indexed(TFLEFont::Create(a + "TitelFont", &C::GetAxisTitleFont, &C::SetAxisTitleFont), i);
    }
    curves(
        "curve", "axis",
        [](const std::string& k) -> auto& { return TFLEInteger::Create(k, &C::GetCurveAxis, &C::SetCurveAxis); });
}

// --- listing ---

void TBRTimeChart::BuildListing()
{
    using E = TBRElement;
    using C = TBRTimeChart;
    namespace c = ubrcontrols;
    namespace t = ubrtimechart;
    const bool fresh = uElementClass::BeginListing(ClassListing);
    TEEListing* listing = ClassListing.Get();
    TEEETitelActive::Add(Tr(t::smchtitel), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom, &C::GetShowName,
                             &C::SetShowName);
    TEEELinie::Add();
    TEEEIntFeld::Add(Tr(t::smchanzkurven), &C::GetCurveQty, &C::SetCurveQty);
    std::array<TEEEEingColSub*, MaxCurves + 1> curveRows{};
    for (int i = 1; i <= MaxCurves; ++i) {
        auto* row = TEEEEingColSub::Add(Tr(t::smchin) + QStringLiteral(" %1").arg(i), &C::GetCurveSource,
                                        &C::SetCurveSource, &C::GetCurveColor, &C::SetCurveColor);
        row->Indexed = true;
        row->Index = i;
        curveRows[static_cast<std::size_t>(i)] = row;
        CurveRows[static_cast<std::size_t>(i)] = row;
    }
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(c::sbrunit), Tr(c::sbrshow), &C::GetUnit, &C::SetUnit, &C::GetShowUnit,
                             &C::SetShowUnit);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(c::sbrpos), QStringLiteral("x ="), QStringLiteral("y ="), &E::GetLeft, &E::SetLeft, &E::GetTop,
                     &E::SetTop);
    TEEEIntPaar::Add(Tr(c::sbrsize), Tr(c::sbrwidth), Tr(c::sbrheight), &E::GetElemWidth, &E::SetElemWidth,
                     &E::GetElemHeight, &E::SetElemHeight);
    TEEELinie::Add();
    TEEERealFeld::Add(Tr(t::smchperiode), &C::GetDutyCycle, &C::SetDutyCycle);
    TEEELinie::Add();
    TEEERealPaar::Add(Tr(t::smchscalex), QStringLiteral("Min"), QStringLiteral("Max"), &C::GetScaleTMin,
                      &C::SetScaleTMin, &C::GetScaleTMax, &C::SetScaleTMax);
    TEEERealPaar::Add(Tr(t::smchscaley), QStringLiteral("Min"), QStringLiteral("Max"), &C::GetAxis1YMin,
                      &C::SetAxis1YMin, &C::GetAxis1YMax, &C::SetAxis1YMax);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(t::smchspacing), Tr(t::smchzeitx), Tr(t::smchvaly), &C::GetSpacingX, &C::SetSpacingX,
                     &C::GetAxis1YSpacing, &C::SetAxis1YSpacing);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(t::smchtimedate), Tr(c::sbrshow), &C::GetUseTimeDate, &C::SetUseTimeDate);
    TEEELinie::Add();
    auto* axesRow = TEEESubLister::Add(Tr(t::smchachseinst));
    TEEELinie::Add();
    auto* controlRow = TEEESubLister::Add(Tr(t::smchsteuerkanal));
    TEEELinie::Add();
    TEEEFont::Add(Tr(c::sbrfont), &C::GetFont, &C::SetFont);
    TEEEFarbe::Add(Tr(t::smchcurvebackcol), &C::GetCurveBackColor, &C::SetCurveBackColor);
    TEEEFarbe::Add(Tr(c::sbrbackcol), &E::GetBckGndColor, &E::SetBckGndColor);
    TEEEFarbe::Add(Tr(c::sbrframecol), &E::GetFrameColor, &E::SetFrameColor);
    TEEEIntFeld::Add(Tr(c::sbrframewidth), &E::GetFrameWidth, &E::SetFrameWidth);
    TEEELinie::Add();
    TEEEBeschreibung::Add(DescriptionHeight, Tr(t::smchdescr));
    TEEELinie::Add();

    TEESubListing* curvePage = Page(listing, 0, fresh, listing);
    TEESubListing::BeginFill(curvePage);
    TEEEIndexTitel::Add(Tr(t::smchkurveneinst) + QStringLiteral(" "));
    TEEELinie::Add();
    TEEEEingang::Add(&C::GetCurveSource, &C::SetCurveSource);
    TEEEFarbe::Add(Tr(t::smchkuvenfarbe), &C::GetCurveColor, &C::SetCurveColor);
    TEEEIntFeld::Add(Tr(t::smchkurvenstaerke), &C::GetCurveStrength, &C::SetCurveStrength);
    TEEELinie::Add();
    TEEEIntFeld::Add(Tr(t::smchyachse), &C::GetCurveAxis, &C::SetCurveAxis);
    TEEELinie::Add();
    TEESubListing::EndFill(curvePage);

    TEESubListing* axesPage = Page(listing, 1, fresh, listing);
    TEESubListing::BeginFill(axesPage);
    TEEETitel::Add(Tr(t::smchachseinst));
    TEEELinie::Add();
    auto* timeRow = TEEESubLister::Add(Tr(t::smchtachseinst));
    timeRow->Indexed = true;
    timeRow->Index = 0;
    TEEELinie::Add();
    AxisQtyRow = TEEEIntFeld::Add(Tr(t::smchanzyachsen), &C::GetAxisQty, &C::SetAxisQty);
    std::array<TEEESubLister*, MaxAxes + 1> axisRows{};
    for (int i = 1; i <= MaxAxes; ++i) {
        auto* row = TEEESubLister::Add(Tr(t::smchyachseinst) + QStringLiteral(" %1").arg(i));
        row->Indexed = true;
        row->Index = i;
        axisRows[static_cast<std::size_t>(i)] = row;
        AxisRows[static_cast<std::size_t>(i)] = row;
    }
    TEEELinie::Add();
    TEESubListing::EndFill(axesPage);

    TEESubListing* timePage = Page(listing, 2, fresh, axesPage);
    TEESubListing::BeginFill(timePage);
    TEEETitel::Add(Tr(t::smchtachseinst));
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(t::smchachtitel), Tr(c::sbrshow), &C::GetXAxisTitle, &C::SetXAxisTitle,
                             &C::GetShowXAxisTitle, &C::SetShowXAxisTitle);
    TEEELinie::Add();
    TEEERealPaar::Add(Tr(t::smchscalex), QStringLiteral("Min"), QStringLiteral("Max"), &C::GetScaleTMin,
                      &C::SetScaleTMin, &C::GetScaleTMax, &C::SetScaleTMax);
    TEEEIntFeld::Add(Tr(t::smchspacing), &C::GetSpacingX, &C::SetSpacingX);
    TEEELinie::Add();
    TEEEIntFeld::Add(Tr(t::smchdecimal), &C::GetDecimals, &C::SetDecimals);
    TEEEAuswahlFeld::Add(Tr(t::smchfixeddecim), QString(), &C::GetFixedDecimals, &C::SetFixedDecimals);
    TEEELinie::Add();
    TEEEFarbe::Add(Tr(t::smchachsfarbe), &C::GetXAxisColor, &C::SetXAxisColor);
    TEEEFont::Add(Tr(t::smchskalenfont), &C::GetXAxisLabelFont, &C::SetXAxisLabelFont);
    TEEEFont::Add(Tr(t::smchtitelfont), &C::GetXAxisTitleFont, &C::SetXAxisTitleFont);
    TEEELinie::Add();
    TEESubListing::EndFill(timePage);

    TEESubListing* axisPage = Page(listing, 3, fresh, axesPage);
    TEESubListing::BeginFill(axisPage);
    TEEEIndexTitel::Add(Tr(t::smchyachseinst) + QStringLiteral(" "));
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(t::smchachtitel), Tr(c::sbrshow), &C::GetAxisTitle, &C::SetAxisTitle,
                             &C::GetAxisShowTitle, &C::SetAxisShowTitle);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(t::smchanordnung), Tr(t::smchlinks), &C::GetAxisLeft, &C::SetAxisLeft);
    TEEERealPaar::Add(Tr(t::smchscaley), QStringLiteral("Min"), QStringLiteral("Max"), &C::GetAxisYMin, &C::SetAxisYMin,
                      &C::GetAxisYMax, &C::SetAxisYMax);
    TEEEIntFeld::Add(Tr(t::smchspacing), &C::GetAxisYSpacing, &C::SetAxisYSpacing);
    TEEELinie::Add();
    TEEEIntFeld::Add(Tr(t::smchdecimal), &C::GetDecimals, &C::SetDecimals);
    TEEEAuswahlFeld::Add(Tr(t::smchfixeddecim), QString(), &C::GetFixedDecimals, &C::SetFixedDecimals);
    TEEELinie::Add();
    TEEEFarbe::Add(Tr(t::smchachsfarbe), &C::GetAxisColor, &C::SetAxisColor);
    TEEEFont::Add(Tr(t::smchskalenfont), &C::GetAxisScaleFont, &C::SetAxisScaleFont);
    TEEEFont::Add(Tr(t::smchtitelfont), &C::GetAxisTitleFont, &C::SetAxisTitleFont);
    TEEELinie::Add();
    TEESubListing::EndFill(axisPage);

    TEESubListing* controlPage = Page(listing, 4, fresh, listing);
    TEESubListing::BeginFill(controlPage);
    TEEETitel::Add(Tr(t::smchsteuerkanal));
    TEEELinie::Add();
    TEEEEingang::Add(&C::GetControlSource, &C::SetControlSource);
    TEEELinie::Add();
    TEEEBeschreibung::Add(ControlDescriptionHeight, Tr(t::smchsteuerkanaldescr));
    TEESubListing::EndFill(controlPage);

    for (int i = 1; i <= MaxCurves; ++i)
        curveRows[static_cast<std::size_t>(i)]->SubListing = curvePage;
    axesRow->SubListing = axesPage;
    controlRow->SubListing = controlPage;
    timeRow->SubListing = timePage;
    for (int i = 1; i <= MaxAxes; ++i)
        axisRows[static_cast<std::size_t>(i)]->SubListing = axisPage;
    if (fresh) {
        ShowRows(AxisRows, 1, 2);
        TEEListing::Arrange(axesPage);
    }
}

// --- accessors: curves ---

void TBRTimeChart::GetCurveSource(std::string& value)
{
    const int i = Index(1, MaxCurves);
    if (i == 1)
        GetSource(value);
    else
        CurveInputs[static_cast<std::size_t>(i)]->GetSource(value);
}

void TBRTimeChart::SetCurveSource(std::string& value)
{
    SetCurveSourceAt(Index(1, MaxCurves), value);
}

void TBRTimeChart::SetCurveSourceAt(int i, std::string& value)
{
    if (i == 1) {
        SetSource(value);
        return;
    }
    CurveInputs[static_cast<std::size_t>(i)]->SetSource(value);
    SourceChanged();
    NotifyChanged(this);
}

void TBRTimeChart::GetCurveColor(TColor& value)
{
    value = FColors[static_cast<std::size_t>(Index(1, MaxCurves))];
}

void TBRTimeChart::SetCurveColor(TColor& value)
{
    const auto n = static_cast<std::size_t>(Index(1, MaxCurves));
    FColors[n] = value;
    FCurves[n]->SetLook(uDrawHelpers::ToQColor(value), FStrength[n]);
    Plot->replot(QCustomPlot::rpQueuedReplot);
    NotifyChanged(this);
}

void TBRTimeChart::GetCurveStrength(int& value)
{
    value = FStrength[static_cast<std::size_t>(Index(1, MaxCurves))];
}

void TBRTimeChart::SetCurveStrength(int& value)
{
    const auto n = static_cast<std::size_t>(Index(1, MaxCurves));
    uConvert::LimitInt(value, 1, 50);
    FStrength[n] = value;
    QPen pen = FCurves[n]->pen();
    pen.setWidth(value);
    FCurves[n]->setPen(pen);
    Plot->replot(QCustomPlot::rpQueuedReplot);
    NotifyChanged(this);
}

void TBRTimeChart::GetCurveAxis(int& value)
{
    const int axis = FCurveAxis[static_cast<std::size_t>(Index(1, MaxCurves))];
    value = axis > FAxisQty ? 1 : axis;
}

void TBRTimeChart::SetCurveAxis(int& value)
{
    const auto n = static_cast<std::size_t>(Index(1, MaxCurves));
    if (value < 1 || value > FAxisQty)
        value = 1;
    FCurveAxis[n] = value;
    FCurves[n]->setValueAxis(FYAxes[static_cast<std::size_t>(value)]);
    Plot->replot(QCustomPlot::rpQueuedReplot);
    NotifyChanged(this);
}

void TBRTimeChart::GetCurveQty(int& value)
{
    value = FCurveQty;
    UpdateCurveEntries();
}

void TBRTimeChart::SetCurveQty(int& value)
{
    if (value == FCurveQty)
        return;
    uConvert::LimitInt(value, 1, MaxCurves);
    FCurveQty = value;
    ApplyCurveQty();
    UpdateCurveEntries();
}

void TBRTimeChart::UpdateCurveEntries()
{
    TFLSet* set = ClassSet();
    for (int i = 1; i <= MaxCurves; ++i) {
        const std::string n = std::to_string(i);
        const bool active = i <= FCurveQty;
        for (const std::string& key :
             {"source" + n, "curve" + n + "Color", "curve" + n + "Strength", "curve" + n + "axis"})
            uElementClass::SetEntryActive(set, key, active);
    }
    if (TEEListing* listing = ClassListing.Get()) {
        ShowRows(CurveRows, FCurveQty, 2);
        TEEListing::Arrange(listing);
    }
}

void TBRTimeChart::ApplyAxisQty()
{
    for (int i = 2; i <= MaxAxes; ++i)
        FYAxes[static_cast<std::size_t>(i)]->setVisible(i <= FAxisQty);
    TFLSet* set = ClassSet();
    static const char* const suffixes[] = {"Titel",   "ShowLabel",  "Left",  "YMin",      "YMax",     "YSpacing",
                                           "Decimal", "FixDecimal", "color", "ScaleFont", "TitelFont"};
    for (int i = 1; i <= MaxAxes; ++i)
        for (const char* suffix : suffixes)
            uElementClass::SetEntryActive(set, "axis" + std::to_string(i) + suffix, i <= FAxisQty);
    if (ClassListing.Get()) {
        ShowRows(AxisRows, FAxisQty, 2);
        if (TEEEintrag* row = AxisQtyRow.data())
            TEEListing::Arrange(row->Listing);
    }
    Plot->replot(QCustomPlot::rpQueuedReplot);
}

void TBRTimeChart::GetAxisQty(int& value)
{
    value = FAxisQty;
    ApplyAxisQty();
}

void TBRTimeChart::SetAxisQty(int& value)
{
    uConvert::LimitInt(value, 1, MaxAxes);
    if (value == FAxisQty)
        return;
    FAxisQty = value;
    ApplyAxisQty();
    ApplyAxisTransforms();
    NotifyChanged(this);
}

// --- accessors: title and element ---

void TBRTimeChart::GetControlSource(std::string& value)
{
    ControlInput->GetSource(value);
}

void TBRTimeChart::SetControlSource(std::string& value)
{
    ControlInput->SetSource(value);
}

void TBRTimeChart::GetUnit(std::string& value)
{
    value = FUnitText.toStdString();
}

void TBRTimeChart::SetUnit(std::string& value)
{
    FUnitText = QString::fromStdString(value).left(MaxUnitChars);
    UpdateTitle();
    NotifyChanged(this);
}

void TBRTimeChart::GetShowName(bool& value)
{
    value = FShowName;
}

void TBRTimeChart::SetShowName(bool& value)
{
    FShowName = value;
    UpdateTitle();
    NotifyChanged(this);
}

void TBRTimeChart::GetShowUnit(bool& value)
{
    value = FShowUnit;
}

void TBRTimeChart::SetShowUnit(bool& value)
{
    FShowUnit = value;
    UpdateTitle();
    NotifyChanged(this);
}

void TBRTimeChart::GetDutyCycle(double& value)
{
    value = FDutyCycle.load();
}

void TBRTimeChart::SetDutyCycle(double& value)
{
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
        FUseTimeDate.store(value);
        ApplyTimeMode();
    }
    NotifyChanged(this);
}

void TBRTimeChart::GetFont(TFont& value)
{
    value = FFont;
}

void TBRTimeChart::SetFont(TFont& value)
{
    FFont = value;
    for (QCPAxis* axis : {Plot->xAxis, FYAxes[1]}) {
        TFont mark = TickFont(axis);
        uDrawHelpers::CopyFont(mark, value);
        SetTickFont(axis, mark);
    }
    uElementClass::ApplyLabelFont(TitleLabel, value);
    UpdateTitle();
    NotifyChanged(this);
}

void TBRTimeChart::GetCurveBackColor(TColor& value)
{
    value = FCurveBackColor;
}

void TBRTimeChart::SetCurveBackColor(TColor& value)
{
    FCurveBackColor = value;
    Plot->axisRect()->setBackground(uDrawHelpers::ToQColor(value));
    Plot->replot(QCustomPlot::rpQueuedReplot);
    NotifyChanged(this);
}

// --- accessors: time axis ---

void TBRTimeChart::GetXAxisTitle(std::string& value)
{
    value = FXTitle.toStdString();
}

void TBRTimeChart::SetXAxisTitle(std::string& value)
{
    FXTitle = QString::fromStdString(value);
    ApplyAxisTitle(0);
    NotifyChanged(this);
}

void TBRTimeChart::GetShowXAxisTitle(bool& value)
{
    value = FShowXTitle;
}

void TBRTimeChart::SetShowXAxisTitle(bool& value)
{
    FShowXTitle = value;
    ApplyAxisTitle(0);
    NotifyChanged(this);
}

void TBRTimeChart::ApplyAxisTitle(int i)
{
    if (i == 0) {
        Plot->xAxis->setLabel(FShowXTitle ? FXTitle : QString());
    } else {
        const auto n = static_cast<std::size_t>(i);
        FYAxes[n]->setLabel(FAxisShowTitle[n] ? FAxisTitle[n] : QString());
    }
    Plot->replot(QCustomPlot::rpQueuedReplot);
}

void TBRTimeChart::GetScaleTMin(double& value)
{
    value = FScaleTMin;
}

void TBRTimeChart::SetScaleTMin(double& value)
{
    if (value >= FScaleTMax)
        FScaleTMax = value + FTimeSpan;
    FScaleTMin = value;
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

void TBRTimeChart::GetSpacingX(int& value)
{
    value = FSpacingX;
}

void TBRTimeChart::SetSpacingX(int& value)
{
    value = std::max(value, 1);
    FSpacingX = value;
    FTimeTicker->Source.IntervalCount = value;
    FDateTicker->setTickCount(value);
    Plot->replot(QCustomPlot::rpQueuedReplot);
    NotifyChanged(this);
}

void TBRTimeChart::GetDecimals(int& value)
{
    value = FDecimals[static_cast<std::size_t>(Index(0, MaxAxes))];
}

void TBRTimeChart::SetDecimals(int& value)
{
    const auto n = static_cast<std::size_t>(Index(0, MaxAxes));
    uConvert::LimitInt(value, 0, 20);
    if (value != FDecimals[n]) {
        FDecimals[n] = value;
        Plot->replot(QCustomPlot::rpQueuedReplot);
    }
    NotifyChanged(this);
}

void TBRTimeChart::GetFixedDecimals(bool& value)
{
    value = FFixedDecimals[static_cast<std::size_t>(Index(0, MaxAxes))];
}

void TBRTimeChart::SetFixedDecimals(bool& value)
{
    const auto n = static_cast<std::size_t>(Index(0, MaxAxes));
    if (value != FFixedDecimals[n]) {
        FFixedDecimals[n] = value;
        Plot->replot(QCustomPlot::rpQueuedReplot);
    }
    NotifyChanged(this);
}

void TBRTimeChart::GetXAxisColor(TColor& value)
{
    value = FXAxisColor;
}

void TBRTimeChart::SetXAxisColor(TColor& value)
{
    FXAxisColor = value;
    Plot->xAxis->setTickPen(QPen(uDrawHelpers::ToQColor(value)));
    Plot->xAxis->setBasePen(QPen(uDrawHelpers::ToQColor(value)));
    Plot->replot(QCustomPlot::rpQueuedReplot);
    NotifyChanged(this);
}

void TBRTimeChart::GetXAxisLabelFont(TFont& value)
{
    value = TickFont(Plot->xAxis);
}

void TBRTimeChart::SetXAxisLabelFont(TFont& value)
{
    SetTickFont(Plot->xAxis, value);
    Plot->replot(QCustomPlot::rpQueuedReplot);
    NotifyChanged(this);
}

void TBRTimeChart::GetXAxisTitleFont(TFont& value)
{
    value = TitleFont(Plot->xAxis);
}

void TBRTimeChart::SetXAxisTitleFont(TFont& value)
{
    SetTitleFont(Plot->xAxis, value);
    Plot->replot(QCustomPlot::rpQueuedReplot);
    NotifyChanged(this);
}

// --- accessors: Y axes ---

void TBRTimeChart::GetAxisTitle(std::string& value)
{
    value = FAxisTitle[static_cast<std::size_t>(Index(1, MaxAxes))].toStdString();
}

void TBRTimeChart::SetAxisTitle(std::string& value)
{
    const int i = Index(1, MaxAxes);
    FAxisTitle[static_cast<std::size_t>(i)] = QString::fromStdString(value);
    ApplyAxisTitle(i);
    NotifyChanged(this);
}

void TBRTimeChart::GetAxisShowTitle(bool& value)
{
    value = FAxisShowTitle[static_cast<std::size_t>(Index(1, MaxAxes))];
}

void TBRTimeChart::SetAxisShowTitle(bool& value)
{
    const int i = Index(1, MaxAxes);
    FAxisShowTitle[static_cast<std::size_t>(i)] = value;
    ApplyAxisTitle(i);
    NotifyChanged(this);
}

void TBRTimeChart::GetAxisLeft(bool& value)
{
    value = FYAxes[static_cast<std::size_t>(Index(1, MaxAxes))]->axisType() == QCPAxis::atLeft;
}

void TBRTimeChart::SetAxisLeft(bool& value)
{
    PlaceAxis(Index(1, MaxAxes), value);
    NotifyChanged(this);
}

void TBRTimeChart::GetAxisYMin(double& value)
{
    value = FYMin[static_cast<std::size_t>(Index(1, MaxAxes))];
}

void TBRTimeChart::SetAxisYMin(double& value)
{
    const int i = Index(1, MaxAxes);
    const auto n = static_cast<std::size_t>(i);
    const double hi = value >= FYMax[n] ? value + FYSpan[n] : FYMax[n];
    SetYRange(i, value, hi);
    NotifyChanged(this);
}

void TBRTimeChart::GetAxisYMax(double& value)
{
    value = FYMax[static_cast<std::size_t>(Index(1, MaxAxes))];
}

void TBRTimeChart::SetAxisYMax(double& value)
{
    const int i = Index(1, MaxAxes);
    const auto n = static_cast<std::size_t>(i);
    const double lo = value <= FYMin[n] ? value - FYSpan[n] : FYMin[n];
    SetYRange(i, lo, value);
    NotifyChanged(this);
}

void TBRTimeChart::GetAxisYSpacing(int& value)
{
    value = FYTickers[static_cast<std::size_t>(Index(1, MaxAxes))]->Source.IntervalCount;
}

void TBRTimeChart::SetAxisYSpacing(int& value)
{
    const int i = Index(1, MaxAxes);
    value = std::max(value, 1);
    if (i > FAxisQty)
        return;
    FYTickers[static_cast<std::size_t>(i)]->Source.IntervalCount = value;
    Plot->replot(QCustomPlot::rpQueuedReplot);
    NotifyChanged(this);
}

void TBRTimeChart::GetAxisColor(TColor& value)
{
    value = FAxisColors[static_cast<std::size_t>(Index(1, MaxAxes))];
}

void TBRTimeChart::SetAxisColor(TColor& value)
{
    const auto n = static_cast<std::size_t>(Index(1, MaxAxes));
    FAxisColors[n] = value;
    FYAxes[n]->setTickPen(QPen(uDrawHelpers::ToQColor(value)));
    FYAxes[n]->setBasePen(QPen(uDrawHelpers::ToQColor(value)));
    Plot->replot(QCustomPlot::rpQueuedReplot);
    NotifyChanged(this);
}

void TBRTimeChart::GetAxisScaleFont(TFont& value)
{
    value = TickFont(FYAxes[static_cast<std::size_t>(Index(1, MaxAxes))]);
}

void TBRTimeChart::SetAxisScaleFont(TFont& value)
{
    SetTickFont(FYAxes[static_cast<std::size_t>(Index(1, MaxAxes))], value);
    Plot->replot(QCustomPlot::rpQueuedReplot);
    NotifyChanged(this);
}

void TBRTimeChart::GetAxisTitleFont(TFont& value)
{
    value = TitleFont(FYAxes[static_cast<std::size_t>(Index(1, MaxAxes))]);
}

void TBRTimeChart::SetAxisTitleFont(TFont& value)
{
    QCPAxis* axis = FYAxes[static_cast<std::size_t>(Index(1, MaxAxes))];
    TFont font = TitleFont(axis);
    uDrawHelpers::CopyFont(font, value);
    SetTitleFont(axis, font);
    Plot->replot(QCustomPlot::rpQueuedReplot);
    NotifyChanged(this);
}

// Axis 1 from the main page.
void TBRTimeChart::GetAxis1YMin(double& value)
{
    value = FYMin[1];
}

void TBRTimeChart::SetAxis1YMin(double& value)
{
    SetYRange(1, value, value >= FYMax[1] ? value + FYSpan[1] : FYMax[1]);
    NotifyChanged(this);
}

void TBRTimeChart::GetAxis1YMax(double& value)
{
    value = FYMax[1];
}

void TBRTimeChart::SetAxis1YMax(double& value)
{
    SetYRange(1, value <= FYMin[1] ? value - FYSpan[1] : FYMin[1], value);
    NotifyChanged(this);
}

void TBRTimeChart::GetAxis1YSpacing(int& value)
{
    value = FYTickers[1]->Source.IntervalCount;
}

void TBRTimeChart::SetAxis1YSpacing(int& value)
{
    value = std::max(value, 1);
    FYTickers[1]->Source.IntervalCount = value;
    Plot->replot(QCustomPlot::rpQueuedReplot);
    NotifyChanged(this);
}

// The project-file keys and the property pages that the chart classes
// share: curves, Y axes, the X axis, the title and the control channel.
#include "elements/charts/uBRChart.h"

#include "framework/core/uControlTexts.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEESubEntries.h"
#include "framework/propedit/uEETextEntries.h"
#include "framework/propedit/uEETitleEntries.h"
#include "framework/propedit/uPropertyEditor.h"

namespace {

// The page a sub-lister opens: made on the first build, re-filled later.
TEESubListing* Page(TEEListing* listing, std::size_t slot, bool fresh, TEEListing* back)
{
    // Slots are positions in SubListings, numbered 0 to 4 by BuildChartListing. The size test
    // guards the index access below: with three pages present, slot 3 gives 3 <= 3 and a page is
    // created instead of reading past the end. The back argument counts only on creation; a reused
    // page is returned as it stands.
    if (fresh || listing->SubListings.size() <= slot)
        return TEESubListing::CreateSub(listing, back);
    return listing->SubListings[slot];
}

} // namespace

// --- section ---

void TBRChart::BuildSection(const TSectionParts& parts)
{
    using E = TBRElement;
    using C = TBRChart;
    // Ties an entry to one curve or axis: the indexed accessors take no number and find theirs
    // through the entry index. Only number 1 starts active, matching a chart that begins with one
    // curve and one Y axis.
    const auto indexed = [](auto& entry, int i) {
        entry.Tag = i;
        entry.Indexed = true;
        entry.Active = i == 1;
    };
    // Builds one key per possible curve, up to MaxCurves and not the current count, so "curve"
    // with "Color" gives curve1Color to curve10Color. The create callbacks return auto& because
    // the tag has to land on the entry itself; a plain auto would return by value, which the
    // reference parameter above does not accept.
    const auto curves = [&indexed](const std::string& prefix, const char* suffix, auto create) {
        for (int i = 1; i <= MaxCurves; ++i)
            indexed(create(prefix + std::to_string(i) + suffix), i);
    };
    // The hooks are optional: calling an empty std::function throws std::bad_function_call, so a
    // class may leave out the ones it has no keys for.
    const auto run = [](const std::function<void()>& part) {
        if (part)
            part();
    };
    // The entries below are not told which section they belong to, so this call has to come before
    // them.
    TFLSet::Create(parts.SectionKey, parts.Create);
    TFLEBool::Create("disabled", &E::GetDisabled, &E::SetDisabled);
    TFLEString::Create("denom", &E::GetDenom, &E::SetDenom);
    run(parts.AfterDenom);
    TFLEInteger::Create("curveQty", &C::GetCurveQty, &C::SetCurveQty);
    // With an empty suffix the key is just the prefix and the number. The prefix comes from the
    // class, so chart classes can name their formula keys differently.
    curves(
        parts.CurveSourceKey, "",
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
    run(parts.AfterShowUnit);
    TFLEString::Create("controlSource", &C::GetControlSource, &C::SetControlSource);
    TFLEFont::Create("font", &C::GetFont, &C::SetFont);
    TFLEColor::Create("bckGndColor", &E::GetBckGndColor, &E::SetBckGndColor);
    TFLEColor::Create("curveBackColor", &C::GetCurveBackColor, &C::SetCurveBackColor);
    TFLEColor::Create("frameColor", &E::GetFrameColor, &E::SetFrameColor);
    TFLEInteger::Create("framewidth", &E::GetFrameWidth, &E::SetFrameWidth);
    TFLEString::Create("xAxisTitle", &C::GetXAxisTitle, &C::SetXAxisTitle);
    TFLEBool::Create("showXAchsLabel", &C::GetShowXAxisTitle, &C::SetShowXAxisTitle);
    run(parts.ScaleX);
    TFLEInteger::Create("spacingX", &C::GetSpacingX, &C::SetSpacingX);
    // The X axis shares the decimals accessors with the Y axes and uses index 0, which the Y axes
    // leave free. Tag and Indexed are set by hand here because the indexed helper would also
    // switch the entry off, 0 not being 1.
    auto& xDecimal = TFLEInteger::Create("axisXDecimal", &C::GetDecimals, &C::SetDecimals);
    xDecimal.Tag = 0;
    xDecimal.Indexed = true;
    auto& xFixed = TFLEBool::Create("axisXFixDecimal", &C::GetFixedDecimals, &C::SetFixedDecimals);
    xFixed.Tag = 0;
    xFixed.Indexed = true;
    run(parts.AfterXDecimals);
    TFLEColor::Create("xAxisColor", &C::GetXAxisColor, &C::SetXAxisColor);
    TFLEFont::Create("xAxisLabelFont", &C::GetXAxisLabelFont, &C::SetXAxisLabelFont);
    TFLEFont::Create("xAxisTitleFont", &C::GetXAxisTitleFont, &C::SetXAxisTitleFont);
    TFLEInteger::Create("axisQty", &C::GetAxisQty, &C::SetAxisQty);
    // For i = 2 the keys run from axis2Titel to axis2TitelFont. The spellings, including "Titel"
    // and the lower-case "color", are what project files contain, so changing one would leave the
    // values already saved under it unread.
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
    // Gives curve1axis to curve10axis, the Y axis each curve is plotted against. These keys stand
    // after the axis entries, apart from the other curve keys.
    curves(
        "curve", "axis",
        [](const std::string& k) -> auto& { return TFLEInteger::Create(k, &C::GetCurveAxis, &C::SetCurveAxis); });
}

// --- listing ---

void TBRChart::BuildChartListing(TRows& rows, const TListingParts& p)
{
    using E = TBRElement;
    using C = TBRChart;
    namespace c = ubrcontrols;
    const auto run = [](const std::function<void()>& part) {
        if (part)
            part();
    };
    // True when the listing is built for the first time. It decides below whether the sub-pages
    // are created or refilled, and whether the surplus axis rows get their initial hiding.
    const bool fresh = uElementClass::BeginListing(rows.Listing);
    TEEListing* listing = rows.Listing.Get();
    TEEETitelActive::Add(Tr(p.Title), &E::GetDisabled, &E::SetDisabled);
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(c::sbrname), Tr(c::sbrshow), &E::GetDenom, &E::SetDenom, &C::GetShowName,
                             &C::SetShowName);
    TEEELinie::Add();
    run(p.AfterName);
    TEEEIntFeld::Add(Tr(p.CurveQty), &C::GetCurveQty, &C::SetCurveQty);
    // One slot more than there are curves, so that a curve's number is its index and slot 0 stays
    // unused. The rows are collected here because the page they open does not exist yet.
    std::array<TEEEEingColSub*, MaxCurves + 1> curveRows{};
    for (int i = 1; i <= MaxCurves; ++i) {
        auto* row = TEEEEingColSub::Add(p.CurveCaption(i), &C::GetCurveSource, &C::SetCurveSource, &C::GetCurveColor,
                                        &C::SetCurveColor);
        // All ten rows use the same accessors; the index is what makes row 3 read and write curve
        // 3.
        row->Indexed = true;
        row->Index = i;
        curveRows[static_cast<std::size_t>(i)] = row;
        // Kept beyond this call so that the rows can be reached when the curve count changes. The
        // QPointer turns null by itself once a row is deleted, so test it before use.
        rows.Curves[static_cast<std::size_t>(i)] = row;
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
    run(p.BeforeScales);
    // Called without the empty check, here and again on the X-axis page, so every class must
    // supply it and it must be able to add its row twice.
    p.ScaleXRow();
    // This row has no index, so it uses the accessors fixed to axis 1; the indexed ones would
    // depend on whichever entry index was last in force. The spacing pair below does the same for
    // its Y half.
    TEEERealPaar::Add(Tr(p.ScaleY), QStringLiteral("Min"), QStringLiteral("Max"), &C::GetAxis1YMin, &C::SetAxis1YMin,
                      &C::GetAxis1YMax, &C::SetAxis1YMax);
    TEEELinie::Add();
    TEEEIntPaar::Add(Tr(p.Spacing), Tr(p.SpacingX), Tr(p.SpacingY), &C::GetSpacingX, &C::SetSpacingX,
                     &C::GetAxis1YSpacing, &C::SetAxis1YSpacing);
    TEEELinie::Add();
    run(p.AfterSpacing);
    auto* axesRow = TEEESubLister::Add(Tr(p.AxesSettings));
    TEEELinie::Add();
    auto* controlRow = TEEESubLister::Add(Tr(p.Control));
    TEEELinie::Add();
    TEEEFont::Add(Tr(c::sbrfont), &C::GetFont, &C::SetFont);
    TEEEFarbe::Add(Tr(p.CurveBack), &C::GetCurveBackColor, &C::SetCurveBackColor);
    TEEEFarbe::Add(Tr(c::sbrbackcol), &E::GetBckGndColor, &E::SetBckGndColor);
    TEEEFarbe::Add(Tr(c::sbrframecol), &E::GetFrameColor, &E::SetFrameColor);
    TEEEIntFeld::Add(Tr(c::sbrframewidth), &E::GetFrameWidth, &E::SetFrameWidth);
    TEEELinie::Add();
    TEEEBeschreibung::Add(p.DescriptionHeight, Tr(p.Description));
    TEEELinie::Add();

    TEESubListing* curvePage = Page(listing, 0, fresh, listing);
    // Add names no target page, so the rows up to EndFill belong to the page opened here. Keep
    // each page's rows between its own BeginFill and EndFill.
    TEESubListing::BeginFill(curvePage);
    // One page serves all curves, so the title cannot hold a fixed number; the trailing space
    // separates the caption from the number that follows it.
    TEEEIndexTitel::Add(Tr(p.CurveSettings) + QStringLiteral(" "));
    TEEELinie::Add();
    TEEEEingang::Add(&C::GetCurveSource, &C::SetCurveSource);
    TEEEFarbe::Add(Tr(p.CurveColor), &C::GetCurveColor, &C::SetCurveColor);
    TEEEIntFeld::Add(Tr(p.CurveStrength), &C::GetCurveStrength, &C::SetCurveStrength);
    TEEELinie::Add();
    TEEEIntFeld::Add(Tr(p.YAxis), &C::GetCurveAxis, &C::SetCurveAxis);
    TEEELinie::Add();
    run(p.CurvePageEnd);
    TEESubListing::EndFill(curvePage);

    TEESubListing* axesPage = Page(listing, 1, fresh, listing);
    TEESubListing::BeginFill(axesPage);
    TEEETitel::Add(Tr(p.AxesSettings));
    TEEELinie::Add();
    auto* xRow = TEEESubLister::Add(Tr(p.XAxisSettings));
    xRow->Indexed = true;
    // Index 0 selects the X axis in the decimals accessors, which the X page and the Y-axis page
    // both use.
    xRow->Index = 0;
    TEEELinie::Add();
    rows.AxisQty = TEEEIntFeld::Add(Tr(p.AxisQty), &C::GetAxisQty, &C::SetAxisQty);
    std::array<TEEESubLister*, MaxAxes + 1> axisRows{};
    for (int i = 1; i <= MaxAxes; ++i) {
        auto* row = TEEESubLister::Add(Tr(p.YAxisSettings) + QLatin1String(p.YAxisGap) + QString::number(i));
        row->Indexed = true;
        row->Index = i;
        axisRows[static_cast<std::size_t>(i)] = row;
        rows.Axes[static_cast<std::size_t>(i)] = row;
    }
    TEEELinie::Add();
    TEESubListing::EndFill(axesPage);

    // Held in the main listing's slots like the other pages, but its way back leads to the axes
    // page, from which it is opened. The Y-axis page does the same.
    TEESubListing* xPage = Page(listing, 2, fresh, axesPage);
    TEESubListing::BeginFill(xPage);
    TEEETitel::Add(Tr(p.XAxisSettings));
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(p.AxisTitle), Tr(c::sbrshow), &C::GetXAxisTitle, &C::SetXAxisTitle,
                             &C::GetShowXAxisTitle, &C::SetShowXAxisTitle);
    TEEELinie::Add();
    p.ScaleXRow();
    TEEEIntFeld::Add(Tr(p.Spacing), &C::GetSpacingX, &C::SetSpacingX);
    TEEELinie::Add();
    TEEEIntFeld::Add(Tr(p.Decimal), &C::GetDecimals, &C::SetDecimals);
    TEEEAuswahlFeld::Add(Tr(p.FixedDecimals), QString(), &C::GetFixedDecimals, &C::SetFixedDecimals);
    TEEELinie::Add();
    TEEEFarbe::Add(Tr(p.AxisColor), &C::GetXAxisColor, &C::SetXAxisColor);
    TEEEFont::Add(Tr(p.ScaleFont), &C::GetXAxisLabelFont, &C::SetXAxisLabelFont);
    TEEEFont::Add(Tr(p.TitleFont), &C::GetXAxisTitleFont, &C::SetXAxisTitleFont);
    TEEELinie::Add();
    TEESubListing::EndFill(xPage);

    TEESubListing* axisPage = Page(listing, 3, fresh, axesPage);
    TEESubListing::BeginFill(axisPage);
    // The gap text is the same one used in the axis rows, so the title reads like the row that
    // opened it.
    TEEEIndexTitel::Add(Tr(p.YAxisSettings) + QLatin1String(p.YAxisGap));
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(Tr(p.AxisTitle), Tr(c::sbrshow), &C::GetAxisTitle, &C::SetAxisTitle, &C::GetAxisShowTitle,
                             &C::SetAxisShowTitle);
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr(p.Arrangement), Tr(p.Left), &C::GetAxisLeft, &C::SetAxisLeft);
    TEEERealPaar::Add(Tr(p.ScaleY), QStringLiteral("Min"), QStringLiteral("Max"), &C::GetAxisYMin, &C::SetAxisYMin,
                      &C::GetAxisYMax, &C::SetAxisYMax);
    TEEEIntFeld::Add(Tr(p.Spacing), &C::GetAxisYSpacing, &C::SetAxisYSpacing);
    TEEELinie::Add();
    TEEEIntFeld::Add(Tr(p.Decimal), &C::GetDecimals, &C::SetDecimals);
    TEEEAuswahlFeld::Add(Tr(p.FixedDecimals), QString(), &C::GetFixedDecimals, &C::SetFixedDecimals);
    TEEELinie::Add();
    TEEEFarbe::Add(Tr(p.AxisColor), &C::GetAxisColor, &C::SetAxisColor);
    TEEEFont::Add(Tr(p.ScaleFont), &C::GetAxisScaleFont, &C::SetAxisScaleFont);
    TEEEFont::Add(Tr(p.TitleFont), &C::GetAxisTitleFont, &C::SetAxisTitleFont);
    TEEELinie::Add();
    TEESubListing::EndFill(axisPage);

    TEESubListing* controlPage = Page(listing, 4, fresh, listing);
    TEESubListing::BeginFill(controlPage);
    TEEETitel::Add(Tr(p.Control));
    TEEELinie::Add();
    TEEEEingang::Add(&C::GetControlSource, &C::SetControlSource);
    TEEELinie::Add();
    TEEEBeschreibung::Add(p.ControlDescriptionHeight, Tr(p.ControlDescription));
    TEESubListing::EndFill(controlPage);

    // Linking waits until all the pages exist, and it is repeated on a refill because the rows
    // were made anew. Every curve row opens the same page, and every Y-axis row shares another;
    // the row's index tells which curve or axis is edited.
    for (int i = 1; i <= MaxCurves; ++i)
        curveRows[static_cast<std::size_t>(i)]->SubListing = curvePage;
    axesRow->SubListing = axesPage;
    controlRow->SubListing = controlPage;
    xRow->SubListing = xPage;
    for (int i = 1; i <= MaxAxes; ++i)
        axisRows[static_cast<std::size_t>(i)]->SubListing = axisPage;
    // A new chart has one Y axis, so the rows for axes 2 to 6 start hidden. Arranging comes after
    // the hiding, so that the page is laid out for the rows that remain visible.
    if (fresh) {
        for (int i = 2; i <= MaxAxes; ++i)
            uElementClass::ShowRow(rows.Axes[static_cast<std::size_t>(i)].data(), false);
        TEEListing::Arrange(axesPage);
    }
}

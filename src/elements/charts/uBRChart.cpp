/*
 * Builds a chart element from a plot, one X axis and a fixed set of Y axes, and applies the
 * settings that the project file and the property editor hand to it. A concrete chart registers
 * its curves with AddCurve and then calls FinishChart, which needs every curve slot filled.
 * Numbers arrive through one input element per curve, or through the chart itself where the look
 * says so, and texts on a control input clear or reset the chart. The indexed accessors pick their
 * curve or axis from TFileLoad::EntryIndex. The Y axes share one zoomed view, kept as fractions of
 * each axis's own range.
 */
#include "elements/charts/uBRChart.h"

#include "foundation/uConvert.h"
#include "foundation/uStrSearch.h"
#include "framework/core/uEditMode.h"
#include "framework/propedit/uPropertyEditor.h"

#include <algorithm>

namespace {

using TFont = uDrawHelpers::TBRFont;
// SetUnit cuts a longer unit to this length: of 12 characters the first 10 stay.
constexpr int MaxUnitChars = 10;

QColor Color(TColor c)
{
    return uDrawHelpers::ToQColor(c);
}

// clDefault means that the font brings no colour of its own, so the axis keeps the colour it has.
void SetTickFont(QCPAxis* axis, const TFont& font)
{
    axis->setTickLabelFont(uDrawHelpers::ToQFont(font));
    if (font.Color != uDrawHelpers::clDefault)
        axis->setTickLabelColor(Color(font.Color));
}

void SetTitleFont(QCPAxis* axis, const TFont& font)
{
    axis->setLabelFont(uDrawHelpers::ToQFont(font));
    if (font.Color != uDrawHelpers::clDefault)
        axis->setLabelColor(Color(font.Color));
}

// The axis itself is the store for this font: the getters rebuild it from here, and no field holds
// a second copy that would have to be kept in step.
TFont TickFont(const QCPAxis* axis)
{
    return uDrawHelpers::FromQFont(axis->tickLabelFont(), uDrawHelpers::FromQColor(axis->tickLabelColor()));
}

TFont TitleFont(const QCPAxis* axis)
{
    return uDrawHelpers::FromQFont(axis->labelFont(), uDrawHelpers::FromQColor(axis->labelColor()));
}

// Row i belongs to curve or axis i. With a count of 3 and first at 2, rows 2 and 3 are shown and
// the later ones hidden, while row 1 is left alone.
void ShowRows(const auto& rows, int count, int first)
{
    for (int i = first; i < static_cast<int>(rows.size()); ++i)
        uElementClass::ShowRow(rows[static_cast<std::size_t>(i)].data(), i <= count);
}

} // namespace

// --- creation ---

TBRChart::TBRChart(QWidget* owner, const TLook& look, TRows& rows) : TBRElement(owner), FLook(look), FRows(rows)
{
    resize(300, 200);
    // Curves and Y axes are numbered from 1, so slot 0 of these arrays stays unused. Maximum,
    // minimum and span must agree from the start, since the axis ranges are computed from minimum
    // and span only.
    for (int i = 1; i <= MaxAxes; ++i) {
        FYMin[static_cast<std::size_t>(i)] = 0;
        FYMax[static_cast<std::size_t>(i)] = 10;
        FYSpan[static_cast<std::size_t>(i)] = 10;
    }
    // In the two decimals arrays slot 0 is the X axis and the Y axes follow from 1; FormatMark and
    // the decimals accessors rely on this.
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
    // The order matters: BuildAxes works on the plot made here, and it reads the axis colours and
    // the X spacing, so those need their values before it runs.
    BuildPlot();
    BuildAxes();
    BuildInputs();
}

TBRChart::~TBRChart()
{
    // The inputs are children of this widget, but Qt would delete them only after the chart's own
    // members are gone. Deleting them here ends them while the chart is still whole, which matters
    // for the control input, whose OnText calls back into it.
    for (TBRElement*& input : CurveInputs) {
        delete input;
        input = nullptr;
    }
    delete ControlInput;
    ControlInput = nullptr;
}

void TBRChart::BuildPlot()
{
    Plot = new TChartPlot(this);
    Plot->setBackground(Color(ChartColor));
    Plot->axisRect()->setBackground(Color(PlotColor));
    Plot->OnRestore = [this] { RestoreView(); };
    // Replots run later than the changes that ask for them; the edit handle
    // shows a picture of the element, taken again once the plot changed.
    QObject::connect(Plot, &QCustomPlot::afterReplot, this, [this] {
        if (TEditPanel::EditMode())
            NotifyChanged(this);
    });
    Plot->show();
}

// Used for a new axis and for the replacement that PlaceAxis makes. The ticker belongs to the axis
// number and outlives a single QCPAxis, so it has to be told which axis it now serves.
void TBRChart::StyleYAxis(QCPAxis* axis, int i)
{
    const auto n = static_cast<std::size_t>(i);
    axis->setTicker(FYTickers[n]);
    FYTickers[n].data()->SetAxis(axis);
    axis->setSubTicks(false);
    axis->setTickPen(QPen(Color(FAxisColors[n])));
    axis->setBasePen(QPen(Color(FAxisColors[n])));
    // Only axis 1 draws a grid; the grids of several axes with different ranges would run through
    // each other.
    axis->grid()->setVisible(i == 1);
    axis->grid()->setPen(QPen(Color(GridColor), 0, Qt::SolidLine));
    axis->grid()->setSubGridVisible(false);
    axis->setLabelPadding(1);
}

void TBRChart::BuildAxes()
{
    QCPAxis* x = Plot->xAxis;
    // Index 0 makes FormatMark use the X axis's decimals.
    FXTicker = QSharedPointer<TMarkTicker>::create(x, [this](double v, double zoom) { return FormatMark(0, v, zoom); });
    FXTicker->Source.IntervalCount = FSpacingX;
    x->setTicker(FXTicker);
    x->setSubTicks(false);
    x->grid()->setPen(QPen(Color(GridColor), 0, Qt::SolidLine));
    x->grid()->setSubGridVisible(false);
    for (int i = 1; i <= MaxAxes; ++i) {
        const auto n = static_cast<std::size_t>(i);
        // The ticker is created without an axis because the axis comes a few lines later;
        // StyleYAxis joins the two. The number is captured by value, so each ticker keeps its own
        // after the loop has moved on.
        FYTickers[n] = QSharedPointer<TMarkTicker>::create(
            nullptr, [this, i](double v, double zoom) { return FormatMark(i, v, zoom); });
        FYTickers[n]->Source.IntervalCount = 5;
        FYTickers[n]->Source.DefaultExtentMin = 0;
        FYTickers[n]->Source.DefaultExtentMax = 10;
        // Axis 1 takes over the plot's built-in Y axis, the others are added to the same axis
        // rectangle.
        FYAxes[n] = i == 1 ? Plot->yAxis : Plot->axisRect()->addAxis(QCPAxis::atLeft);
        StyleYAxis(FYAxes[n], i);
    }
    Plot->xAxis2->setVisible(false);
    Plot->yAxis2->setVisible(false);
    // Starting one past the beginning leaves out the unused slot 0. PlaceAxis has to repeat this
    // call, since it exchanges one of the pointers.
    Plot->SetMovedAxes(x, {FYAxes.begin() + 1, FYAxes.end()});
}

void TBRChart::BuildInputs()
{
    // Curves below FirstInput get no input here, because InputOf answers the chart itself for
    // them. With FirstInput at 2, curve 1 is fed by the chart's own source and the inputs start at
    // curve 2.
    for (int i = FLook.FirstInput; i <= MaxCurves; ++i) {
        auto* input = new TBRElement(this);
        input->Attached = true;
        input->Direction = fdNumberIn;
        input->TypeName = QString::fromLatin1(FLook.InputType) + QString::number(i);
        input->Refresh = false;
        input->Calculated = FLook.InputsCalculated;
        input->hide();
        CurveInputs[static_cast<std::size_t>(i)] = input;
    }
    ControlInput = new TAttachedBRElement(this);
    ControlInput->Attached = true;
    ControlInput->Direction = fdTextIn;
    ControlInput->TypeName = QString::fromLatin1(FLook.ControlType);
    ControlInput->Refresh = false;
    ControlInput->OnText = [this](TAttachedBRElement*) { ControlText(); };
    ControlInput->hide();
}

// Must have run for each number from 1 to MaxCurves before FinishChart, because ApplyCurveQty and
// ApplyAxisTransforms use every slot without a null check.
void TBRChart::AddCurve(int i, QCPAbstractPlottable* curve)
{
    FCurves[static_cast<std::size_t>(i)] = curve;
    StyleCurve(i);
}

// Last step of building a chart, after the curves have been added. Refresh is switched on at the
// very end, when counts, axis ranges and layout are in place.
void TBRChart::FinishChart()
{
    ApplyCurveQty();
    ApplyAxisQty();
    ApplyAxisTransforms();
    PanelResize(this);
    TEditComp::CreateForElement(this);
    Refresh = true;
}

// Callers need not know which curve the chart feeds itself, but a setter must compare the result
// with this where the two cases differ, as SetCurveSource does.
TBRElement* TBRChart::InputOf(int i)
{
    return i < FLook.FirstInput ? this : CurveInputs[static_cast<std::size_t>(i)];
}

void TBRChart::Replot()
{
    Plot->QueueReplot();
}

// The accessors have no index parameter, so the caller sets EntryIndex before calling one. A
// number outside the range lands on the nearest valid slot: 0 becomes 1 for a curve, but stays 0
// for decimals, where it means the X axis.
int TBRChart::Index(int lo, int hi)
{
    return std::clamp(TFileLoad::EntryIndex, lo, hi);
}

// --- counts ---

void TBRChart::ApplyCurveQty()
{
    // Surplus curves are hidden and not removed, so their colour, strength and axis are still
    // there when the count goes up again.
    for (int i = 1; i <= MaxCurves; ++i)
        FCurves[static_cast<std::size_t>(i)]->setVisible(i <= FCurveQty);
    CurveQtyApplied();
    Replot();
}

void TBRChart::UpdateCurveEntries()
{
    // Entries of curves beyond the count are switched off in the file set: with 2 curves,
    // curve3Color is inactive and curve2Color active.
    for (int i = 1; i <= MaxCurves; ++i) {
        const std::string n = std::to_string(i);
        const bool active = i <= FCurveQty;
        for (const std::string& key :
             {FLook.CurveSourceKey + n, "curve" + n + "Color", "curve" + n + "Strength", "curve" + n + "axis"})
            uElementClass::SetEntryActive(FileSet, key, active);
    }
    // The rows exist only while a listing does, so without one just the entries change. Curve 1
    // cannot be switched off, hence the start at row 2.
    if (TEEListing* listing = FRows.Listing.Get()) {
        ShowRows(FRows.Curves, FCurveQty, 2);
        TEEListing::Arrange(listing);
    }
}

void TBRChart::ApplyAxisQty()
{
    // Axis 1 is left out because at least one axis is always in use.
    for (int i = 2; i <= MaxAxes; ++i)
        FYAxes[static_cast<std::size_t>(i)]->setVisible(i <= FAxisQty);
    // These are the ends of entry names, joined as in axis2YMin. Their spelling is part of the
    // key, so a changed suffix would no longer find its entry.
    static const char* const suffixes[] = {"Titel",   "ShowLabel",  "Left",  "YMin",      "YMax",     "YSpacing",
                                           "Decimal", "FixDecimal", "color", "ScaleFont", "TitelFont"};
    for (int i = 1; i <= MaxAxes; ++i)
        for (const char* suffix : suffixes)
            uElementClass::SetEntryActive(FileSet, "axis" + std::to_string(i) + suffix, i <= FAxisQty);
    if (FRows.Listing.Get()) {
        ShowRows(FRows.Axes, FAxisQty, 2);
        if (TEEEintrag* row = FRows.AxisQty.data())
            TEEListing::Arrange(row->Listing);
    }
    Replot();
}

// --- Y axes ---

void TBRChart::ApplyAxisTransforms()
{
    // A curve whose axis is no longer in use moves to axis 1, and the reference writes that back.
    // With the count lowered from 3 to 2, a curve on axis 3 goes to 1 and stays there even if the
    // count returns to 3.
    for (int c = 1; c <= MaxCurves; ++c) {
        int& axis = FCurveAxis[static_cast<std::size_t>(c)];
        if (axis < 1 || axis > FAxisQty)
            axis = 1;
        FCurves[static_cast<std::size_t>(c)]->setValueAxis(FYAxes[static_cast<std::size_t>(axis)]);
    }
    // Every axis shows the same fraction of its own range, so zoom and pan
    // keep the curves in place against each other.
    for (int i = 1; i <= MaxAxes; ++i) {
        const auto n = static_cast<std::size_t>(i);
        // With a view from 0.25 to 0.75, an axis from 0 to 10 shows 2.5 to 7.5, and one from 100
        // to 300 shows 150 to 250.
        FYAxes[n]->setRange(FYMin[n] + FYViewLo * FYSpan[n], FYMin[n] + FYViewHi * FYSpan[n]);
    }
    Replot();
}

void TBRChart::SetYRange(int i, double lo, double hi)
{
    const auto n = static_cast<std::size_t>(i);
    // The zoomed view keeps its fraction of the new range.
    QCPAxis* first = FYAxes[1];
    // The fractions are read back from axis 1 before its minimum and span change below; afterwards
    // the old view could not be worked out. Axis 1 from 0 to 10, zoomed to 2 to 4, gives 0.2 and
    // 0.4, and a new range of 0 to 100 then shows 20 to 40. A zero span is skipped because it
    // would be the divisor.
    if (Plot->Zoomed() && FYSpan[1] != 0) {
        FYViewLo = (first->range().lower - FYMin[1]) / FYSpan[1];
        FYViewHi = (first->range().upper - FYMin[1]) / FYSpan[1];
    }
    FYMin[n] = lo;
    FYMax[n] = hi;
    FYSpan[n] = hi - lo;
    // The marks' grid starts at the range's low end, so both ends are marked.
    FYTickers[n]->Source.DefaultExtentMin = lo;
    FYTickers[n]->Source.DefaultExtentMax = hi;
    // All axes are set again, not just this one, since the fractions may have been renewed above.
    ApplyAxisTransforms();
}

// Reached through the plot's OnRestore. The fractions go back to the full range first, because
// ApplyAxisTransforms computes the Y ranges from them.
void TBRChart::RestoreView()
{
    FYViewLo = 0;
    FYViewHi = 1;
    RestoreXView();
    ApplyAxisTransforms();
}

// A QCPAxis gets its side when it is created, so changing sides means adding a new axis, moving
// over what hung on the old one and removing that. If the side is already right, nothing is
// touched.
void TBRChart::PlaceAxis(int i, bool left)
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
    // The curves must leave the old axis before it is removed, because removeAxis deletes it and
    // they would be left pointing at it. The same holds for the plot's own yAxis pointer below.
    for (QCPAbstractPlottable* curve : FCurves)
        if (curve && curve->valueAxis() == old)
            curve->setValueAxis(axis);
    if (Plot->yAxis == old)
        Plot->yAxis = axis;
    Plot->axisRect()->removeAxis(old);
    // The plot was given a list of axis pointers that still contains the removed one, so it gets a
    // fresh list.
    Plot->SetMovedAxes(Plot->xAxis, {FYAxes.begin() + 1, FYAxes.end()});
    Replot();
}

QString TBRChart::FormatMark(int index, double value, double zoom) const
{
    // An empty text for an axis that is not in use; index 0, the X axis, always passes.
    if (index < 0 || index > FAxisQty)
        return {};
    const auto n = static_cast<std::size_t>(index);
    return QString::fromStdString(uFixedIntervalChartSource::FormatMark(value, zoom, FDecimals[n], FFixedDecimals[n]));
}

// --- title, layout and frame ---

void TBRChart::UpdateTitle()
{
    // With both parts shown, a name of Motor and a unit of V give "Motor in V"; an empty unit adds
    // nothing.
    QString text;
    if (FShowName)
        text = Denom;
    if (FShowUnit && !FUnitText.isEmpty())
        text += QStringLiteral(" in ") + FUnitText;
    if (FShowName || FShowUnit) {
        TitleLabel->setText(text);
        // The height comes from the label's present font, so a font change must reach the label
        // before this runs, as in SetFont.
        FLabelHeight = uDrawHelpers::TextHeightOf(TitleLabel->font());
        TitleLabel->resize(TitleLabel->width(), FLabelHeight);
        TitleLabel->show();
    } else {
        // A height of 0 tells PanelResize that there is no title and that the plot may fill the
        // whole inside of the frame.
        FLabelHeight = 0;
        TitleLabel->hide();
    }
    PanelResize(this);
}

void TBRChart::UpdateLabels()
{
    UpdateTitle();
}

void TBRChart::SourceChanged()
{
    UpdateTitle();
}

void TBRChart::PanelResize(QObject*)
{
    if (!Plot)
        return; // the base constructor's first resize
    // For a chart of 300 by 200 with a frame of 1 and a title 15 high, the plot starts at y 21 and
    // is 177 high, ending at 198. Without a title it starts at 1 and is 198 high. The limits at 0
    // keep the sizes from going negative when the element is smaller than its frame and title.
    const int fw = FrameWidth;
    const int w = std::max(width() - 2 * fw, 0);
    if (FLabelHeight == 0)
        Plot->setGeometry(fw, fw, w, std::max(height() - 2 * fw, 0));
    else
        Plot->setGeometry(fw, FLabelHeight + fw + 5, w, std::max(height() - 2 * fw - FLabelHeight - 6, 0));
    TitleLabel->setGeometry(fw + 6, fw + 3, std::max(width() - 2 * fw - 6, 0), TitleLabel->height());
}

void TBRChart::ShowCompileState()
{
    if (Attached)
        return;
    if (Disabled) {
        Frame.PenColor = 0xC0C0C0;
        update();
        return;
    }
    bool neutral = Neutral;
    // Where the chart itself feeds curve 1, a neutral chart counts as good, just as a neutral
    // input does. Where each curve has its own input, the chart's own Compiled flag is required.
    bool good = Compiled || (FLook.FirstInput > 1 && Neutral);
    // Only the inputs of curves in use count, so a faulty source on a hidden curve does not colour
    // the frame. The first colour needs everything neutral, the second takes a mix of compiled and
    // neutral, and a single input that is neither gives the third.
    for (int i = FLook.FirstInput; i <= FCurveQty; ++i) {
        const TBRElement* input = CurveInputs[static_cast<std::size_t>(i)];
        neutral = neutral && input->Neutral;
        good = good && (input->Compiled || input->Neutral);
    }
    Frame.PenColor = neutral ? 0xC0C0C0 : good ? 0x85C47D : 0x2222BD;
    update();
}

void TBRChart::SetBckGndColor(TColor& color)
{
    // The plot paints its own background over the element, so the colour has to be set on both.
    Plot->setBackground(Color(color));
    TBRElement::SetBckGndColor(color);
}

// --- control channel ---

void TBRChart::ControlText()
{
    // The commands act in the GUI thread, between two refreshes.
    const std::string text = ControlInput->GetText().toStdString();
    // The command is only posted here and carried out in HandleValueMessage. A text that matches
    // neither word is ignored.
    if (uStrSearch::MatchAtNoCase(text, "clear", 1))
        PostValueMessage(this, ccClear, FControlMessage);
    else if (uStrSearch::MatchAtNoCase(text, "reset", 1))
        PostValueMessage(this, ccReset, FControlMessage);
}

void TBRChart::HandleValueMessage(std::int32_t arg)
{
    FControlMessage.Handled(arg);
    if (arg == ccClear)
        ClearCurves();
    else if (arg == ccReset)
        ResetChart();
}

void TBRChart::ClearCurves()
{
    // Hidden curves are cleared too, so one that is shown later does not come back with values
    // from before the clear.
    for (int i = 1; i <= MaxCurves; ++i)
        ClearCurve(i);
    Replot();
}

// --- accessors: curves ---

void TBRChart::GetCurveSource(std::string& value)
{
    InputOf(Index(1, MaxCurves))->GetSource(value);
}

void TBRChart::SetCurveSource(std::string& value)
{
    TBRElement* input = InputOf(Index(1, MaxCurves));
    input->SetSource(value);
    // The steps below are for a separate input only; a source set on the chart itself ends with
    // its own SetSource.
    if (input == this)
        return;
    SourceChanged();
    NotifyChanged(this);
}

void TBRChart::GetCurveColor(TColor& value)
{
    value = FColors[static_cast<std::size_t>(Index(1, MaxCurves))];
}

void TBRChart::SetCurveColor(TColor& value)
{
    const int i = Index(1, MaxCurves);
    FColors[static_cast<std::size_t>(i)] = value;
    StyleCurve(i);
    Replot();
    NotifyChanged(this);
}

void TBRChart::GetCurveStrength(int& value)
{
    value = FStrength[static_cast<std::size_t>(Index(1, MaxCurves))];
}

void TBRChart::SetCurveStrength(int& value)
{
    const int i = Index(1, MaxCurves);
    // The limit changes the caller's variable as well, so the caller sees the strength really
    // used: 80 comes back as 50.
    uConvert::LimitInt(value, 1, 50);
    FStrength[static_cast<std::size_t>(i)] = value;
    StyleCurve(i);
    Replot();
    NotifyChanged(this);
}

void TBRChart::GetCurveAxis(int& value)
{
    const int axis = FCurveAxis[static_cast<std::size_t>(Index(1, MaxCurves))];
    // Answers 1 for an axis out of use but leaves the stored number alone; ApplyAxisTransforms is
    // what rewrites it.
    value = axis > FAxisQty ? 1 : axis;
}

void TBRChart::SetCurveAxis(int& value)
{
    const auto n = static_cast<std::size_t>(Index(1, MaxCurves));
    // Falls back to axis 1 and not to the nearest one: with 2 axes in use, asking for 3 gives 1.
    if (value < 1 || value > FAxisQty)
        value = 1;
    FCurveAxis[n] = value;
    FCurves[n]->setValueAxis(FYAxes[static_cast<std::size_t>(value)]);
    Replot();
    NotifyChanged(this);
}

// Reading the count also brings the curve entries and editor rows into line with it, so this
// getter is not free of side effects. GetAxisQty does the same for the axes.
void TBRChart::GetCurveQty(int& value)
{
    value = FCurveQty;
    UpdateCurveEntries();
}

void TBRChart::SetCurveQty(int& value)
{
    if (value == FCurveQty)
        return;
    uConvert::LimitInt(value, 1, MaxCurves);
    FCurveQty = value;
    ApplyCurveQty();
    UpdateCurveEntries();
}

void TBRChart::GetAxisQty(int& value)
{
    value = FAxisQty;
    ApplyAxisQty();
}

void TBRChart::SetAxisQty(int& value)
{
    uConvert::LimitInt(value, 1, MaxAxes);
    if (value == FAxisQty)
        return;
    FAxisQty = value;
    // The new count must be stored before both calls. The first shows or hides axes, the second
    // moves curves off the axes that dropped out.
    ApplyAxisQty();
    ApplyAxisTransforms();
    NotifyChanged(this);
}

// --- accessors: title and element ---

void TBRChart::GetControlSource(std::string& value)
{
    ControlInput->GetSource(value);
}

void TBRChart::SetControlSource(std::string& value)
{
    ControlInput->SetSource(value);
}

void TBRChart::GetUnit(std::string& value)
{
    value = FUnitText.toStdString();
}

void TBRChart::SetUnit(std::string& value)
{
    FUnitText = QString::fromStdString(value).left(MaxUnitChars);
    UpdateTitle();
    NotifyChanged(this);
}

void TBRChart::GetShowName(bool& value)
{
    value = FShowName;
}

void TBRChart::SetShowName(bool& value)
{
    FShowName = value;
    UpdateTitle();
    NotifyChanged(this);
}

void TBRChart::GetShowUnit(bool& value)
{
    value = FShowUnit;
}

void TBRChart::SetShowUnit(bool& value)
{
    FShowUnit = value;
    UpdateTitle();
    NotifyChanged(this);
}

void TBRChart::GetFont(TFont& value)
{
    value = FFont;
}

// The font goes to the title and also to the marks of the X axis and Y axis 1; the other Y axes
// keep their own scale fonts. It is copied into the present mark font, so whatever CopyFont leaves
// alone survives.
void TBRChart::SetFont(TFont& value)
{
    FFont = value;
    for (QCPAxis* axis : {Plot->xAxis, FYAxes[1]}) {
        TFont mark = TickFont(axis);
        uDrawHelpers::CopyFont(mark, value);
        SetTickFont(axis, mark);
    }
    uElementClass::ApplyLabelFont(TitleLabel, value);
    // The new font can change the title's height, so title and plot are laid out again.
    UpdateTitle();
    NotifyChanged(this);
}

void TBRChart::GetCurveBackColor(TColor& value)
{
    value = FCurveBackColor;
}

void TBRChart::SetCurveBackColor(TColor& value)
{
    FCurveBackColor = value;
    Plot->axisRect()->setBackground(Color(value));
    Replot();
    NotifyChanged(this);
}

// --- accessors: X axis ---

void TBRChart::GetXAxisTitle(std::string& value)
{
    value = FXTitle.toStdString();
}

void TBRChart::SetXAxisTitle(std::string& value)
{
    FXTitle = QString::fromStdString(value);
    ApplyAxisTitle(0);
    NotifyChanged(this);
}

void TBRChart::GetShowXAxisTitle(bool& value)
{
    value = FShowXTitle;
}

void TBRChart::SetShowXAxisTitle(bool& value)
{
    FShowXTitle = value;
    ApplyAxisTitle(0);
    NotifyChanged(this);
}

// Number 0 is the X axis, higher ones are Y axes. A hidden title is an empty label while its text
// stays in the field, ready to be shown again.
void TBRChart::ApplyAxisTitle(int i)
{
    if (i == 0) {
        Plot->xAxis->setLabel(FShowXTitle ? FXTitle : QString());
    } else {
        const auto n = static_cast<std::size_t>(i);
        FYAxes[n]->setLabel(FAxisShowTitle[n] ? FAxisTitle[n] : QString());
    }
    Replot();
}

void TBRChart::GetSpacingX(int& value)
{
    value = FSpacingX;
}

void TBRChart::SetSpacingX(int& value)
{
    // At least one interval; 0 or a negative number becomes 1, also in the caller's variable.
    value = std::max(value, 1);
    FSpacingX = value;
    FXTicker->Source.IntervalCount = value;
    XSpacingApplied();
    Replot();
    NotifyChanged(this);
}

void TBRChart::GetDecimals(int& value)
{
    value = FDecimals[static_cast<std::size_t>(Index(0, MaxAxes))];
}

void TBRChart::SetDecimals(int& value)
{
    const auto n = static_cast<std::size_t>(Index(0, MaxAxes));
    uConvert::LimitInt(value, 0, 20);
    // An unchanged value saves the replot, but the change is reported either way.
    if (value != FDecimals[n]) {
        FDecimals[n] = value;
        Replot();
    }
    NotifyChanged(this);
}

void TBRChart::GetFixedDecimals(bool& value)
{
    value = FFixedDecimals[static_cast<std::size_t>(Index(0, MaxAxes))];
}

void TBRChart::SetFixedDecimals(bool& value)
{
    const auto n = static_cast<std::size_t>(Index(0, MaxAxes));
    if (value != FFixedDecimals[n]) {
        FFixedDecimals[n] = value;
        Replot();
    }
    NotifyChanged(this);
}

void TBRChart::GetXAxisColor(TColor& value)
{
    value = FXAxisColor;
}

void TBRChart::SetXAxisColor(TColor& value)
{
    FXAxisColor = value;
    Plot->xAxis->setTickPen(QPen(Color(value)));
    Plot->xAxis->setBasePen(QPen(Color(value)));
    Replot();
    NotifyChanged(this);
}

void TBRChart::GetXAxisLabelFont(TFont& value)
{
    value = TickFont(Plot->xAxis);
}

void TBRChart::SetXAxisLabelFont(TFont& value)
{
    SetTickFont(Plot->xAxis, value);
    Replot();
    NotifyChanged(this);
}

void TBRChart::GetXAxisTitleFont(TFont& value)
{
    value = TitleFont(Plot->xAxis);
}

void TBRChart::SetXAxisTitleFont(TFont& value)
{
    SetTitleFont(Plot->xAxis, value);
    Replot();
    NotifyChanged(this);
}

// --- accessors: Y axes ---

void TBRChart::GetAxisTitle(std::string& value)
{
    value = FAxisTitle[static_cast<std::size_t>(Index(1, MaxAxes))].toStdString();
}

void TBRChart::SetAxisTitle(std::string& value)
{
    const int i = Index(1, MaxAxes);
    FAxisTitle[static_cast<std::size_t>(i)] = QString::fromStdString(value);
    ApplyAxisTitle(i);
    NotifyChanged(this);
}

void TBRChart::GetAxisShowTitle(bool& value)
{
    value = FAxisShowTitle[static_cast<std::size_t>(Index(1, MaxAxes))];
}

void TBRChart::SetAxisShowTitle(bool& value)
{
    const int i = Index(1, MaxAxes);
    FAxisShowTitle[static_cast<std::size_t>(i)] = value;
    ApplyAxisTitle(i);
    NotifyChanged(this);
}

void TBRChart::GetAxisLeft(bool& value)
{
    value = FYAxes[static_cast<std::size_t>(Index(1, MaxAxes))]->axisType() == QCPAxis::atLeft;
}

void TBRChart::SetAxisLeft(bool& value)
{
    PlaceAxis(Index(1, MaxAxes), value);
    NotifyChanged(this);
}

void TBRChart::GetAxisYMin(double& value)
{
    value = FYMin[static_cast<std::size_t>(Index(1, MaxAxes))];
}

void TBRChart::SetAxisYMin(double& value)
{
    SetYMinAt(Index(1, MaxAxes), value);
}

// From a range of 0 to 10, a minimum of -5 gives -5 to 10, while 12 gives 12 to 22. Minimum and
// maximum can therefore be set in either order: 20 and 25 end as 20 to 25 both ways.
void TBRChart::SetYMinAt(int i, double value)
{
    const auto n = static_cast<std::size_t>(i);
    // A minimum at or above the maximum (or not comparable) keeps the width.
    const double hi = value < FYMax[n] ? FYMax[n] : value + FYSpan[n];
    SetYRange(i, value, hi);
    NotifyChanged(this);
}

void TBRChart::GetAxisYMax(double& value)
{
    value = FYMax[static_cast<std::size_t>(Index(1, MaxAxes))];
}

void TBRChart::SetAxisYMax(double& value)
{
    SetYMaxAt(Index(1, MaxAxes), value);
}

// Mirror of SetYMinAt: from 0 to 10, a maximum of -3 moves the minimum along and gives -13 to -3.
void TBRChart::SetYMaxAt(int i, double value)
{
    const auto n = static_cast<std::size_t>(i);
    const double lo = value > FYMin[n] ? FYMin[n] : value - FYSpan[n];
    SetYRange(i, lo, value);
    NotifyChanged(this);
}

void TBRChart::GetAxisYSpacing(int& value)
{
    value = FYTickers[static_cast<std::size_t>(Index(1, MaxAxes))]->Source.IntervalCount;
}

void TBRChart::SetAxisYSpacing(int& value)
{
    SetYSpacingAt(Index(1, MaxAxes), value);
}

void TBRChart::SetYSpacingAt(int i, int& value)
{
    if (FLook.YSpacingAtLeastOne)
        value = std::max(value, 1);
    // An axis out of use keeps its old spacing, unlike its minimum and maximum, which are stored
    // regardless. The axis count therefore has to be set before the spacing of a further axis.
    if (i > FAxisQty)
        return;
    FYTickers[static_cast<std::size_t>(i)]->Source.IntervalCount = value;
    Replot();
    NotifyChanged(this);
}

void TBRChart::GetAxisColor(TColor& value)
{
    value = FAxisColors[static_cast<std::size_t>(Index(1, MaxAxes))];
}

void TBRChart::SetAxisColor(TColor& value)
{
    const auto n = static_cast<std::size_t>(Index(1, MaxAxes));
    // The stored colour is what StyleYAxis uses when the axis is replaced on changing sides; the
    // pens alone would be lost with the old axis.
    FAxisColors[n] = value;
    FYAxes[n]->setTickPen(QPen(Color(value)));
    FYAxes[n]->setBasePen(QPen(Color(value)));
    Replot();
    NotifyChanged(this);
}

void TBRChart::GetAxisScaleFont(TFont& value)
{
    value = TickFont(FYAxes[static_cast<std::size_t>(Index(1, MaxAxes))]);
}

void TBRChart::SetAxisScaleFont(TFont& value)
{
    SetTickFont(FYAxes[static_cast<std::size_t>(Index(1, MaxAxes))], value);
    Replot();
    NotifyChanged(this);
}

void TBRChart::GetAxisTitleFont(TFont& value)
{
    value = TitleFont(FYAxes[static_cast<std::size_t>(Index(1, MaxAxes))]);
}

void TBRChart::SetAxisTitleFont(TFont& value)
{
    QCPAxis* axis = FYAxes[static_cast<std::size_t>(Index(1, MaxAxes))];
    TFont font = TitleFont(axis);
    // Merged into the present title font, whereas SetAxisScaleFont hands the new font over as it
    // is.
    uDrawHelpers::CopyFont(font, value);
    SetTitleFont(axis, font);
    Replot();
    NotifyChanged(this);
}

// Axis 1 from the main page.
void TBRChart::GetAxis1YMin(double& value)
{
    value = FYMin[1];
}

// Fixed to axis 1, so EntryIndex plays no part here, but the rules of the shared helper apply as
// they do for the indexed entry.
void TBRChart::SetAxis1YMin(double& value)
{
    SetYMinAt(1, value);
}

void TBRChart::GetAxis1YMax(double& value)
{
    value = FYMax[1];
}

void TBRChart::SetAxis1YMax(double& value)
{
    SetYMaxAt(1, value);
}

void TBRChart::GetAxis1YSpacing(int& value)
{
    value = FYTickers[1]->Source.IntervalCount;
}

void TBRChart::SetAxis1YSpacing(int& value)
{
    SetYSpacingAt(1, value);
}

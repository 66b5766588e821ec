#pragma once
// What the chart elements share: the plot under an optional title line, up
// to 10 curves whose formulas sit in hidden input sub-elements, up to 6 Y
// axes each with its own range (zoom and pan move them all by the same
// fraction), the X-axis marks, the control channel whose commands act in
// the GUI thread, and the keys and property pages of curves and axes.
#include "elements/charts/uChartPlot.h"
#include "foundation/uDrawHelpers.h"
#include "foundation/uFileLoad.h"
#include "foundation/uKeyedText.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"

#include <QLabel>
#include <QPointer>

#include <array>
#include <functional>

class TEEEintrag;
class TEESubListing;

class TBRChart : public TBRElement {
public:
    static constexpr int MaxCurves = 10;
    static constexpr int MaxAxes = 6;
    static constexpr int PointLimit = 100000;
    static constexpr int TrimBlock = 5000;
    static constexpr TColor ChartColor = 0xF0F0F0;
    static constexpr TColor PlotColor = 0xFFFFFF;
    static constexpr TColor GridColor = 0x808080;
    static constexpr std::array<TColor, MaxCurves + 1> DefaultColors{
        0, 0x1C46F0, 0x926221, 0x0F8815, 0x4E34A7, 0x05CCFE, 0x000040, 0x6A6A6A, 0x8000FF, 0xFF8000, 0xFFFF00};

    // The commands of the control channel, handed to the GUI thread.
    enum TControlCommand : std::int32_t { ccClear = 1, ccReset = 2 };

    // How a chart class names and builds its parts.
    struct TLook {
        int FirstInput;             // curves below it are the element's own formula
        const char* InputType;      // type name of input i: this followed by i
        bool InputsCalculated;      // inputs listen to their channels
        const char* ControlType;    // type name of the control input
        bool YSpacingAtLeastOne;    // Y intervals below 1 become 1
        const char* CurveSourceKey; // key prefix of the curve formulas
    };

    // The property rows that follow the counts, one set per class.
    struct TRows {
        TClassListing Listing;
        std::array<QPointer<TEEEintrag>, MaxCurves + 1> Curves;
        std::array<QPointer<TEEEintrag>, MaxAxes + 1> Axes;
        QPointer<TEEEintrag> AxisQty;
    };

    TBRChart(QWidget* owner, const TLook& look, TRows& rows);
    ~TBRChart() override;

    void UpdateLabels() override;
    void SourceChanged() override;
    void PanelResize(QObject* sender) override;
    void ShowCompileState() override;
    void HandleValueMessage(std::int32_t arg) override;
    void SetBckGndColor(TColor& color) override;

    // The thread that delivers the control text.
    void ControlText();
    void ClearCurves();
    virtual void ResetChart() = 0;
    void ApplyAxisTransforms();
    void UpdateTitle();

    // --- accessors (indexed ones read TFileLoad::EntryIndex) ---
    void GetCurveSource(std::string& value);
    void SetCurveSource(std::string& value);
    void GetCurveColor(TColor& value);
    void SetCurveColor(TColor& value);
    void GetCurveStrength(int& value);
    void SetCurveStrength(int& value);
    void GetCurveAxis(int& value);
    void SetCurveAxis(int& value);
    void GetCurveQty(int& value);
    void SetCurveQty(int& value);
    void GetAxisQty(int& value);
    void SetAxisQty(int& value);
    void GetControlSource(std::string& value);
    void SetControlSource(std::string& value);
    void GetUnit(std::string& value);
    void SetUnit(std::string& value);
    void GetShowName(bool& value);
    void SetShowName(bool& value);
    void GetShowUnit(bool& value);
    void SetShowUnit(bool& value);
    void GetFont(uDrawHelpers::TBRFont& value);
    void SetFont(uDrawHelpers::TBRFont& value);
    void GetCurveBackColor(TColor& value);
    void SetCurveBackColor(TColor& value);
    void GetXAxisTitle(std::string& value);
    void SetXAxisTitle(std::string& value);
    void GetShowXAxisTitle(bool& value);
    void SetShowXAxisTitle(bool& value);
    void GetSpacingX(int& value);
    void SetSpacingX(int& value);
    void GetDecimals(int& value);
    void SetDecimals(int& value);
    void GetFixedDecimals(bool& value);
    void SetFixedDecimals(bool& value);
    void GetXAxisColor(TColor& value);
    void SetXAxisColor(TColor& value);
    void GetXAxisLabelFont(uDrawHelpers::TBRFont& value);
    void SetXAxisLabelFont(uDrawHelpers::TBRFont& value);
    void GetXAxisTitleFont(uDrawHelpers::TBRFont& value);
    void SetXAxisTitleFont(uDrawHelpers::TBRFont& value);
    void GetAxisTitle(std::string& value);
    void SetAxisTitle(std::string& value);
    void GetAxisShowTitle(bool& value);
    void SetAxisShowTitle(bool& value);
    void GetAxisLeft(bool& value);
    void SetAxisLeft(bool& value);
    void GetAxisYMin(double& value);
    void SetAxisYMin(double& value);
    void GetAxisYMax(double& value);
    void SetAxisYMax(double& value);
    void GetAxisYSpacing(int& value);
    void SetAxisYSpacing(int& value);
    void GetAxisColor(TColor& value);
    void SetAxisColor(TColor& value);
    void GetAxisScaleFont(uDrawHelpers::TBRFont& value);
    void SetAxisScaleFont(uDrawHelpers::TBRFont& value);
    void GetAxisTitleFont(uDrawHelpers::TBRFont& value);
    void SetAxisTitleFont(uDrawHelpers::TBRFont& value);
    // Axis 1 on the main page, whatever the index.
    void GetAxis1YMin(double& value);
    void SetAxis1YMin(double& value);
    void GetAxis1YMax(double& value);
    void SetAxis1YMax(double& value);
    void GetAxis1YSpacing(int& value);
    void SetAxis1YSpacing(int& value);

    // --- state, for the owner's views and tests ---
    int CurveQty() const { return FCurveQty; }
    int AxisQty() const { return FAxisQty; }
    QCPAxis* YAxis(int i) const { return FYAxes.at(static_cast<std::size_t>(i)); }
    TMarkTicker* YTicker(int i) const { return FYTickers.at(static_cast<std::size_t>(i)).get(); }
    TMarkTicker* XTicker() const { return FXTicker.get(); }
    int LabelHeight() const { return FLabelHeight; }
    // The label text of a mark of the X axis (index 0) or of Y axis i.
    QString FormatMark(int index, double value, double zoom) const;

    QLabel* TitleLabel = nullptr;
    TChartPlot* Plot = nullptr;
    std::array<TBRElement*, MaxCurves + 1> CurveInputs{};
    TAttachedBRElement* ControlInput = nullptr;
    TBRElement* LastClone = nullptr;

protected:
    // What differs between the classes' sections and listings.
    struct TSectionParts {
        const char* SectionKey;
        TFLElemConstructor Create;
        const char* CurveSourceKey;
        std::function<void()> AfterDenom;     // own keys after "denom"
        std::function<void()> AfterShowUnit;  // own keys after "showUnit"
        std::function<void()> ScaleX;         // the two X-range keys
        std::function<void()> AfterXDecimals; // own keys after "axisXFixDecimal"
    };
    static void BuildSection(const TSectionParts& parts);

    struct TListingParts {
        // The class's captions, in the order the pages use them.
        TKeyedText Title, CurveQty, ScaleY, Spacing, SpacingX, SpacingY, Decimal, FixedDecimals, AxesSettings,
            XAxisSettings, YAxisSettings, AxisQty, AxisTitle, CurveSettings, CurveColor, CurveStrength, YAxis, Control,
            CurveBack, AxisColor, ScaleFont, TitleFont, Arrangement, Left, Description, ControlDescription;
        int DescriptionHeight;
        int ControlDescriptionHeight;
        const char* YAxisGap; // between the Y-axis caption and its number
        std::function<QString(int)> CurveCaption;
        std::function<void()> AfterName;    // own rows after the name
        std::function<void()> BeforeScales; // own rows before the two ranges
        std::function<void()> ScaleXRow;    // the X-range pair
        std::function<void()> AfterSpacing; // own rows after the spacing pair
        std::function<void()> CurvePageEnd; // own rows at the curve page's end
    };
    static void BuildChartListing(TRows& rows, const TListingParts& parts);

    // The curves, made by the class; plotted against the X axis and Y axis 1.
    void AddCurve(int i, QCPAbstractPlottable* curve);
    // Once the curves are there: counts, axes and layout applied.
    void FinishChart();
    QCPAbstractPlottable* CurveAt(int i) const { return FCurves[static_cast<std::size_t>(i)]; }
    virtual void StyleCurve(int i) = 0;
    virtual void ClearCurve(int i) = 0;
    // A new curve count: the class sizes its rows to it.
    virtual void CurveQtyApplied() = 0;
    // The restoring click: the class's X range, then every Y range.
    virtual void RestoreXView() = 0;
    virtual void XSpacingApplied() {}

    TBRElement* InputOf(int i);
    void ApplyCurveQty();
    void UpdateCurveEntries();
    void ApplyAxisQty();
    void SetYRange(int i, double lo, double hi);
    static int Index(int lo, int hi);
    void Replot();

    int FCurveQty = 1;
    int FAxisQty = 1;
    std::array<double, MaxAxes + 1> FYMin{};
    std::array<double, MaxAxes + 1> FYMax{};
    std::array<double, MaxAxes + 1> FYSpan{};
    std::array<int, MaxAxes + 1> FDecimals{};
    std::array<bool, MaxAxes + 1> FFixedDecimals{};
    std::array<int, MaxCurves + 1> FCurveAxis{};
    std::array<int, MaxCurves + 1> FStrength{};
    std::array<TColor, MaxCurves + 1> FColors{};
    std::array<QCPAxis*, MaxAxes + 1> FYAxes{};
    std::array<QSharedPointer<TMarkTicker>, MaxAxes + 1> FYTickers;
    QSharedPointer<TMarkTicker> FXTicker;
    int FSpacingX = 5;

private:
    void BuildPlot();
    void BuildAxes();
    void BuildInputs();
    void PlaceAxis(int i, bool left);
    void StyleYAxis(QCPAxis* axis, int i);
    void RestoreView();
    void ApplyAxisTitle(int i);
    void SetYMinAt(int i, double value);
    void SetYMaxAt(int i, double value);
    void SetYSpacingAt(int i, int& value);

    const TLook& FLook;
    TRows& FRows;
    std::array<QCPAbstractPlottable*, MaxCurves + 1> FCurves{};
    std::array<TColor, MaxAxes + 1> FAxisColors{};
    bool FShowName = false;
    bool FShowUnit = false;
    QString FUnitText;
    int FLabelHeight = 0;
    uDrawHelpers::TBRFont FFont;
    TColor FCurveBackColor = PlotColor;
    QString FXTitle;
    bool FShowXTitle = false;
    std::array<QString, MaxAxes + 1> FAxisTitle;
    std::array<bool, MaxAxes + 1> FAxisShowTitle{};
    TColor FXAxisColor = 0x000000;
    // A command repeated while its message is still on its way is not
    // posted again: a device sending "clear" as fast as it can must not fill
    // the GUI thread's queue; the message that arrives does the same.
    TMessageGate FControlMessage;
    // The view the restoring click puts back, as fractions of every Y range.
    double FYViewLo = 0;
    double FYViewHi = 1;
};

#pragma once
// The time chart: up to 10 curves against time. Curve 1 is the element's
// own formula, curves 2 to 10 those of hidden sub-elements. A sampling
// thread evaluates the formulas at a fixed period and queues one row per
// tick; the display refresh adds the rows to the curves, keeps each curve
// below a point limit and pages the time window as time passes. The curves
// spread over up to 6 Y axes, each with its own range. A control channel
// lets the device clear the curves or restart the time.
#include "elements/charts/uChartPlot.h"
#include "foundation/uBuffers.h"
#include "foundation/uDrawHelpers.h"
#include "foundation/uKeyedText.h"
#include "foundation/uTickCount.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"

#include <QLabel>

#include <array>
#include <atomic>
#include <memory>

namespace ubrtimechart {
inline constexpr TKeyedText smchtitel{"ubrtimechart.smchtitel", "Zeitdiagramm"};
inline constexpr TKeyedText smchanzkurven{"ubrtimechart.smchanzkurven", "Anzahl Kurven"};
inline constexpr TKeyedText smchperiode{"ubrtimechart.smchperiode", "Abtastperiode/Sek"};
inline constexpr TKeyedText smchscalex{"ubrtimechart.smchscalex", "Zeitskala X"};
inline constexpr TKeyedText smchscaley{"ubrtimechart.smchscaley", "Werteskala Y"};
inline constexpr TKeyedText smchspacing{"ubrtimechart.smchspacing", "Skalenteilung"};
inline constexpr TKeyedText smchtimedate{"ubrtimechart.smchtimedate", "Uhrzeit und Datum"};
inline constexpr TKeyedText smchdecimal{"ubrtimechart.smchdecimal", "Nachkommastellen"};
inline constexpr TKeyedText smchfixeddecim{"ubrtimechart.smchfixeddecim", "Feste Kommastellen"};
inline constexpr TKeyedText smchzeitx{"ubrtimechart.smchzeitx", "Zeit X"};
inline constexpr TKeyedText smchvaly{"ubrtimechart.smchvaly", "Wert Y"};
inline constexpr TKeyedText smchachseinst{"ubrtimechart.smchachseinst", "Achseneinstellungen"};
inline constexpr TKeyedText smchtachseinst{"ubrtimechart.smchtachseinst", "Einstellungen Zeitachse"};
inline constexpr TKeyedText smchyachseinst{"ubrtimechart.smchyachseinst", "Einstellungen Y-Achse "};
inline constexpr TKeyedText smchanzyachsen{"ubrtimechart.smchanzyachsen", "Anzahl Y-Achsen"};
inline constexpr TKeyedText smchachtitel{"ubrtimechart.smchachtitel", "Achsentitel"};
inline constexpr TKeyedText smchkurveneinst{"ubrtimechart.smchkurveneinst", "Einstellungen Kurve"};
inline constexpr TKeyedText smchkuvenfarbe{"ubrtimechart.smchkuvenfarbe", "Kurvenfabe"};
inline constexpr TKeyedText smchkurvenstaerke{"ubrtimechart.smchkurvenstaerke", "Linienstärke"};
inline constexpr TKeyedText smchyachse{"ubrtimechart.smchyachse", "Y-Achse"};
inline constexpr TKeyedText smchsteuerkanal{"ubrtimechart.smchsteuerkanal", "Steuerkanal"};
inline constexpr TKeyedText smchcurvebackcol{"ubrtimechart.smchcurvebackcol", "Kurvenhintergrund"};
inline constexpr TKeyedText smchin{"ubrtimechart.smchin", "Eingang Kurve"};
inline constexpr TKeyedText smchachsfarbe{"ubrtimechart.smchachsfarbe", "Achsfarbe"};
inline constexpr TKeyedText smchskalenfont{"ubrtimechart.smchskalenfont", "Skalenbeschriftung"};
inline constexpr TKeyedText smchtitelfont{"ubrtimechart.smchtitelfont", "Titelschriftart"};
inline constexpr TKeyedText smchanordnung{"ubrtimechart.smchanordnung", "Anordnung"};
inline constexpr TKeyedText smchlinks{"ubrtimechart.smchlinks", "linksseitig"};
// The step formats of the time-of-day axis; a quoted character is copied.
inline constexpr TKeyedText schformatms{"ubrtimechart.schformatms", "s\".\"zzz"};
inline constexpr TKeyedText schformatsec{"ubrtimechart.schformatsec", "nn\".\"ss"};
inline constexpr TKeyedText schformatmin{"ubrtimechart.schformatmin", "hh\":\"nn"};
inline constexpr TKeyedText schformathour{"ubrtimechart.schformathour", "dd\".\" hh\":\"00"};
inline constexpr TKeyedText schformatday{"ubrtimechart.schformatday", "dd\".\"mm\".\""};
inline constexpr TKeyedText schformatweek{"ubrtimechart.schformatweek", "dd\".\"mm\".\""};
inline constexpr TKeyedText schformatmonth{"ubrtimechart.schformatmonth", "mm\".\"yyyy"};
inline constexpr TKeyedText schformatyear{"ubrtimechart.schformatyear", "yyyy"};
inline constexpr TKeyedText smchdescr{
    "ubrtimechart.smchdescr",
    "Zeichnet Zahlenwerte (\"F\") auf, die sich aus der in Eingang definierten Berechnungsvorschrift bestimmen. "
    "Die Aufzeichnung erfolgt in Intervallen definiert in \"Abtastperiode\" (in Sekunden) aus dem internen "
    "Speicher, es ist keine Aktualisierung über den Eingang in gleichem Maße erforderlich. Es sind bis zu 10 "
    "Kurven mit mit bis zu 6 Y-Achsen möglich.\r\n"
    "Bsp: Eingang \"#5\" führt mit Befehl \"#5F12,3;\" zur Aufzeichnung von \"12,3\""};
inline constexpr TKeyedText smchsteuerkanaldescr{
    "ubrtimechart.smchsteuerkanaldescr",
    "Über den Steuerkanal kann das Diagramm von der Gegenstelle aus zurückgesetzt werden.\r\n"
    "Der Befehl 'clear' löscht alle Kurven, behält jedoch die Zeit seit Aufzeichnungsbeginn. Der Befehl 'Reset' "
    "löscht die Kurven und setzt die Zeit auf null zurück.\r\n"
    "Bsp.: Befehl #7SReset; mit Eingang #7"};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brtimechart.caption", "Zeitdiagramm"};
inline constexpr TKeyedText Texts[] = {
    smchtitel,         smchanzkurven,        smchperiode,     smchscalex,       smchscaley,      smchspacing,
    smchtimedate,      smchdecimal,          smchfixeddecim,  smchzeitx,        smchvaly,        smchachseinst,
    smchtachseinst,    smchyachseinst,       smchanzyachsen,  smchachtitel,     smchkurveneinst, smchkuvenfarbe,
    smchkurvenstaerke, smchyachse,           smchsteuerkanal, smchcurvebackcol, smchin,          smchachsfarbe,
    smchskalenfont,    smchtitelfont,        smchanordnung,   smchlinks,        schformatms,     schformatsec,
    schformatmin,      schformathour,        schformatday,    schformatweek,    schformatmonth,  schformatyear,
    smchdescr,         smchsteuerkanaldescr, menucaption};
} // namespace ubrtimechart

class TBRTimeChart : public TBRElement {
public:
    static constexpr int CatalogueNumber = 3;
    static constexpr const char* ClassName = "TBRTimeChart";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::Charts;
    static constexpr int MenuPlace = 1;
    static constexpr TKeyedText MenuCaption = ubrtimechart::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::TimeChart;
    static constexpr TKeyedTexts Texts = ubrtimechart::Texts;
    static constexpr const char* SectionKey = "BRTIMECHART";
    static constexpr int ClassKind = 3;
    static constexpr int DefaultWidth = 300;
    static constexpr int DefaultHeight = 200;
    static constexpr int MaxCurves = 10;
    static constexpr int MaxAxes = 6;
    static constexpr int BufferCapacity = 100;
    static constexpr int PointLimit = 100000;
    static constexpr int TrimBlock = 5000;
    static constexpr TColor ChartColor = 0xF0F0F0;
    static constexpr TColor PlotColor = 0xFFFFFF;
    static constexpr TColor GridColor = 0x808080;
    static constexpr std::array<TColor, MaxCurves + 1> DefaultColors{
        0, 0x1C46F0, 0x926221, 0x0F8815, 0x4E34A7, 0x05CCFE, 0x000040, 0x6A6A6A, 0x8000FF, 0xFF8000, 0xFFFF00};
    static constexpr int DescriptionHeight = 200;
    static constexpr int ControlDescriptionHeight = 160;

    // The commands of the control channel, handed to the GUI thread.
    enum TControlCommand : std::int32_t { ccClear = 1, ccReset = 2 };

    explicit TBRTimeChart(QWidget* owner);
    ~TBRTimeChart() override;

    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    static TFLSet* ClassSet();

    void UpdateDisplay() override;
    void ResetValue() override;
    void StreamStart() override;
    void StreamStop() override;
    void UpdateLabels() override;
    void SourceChanged() override;
    void PanelResize(QObject* sender) override;
    void Clone() override;
    TEEListing* GetEditorListing() override;
    void Retranslate() override;
    void ShowCompileState() override;
    void HandleValueMessage(std::int32_t arg) override;
    void SetBckGndColor(TColor& color) override;

    // Sampling thread: one row of curve values.
    void SampleTick(std::int64_t elapsedMs);
    // The thread that delivers the control text.
    void ControlText();

    void ClearCurves();
    void ResetChart();
    void RestartTime();
    void SetWindow(double lo, double hi);
    void ApplyTimeMode();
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
    void GetDutyCycle(double& value);
    void SetDutyCycle(double& value);
    void GetUseTimeDate(bool& value);
    void SetUseTimeDate(bool& value);
    void GetFont(uDrawHelpers::TBRFont& value);
    void SetFont(uDrawHelpers::TBRFont& value);
    void GetCurveBackColor(TColor& value);
    void SetCurveBackColor(TColor& value);
    void GetXAxisTitle(std::string& value);
    void SetXAxisTitle(std::string& value);
    void GetShowXAxisTitle(bool& value);
    void SetShowXAxisTitle(bool& value);
    void GetScaleTMin(double& value);
    void SetScaleTMin(double& value);
    void GetScaleTMax(double& value);
    void SetScaleTMax(double& value);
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
    TChartCurve* Curve(int i) const { return FCurves.at(static_cast<std::size_t>(i)); }
    QCPAxis* YAxis(int i) const { return FYAxes.at(static_cast<std::size_t>(i)); }
    QCPAxis* TimeAxis() const { return Plot->xAxis; }
    TMarkTicker* YTicker(int i) const { return FYTickers.at(static_cast<std::size_t>(i)).get(); }
    TMarkTicker* TimeTicker() const { return FTimeTicker.get(); }
    double WindowMin() const { return FWindowMin; }
    double WindowMax() const { return FWindowMax; }
    double PendingShift() const { return FPendingShift; }
    double SampleClock() const { return FSampleClock.load(); }
    bool UseTimeDate() const { return FUseTimeDate.load(); }
    double StartTime() const { return FStartTime; }
    int LabelHeight() const { return FLabelHeight; }
    TDoubleArrayBuffer& Buffer() { return FBuffer; }
    TCompareTimer& SampleTimer() { return *FTimer; }
    // The label text of a mark of the time axis (index 0) or of Y axis i.
    QString FormatMark(int index, double value, double zoom) const;

    QLabel* TitleLabel = nullptr;
    TChartPlot* Plot = nullptr;
    std::array<TBRElement*, MaxCurves + 1> CurveInputs{};
    TAttachedBRElement* ControlInput = nullptr;
    TBRElement* LastClone = nullptr;

private:
    static int Index(int lo, int hi);
    void BuildPlot();
    void BuildCurves();
    void BuildAxes();
    void ApplyCurveQty();
    void UpdateCurveEntries();
    void ApplyAxisQty();
    void PlaceAxis(int i, bool left);
    void StyleYAxis(QCPAxis* axis, int i);
    void RestoreView();
    void SetYRange(int i, double lo, double hi);
    void TrimCurve(QCPGraph* curve);
    void ApplyAxisTitle(int i);
    void SetCurveSourceAt(int i, std::string& value);
    double Now() const;

    int FCurveQty = 1;
    std::atomic<int> FSampledQty{1}; // what the sampling thread reads
    int FAxisQty = 1;
    std::atomic<double> FDutyCycle{0.2};
    std::atomic<bool> FUseTimeDate{false};
    double FScaleTMin = 0;
    double FScaleTMax = 20;
    double FTimeSpan = 20;
    std::array<double, MaxAxes + 1> FYMin{};
    std::array<double, MaxAxes + 1> FYMax{};
    std::array<double, MaxAxes + 1> FYSpan{};
    std::array<int, MaxAxes + 1> FDecimals{};
    std::array<bool, MaxAxes + 1> FFixedDecimals{};
    std::array<int, MaxCurves + 1> FCurveAxis{};
    std::array<int, MaxCurves + 1> FStrength{};
    std::array<TColor, MaxCurves + 1> FColors{};
    std::array<TColor, MaxAxes + 1> FAxisColors{};
    bool FShowName = false;
    bool FShowUnit = false;
    QString FUnitText;
    int FLabelHeight = 0;
    uDrawHelpers::TBRFont FFont;
    TColor FCurveBackColor = PlotColor;
    int FSpacingX = 5;
    QString FXTitle;
    bool FShowXTitle = false;
    std::array<QString, MaxAxes + 1> FAxisTitle;
    std::array<bool, MaxAxes + 1> FAxisShowTitle{};
    TColor FXAxisColor = 0x000000;
    // The view the restoring click puts back, as fractions of every Y range.
    double FYViewLo = 0;
    double FYViewHi = 1;

    // Time base.
    std::atomic<double> FSampleClock{0};
    double FStartTime = 0; // seconds since the epoch
    double FWindowMin = 0;
    double FWindowMax = 20;
    double FPendingShift = 0;

    std::array<TChartCurve*, MaxCurves + 1> FCurves{};
    std::array<QCPAxis*, MaxAxes + 1> FYAxes{};
    std::array<QSharedPointer<TMarkTicker>, MaxAxes + 1> FYTickers;
    QSharedPointer<TMarkTicker> FTimeTicker;
    QSharedPointer<TDateTimeMarkTicker> FDateTicker;

    TDoubleArrayBuffer FBuffer{BufferCapacity};
    // Ended first in the destructor, before any sub-element goes.
    std::unique_ptr<TCompareTimer> FTimer;
};

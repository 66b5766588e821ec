/*
 * Declares the time chart as a class over the shared chart base, with its translatable texts and
 * the constants that name, place and size it. Two threads meet in it: rows pass from the sampling
 * side to the display side through FBuffer, and the few settings both sides need are atomics. The
 * other settings are plain members with no lock. The limits of the time scale are settings of
 * their own, apart from the window now on view, and their setters pass a change on through
 * SetWindow or RestartTime, depending on the time mode.
 */
#pragma once
// The time chart: up to 10 curves against time. Curve 1 is the element's
// own formula, curves 2 to 10 those of hidden sub-elements. A sampling
// thread evaluates the formulas at a fixed period and queues one row per
// tick; the display refresh adds the rows to the curves, keeps each curve
// below a point limit and pages the time window as time passes. The curves
// spread over up to 6 Y axes, each with its own range. A control channel
// lets the device clear the curves or restart the time.
#include "elements/charts/uBRChart.h"
#include "foundation/uBuffers.h"
#include "foundation/uTickCount.h"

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
// The letters nn are the minutes, because mm is taken by the month in the day and month formats
// below.
inline constexpr TKeyedText schformatsec{"ubrtimechart.schformatsec", "nn\".\"ss"};
inline constexpr TKeyedText schformatmin{"ubrtimechart.schformatmin", "hh\":\"nn"};
inline constexpr TKeyedText schformathour{"ubrtimechart.schformathour", "dd\".\" hh\":\"00"};
inline constexpr TKeyedText schformatday{"ubrtimechart.schformatday", "dd\".\"mm\".\""};
// Has the same pattern as the day format but a key of its own, so a translation can change one
// without the other.
inline constexpr TKeyedText schformatweek{"ubrtimechart.schformatweek", "dd\".\"mm\".\""};
inline constexpr TKeyedText schformatmonth{"ubrtimechart.schformatmonth", "mm\".\"yyyy"};
inline constexpr TKeyedText schformatyear{"ubrtimechart.schformatyear", "yyyy"};
// The pieces are joined without a separator, so each needs its own trailing space or line break.
// The limits of 10 curves and 6 axes are written out in the text and have to follow any change of
// the real limits.
inline constexpr TKeyedText smchdescr{
    "ubrtimechart.smchdescr",
    "Zeichnet Zahlenwerte (\"F\") auf, die sich aus der in Eingang definierten Berechnungsvorschrift bestimmen. "
    "Die Aufzeichnung erfolgt in Intervallen definiert in \"Abtastperiode\" (in Sekunden) aus dem internen "
    "Speicher, es ist keine Aktualisierung über den Eingang in gleichem Maße erforderlich. Es sind bis zu 10 "
    "Kurven mit mit bis zu 6 Y-Achsen möglich.\r\n"
    "Bsp: Eingang \"#5\" führt mit Befehl \"#5F12,3;\" zur Aufzeichnung von \"12,3\""};
// The two commands differ here: one keeps the time since the start of recording, the other sets it
// back to zero. In the XY chart both do the same.
inline constexpr TKeyedText smchsteuerkanaldescr{
    "ubrtimechart.smchsteuerkanaldescr",
    "Über den Steuerkanal kann das Diagramm von der Gegenstelle aus zurückgesetzt werden.\r\n"
    "Der Befehl 'clear' löscht alle Kurven, behält jedoch die Zeit seit Aufzeichnungsbeginn. Der Befehl 'Reset' "
    "löscht die Kurven und setzt die Zeit auf null zurück.\r\n"
    "Bsp.: Befehl #7SReset; mit Eingang #7"};
// The key carries the prefix of the main form's menu item, not that of this namespace, yet the
// text belongs in the list below like the others.
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brtimechart.caption", "Zeitdiagramm"};
// Holds every text declared above. A new text that is left out still compiles, but then it is
// missing from the Texts that the class hands on.
inline constexpr TKeyedText Texts[] = {
    smchtitel,         smchanzkurven,        smchperiode,     smchscalex,       smchscaley,      smchspacing,
    smchtimedate,      smchdecimal,          smchfixeddecim,  smchzeitx,        smchvaly,        smchachseinst,
    smchtachseinst,    smchyachseinst,       smchanzyachsen,  smchachtitel,     smchkurveneinst, smchkuvenfarbe,
    smchkurvenstaerke, smchyachse,           smchsteuerkanal, smchcurvebackcol, smchin,          smchachsfarbe,
    smchskalenfont,    smchtitelfont,        smchanordnung,   smchlinks,        schformatms,     schformatsec,
    schformatmin,      schformathour,        schformatday,    schformatweek,    schformatmonth,  schformatyear,
    smchdescr,         smchsteuerkanaldescr, menucaption};
} // namespace ubrtimechart

// Members that the sampling thread shares with the display are atomics or go through FBuffer. A
// plain member such as FScaleTMin must stay with the thread that runs the settings and the
// display, or become atomic first.
class TBRTimeChart : public TBRChart {
public:
    static constexpr int CatalogueNumber = 3;
    static constexpr const char* ClassName = "TBRTimeChart";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::Charts;
    static constexpr int MenuPlace = 1;
    static constexpr TKeyedText MenuCaption = ubrtimechart::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::TimeChart;
    static constexpr TKeyedTexts Texts = ubrtimechart::Texts;
    // BuildFLSet names the project-file section with this key, so a changed key no longer matches
    // sections that are already saved.
    static constexpr const char* SectionKey = "BRTIMECHART";
    static constexpr int ClassKind = 3;
    static constexpr int DefaultWidth = 300;
    static constexpr int DefaultHeight = 200;
    // At one row per tick, 100 rows build up in 20 s with the default period of 0.2 s, but in 1 s
    // with the shortest period of 0.01 s. The time between two display refreshes matters most
    // there.
    static constexpr int BufferCapacity = 100;
    static constexpr int DescriptionHeight = 200;
    static constexpr int ControlDescriptionHeight = 160;

    explicit TBRTimeChart(QWidget* owner);
    ~TBRTimeChart() override;

    // Takes no owner, because BuildFLSet stores it in the section parts as a plain factory
    // function.
    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    // Returns what the class-wide row holder has at the moment; it does not build the listing
    // itself.
    static TEEListing* Listing();
    static TFLSet* ClassSet();

    void UpdateDisplay() override;
    void ResetValue() override;
    void StreamStart() override;
    void StreamStop() override;
    void Clone() override;
    TEEListing* GetEditorListing() override;
    void Retranslate() override;

    // Sampling thread: one row of curve values.
    void SampleTick(std::int64_t elapsedMs);

    void ResetChart() override;
    // The scale setters call this instead of SetWindow while the axis shows the time of day.
    void RestartTime();
    // Outside the time-of-day mode the scale setters call this with both limits, already put in
    // order so that lo lies below hi.
    void SetWindow(double lo, double hi);
    // SetUseTimeDate calls this after it has stored the new flag, and only if the flag has really
    // changed.
    void ApplyTimeMode();

    // --- accessors of the time base ---
    void GetDutyCycle(double& value);
    // Takes a reference because the value may be corrected: the period is limited and written
    // back, so the caller sees what was stored.
    void SetDutyCycle(double& value);
    void GetUseTimeDate(bool& value);
    void SetUseTimeDate(bool& value);
    void GetScaleTMin(double& value);
    void SetScaleTMin(double& value);
    void GetScaleTMax(double& value);
    void SetScaleTMax(double& value);

    // --- state, for the owner's views and tests ---
    TChartCurve* Curve(int i) const { return FCurves.at(static_cast<std::size_t>(i)); }
    QCPAxis* TimeAxis() const { return Plot->xAxis; }
    TMarkTicker* TimeTicker() const { return XTicker(); }
    double WindowMin() const { return FWindowMin; }
    double WindowMax() const { return FWindowMax; }
    double PendingShift() const { return FPendingShift; }
    double SampleClock() const { return FSampleClock.load(); }
    bool UseTimeDate() const { return FUseTimeDate.load(); }
    double StartTime() const { return FStartTime; }
    TDoubleArrayBuffer& Buffer() { return FBuffer; }
    // Dereferences FTimer without a check, so it may be called only while the timer exists.
    TCompareTimer& SampleTimer() { return *FTimer; }

protected:
    void StyleCurve(int i) override;
    void ClearCurve(int i) override;
    void CurveQtyApplied() override;
    void RestoreXView() override;
    void XSpacingApplied() override;

private:
    // One holder for the whole class, not one per element.
    static TRows& Rows();
    void TrimCurve(QCPGraph* curve);
    double Now() const;

    std::atomic<int> FSampledQty{1}; // what the sampling thread reads
    // Despite its name this is the sampling period in seconds, kept between 0.01 and 60 by its
    // setter.
    std::atomic<double> FDutyCycle{0.2};
    std::atomic<bool> FUseTimeDate{false};
    // The setters keep the minimum below the maximum and FTimeSpan equal to their difference. The
    // three starting values have to agree in the same way: 20 - 0 = 20.
    double FScaleTMin = 0;
    double FScaleTMax = 20;
    // Remembers the last width, so that a limit set beyond the other one can push that one along
    // by this amount.
    double FTimeSpan = 20;

    // Time base.
    std::atomic<double> FSampleClock{0};
    double FStartTime = 0; // seconds since the epoch
    // The window on view, kept apart from FScaleTMin and FScaleTMax because it moves on with time
    // while the settings stay.
    double FWindowMin = 0;
    double FWindowMax = 20;
    double FPendingShift = 0;

    // Indexed by the curve number, which starts at 1; the extra place 0 stays null.
    std::array<TChartCurve*, MaxCurves + 1> FCurves{};
    // QCustomPlot takes its tickers as shared pointers. Holding one here keeps the date ticker
    // alive while the axis uses another.
    QSharedPointer<TDateTimeMarkTicker> FDateTicker;

    // Declared before FTimer on purpose: members are destroyed in reverse order, so the timer goes
    // first and the buffer outlives it.
    TDoubleArrayBuffer FBuffer{BufferCapacity};
    // Ended first in the destructor, before any sub-element goes.
    std::unique_ptr<TCompareTimer> FTimer;
};

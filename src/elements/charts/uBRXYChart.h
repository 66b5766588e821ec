/*
 * Declares the XY chart, which has no timer or thread of its own: SetValue is what puts rows into
 * FBuffer, and UpdateDisplay takes them out and feeds the curves. CurveQtyApplied keeps the row
 * width in step with the number of curves. The X limits go from their setters through SetXWindow
 * to the axis. Both resets first draw the rows still waiting and then clear, so that old rows do
 * not come back as points at the next refresh.
 */
#pragma once
// The XY chart: up to 10 curves of points (x, y). The element's own formula
// gives x, hidden sub-elements hold the Y formulas. Each new x value takes
// one row (x and the current y of every curve) into a locked buffer on the
// thread that computed it; the display refresh adds one point per row to
// every shown curve. The view stays where the settings put it; a control
// channel lets the device clear the curves.
#include "elements/charts/uBRChart.h"
#include "elements/charts/uXYCurve.h"
#include "foundation/uBuffers.h"

#include <array>
#include <atomic>

namespace ubrxychart {
inline constexpr TKeyedText sxychtitel{"ubrxychart.sxychtitel", "XY-Diagramm"};
inline constexpr TKeyedText sxychanzkurven{"ubrxychart.sxychanzkurven", "Anzahl Kurven"};
inline constexpr TKeyedText sxychscalex{"ubrxychart.sxychscalex", "X-Achse"};
inline constexpr TKeyedText sxychscaley{"ubrxychart.sxychscaley", "Y-Achse"};
inline constexpr TKeyedText sxychspacing{"ubrxychart.sxychspacing", "Skalenteilung"};
inline constexpr TKeyedText sxychzeitx{"ubrxychart.sxychzeitx", "X"};
inline constexpr TKeyedText sxychvaly{"ubrxychart.sxychvaly", "Y"};
inline constexpr TKeyedText sxychkurvenlinie{"ubrxychart.sxychkurvenlinie", "Kurvenlinie"};
inline constexpr TKeyedText sxychachseinst{"ubrxychart.sxychachseinst", "Achseneinstellungen"};
inline constexpr TKeyedText sxychsteuerkanal{"ubrxychart.sxychsteuerkanal", "Steuerkanal"};
inline constexpr TKeyedText sxychcurvebackcol{"ubrxychart.sxychcurvebackcol", "Kurvenhintergrund"};
inline constexpr TKeyedText sxychkurveneinst{"ubrxychart.sxychkurveneinst", "Einstellungen Kurve"};
inline constexpr TKeyedText sxychkuvenfarbe{"ubrxychart.sxychkuvenfarbe", "Kurvenfabe"};
inline constexpr TKeyedText sxychkurvenstaerke{"ubrxychart.sxychkurvenstaerke", "Linienstärke"};
inline constexpr TKeyedText sxychyachse{"ubrxychart.sxychyachse", "Y-Achse"};
inline constexpr TKeyedText sxychxachseinst{"ubrxychart.sxychxachseinst", "Einstellungen X-Achse"};
inline constexpr TKeyedText sxychanzyachsen{"ubrxychart.sxychanzyachsen", "Anzahl Y-Achsen"};
inline constexpr TKeyedText sxychyachseinst{"ubrxychart.sxychyachseinst", "Einstellungen Y-Achse "};
inline constexpr TKeyedText sxychachtitel{"ubrxychart.sxychachtitel", "Achsentitel"};
inline constexpr TKeyedText sxychdecimal{"ubrxychart.sxychdecimal", "Nachkommastellen"};
inline constexpr TKeyedText sxychfixeddecim{"ubrxychart.sxychfixeddecim", "Feste Kommastellen"};
inline constexpr TKeyedText sxychachsfarbe{"ubrxychart.sxychachsfarbe", "Achsfarbe"};
inline constexpr TKeyedText sxychskalenfont{"ubrxychart.sxychskalenfont", "Skalenbeschriftung"};
inline constexpr TKeyedText sxychtitelfont{"ubrxychart.sxychtitelfont", "Titelschriftart"};
inline constexpr TKeyedText sxychanordnung{"ubrxychart.sxychanordnung", "Anordnung"};
inline constexpr TKeyedText sxychlinks{"ubrxychart.sxychlinks", "linksseitig"};
// The order told to the user, Y values first and X last, follows from SetValue: it reads the curve
// inputs at the moment x arrives, so a Y value sent later only counts for the next point.
inline constexpr TKeyedText sxychdescr{
    "ubrxychart.sxychdescr",
    "XY-Diagramm zur Anzeige von Punkten.\r\n"
    "Die Koordinaten ergeben sich aus den Eingängen X und Y. Ein Punkt wird immer dann eingetragen, wenn im "
    "Eingang X ein neuer Wert eingeht. Alle Y-Kanäle sind passiv. D.h. es muss zuerst der Y-Wert gesendet werden "
    "(die Y-Werte) und anschließend der X-Wert. Über den Steuerkanal kann die Anzeige gelöscht werden."};
inline constexpr TKeyedText sxychsteuerkanaldescr{
    "ubrxychart.sxychsteuerkanaldescr",
    "Über den Steuerkanal kann das Diagramm von der Gegenstelle aus zurückgesetzt werden.\r\n"
    "Die Befehle 'Clear' und 'Reset' löschen alle Werte im Diagramm. Beide Befehle verhalten sich gleich.\r\n"
    "Bsp.: Befehl #7SReset; mit Eingang #7"};
// Shown at the end of each curve's page, through the CurvePageEnd hook of the listing.
inline constexpr TKeyedText sxychcurvesettingdescr{
    "ubrxychart.sxychcurvesettingdescr",
    "Im Feld Werteachse erfolgt die Zuordnung zu den Y-Achsen. Es können bis zu 6 Y-Achsen im Untermenü "
    "Achseneinstellungen angelegt werden."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brxychart.caption", "XY-Diagramm"};
// Holds every text declared above, the menu caption with its foreign key prefix included. A new
// text has to be added by hand.
inline constexpr TKeyedText Texts[] = {sxychtitel,
                                       sxychanzkurven,
                                       sxychscalex,
                                       sxychscaley,
                                       sxychspacing,
                                       sxychzeitx,
                                       sxychvaly,
                                       sxychkurvenlinie,
                                       sxychachseinst,
                                       sxychsteuerkanal,
                                       sxychcurvebackcol,
                                       sxychkurveneinst,
                                       sxychkuvenfarbe,
                                       sxychkurvenstaerke,
                                       sxychyachse,
                                       sxychxachseinst,
                                       sxychanzyachsen,
                                       sxychyachseinst,
                                       sxychachtitel,
                                       sxychdecimal,
                                       sxychfixeddecim,
                                       sxychachsfarbe,
                                       sxychskalenfont,
                                       sxychtitelfont,
                                       sxychanordnung,
                                       sxychlinks,
                                       sxychdescr,
                                       sxychsteuerkanaldescr,
                                       sxychcurvesettingdescr,
                                       menucaption};
} // namespace ubrxychart

// SetValue may run on a port thread while the GUI thread changes settings. It therefore uses the
// atomic FTakenQty and the buffer, and never touches the plotted curves.
class TBRXYChart : public TBRChart {
public:
    static constexpr int CatalogueNumber = 4;
    static constexpr const char* ClassName = "TBRXYChart";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::Charts;
    static constexpr int MenuPlace = 2;
    static constexpr TKeyedText MenuCaption = ubrxychart::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::XYChart;
    static constexpr TKeyedTexts Texts = ubrxychart::Texts;
    static constexpr const char* SectionKey = "BRXYCHART";
    static constexpr int ClassKind = 4;
    static constexpr int DefaultWidth = 300;
    static constexpr int DefaultHeight = 200;
    // Rows come as fast as x values arrive, not at a set period. When the buffer is full, the
    // handler set in the constructor reports a receive loss.
    static constexpr int BufferCapacity = 1000;
    static constexpr int DescriptionHeight = 180;
    static constexpr int ControlDescriptionHeight = 160;
    static constexpr int CurveDescriptionHeight = 140;

    explicit TBRXYChart(QWidget* owner);

    // Places the new chart on the current sheet, which is why it needs no owner argument.
    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    // Looks the set up by SectionKey. The constructor stores the result in FileSet, so the set
    // should be registered before the first chart is made.
    static TFLSet* ClassSet();

    // The thread that computed x: one row of x and the curves' y values.
    void SetValue(double value) override;
    // Takes all waiting rows and redraws once. A row may have been taken under another curve
    // count, so only as many values are used as both the row and the present count allow: a row of
    // x and 2 values feeds 2 curves even if 3 are shown.
    void UpdateDisplay() override;
    // The base reset can itself produce a row through SetValue. That row is drawn first and then
    // cleared with the rest; without the refresh in between it would turn up later as a stray
    // point.
    void ResetValue() override;
    void Clone() override;
    TEEListing* GetEditorListing() override;

    // Refreshes before and after clearing: the first takes out old rows so that they are cleared
    // too, the second shows rows that came in meanwhile.
    void ResetChart() override;
    // Stores the limits without checking them, so the caller has to pass lo below hi, as the two
    // setters arrange.
    void SetXWindow(double lo, double hi);

    // --- accessors of the X range and the lines ---
    void GetScaleXMin(double& value);
    void SetScaleXMin(double& value);
    void GetScaleXMax(double& value);
    void SetScaleXMax(double& value);
    // Reads curve 1 on behalf of all curves, which works because the setter gives them all the
    // same state.
    void GetLineVisible(bool& value);
    void SetLineVisible(bool& value);

    // --- state, for the owner's views and tests ---
    TXYCurve* Curve(int i) const { return FCurves.at(static_cast<std::size_t>(i)); }
    QCPAxis* XAxis() const { return Plot->xAxis; }
    TRealArrayBuffer& Buffer() { return FBuffer; }

protected:
    void StyleCurve(int i) override;
    void ClearCurve(int i) override;
    // Sets FTakenQty and the buffer width together, as SetValue builds its rows from the one and
    // the buffer expects the other: 3 curves need a width of 4, with x in place 0.
    void CurveQtyApplied() override;
    // Sets the axis back to the stored limits even in a zoomed view, unlike SetXWindow.
    void RestoreXView() override;

private:
    // Has to be static: the constructor passes the result to the base class before any member of
    // this class exists.
    static TRows& Rows();
    // Removes one block of TrimBlock points once the curve exceeds PointLimit, so a trim is not
    // needed for each new point.
    void TrimCurve(TXYCurve& curve);

    // A copy of the base's FCurveQty, made by CurveQtyApplied, because the plain count may change
    // in the GUI thread while a row is being taken.
    std::atomic<int> FTakenQty{1}; // what the computing thread reads
    double FScaleXMin = 0;
    double FScaleXMax = 20;
    // Always the width from the last setter call, with 20 to match the starting limits. The
    // setters use it to push the other limit along.
    double FXSpan = 20;
    // Place 0 stays null; the constructor fills places 1 to MaxCurves, including curves that are
    // not shown, so a change of the count creates none.
    std::array<TXYCurve*, MaxCurves + 1> FCurves{};
    TRealArrayBuffer FBuffer{BufferCapacity};
};

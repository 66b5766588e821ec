/*
 * Splits the work between a widget that thinks in fractions of its length and an element that
 * thinks in values on a scale. The element holds the limits, unit, mode and labels and converts
 * with ValueToFraction and FractionToValue; the widget holds the look and the pointer handling.
 * Each keeps a pointer to the other: Graph leads down to the bar, FElement leads back up. A user's
 * choice travels back as a fraction through SendValue. The mode is held on both sides, in
 * TBargraph::Mode and TBRBargraph::FMode, and the two have to agree.
 */
#pragma once
// The bar graph: a number shown as a bar of segments between a lower and
// an upper scale value; in its output modes the user drags the bar and the
// chosen value is sent on release, through the hidden output sub-element.
#include "foundation/uFieldAccess.h"
#include "foundation/uKeyedText.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"
#include "framework/core/uSendSteps.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <atomic>

namespace ubrbargraph {
inline constexpr TKeyedText sbartitel{"ubrbargraph.sbartitel", "Balkenanzeige"};
inline constexpr TKeyedText sbarscalemarks{"ubrbargraph.sbarscalemarks", "Skalenbeschriftung"};
inline constexpr TKeyedText sbarscalelimits{"ubrbargraph.sbarscalelimits", "Skalenbereich"};
inline constexpr TKeyedText sbarmin{"ubrbargraph.sbarmin", "Min"};
inline constexpr TKeyedText sbarmax{"ubrbargraph.sbarmax", "Max"};
inline constexpr TKeyedText sbarsteps{"ubrbargraph.sbarsteps", "Anzahl Stufen"};
inline constexpr TKeyedText sbarstepclear{"ubrbargraph.sbarstepclear", "Stufenabstand"};
inline constexpr TKeyedText sbarframeclear{"ubrbargraph.sbarframeclear", "Randabstand"};
inline constexpr TKeyedText sbarclearx{"ubrbargraph.sbarclearx", "X="};
inline constexpr TKeyedText sbarcleary{"ubrbargraph.sbarcleary", "Y="};
inline constexpr TKeyedText sbarlighteffect{"ubrbargraph.sbarlighteffect", "Leuchteffekt"};
inline constexpr TKeyedText sbarlightcol{"ubrbargraph.sbarlightcol", "Leuchtfarbe"};
inline constexpr TKeyedText sbardarkcol{"ubrbargraph.sbardarkcol", "Schattenfarbe"};
inline constexpr TKeyedText sbarbackgnd{"ubrbargraph.sbarbackgnd", "Balkenhintergrund"};
inline constexpr TKeyedText sbardescr{"ubrbargraph.sbardescr",
                                      "Balkenanzeige als Anzeige oder als Ausgabe, je nach Modus. Als Ausgabe sendet "
                                      "sie den Wert beim Loslassen der Maustaste. Werte werden als Zahlen (\"F\") "
                                      "empfangen und gesendet."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brbargraph.caption", "Balkenanzeige"};
// Holds each of the texts declared above and is handed on as TBRBargraph::Texts, so a new text has
// to be entered here as well as declared.
inline constexpr TKeyedText Texts[] = {
    sbartitel,  sbarscalemarks, sbarscalelimits, sbarmin,      sbarmax,     sbarsteps,   sbarstepclear, sbarframeclear,
    sbarclearx, sbarcleary,     sbarlighteffect, sbarlightcol, sbardarkcol, sbarbackgnd, sbardescr,     menucaption};
} // namespace ubrbargraph

// Declared ahead because TBargraph keeps a pointer to the element, whose class follows further
// down.
class TBRBargraph;

// The segmented bar: drawn into an image of its size and copied at once;
// in an output mode the left button drags it and a release sends.
class TBargraph : public QWidget {
public:
    explicit TBargraph(TBRBargraph* element);

    // Turns not-a-number into 0, clamps to 0..1; repaints only on a change.
    void SetFraction(double fraction);
    // Stays within 0..1 because FFraction is private, starts at 0.5 and is meant to change through
    // the clamping SetFraction.
    double Fraction() const { return FFraction; }
    // The lit segment count of a fraction: nearest, halves to even.
    static int LitCount(double fraction, int steps);
    // The bar as drawn; also sets RunStart and RunEnd.
    QImage Render();

    // A plain int, since TBRBargraph::TMode is declared only later. The 2 is mdInOut, the same
    // start as FMode in the element; reordering that enum would change what this default means.
    int Mode = 2;
    bool Vertical = true;
    int ClearanceX = 5;
    int ClearanceY = 5;
    int StepClearance = 2;
    // Enters LitCount as the number of steps. With 10 steps a fraction of 0.25 is 2.5 segments and
    // lights 2, while 0.75 is 7.5 and lights 8, as halves go to the even count.
    int StepQty = 10;
    TColor BackColor = 0xFFFFFF;
    TColor LightColor = 0x0000FF;
    TColor DarkColor = 0x000000;
    bool EffectA = true;
    bool EffectB = false;
    // A result of the layout, not a setting. Both ends are 0 until they have been worked out once,
    // so nothing may divide by their difference before that.
    int RunStart = 0;
    int RunEnd = 0;
    bool Dragging = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The run's ends along the bar, from the control's size.
    void UpdateRun();
    bool Outside(QPoint p) const;
    // Not const, unlike Outside, so a call may change the widget's state.
    double PointerFraction(QPoint p);
    void ShowElementValue();

    TBRBargraph* FElement;
    // The middle of the bar, which is 50 on the scale of 0 to 100 the element starts with.
    double FFraction = 0.5;
    QImage FBuffer;
};

class TBRBargraph : public TBRAnimElement {
public:
    static constexpr int CatalogueNumber = 14;
    static constexpr const char* ClassName = "TBRBargraph";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::AnalogDigital;
    static constexpr int MenuPlace = 4;
    static constexpr TKeyedText MenuCaption = ubrbargraph::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::BarGraph;
    static constexpr TKeyedTexts Texts = ubrbargraph::Texts;
    // Spelled with a capital G, unlike ClassName, so the two strings cannot stand in for each
    // other.
    static constexpr const char* SectionKey = "BRBarGraph";
    static constexpr int ClassKind = 13;
    static constexpr int DefaultWidth = 50;
    static constexpr int DefaultHeight = 100;
    static constexpr int DescriptionHeight = 140;
    static constexpr int MaxUnitChars = 10;
    static constexpr int MaxSteps = 1000;

    // The numbers matter as well as the names: GetMode and SetMode pass the mode as an int, and
    // TBargraph::Mode starts with the bare number 2.
    enum TMode : int { mdIn, mdOut, mdInOut };

    explicit TBRBargraph(QWidget* owner);

    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    static TFLSet* ClassSet();

    // Works against FMinScale and FMaxScale. On the starting scale of 0 to 100 a value of 25
    // belongs to the fraction 0.25, and FractionToValue leads from 0.25 back to 25.
    double ValueToFraction(double value) const;
    double FractionToValue(double fraction) const;
    // A release on the bar: the value is stored, then sent.
    void SendValue(double fraction);

    // Qt widgets may be touched on the GUI thread only, so code running here must leave the bar
    // and the labels alone and read the mode through the atomic FMode.
    void SetValue(double value) override; // any thread
    void UpdateDisplay() override;
    void ResetValue() override;
    void UpdateLabels() override;
    void SourceChanged() override;
    void PanelResize(QObject* sender) override;
    void Clone() override;
    TEEListing* GetEditorListing() override;
    void ShowCompileState() override;

    void UpdateNameLabel();
    void UpdateScaleLabels();

    // The setters take a reference, too. That lets a setter limit what it is given and hand the
    // corrected value back to the caller, and it gives getters and setters one shape for the
    // editor and file entries.
    void GetOutSource(std::string& value);
    void SetOutSource(std::string& value);
    void GetShowName(bool& value);
    void SetShowName(bool& value);
    void GetShowSource(bool& value);
    void SetShowSource(bool& value);
    void GetShowMarks(bool& value);
    void SetShowMarks(bool& value);
    void GetMode(int& value);
    void SetMode(int& value);
    void GetOrientation(int& value);
    void SetOrientation(int& value);
    void GetMinScale(double& value);
    void SetMinScale(double& value);
    void GetMaxScale(double& value);
    void SetMaxScale(double& value);
    void GetStepQty(int& value);
    void SetStepQty(int& value);
    void GetStepClearance(int& value);
    void SetStepClearance(int& value);
    void GetClearanceX(int& value);
    void SetClearanceX(int& value);
    void GetClearanceY(int& value);
    void SetClearanceY(int& value);
    void GetEffectA(bool& value);
    void SetEffectA(bool& value);
    void GetEffectB(bool& value);
    void SetEffectB(bool& value);
    void GetScaleBackColor(TColor& value);
    void SetScaleBackColor(TColor& value);
    void GetLightColor(TColor& value);
    void SetLightColor(TColor& value);
    void GetDarkColor(TColor& value);
    void SetDarkColor(TColor& value);
    // A getter and a setter bundled in one object, for settings that need no hand-written pair of
    // methods.
    static const TFieldAccess<std::string> UnitField;
    static const TFieldAccess<bool> ShowUnitField;

    // Loads the atomic, so it may be asked from any thread.
    int Mode() const { return FMode.load(); }

    // This pointer and the ones below are null until the objects have been made; a resize that
    // arrives earlier has to allow for that.
    TBargraph* Graph = nullptr;
    TBRElement* Output = nullptr;
    QLabel* NameLabel = nullptr;
    QLabel* MinLabel = nullptr;
    QLabel* MaxLabel = nullptr;
    int NameHeight = 0;
    int MarkWidth = 0;
    int MarkHeight = 0;
    TSendOutcome LastSend;
    TBRElement* LastClone = nullptr;

private:
    // Hidden marks take up no room. The measured MarkWidth stays stored, so showing the marks
    // again needs no new measurement.
    int MarkWidthUsed() const { return FShowMarks ? MarkWidth : 0; }
    int MarkHeightUsed() const { return FShowMarks ? MarkHeight : 0; }
    void ShowModeRows();
    void Resized();
    void GraphChanged();
    // Takes the flag to change by reference, so one body can serve more than one of the flags
    // below.
    void NameFlagChanged(bool& flag, bool value, bool other);

    double FMinScale = 0;
    double FMaxScale = 100;
    QString FUnit;
    bool FShowName = false;
    bool FShowSource = false;
    bool FShowUnit = false;
    bool FShowMarks = false;
    // Atomic because SetValue may run on any thread while the mode is changed elsewhere.
    std::atomic<int> FMode{mdInOut};
};

/*
 * Splits an analogue instrument into a widget that draws and takes the mouse, and an element that
 * knows what the numbers mean. The widget keeps needle and knob as fractions from 0 to 1; the
 * element holds the scale ends, the unit and the text switches and converts between values and
 * fractions. Settings that shape the picture, such as mode, orientation, marks and colours, are
 * public fields of the widget, which the element reaches through Graph. A release of the knob
 * travels back through SendPosition.
 */
#pragma once
// The analogue gauge: a linear scale with a needle that shows the number of
// its formula (mode in), a knob that the user drags and whose value is sent
// on release (mode out), or both (in and out); horizontal or vertical, with
// main and fine marks, scale numbers, captions and numbers above the scale.
#include "foundation/uDrawHelpers.h"
#include "foundation/uFieldAccess.h"
#include "foundation/uKeyedText.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"
#include "framework/core/uSendSteps.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <vector>

namespace ubranalogdisp {
// Pairs of a lookup key and its German text. Being inline constexpr, they can sit in a header that
// several sources include without a duplicate definition.
inline constexpr TKeyedText sanatitel{"ubranalogdisp.sanatitel", "Analoganzeige/-schieber"};
inline constexpr TKeyedText sananumval{"ubranalogdisp.sananumval", "Numerischen Wert"};
inline constexpr TKeyedText sanashowmarks{"ubranalogdisp.sanashowmarks", "Skalenbeschriftung"};
inline constexpr TKeyedText sanadecimal{"ubranalogdisp.sanadecimal", "Nachkommastellen"};
inline constexpr TKeyedText sanafixeddecim{"ubranalogdisp.sanafixeddecim", "Feste Kommastellen"};
inline constexpr TKeyedText sanalimits{"ubranalogdisp.sanalimits", "Skalenbereich"};
inline constexpr TKeyedText sanamin{"ubranalogdisp.sanamin", "Min"};
inline constexpr TKeyedText sanamax{"ubranalogdisp.sanamax", "Max"};
inline constexpr TKeyedText sanaspacing{"ubranalogdisp.sanaspacing", "Teilung"};
inline constexpr TKeyedText sanasubspacing{"ubranalogdisp.sanasubspacing", "Feinteilung"};
inline constexpr TKeyedText sanastaerke{"ubranalogdisp.sanastaerke", "Skalenstärke"};
inline constexpr TKeyedText sanafein{"ubranalogdisp.sanafein", "Fein"};
inline constexpr TKeyedText sanaslidersteps{"ubranalogdisp.sanaslidersteps", "Schritte Schieber"};
inline constexpr TKeyedText sanazeigercol{"ubranalogdisp.sanazeigercol", "Zeigerfarbe"};
inline constexpr TKeyedText sanaskalencol{"ubranalogdisp.sanaskalencol", "Skalenfarbe"};
inline constexpr TKeyedText sanascalebackcol{"ubranalogdisp.sanascalebackcol", "Skalenhintergrund"};
inline constexpr TKeyedText sanadescr{
    "ubranalogdisp.sanadescr",
    "Zeigt den Zahlenwert, den die Eingangsregel berechnet, auf einer analogen Skala (Modus \"Eingang\"). Das "
    "Instrument kann auch als Schieberegler (Modus \"Augang\") oder als beides (Modus \"Ein- und Ausgang\") "
    "eingestellt werden. Die Eingänge müssen Zahlenrahmen (\"F\") sein.\r"
    "Beispiel: Eingang \"#5\", der Rahmen \"#5F12;\" zeigt den Wert 12 auf der Skala."};
// Its key belongs to the main form's menu, not to the ubranalogdisp group like its neighbours, so
// a search for that prefix does not find it.
inline constexpr TKeyedText menucaption{"tmainform.menuitem_branalog.caption", "Analoganzeige/-schieber"};
// A text added above must also be listed here, because the class passes on this array as its
// Texts. The compiler counts the entries.
inline constexpr TKeyedText Texts[] = {sanatitel,        sananumval, sanashowmarks,   sanadecimal,   sanafixeddecim,
                                       sanalimits,       sanamin,    sanamax,         sanaspacing,   sanasubspacing,
                                       sanastaerke,      sanafein,   sanaslidersteps, sanazeigercol, sanaskalencol,
                                       sanascalebackcol, sanadescr,  menucaption};
} // namespace ubranalogdisp

// Needed because the two classes point to each other and the widget is declared first.
class TBRAnalogDisp;

// The scale with its marks, the needle and the knob, drawn into an image of
// the control's size and copied at once; in an output mode the left button
// drags the knob and a release sends.
class TAnalogDisp : public QWidget {
public:
    explicit TAnalogDisp(TBRAnalogDisp* element);

    // Not-a-number becomes 0, the rest is clamped to 0..1; a repaint only on
    // a change.
    void SetNeedle(double fraction);
    // Takes a fraction, not a scale value: on a scale from 0 to 100 the value 35 has to arrive as
    // 0.35.
    void SetKnob(double fraction);
    double Needle() const { return FNeedle; }
    double Knob() const { return FKnob; }
    QImage Render() const;

    int Spacing = 4;
    int Subspacing = 5;
    double Thickness = 3.0;
    double SubThickness = 2.0;
    TColor ScaleBackColor = 0xFFFFFF;
    TColor ScaleColor = 0x000000;
    // TColor keeps red in its lowest byte, so this value is pure red and not blue.
    TColor NeedleColor = 0x0000FF;
    // Holds the numbers of TBRAnalogDisp::TMode, 0 for in, 1 for out and 2 for both. It is a plain
    // int because the element class, and with it the enum, is still incomplete at this point.
    int Mode = 0;
    bool Vertical = false;
    int MarkStart = 0;
    int MarkEnd = 0;
    int SliderSteps = 20;
    bool Dragging = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Without mouse tracking Qt delivers moves while a button is held, and the widget that got the
    // press also gets the moves and the release outside its area. Positions can therefore be
    // negative or beyond the size.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The position is in pixels of this widget, while the result is a fraction as SetKnob and
    // SendPosition expect it.
    double Snapped(QPoint p) const;
    bool Outside(QPoint p) const;
    void KnobToLastSent();

    // A plain pointer that is not cleared when the element goes, so the element has to outlive
    // this widget.
    TBRAnalogDisp* FElement;
    double FNeedle = 0.0;
    double FKnob = 0.0;
};

// Works in scale numbers towards the rest of the program and in fractions towards Graph. Anything
// that crosses between the two has to pass ValueToFraction or FractionToValue.
class TBRAnalogDisp : public TBRAnimElement {
public:
    static constexpr int CatalogueNumber = 1;
    static constexpr const char* ClassName = "TBRAnalogDisp";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::AnalogDigital;
    static constexpr int MenuPlace = 3;
    static constexpr TKeyedText MenuCaption = ubranalogdisp::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::Gauge;
    static constexpr TKeyedTexts Texts = ubranalogdisp::Texts;
    static constexpr const char* SectionKey = "BRANALOGDISP";
    static constexpr int ClassKind = 1;
    static constexpr int DefaultWidth = 200;
    static constexpr int DefaultHeight = 40;
    static constexpr int DescriptionHeight = 200;
    static constexpr int MaxUnitChars = 10;
    static constexpr int MaxDecimal = 20;
    static constexpr int MaxSpacing = 1000;
    static constexpr int MaxSubspacing = 100;

    // The order is fixed by the numbers 0, 1 and 2 kept in the widget's Mode. The enum is
    // unscoped, so its names compare with that int without a cast.
    enum TMode : int { mdIn, mdOut, mdInOut };

    explicit TBRAnalogDisp(QWidget* owner);

    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    static TFLSet* ClassSet();

    // On the default scale from 0 to 100 the value 25 becomes 0.25, and FractionToValue leads back
    // to 25.
    double ValueToFraction(double value) const;
    double FractionToValue(double fraction) const;
    // The knob was released on the scale at that (snapped) fraction.
    void SendPosition(double fraction);
    // The value of scale number i: computed from the ends, not summed, and
    // rounded to twelve digits below the span's magnitude; the end number is
    // maxScale itself.
    double ScaleValue(int index) const;
    // The text of a number: general format, fraction by decimal and
    // fixedDecimal.
    QString NumberText(double value) const;

    void UpdateDisplay() override;
    void ResetValue() override;
    void UpdateLabels() override;
    void SourceChanged() override;
    void PanelResize(QObject* sender) override;
    void Clone() override;
    TEEListing* GetEditorListing() override;
    void ShowCompileState() override;

    void UpdateNumbers();
    void UpdateCaptions();
    void ArrangeTexts();
    void RebuildScaleLabels();
    void PlaceScaleLabelsHorz();
    void PlaceScaleLabelsVert();
    int MaxScaleLabelWidth() const;
    void RememberGraphSize();
    void KeepGraphSize();
    // The output number while the knob moves.
    void ShowKnobNumber();

    // Getters write their result through the reference. Setters take a non-const reference too, so
    // that a value out of range can be corrected in the caller's variable.
    void GetOutDenom(std::string& value);
    void SetOutDenom(std::string& value);
    void GetOutSource(std::string& value);
    void SetOutSource(std::string& value);
    void GetMode(int& value);
    void SetMode(int& value);
    void GetOrientation(int& value);
    void SetOrientation(int& value);
    void GetMinScale(double& value);
    void SetMinScale(double& value);
    void GetMaxScale(double& value);
    void SetMaxScale(double& value);
    void GetSpacing(int& value);
    void SetSpacing(int& value);
    void GetSubspacing(int& value);
    void SetSubspacing(int& value);
    void GetThickness(double& value);
    void SetThickness(double& value);
    void GetSubThickness(double& value);
    void SetSubThickness(double& value);
    void GetSlideSpacing(int& value);
    void SetSlideSpacing(int& value);
    void GetScaleBackColor(TColor& value);
    void SetScaleBackColor(TColor& value);
    void GetNeedleColor(TColor& value);
    void SetNeedleColor(TColor& value);
    void GetScaleColor(TColor& value);
    void SetScaleColor(TColor& value);
    // Accessor pairs for plain fields, used where a handwritten getter and setter would add
    // nothing. As static members of this type they need one definition in a source file.
    static const TFieldAccess<std::string> UnitField;
    static const TFieldAccess<bool> ShowNameField;
    static const TFieldAccess<bool> ShowOutNameField;
    static const TFieldAccess<bool> ShowSourceField;
    static const TFieldAccess<bool> ShowOutSourceField;
    static const TFieldAccess<bool> ShowUnitField;
    static const TFieldAccess<bool> ShowNumericField;
    static const TFieldAccess<bool> ScaleLabelingField;
    static const TFieldAccess<int> DecimalField;
    static const TFieldAccess<bool> FixedDecimalField;
    static const TFieldAccess<uDrawHelpers::TBRFont> FontField;

    // Reads the widget's copy, so Graph must be set before the first call; it starts as null.
    int Mode() const { return Graph->Mode; }

    TAnalogDisp* Graph = nullptr;
    // The sending side is an element of its own, so its source and name stay apart from those of
    // the input side.
    TBRElement* Output = nullptr;
    QLabel* InCaption = nullptr;
    QLabel* OutCaption = nullptr;
    QLabel* InNumber = nullptr;
    QLabel* OutNumber = nullptr;
    // Bare pointers: emptying the vector does not delete the labels.
    std::vector<QLabel*> ScaleLabels;
    int CaptionHeight = 0;
    int ScaleRowTop = 0;
    int ScaleColumnLeft = 0;
    int ScaleLabelHeight = 0;
    int RememberedWidth = 0;
    int RememberedHeight = 0;
    TSendOutcome LastSend;
    TBRElement* LastClone = nullptr;

private:
    void ShowModeRows();
    void TextsChanged();
    void SpaceChanged();
    void LabelsChanged();
    void FontChanged();
    void Relaid();

    // With equal ends the span is zero, and a division of 0 by 0 gives the not-a-number that
    // SetNeedle turns into 0.
    double FMinScale = 0;
    double FMaxScale = 100;
    QString FUnit;
    bool FShowName = false;
    bool FShowUnit = false;
    bool FShowSource = false;
    bool FScaleLabeling = false;
    bool FShowNumeric = false;
    bool FShowOutName = false;
    bool FShowOutSource = false;
    int FDecimal = 2;
    bool FFixedDecimal = false;
    uDrawHelpers::TBRFont FFont;
};

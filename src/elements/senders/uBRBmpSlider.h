/*
 * Declares a slider whose central state is FFraction, the handle's place between two pixel stops.
 * The mouse handlers write it, PlaceHandle draws from it, and the scale limits give it a value
 * when the drag ends. The accessors serve both the property editor and the file section; those
 * that change the geometry also recompute what depends on it. The protected overrides let the base
 * class trigger the layout, the picture flags and the hover display.
 */
#pragma once
// The bitmap slider: a handle dragged along a track, both drawn from
// pictures. The handle snaps to a number of steps; releasing the mouse
// sends the value of its place, mapped onto the scale range.
#include "elements/senders/uBmpElement.h"

namespace ubrbmpslider {
// Also the name a new slider starts with, set in the constructor.
inline constexpr TKeyedText sbmpsliname{"ubrbmpslider.sbmpsliname", "Schieberegler"};
inline constexpr TKeyedText sbmpslititel{"ubrbmpslider.sbmpslititel", "Bitmap-Schieberegler"};
inline constexpr TKeyedText sbmpslihintergr{"ubrbmpslider.sbmpslihintergr", "Hintergrund"};
inline constexpr TKeyedText sbmpslischieber{"ubrbmpslider.sbmpslischieber", "Schieber"};
inline constexpr TKeyedText sbmpslihtgrmark{"ubrbmpslider.sbmpslihtgrmark", "Hintergr. markiert"};
inline constexpr TKeyedText sbmpslimark{"ubrbmpslider.sbmpslimark", "Schieber markiert"};
inline constexpr TKeyedText sbmpsliversatzanschl{"ubrbmpslider.sbmpsliversatzanschl", "Versatz Anschlag"};
inline constexpr TKeyedText sbmpsliunterer{"ubrbmpslider.sbmpsliunterer", "unterer"};
inline constexpr TKeyedText sbmpslioberer{"ubrbmpslider.sbmpslioberer", "oberer"};
inline constexpr TKeyedText sbmpsliachsversatz{"ubrbmpslider.sbmpsliachsversatz", "Achsenversatz"};
inline constexpr TKeyedText sbmpslislidersteps{"ubrbmpslider.sbmpslislidersteps", "Schritte Schieber"};
inline constexpr TKeyedText sbmpslilimits{"ubrbmpslider.sbmpslilimits", "Skalenbereich"};
inline constexpr TKeyedText sbmpslidescr{
    "ubrbmpslider.sbmpslidescr",
    "Bitmap-Instrumente erhalten ihre Form durch die zugewiesenen Bilddateien; ihre Größe richtet sich nach dem "
    "Bild.\r\n"
    "Der Schieberegler sendet beim Loslassen der Maustaste seine aktuelle Stellung als Zahl."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brbmpslider.caption", "Schieberegler"};
// Gathers the texts above for the class's Texts member; a new text must be added here too.
inline constexpr TKeyedText Texts[] = {sbmpsliname,     sbmpslititel,       sbmpslihintergr,      sbmpslischieber,
                                       sbmpslihtgrmark, sbmpslimark,        sbmpsliversatzanschl, sbmpsliunterer,
                                       sbmpslioberer,   sbmpsliachsversatz, sbmpslislidersteps,   sbmpslilimits,
                                       sbmpslidescr,    menucaption};
} // namespace ubrbmpslider

class TBRBmpSlider : public TBRBmpElement {
public:
    static constexpr int CatalogueNumber = 22;
    static constexpr const char* ClassName = "TBRBmpSlider";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::Bitmap;
    static constexpr int MenuPlace = 3;
    static constexpr TKeyedText MenuCaption = ubrbmpslider::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::BitmapSlider;
    static constexpr TKeyedTexts Texts = ubrbmpslider::Texts;
    // Used both to create the file section and to find it again, so the two can't drift apart.
    static constexpr const char* SectionKey = "BRBmpSlider";
    static constexpr int ClassKind = 21;
    static constexpr int DescriptionHeight = 120;
    // Pictures: track, handle, and each marked.
    enum TImage : int { imTrack = 1, imHandle = 2, imTrackMarked = 3, imHandleMarked = 4 };

    explicit TBRBmpSlider(QWidget* owner);

    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    static TFLSet* ClassSet();
    TEEListing* GetEditorListing() override;

    // Handlers of the caption label; positions in its coordinates, which
    // the geometry takes as the element's.
    void B1MouseDown(Qt::MouseButton button, QPoint at);
    // Does nothing unless a left press has started a drag.
    void B1MouseMove(QPoint at);
    // Ends the drag and is the only handler that sends.
    void B1MouseUp(QPoint at);

    // Must run before PointToFraction or PlaceHandle whenever a picture size, the frame, the
    // orientation or an end offset has changed.
    void ComputeStops();
    // Changes FFraction only; the handle moves with the PlaceHandle call that follows.
    void PointToFraction(QPoint at);
    void PlaceHandle();
    double ValueToFraction(double v) const;
    double FractionToValue(double f) const;
    void ShowMarked();

    // --- accessors ---
    void GetOrientation(int& value);
    void SetOrientation(int& value);
    void GetMinScale(double& value);
    void SetMinScale(double& value);
    void GetMaxScale(double& value);
    void SetMaxScale(double& value);
    void GetDecimal(int& value);
    void SetDecimal(int& value);
    void GetFixedDecimal(bool& value);
    void SetFixedDecimal(bool& value);
    void GetSlideSteps(int& value);
    // Setters take a reference because some correct it: 0 steps comes back as 1.
    void SetSlideSteps(int& value);
    void GetEndOffset1(int& value);
    void SetEndOffset1(int& value);
    void GetEndOffset2(int& value);
    void SetEndOffset2(int& value);
    void GetAxialOffset(int& value);
    void SetAxialOffset(int& value);

    double Fraction() const { return FFraction; }
    int LowStop() const { return FLowStop; }
    int HighStop() const { return FHighStop; }
    bool Dragging() const { return FDragging; }
    bool Vertical() const { return FVertical; }

protected:
    void LayOut() override;
    void UpdateImageFlags() override;
    // Ignores which picture was loaded, since the layout is renewed as a whole.
    void ImageLoaded(int i) override;
    void HoverChanged() override;

private:
    static TRows& Rows();

    bool FVertical = true;
    double FMinScale = 0;
    double FMaxScale = 100;
    // 0 is the low end of the scale, the bottom of a vertical track or the left of a horizontal
    // one. Mouse input keeps it between 0 and 1.
    double FFraction = 0;
    // Never below 1, as the snapping divides by it; 20 steps give 21 places.
    int FSlideSteps = 20;
    int FDecimal = 20;
    bool FFixedDecimal = false;
    // Pixels added to the lower stop, and FEndOffset2 to the upper one; the sign follows the
    // screen direction given in ComputeStops.
    int FEndOffset1 = 0;
    int FEndOffset2 = 0;
    int FAxialOffset = 0;
    // True from a left press until the release.
    bool FDragging = false;
    bool FTrackMarkedUsable = true;
    bool FHandleMarkedUsable = true;
    // Pixel positions of the handle's centre at both ends. They always differ, hence the initial 0
    // and 1; on a vertical slider the low stop is the top.
    int FLowStop = 0;
    int FHighStop = 1;
};

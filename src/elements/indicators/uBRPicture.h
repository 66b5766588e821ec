#pragma once
// The picture element: shows one of up to ten picture files, chosen by its
// value (fractions rounded up); a value of 0 hides it outside edit mode, so
// it also serves as a show/hide switch, and with an empty input it shows a
// static picture.
#include "foundation/uDrawHelpers.h"
#include "foundation/uFieldAccess.h"
#include "foundation/uKeyedText.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uElementClass.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <array>

namespace ubrpicture {
inline constexpr TKeyedText spictitel{"ubrpicture.spictitel", "Bildanzeige"};
inline constexpr TKeyedText spicmodus{"ubrpicture.spicmodus", "Bildmodus"};
inline constexpr TKeyedText spicmfit{"ubrpicture.spicmfit", "Einpassen"};
inline constexpr TKeyedText spicmstretch{"ubrpicture.spicmstretch", "Strecken"};
inline constexpr TKeyedText spicmfixedwidth{"ubrpicture.spicmfixedwidth", "Feste Breite"};
inline constexpr TKeyedText spicmfixedheight{"ubrpicture.spicmfixedheight", "Feste Höhe"};
inline constexpr TKeyedText spicmorigsize{"ubrpicture.spicmorigsize", "Originalgröße"};
inline constexpr TKeyedText spicpicqty{"ubrpicture.spicpicqty", "Anzahl Bilder"};
inline constexpr TKeyedText spicfile{"ubrpicture.spicfile", "Bilddatei"};
inline constexpr TKeyedText spicinitval{"ubrpicture.spicinitval", "Anfangswert"};
inline constexpr TKeyedText spicdescr{
    "ubrpicture.spicdescr",
    "Bildanzeige für Bilder im Format PNG, BMP und JPG. Es können bis zu 10 Bilder eingestellt werden, jedes wird "
    "über seinen Index am Eingang angewählt. Eingang 0 blendet das Instrument aus, 1 zeigt Bild 1 usw.. "
    "Zwischenwerte werden aufgerundet. Bleibt der Eingang leer, zeigt das Instrument ein festes Bild."};
inline constexpr TKeyedText menucaption{"tmainform.menuitem_brpicture.caption", "Bildanzeige"};
inline constexpr TKeyedText Texts[] = {spictitel,       spicmodus,        spicmfit,      spicmstretch,
                                       spicmfixedwidth, spicmfixedheight, spicmorigsize, spicpicqty,
                                       spicfile,        spicinitval,      spicdescr,     menucaption};
} // namespace ubrpicture

// One picture, drawn from the top-left corner: stretched to the control,
// or scaled down keeping its aspect when it is larger than the control and
// the proportional flag is set, else at its natural size. Scaled at paint
// time; no scaled copy is kept.
class TImageView : public QWidget {
public:
    explicit TImageView(QWidget* parent);

    // Where a picture of that size is drawn in a control of that size.
    static QRect DrawRect(QSize picture, QSize control, bool proportional, bool stretch);

    QImage Picture;
    bool Proportional = true;
    bool Stretch = false;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TBRPicture : public TBRElement {
public:
    static constexpr int CatalogueNumber = 11;
    static constexpr const char* ClassName = "TBRPicture";
    static constexpr TMenuGroup MenuGroup = TMenuGroup::Optical;
    static constexpr int MenuPlace = 4;
    static constexpr TKeyedText MenuCaption = ubrpicture::menucaption;
    static constexpr TMenuPicture MenuPicture = TMenuPicture::Picture;
    static constexpr TKeyedTexts Texts = ubrpicture::Texts;
    static constexpr const char* SectionKey = "BRPICTURE";
    static constexpr int ClassKind = 11;
    static constexpr int DefaultSize = 200;
    static constexpr int MaxPictures = 10;
    static constexpr int DescriptionHeight = 220;

    enum TViewMode : int { vmFit, vmStretch, vmFixWidth, vmFixHeight, vmOrig };

    explicit TBRPicture(QWidget* owner);

    static TBRElement* ElemCreate();
    static void BuildListing();
    static void BuildFLSet();
    static TEEListing* Listing();
    static TFLSet* ClassSet();

    void UpdateDisplay() override;
    void UpdateLabels() override;
    void SourceChanged() override;
    void PanelResize(QObject* sender) override;
    void Clone() override;
    TEEListing* GetEditorListing() override;
    void SetInitialValue(double& value) override;

    void HidePicture();
    void SelectPicture(int index);
    void ShowPicture(int index);
    void LoadPicture(int index);
    void ArrangePicture(int index);
    void AdaptSize();
    void UpdateSizeEntry();

    void GetViewMode(int& value);
    void SetViewMode(int& value);
    void GetPicQty(int& value);
    void SetPicQty(int& value);
    void GetPicFile(std::string& value);
    void SetPicFile(std::string& value);
    static const TFieldAccess<bool> ShowDenomField;
    static const TFieldAccess<bool> ShowSourceField;
    static const TFieldAccess<uDrawHelpers::TBRFont> FontField;

    int CurrentPicture() const { return FCurrent; }
    int ViewMode() const { return FViewMode; }
    TImageView* Image(int index) const { return FImages.at(static_cast<std::size_t>(index - 1)); }

    QWidget* PicturePanel = nullptr;
    QLabel* CaptionLabel = nullptr;
    TBRElement* LastClone = nullptr;

private:
    void UpdateFileRows();
    void CaptionChanged();
    void FontChanged();
    void Relaid();

    std::array<TImageView*, MaxPictures> FImages{};
    std::array<QString, MaxPictures> FFiles;
    int FViewMode = vmFixWidth;
    int FPicQty = 1;
    int FCurrent = 1;
    bool FShowDenom = false;
    bool FShowSource = false;
    uDrawHelpers::TBRFont FFont{"default", 0, 0x00FF00};
};

#pragma once
// The background of one sheet: run colour, edit colour and an optional
// picture in the top-left corner. The values are saved with the sheet and
// edited in the listing "Blatthintergrund". The picture is scaled only when
// its file, mode or wanted size changes; painting copies the scaled copy.
#include "foundation/uKeyedText.h"
#include "foundation/uTypes.h"

#include <QImage>
#include <QPointer>
#include <QStringList>

#include <string>

class TEEListing;
class TSheet;
template <typename T>
class TEEENumPaar;

// The background listing's texts.
namespace usheetbckgnd {
inline constexpr TKeyedText sbgtitel{"usheetbckgnd.sbgtitel", "Blatthintergrund"};
inline constexpr TKeyedText sbgausf{"usheetbckgnd.sbgausf", "Ausführen"};
inline constexpr TKeyedText sbgbearb{"usheetbckgnd.sbgbearb", "Bearbeiten"};
inline constexpr TKeyedText sbgbildmodus{"usheetbckgnd.sbgbildmodus", "Bildmodus"};
inline constexpr TKeyedText sbgstrecken{"usheetbckgnd.sbgstrecken", "Strecken"};
inline constexpr TKeyedText sbgfestebreite{"usheetbckgnd.sbgfestebreite", "Feste Breite"};
inline constexpr TKeyedText sbgfestehoehe{"usheetbckgnd.sbgfestehoehe", "Feste Höhe"};
inline constexpr TKeyedText sbgoriginal{"usheetbckgnd.sbgoriginal", "Originalgröße"};
inline constexpr TKeyedText sbgbilddatei{"usheetbckgnd.sbgbilddatei", "Bilddatei"};
inline constexpr TKeyedText sbgdescr{"usheetbckgnd.sbgdescr",
                                     "Hintergrundfarben und Hintergrundbild.\rDie Einstellungen beziehen sich nur auf "
                                     "das aktuelle Blatt. Weitere Blätter werden getrennt eingestellt."};
inline constexpr TKeyedText Texts[] = {sbgtitel,       sbgausf,       sbgbearb,    sbgbildmodus, sbgstrecken,
                                       sbgfestebreite, sbgfestehoehe, sbgoriginal, sbgbilddatei, sbgdescr};
} // namespace usheetbckgnd

class TSheetBckgnd {
public:
    explicit TSheetBckgnd(TSheet* sheet);

    QImage Picture; // as loaded
    QImage Bitmap;  // scaled; what the sheet draws
    TSheet* const Sheet;
    int EffWidth = 0;
    int EffHeight = 0;
    TColor RunColor = DefaultRunColor;
    TColor EditColor = DefaultEditColor;
    std::string PicFile; // as stored, UTF-8
    int PicWidth = 0;
    int PicHeight = 0;
    int PicMode = 1; // 0 stretch, 1 fixed width, 2 fixed height, 3 own size
    // How often the picture was scaled; painting must not add to it.
    int ScaleCount = 0;

    static constexpr TColor DefaultRunColor = 0xE9DCD1;
    static constexpr TColor DefaultEditColor = 0xD2EAEC;
    // A wanted side of this size or more is ignored; a scaled side beyond
    // MaxSide gives no picture (a huge allocation on a small board).
    static constexpr int PicSizeLimit = 9001;
    static constexpr int MaxSide = 9000;

    void Reset();

    void GetRunColor(TColor& value) { value = RunColor; }
    void SetRunColor(TColor& value);
    void GetEditColor(TColor& value) { value = EditColor; }
    void SetEditColor(TColor& value);
    void GetPicMode(int& value);
    void SetPicMode(int& value);
    void GetPicFile(std::string& value) { value = PicFile; }
    void SetPicFile(std::string& value);
    void GetShownWidth(int& value);
    void SetPicWidth(int& value);
    void GetShownHeight(int& value);
    void SetPicHeight(int& value);
    void GetPicWidth(int& value) { value = PicWidth; }
    void GetPicHeight(int& value) { value = PicHeight; }

    // Loads Picture from PicFile; any failure leaves it empty.
    void LoadPicture();
    // Scales Picture into Bitmap by PicMode and the wanted size.
    void ResizePicture();
    // Shows in the listing's size row which sizes the mode lets the user set.
    void UpdateSizeEdits();

    // Builds the listing "Blatthintergrund", or runs the build again over it
    // (language switch).
    static void BuildListing();
    static TEEListing* Listing();
    static const QStringList& ModeWords();
    static TEEENumPaar<int>* SizeEntry();

private:
    void SetScreenSize();
    void SetWantedSide(int& side, int value);
    void Repaint();
};

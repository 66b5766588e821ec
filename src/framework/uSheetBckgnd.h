#pragma once
// The background of one sheet: run colour, edit colour and an optional
// picture in the top-left corner. The values are saved with the sheet.
#include "foundation/uTypes.h"

#include <QImage>
#include <string>

class TSheet;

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

    static constexpr TColor DefaultRunColor = 0xE9DCD1;
    static constexpr TColor DefaultEditColor = 0xD2EAEC;

    void Reset();

    void GetRunColor(TColor& value) { value = RunColor; }
    void SetRunColor(TColor& value);
    void GetEditColor(TColor& value) { value = EditColor; }
    void SetEditColor(TColor& value);
    void GetPicMode(int& value) { value = PicMode; }
    void SetPicMode(int& value);
    void GetPicFile(std::string& value) { value = PicFile; }
    void SetPicFile(std::string& value);
    void GetShownWidth(int& value);
    void SetPicWidth(int& value);
    void GetShownHeight(int& value);
    void SetPicHeight(int& value);
    void GetPicWidth(int& value) { value = PicWidth; }
    void GetPicHeight(int& value) { value = PicHeight; }

private:
    void SetScreenSize();
    void SetWantedSide(int& side, int value);
    void Repaint();
};

/*
 * Keeps a sheet's colours and picture, scales the picture to the chosen mode, and builds the
 * property listing that edits them. A change of file, mode or wanted side runs ResizePicture,
 * which derives EffWidth, EffHeight and Bitmap from Picture, and then repaints the sheet and
 * refreshes the size fields. Each sheet has its own background, but the listing, its mode words
 * and its size row are shared at file level, so the row is written only for the background being
 * edited.
 */
#include "framework/core/uSheetBckgnd.h"

#include "framework/core/uControlTexts.h"

#include "foundation/uConvert.h"
#include "foundation/uDebugLog.h"
#include "foundation/uFileNames.h"
#include "foundation/uPictureCache.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uSheet.h"
#include "framework/core/uSheetTabStrip.h"
#include "framework/propedit/uEEChoiceEntries.h"
#include "framework/propedit/uEEColorEntries.h"
#include "framework/propedit/uEEFileEntries.h"
#include "framework/propedit/uEENumEntries.h"
#include "framework/propedit/uEETitleEntries.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>

#include <cmath>
#include <string>

namespace {

// Compared with the registered listings before it is used, since the property editor may have been
// initialised again.
TEEListing* BckgndListing = nullptr;
QStringList BckgndModeWords;
// Becomes null by itself when the row is destroyed, which UpdateSizeEdits checks.
QPointer<TEEEIntPaar> BckgndSizeEntry;

// The listing, unless the property editor was initialised again since.
TEEListing* LiveListing()
{
    for (int slot = 1; slot <= TPropertyEditor::EECount(); ++slot)
        if (TPropertyEditor::Registered(slot) == BckgndListing)
            return BckgndListing;
    return nullptr;
}

void ShowSizeField(QLineEdit* edit, bool enabled, int value)
{
    edit->setEnabled(enabled);
    edit->setText(QString::number(value));
}

} // namespace

TSheetBckgnd::TSheetBckgnd(TSheet* sheet) : Sheet(sheet)
{
    SetScreenSize();
}

void TSheetBckgnd::SetScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen both sides become -1, and modes 0 to 2 then give no picture.
    const QSize size = screen ? screen->size() : QSize();
    PicWidth = size.width();
    PicHeight = size.height();
}

void TSheetBckgnd::Repaint()
{
    if (Sheet) {
        Sheet->update();
        // The edit panel is a widget of its own over the sheet and needs its own update.
        if (QWidget* panel = Sheet->EditPanel)
            panel->update();
    }
}

void TSheetBckgnd::Reset()
{
    PicMode = 1;
    // The fields are set directly, not through the setters: with Picture empty there is nothing
    // left to scale.
    PicFile.clear();
    Picture = QImage();
    Bitmap = QImage();
    RunColor = DefaultRunColor;
    EditColor = DefaultEditColor;
    SetScreenSize();
    const TElementContext* context = TElementContext::Current();
    if (context && context->TabStrip)
        context->TabStrip->SetTabColor(EditColor);
    Repaint();
}

void TSheetBckgnd::SetRunColor(TColor& value)
{
    RunColor = value;
    Repaint();
}

void TSheetBckgnd::SetEditColor(TColor& value)
{
    EditColor = value;
    Repaint();
    const TElementContext* context = TElementContext::Current();
    // The strip takes the current sheet's colour, so setting the colour of another sheet leaves
    // the strip as it was.
    if (context && context->TabStrip && context->CurrentSheet)
        context->TabStrip->SetTabColor(context->CurrentSheet->Background.EditColor);
}

void TSheetBckgnd::GetPicMode(int& value)
{
    value = PicMode;
    UpdateSizeEdits();
}

void TSheetBckgnd::SetPicMode(int& value)
{
    if (value == PicMode)
        return;
    PicMode = value;
    // Must come before UpdateSizeEdits, which shows the effective sizes computed here.
    ResizePicture();
    UpdateSizeEdits();
    Repaint();
}

void TSheetBckgnd::SetPicFile(std::string& value)
{
    PicFile = value;
    LoadPicture();
    ResizePicture();
    Repaint();
    UpdateSizeEdits();
}

void TSheetBckgnd::GetShownWidth(int& value)
{
    // Modes 2 and 3 derive the width from the picture, so the effective width is reported there
    // instead of the wanted one.
    value = (PicMode == 2 || PicMode == 3) ? EffWidth : PicWidth;
}

void TSheetBckgnd::SetPicWidth(int& value)
{
    SetWantedSide(PicWidth, value);
}

void TSheetBckgnd::GetShownHeight(int& value)
{
    value = (PicMode == 1 || PicMode == 3) ? EffHeight : PicHeight;
}

void TSheetBckgnd::SetPicHeight(int& value)
{
    SetWantedSide(PicHeight, value);
}

void TSheetBckgnd::SetWantedSide(int& side, int value)
{
    // 9000 is still taken; 9001 leaves the old side and the picture untouched. Zero and negative
    // values are stored, and ResizePicture then gives no picture in modes that use that side.
    if (value >= PicSizeLimit)
        return;
    side = value;
    ResizePicture();
    Repaint();
    UpdateSizeEdits();
}

void TSheetBckgnd::LoadPicture()
{
    Picture = uFileNames::OpenPicture(PicFile);
}

void TSheetBckgnd::ResizePicture()
{
    // Also keeps the ratio below from dividing by a height of zero.
    if (Picture.isNull()) {
        Bitmap = QImage();
        return;
    }
    const double ratio = static_cast<double>(Picture.width()) / Picture.height();
    // Computed in double: a wide ratio must not overflow the int sides.
    double w = Picture.width();
    double h = Picture.height();
    switch (PicMode) {
    case 0:
        w = PicWidth;
        h = PicHeight;
        break;
    case 1:
        w = PicWidth;
        // An 800 x 600 picture at PicWidth 1000 gets the height 750; in mode 2 at PicHeight 300 it
        // gets the width 400.
        h = std::nearbyint(PicWidth / ratio);
        break;
    case 2:
        w = std::nearbyint(PicHeight * ratio);
        h = PicHeight;
        break;
    // Mode 3, and any number outside 0 to 2, keeps the picture's own size.
    default:
        break;
    }
    // Counts every pass that has a picture, including those refused below.
    ++ScaleCount;
    Bitmap = QImage();
    // Checked while still in double, before the casts to int. A 10000 x 10 picture fails both
    // ways: PicHeight 100 asks for a width of 100000, and PicWidth 5 rounds the height to 0.
    if (w < 1 || h < 1 || w > MaxSide || h > MaxSide)
        return; // no visible area, or more than a small board holds: no picture
    EffWidth = static_cast<int>(uConvert::RoundHalfEven(w));
    EffHeight = static_cast<int>(uConvert::RoundHalfEven(h));
    uDebugLog::DebugLn("ResizePicture:W/H:", std::to_string(EffWidth), "/", std::to_string(EffHeight));
    // Sheets that show one picture at one size share the drawn copy.
    Bitmap = uPictureCache::Derived(Picture, QSize(EffWidth, EffHeight), [this] {
        QImage scaled(EffWidth, EffHeight, QImage::Format_ARGB32_Premultiplied);
        if (scaled.isNull())
            return scaled; // the allocation failed
        // A new QImage holds uninitialised pixels; without the fill they would show through the
        // picture's transparent parts.
        scaled.fill(Qt::transparent);
        QPainter painter(&scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, EffWidth, EffHeight), Picture);
        return scaled;
    });
}

void TSheetBckgnd::UpdateSizeEdits()
{
    // The row is shared by all backgrounds; saving reads the mode of every
    // sheet, which must not put another sheet's sizes into the fields.
    TEEEIntPaar* row = BckgndSizeEntry.data();
    if (!row || !(TPropertyEditor::CurrentElement == TFLObjectRef(this)))
        return;
    // A side the mode leaves free is editable and shows the wanted size; a derived side is locked
    // and shows the effective one. In mode 1 the width can be edited and the height only read.
    const bool widthFree = PicMode == 0 || PicMode == 1;
    const bool heightFree = PicMode == 0 || PicMode == 2;
    ShowSizeField(row->Edit1, widthFree, widthFree ? PicWidth : EffWidth);
    ShowSizeField(row->Edit2, heightFree, heightFree ? PicHeight : EffHeight);
}

void TSheetBckgnd::BuildListing()
{
    using B = TSheetBckgnd;
    BckgndListing = LiveListing();
    if (!BckgndListing)
        BckgndListing = TEEListing::Create();
    else
        TEEListing::BeginRelisting(BckgndListing);
    namespace T = usheetbckgnd;
    // A language switch runs this again; without clearing, the words would pile up to eight.
    BckgndModeWords.clear();
    // The order follows the PicMode values 0 to 3.
    BckgndModeWords << Tr(T::sbgstrecken) << Tr(T::sbgfestebreite) << Tr(T::sbgfestehoehe) << Tr(T::sbgoriginal);

    TEEETitel::Add(Tr(T::sbgtitel));
    TEEELinie::Add();
    TEEEFarbe::Add(Tr(T::sbgausf), &B::GetRunColor, &B::SetRunColor);
    TEEEFarbe::Add(Tr(T::sbgbearb), &B::GetEditColor, &B::SetEditColor);
    TEEELinie::Add();
    TEEEAuswahlbox::Add(Tr(T::sbgbildmodus), BckgndModeWords, &B::GetPicMode, &B::SetPicMode);
    BckgndSizeEntry = TEEEIntPaar::Add(Tr(ubrcontrols::sbrsize), Tr(ubrcontrols::sbrwidth), Tr(ubrcontrols::sbrheight),
                                       &B::GetShownWidth, &B::SetPicWidth, &B::GetShownHeight, &B::SetPicHeight);
    TEEEBildDatei::Add(Tr(T::sbgbilddatei), &B::GetPicFile, &B::SetPicFile);
    TEEELinie::Add();
    TEEEBeschreibung::Add(80, Tr(T::sbgdescr));
    TEEELinie::Add();

    BckgndListing->Area()->hide();
    TEEListing::Arrange(BckgndListing);
}

TEEListing* TSheetBckgnd::Listing()
{
    return LiveListing();
}

const QStringList& TSheetBckgnd::ModeWords()
{
    return BckgndModeWords;
}

TEEEIntPaar* TSheetBckgnd::SizeEntry()
{
    return BckgndSizeEntry.data();
}

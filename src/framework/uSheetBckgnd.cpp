/*
 * Holds the background settings of one sheet and passes changes on to what shows them. Setters
 * store the value and then repaint both the sheet and its edit panel, since each draws from these
 * fields. Changes of the edit colour also go to the tab strip of the current context, if there is
 * one.
 */
#include "framework/uSheetBckgnd.h"

#include "framework/uEditMode.h"
#include "framework/uElementContext.h"
#include "framework/uSheet.h"
#include "framework/uSheetTabStrip.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
// A wanted picture side of this size or more is ignored.
constexpr int PicSizeLimit = 9001;
} // namespace

TSheetBckgnd::TSheetBckgnd(TSheet* sheet) : Sheet(sheet)
{
    SetScreenSize();
}

void TSheetBckgnd::SetScreenSize()
{
    // QSize() has -1 for both sides, so that is what the fields get when there is no primary
    // screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize();
    PicWidth = size.width();
    PicHeight = size.height();
}

void TSheetBckgnd::Repaint()
{
    if (Sheet) {
        Sheet->update();
        if (QWidget* panel = Sheet->EditPanel)
            panel->update();
    }
}

void TSheetBckgnd::Reset()
{
    PicMode = 1;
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
    // The strip gets the colour of the current sheet, which need not be this one: changing another
    // sheet's background leaves the tab in the current sheet's colour.
    const TElementContext* context = TElementContext::Current();
    if (context && context->TabStrip && context->CurrentSheet)
        context->TabStrip->SetTabColor(context->CurrentSheet->Background.EditColor);
}

void TSheetBckgnd::SetPicMode(int& value)
{
    if (value == PicMode)
        return;
    PicMode = value;
    Repaint();
}

void TSheetBckgnd::SetPicFile(std::string& value)
{
    PicFile = value;
    Repaint();
}

void TSheetBckgnd::GetShownWidth(int& value)
{
    // Modes 2 and 3 report the effective width, modes 0 and 1 the wanted one. GetShownHeight does
    // the same with modes 1 and 3.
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
    // 9000 is still stored; 9001 leaves the old side in place and causes no repaint.
    if (value >= PicSizeLimit)
        return;
    side = value;
    Repaint();
}

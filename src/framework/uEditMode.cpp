/*
 * Keeps one edit-mode flag in the current element context and makes the edit panel of each sheet
 * in that context follow it. A panel paints its background's edit colour and bitmap, and its child
 * handles lie on top of that. A handle enters its panel's HandleList when built and takes itself
 * out when destroyed, so the list holds live handles only. What a handle shows is a pixmap grabbed
 * from its element, which stays as it was until SyncToElement grabs again.
 */
#include "framework/uEditMode.h"

#include "foundation/uDrawHelpers.h"
#include "framework/uBRControls.h"
#include "framework/uElementContext.h"
#include "framework/uSheet.h"

#include <QPainter>

#include <algorithm>

// --- TEditPanel ---

TEditPanel::TEditPanel(TSheet* sheet) : QWidget(sheet)
{
    setGeometry(sheet->rect());
    setVisible(EditMode());
}

TEditPanel::~TEditPanel()
{
    // Handles leave HandleList as they die; free them while it still exists.
    while (!HandleList.empty())
        delete HandleList.back();
}

void TEditPanel::SyncHandles()
{
    for (TEditComp* handle : HandleList)
        handle->SyncToElement();
}

// Clears the flag alone; no panel is shown or hidden here, unlike in SetEditMode.
void TEditPanel::Init()
{
    if (TElementContext* context = TElementContext::Current())
        context->EditMode = false;
}

bool TEditPanel::EditMode()
{
    const TElementContext* context = TElementContext::Current();
    return context && context->EditMode;
}

// Without a context, or when the flag already has the wanted value, nothing happens and the panels
// keep their state.
void TEditPanel::SetEditMode(bool on)
{
    TElementContext* context = TElementContext::Current();
    if (!context || context->EditMode == on)
        return;
    context->EditMode = on;
    for (TSheet* sheet : context->SheetList) {
        sheet->EditPanel->setVisible(on);
        if (on)
            sheet->EditPanel->raise();
    }
    if (!on)
        UnmarkAll();
}

void TEditPanel::UnmarkAll() {}

void TEditPanel::UpdateMarkFrames() {}

void TEditPanel::paintEvent(QPaintEvent*)
{
    if (!Background)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), uDrawHelpers::ToQColor(Background->EditColor));
    if (!Background->Bitmap.isNull())
        painter.drawImage(QPoint(0, 0), Background->Bitmap);
}

// --- TEditComp ---

TEditComp* TEditComp::CreateForElement(TBRElement* element)
{
    TSheet* sheet = TSheet::CurrentSheet();
    if (!sheet || !element)
        return nullptr;
    auto* handle = new TEditComp(sheet->EditPanel, element);
    element->EditHandle = handle;
    return handle;
}

TEditComp::TEditComp(TEditPanel* panel, TBRElement* element)
    : QWidget(panel), Element(element), FPanel(panel)
{
    FPanel->HandleList.push_back(this);
    setGeometry(element->geometry());
    // Puts the panel back on top of its siblings, so that it also covers widgets added to the
    // sheet since it was last raised.
    FPanel->raise();
    FSnapshot = element->grab();
    show();
}

TEditComp::~TEditComp()
{
    auto& list = FPanel->HandleList;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TEditComp::SyncToElement()
{
    setGeometry(Element->geometry());
    FSnapshot = Element->grab();
    update();
}

void TEditComp::paintEvent(QPaintEvent*)
{
    if (FSnapshot.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, FSnapshot);
}

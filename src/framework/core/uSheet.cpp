#include "framework/core/uSheet.h"

#include "foundation/uCloseRequest.h"
#include "foundation/uDebugLog.h"
#include "foundation/uDrawHelpers.h"
#include "foundation/uFileLoad.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uBatchShow.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uRunSheet.h"
#include "framework/core/uSheetScroller.h"
#include "framework/core/uSheetTabStrip.h"

#include <QApplication>
#include <QChildEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <unordered_set>

namespace {

TFLSet* SheetSet = nullptr;

TElementContext* Context()
{
    return TElementContext::Current();
}

void SetHostColor(TColor color)
{
    QWidget* host = Context()->HostForm();
    if (!host)
        return;
    if (auto* runSheet = dynamic_cast<TRunSheet*>(host)) {
        runSheet->SetColor(color);
        return;
    }
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, uDrawHelpers::ToQColor(color));
    host->setPalette(palette);
    host->setAutoFillBackground(true);
}

void SetStripColor(TColor color)
{
    if (TSheetTabStrip* strip = Context()->TabStrip)
        strip->SetTabColor(color);
}

} // namespace

TSheet::TSheet(QWidget* owner) : QWidget(owner), Background(this)
{
    hide();
    EditPanel = new TEditPanel(this);
    EditPanel->Background = &Background;
    if (TElementContext* context = Context())
        context->SheetList.push_back(this);
}

TSheet::~TSheet()
{
    FreeElements();
    delete EditPanel;
    EditPanel = nullptr;
    if (TElementContext* context = Context()) {
        auto& list = context->SheetList;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (context->CurrentSheet == this)
            context->CurrentSheet = list.empty() ? nullptr : list.front();
        if (context->NewestSheet == this)
            context->NewestSheet = list.empty() ? nullptr : list.back();
    }
}

void TSheet::GetName(std::string& value)
{
    value.clear();
    TElementContext* context = Context();
    if (context && context->TabStrip)
        value = context->TabStrip->GetCaption(IndexInList()).toStdString();
}

void TSheet::SetName(std::string& value)
{
    TElementContext* context = Context();
    if (context && context->TabStrip)
        context->TabStrip->SetCaption(IndexInList(), QString::fromStdString(value));
}

int TSheet::IndexInList() const
{
    // From the end: a sheet being loaded is the last one.
    const auto& list = SheetList();
    const auto found = std::find(list.rbegin(), list.rend(), this);
    return found == list.rend() ? -1 : static_cast<int>(list.rend() - found) - 1;
}

void TSheet::RemoveElement(TBRElement* element)
{
    Elements.erase(std::remove(Elements.begin(), Elements.end(), element), Elements.end());
    FPlacesStale = true;
    element->LeaveSheet();
}

void TSheet::FreeElements()
{
    // Each element, as it is freed, would look itself up in the sheet's, the
    // edit panel's and the refresh list: a search over the whole list per
    // element. They leave those lists in one pass instead. Freeing an owner
    // also frees its sub-elements: what is still alive afterwards is known
    // from guarded pointers.
    const std::vector<TBRElement*> before = Elements;
    const std::vector<QPointer<TBRElement>> all(before.begin(), before.end());
    const std::vector<QPointer<TEditComp>> handles(EditPanel->HandleList.begin(), EditPanel->HandleList.end());
    FFreeing = true;
    // In creation order: Qt finds the child it frees at the front of its
    // parent's list of children.
    for (const auto& element : all)
        if (element && !element->Attached)
            delete element.data();
    FFreeing = false;
    Elements.clear();
    std::vector<TPlace>().swap(FPlaces);
    FPlacesStale = true;
    std::unordered_set<const TBRElement*> freed;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i])
            all[i]->LeaveSheet(); // a sub-element whose owner lives elsewhere
        else
            freed.insert(before[i]);
    }
    if (TElementContext* context = Context())
        std::erase_if(context->RefreshList, [&freed](const TBRElement* e) { return freed.contains(e); });
    EditPanel->HandleList.clear();
    for (const auto& handle : handles)
        if (handle)
            EditPanel->HandleList.push_back(handle.data());
}

// --- the sheet list ---

const std::vector<TSheet*>& TSheet::SheetList()
{
    static const std::vector<TSheet*> none;
    TElementContext* context = Context();
    return context ? context->SheetList : none;
}

TSheet* TSheet::CurrentSheet()
{
    TElementContext* context = Context();
    return context ? context->CurrentSheet : nullptr;
}

TSheet* TSheet::NewestSheet()
{
    TElementContext* context = Context();
    return context ? context->NewestSheet : nullptr;
}

bool TSheet::HasKeys(const QWidget* sheet)
{
    if (!sheet)
        return false;
    const QWidget* focus = sheet->window()->focusWidget();
    return focus && (focus == sheet || sheet->isAncestorOf(focus));
}

bool TSheet::FirstSheetFree()
{
    const TElementContext* context = Context();
    return context && context->FirstSheetFree;
}

void TSheet::SetFirstSheetFree(bool free)
{
    if (TElementContext* context = Context())
        context->FirstSheetFree = free;
}

TSheet* TSheet::CreateInHost()
{
    auto* sheet = new TSheet(Context()->SheetParent());
    sheet->PlaceInHost();
    Context()->NewestSheet = sheet;
    return sheet;
}

void TSheet::InitSheets()
{
    uDebugLog::DebugLn("TSheet.InitSheets");
    TSheet* sheet = CreateInHost();
    sheet->show();
    Context()->CurrentSheet = sheet;
    Context()->FirstSheetFree = true;
    if (TSheetScroller* scroller = Context()->Scroller())
        scroller->ScrollHome(); // a new project starts at the top left
}

void TSheet::ConnectTabStrip(TSheetTabStrip& strip)
{
    Context()->TabStrip = &strip;
    strip.OnChange = [] { SheetChange(); };
    strip.OnNew = [] { NewSheet(); };
    strip.OnDelete = [](int index) { SheetDelete(index); };
    strip.OnMove = [](int index1, int index2) { MoveSheet(index1, index2); };
}

void TSheet::SheetChange()
{
    TElementContext* context = Context();
    if (!context->TabStrip)
        return;
    const int index = context->TabStrip->ActiveIndex();
    if (index < 0 || index >= static_cast<int>(context->SheetList.size()))
        return;
    context->CloseEditorIfAny();
    TEditPanel::UnmarkAll();
    // Hiding the sheet that has the keys would pass them to some control
    // outside the sheets, and Ctrl+V right after the switch would be lost.
    const bool hadKeys = HasKeys(context->CurrentSheet);
    if (context->CurrentSheet)
        context->CurrentSheet->hide();
    TSheet* sheet = context->SheetList[static_cast<std::size_t>(index)];
    context->CurrentSheet = sheet;
    // Another sheet starts at the top left; while a load switches sheets
    // the load's end does this once.
    if (TSheetScroller* scroller = context->Scroller(); scroller && !TFileLoad::Loading)
        scroller->ScrollHome();
    sheet->show();
    sheet->RaisePanel();
    if (hadKeys)
        sheet->setFocus();
    sheet->EditPanel->SyncHandles();
    SetStripColor(context->EditMode ? sheet->Background.EditColor : sheet->Background.RunColor);
}

void TSheet::NewSheet()
{
    uDebugLog::DebugLn("TSheet.NewSheet");
    CreateInHost();
}

void TSheet::SheetDelete(int index)
{
    TElementContext* context = Context();
    if (index < 0 || index >= static_cast<int>(context->SheetList.size()))
        return;
    TSheet* sheet = context->SheetList[static_cast<std::size_t>(index)];
    DeleteElements(sheet);
    delete sheet; // leaves the list; a current sheet falls back to the first
}

void TSheet::DeleteSheetsFrom(std::size_t first)
{
    TElementContext* context = Context();
    if (!context || first >= context->SheetList.size())
        return;
    auto& list = context->SheetList;
    const std::vector<TSheet*> going(list.begin() + static_cast<std::ptrdiff_t>(first), list.end());
    list.resize(first);
    // The sheets that stay move to the end of their parent's children: Qt
    // takes a child off the front of that list at no cost, and from
    // anywhere else moves every child after it.
    for (TSheet* sheet : list)
        sheet->raise();
    if (std::find(going.begin(), going.end(), context->CurrentSheet) != going.end())
        context->CurrentSheet = list.empty() ? nullptr : list.front();
    if (std::find(going.begin(), going.end(), context->NewestSheet) != going.end())
        context->NewestSheet = list.empty() ? nullptr : list.back();
    // Their elements leave the refresh list in one pass, not one per sheet.
    std::unordered_set<const TBRElement*> elements;
    for (const TSheet* sheet : going)
        elements.insert(sheet->Elements.begin(), sheet->Elements.end());
    std::erase_if(context->RefreshList, [&elements](const TBRElement* e) { return elements.contains(e); });
    for (TSheet* sheet : going)
        delete sheet;
}

void TSheet::MoveSheet(int index1, int index2)
{
    auto& list = Context()->SheetList;
    const int count = static_cast<int>(list.size());
    if (index1 < 0 || index2 < 0 || index1 >= count || index2 >= count)
        return;
    std::swap(list[static_cast<std::size_t>(index1)], list[static_cast<std::size_t>(index2)]);
}

void TSheet::DeleteElements(TSheet* sheet)
{
    if (sheet)
        sheet->FreeElements();
}

int TSheet::IndexOfElement(const TBRElement* element)
{
    const auto& list = SheetList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& elements = list[i]->Elements;
        if (std::find(elements.begin(), elements.end(), element) != elements.end())
            return static_cast<int>(i);
    }
    return -1;
}

void TSheet::RetranslateAll()
{
    for (TSheet* sheet : SheetList()) {
        const std::vector<TBRElement*> elements = sheet->Elements;
        for (TBRElement* element : elements)
            element->Retranslate();
    }
}

void TSheet::EnterRunMode()
{
    TEditPanel::SetEditMode(false);
    SetHostColor(TSheetBckgnd::DefaultRunColor);
    if (TSheet* current = CurrentSheet())
        SetStripColor(current->Background.RunColor);
}

void TSheet::EnterEditMode()
{
    for (TSheet* sheet : SheetList()) {
        TEditPanel::SetEditMode(true);
        sheet->EditPanel->SyncHandles();
    }
    TSheet* current = CurrentSheet();
    if (current)
        current->setFocus(); // a sheet that cannot take the focus is fine
    SetHostColor(TSheetBckgnd::DefaultEditColor);
    if (current)
        SetStripColor(current->Background.EditColor);
}

TSheet* TSheet::CreateOnLoad()
{
    TElementContext* context = Context();
    if (context->FirstSheetFree) {
        context->FirstSheetFree = false;
        return context->CurrentSheet;
    }
    if (context->TabStrip) {
        context->TabStrip->AddTab();
        context->TabStrip->SetActiveTab(static_cast<int>(context->SheetList.size()) - 1);
    }
    return context->CurrentSheet;
}

void TSheet::BuildFLSet()
{
    SheetSet = &TFLSet::Create("BRSHEET", [] { return TFLObjectRef(CreateOnLoad()); });
    TFLEString::Create("name", &TSheet::GetName, &TSheet::SetName);
    TFLEString::Create("picFile", &TSheet::OnBackground<std::string, &TSheetBckgnd::GetPicFile>,
                       &TSheet::OnBackground<std::string, &TSheetBckgnd::SetPicFile>);
    TFLEEnum& mode = TFLEEnum::Create("picMode", &TSheet::OnBackground<int, &TSheetBckgnd::GetPicMode>,
                                      &TSheet::OnBackground<int, &TSheetBckgnd::SetPicMode>);
    mode.Names = {"stretch", "fixWidth", "fixHeight", "orig"};
    TFLEInteger::Create("picWidth", &TSheet::OnBackground<int, &TSheetBckgnd::GetPicWidth>,
                        &TSheet::OnBackground<int, &TSheetBckgnd::SetPicWidth>);
    TFLEInteger::Create("picHeight", &TSheet::OnBackground<int, &TSheetBckgnd::GetPicHeight>,
                        &TSheet::OnBackground<int, &TSheetBckgnd::SetPicHeight>);
    TFLEColor::Create("bckColor", &TSheet::OnBackground<TColor, &TSheetBckgnd::GetRunColor>,
                      &TSheet::OnBackground<TColor, &TSheetBckgnd::SetRunColor>);
    TFLEColor::Create("editColor", &TSheet::OnBackground<TColor, &TSheetBckgnd::GetEditColor>,
                      &TSheet::OnBackground<TColor, &TSheetBckgnd::SetEditColor>);
    TFileLoad::BeforeLoadHook = [] {
        if (TSheetScroller* scroller = Context() ? Context()->Scroller() : nullptr)
            scroller->HoldBack(true);
    };
    TFileLoad::AfterLoadHook = [] {
        TSheetScroller* scroller = Context() ? Context()->Scroller() : nullptr;
        // A close asked for once the file was read ends the load as one
        // during the read does.
        if (TFileLoad::LoadStopped() || uCloseRequest::Requested()) {
            // The program is closing and the project is freed next:
            // showing its sheets first would only hold the close. The
            // elements go before their sheet hides: hiding a sheet visits
            // every element still on it (a hide event and an accessibility
            // object for each), which only the freeing would undo.
            for (TSheet* sheet : SheetList()) {
                sheet->FreeElements();
                sheet->hide();
            }
        } else {
            if (TSheet* current = CurrentSheet())
                current->RaisePanel();
            if (TElementContext* context = Context(); context && context->TabStrip)
                context->TabStrip->FinishLoad();
            if (scroller)
                scroller->ScrollHome(); // hides what lies out of view
        }
        if (scroller)
            scroller->HoldBack(false);
    };
    TFileLoad::SheetWalk = [] {
        std::vector<TFLSheetItem> walk;
        for (TSheet* sheet : SheetList()) {
            TFLSheetItem item{{SheetSet, sheet, false}, {}};
            for (TBRElement* element : sheet->Elements)
                item.Elements.push_back({element->FileSet, element, element->Attached});
            walk.push_back(std::move(item));
        }
        return walk;
    };
}

TFLSet* TSheet::FLSet()
{
    return SheetSet;
}

void TSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Edit mode shows the sheet through its clear edit panel, in the edit
    // colour.
    const TElementContext* context = Context();
    const bool edit = context && context->EditMode;
    painter.fillRect(rect(), uDrawHelpers::ToQColor(edit ? Background.EditColor : Background.RunColor));
    // Copied 1:1 to the top-left corner; the client area clips it.
    if (!Background.Bitmap.isNull())
        painter.drawImage(QPoint(0, 0), Background.Bitmap);
}

void TSheet::PlaceInHost()
{
    // A sheet has a parent only in a host form, whose scroll box it lies in.
    const TSheetScroller* scroller = Context() ? Context()->Scroller() : nullptr;
    if (!scroller || !parentWidget())
        return;
    setGeometry(QRect(QPoint(0, 0), scroller->VisibleSize()));
    // A hidden sheet gets its resize event only when shown; the panel must
    // fit at once.
    EditPanel->setGeometry(rect());
}

void TSheet::ShowOnly(const QRect& visible)
{
    // Hiding the focused element would move the keys elsewhere.
    const QWidget* keys = QApplication::focusWidget();
    while (keys && keys->parentWidget() != this)
        keys = keys->parentWidget();
    if (FPlacesStale || FPlaces.size() != Elements.size())
        TakePlaces();
    const bool dragging = TEditPanel::DragHeld();
    // A step shows what comes into view, at any size of the sheet. The
    // element scrolled under a resting pointer shows its hover look at once;
    // in edit mode the panel lies over the elements and takes the pointer,
    // and neither it nor the handles have a look of their own, while Qt's
    // look for the widget under the pointer would walk a handle for every
    // element of the sheet at every step.
    const bool covered = EditPanel && EditPanel->isVisibleTo(this);
    TBatchShow batch({this, EditPanel}, !covered);
    for (std::size_t i = 0; i < Elements.size(); ++i) {
        TBRElement* element = Elements[i];
        if (FPlaces[i].Element != element)
            TakePlaces(); // the list's order changed under the places
        TPlace& place = FPlaces[i];
        if (!place.Placed)
            continue;
        const QRect bounds(place.Bounds.topLeft(), place.Bounds.size().expandedTo(QSize(1, 1)));
        // A dragged element stays shown wherever it goes: hiding its handle
        // would end the drag, which holds the pointer through it.
        const bool inView = bounds.intersects(visible) || element == keys || (dragging && TEditPanel::Dragged(element));
        if (inView == place.InView)
            continue;
        place.InView = inView;
        element->SetInView(inView);
        if (inView) {
            batch.Shown(element);
            batch.Shown(element->EditHandle);
        }
    }
}

QSize TSheet::TakePlaces()
{
    FPlaces.resize(Elements.size());
    int right = 0;
    int bottom = 0;
    for (std::size_t i = 0; i < Elements.size(); ++i) {
        const TBRElement* element = Elements[i];
        TPlace& place = FPlaces[i];
        place.Element = element;
        place.InView = element->InView();
        place.Placed = !element->Attached; // a chart's hidden channel has no place
        place.Bounds = element->geometry();
        if (place.Placed) {
            right = std::max(right, place.Bounds.x() + place.Bounds.width());
            bottom = std::max(bottom, place.Bounds.y() + place.Bounds.height());
        }
    }
    FPlacesStale = false;
    return {right, bottom};
}

void TSheet::resizeEvent(QResizeEvent*)
{
    if (EditPanel)
        EditPanel->setGeometry(rect());
}

void TSheet::RaisePanel()
{
    if (EditPanel && children().last() != EditPanel)
        EditPanel->raise();
}

void TSheet::ContentChanged()
{
    FPlacesStale = true;
    const TElementContext* context = Context();
    if (context && context->CurrentSheet == this)
        if (TSheetScroller* scroller = context->Scroller())
            scroller->ScheduleFit();
}

void TSheet::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
        ContentChanged();
}

#include "framework/core/uEditMode.h"

#include "foundation/uDrawHelpers.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uCopyPaste.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uRunSheet.h"
#include "framework/core/uSheet.h"
#include "framework/core/uSheetScroller.h"
#include "framework/propedit/uPropertyEditor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>

#include <algorithm>
#include <cstdlib>

namespace {

// The 3-pixel ring around a marked handle; its window shape lets only the
// ring show, so the handle stays visible inside.
class TMarkFrame : public QWidget {
public:
    explicit TMarkFrame(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, uDrawHelpers::ToQColor(TEditPanel::MarkColor));
        setPalette(palette);
    }

    void PlaceAround(const QWidget& handle)
    {
        const int b = TEditPanel::FrameWidth;
        setGeometry(handle.geometry().adjusted(-b, -b, b, b));
        const QRect outer = rect();
        setMask(QRegion(outer).subtracted(QRegion(outer.adjusted(b, b, -b, -b))));
        show();
        raise();
    }
};

// A marked handle and its frame. The frame dies with the mark (or earlier,
// with its panel).
struct TMark {
    TMark(TEditComp* handle, TMarkFrame* frame) : Handle(handle), Frame(frame) {}
    TMark(TMark&& other) noexcept : Handle(other.Handle), Frame(other.Frame), Origin(other.Origin)
    {
        other.Frame.clear();
    }
    TMark& operator=(TMark&& other) noexcept
    {
        if (this != &other) {
            delete Frame.data();
            Handle = other.Handle;
            Frame = other.Frame;
            Origin = other.Origin;
            other.Frame.clear();
        }
        return *this;
    }
    TMark(const TMark&) = delete;
    TMark& operator=(const TMark&) = delete;
    ~TMark() { delete Frame.data(); }

    QPointer<TEditComp> Handle;
    QPointer<TMarkFrame> Frame;
    QPoint Origin; // the element's place when the mouse went down
};

// One editor for all sheets.
struct TEditorState {
    std::vector<TMark> Marks;
    bool LeftDown = false;
    bool RightDown = false;
    bool Dragging = false;
    QPoint DragStart;
    QPoint DragDelta;
    QPoint Pointer; // global, at the last move
    Qt::KeyboardModifiers Modifiers;
    QPointer<TEditComp> PopupHandle;
};

TEditorState& State()
{
    static TEditorState state;
    return state;
}

TElementContext* Context()
{
    return TElementContext::Current();
}

void CloseEditor()
{
    if (const TElementContext* context = Context())
        context->CloseEditorIfAny();
}

void HideChannelTable()
{
    const TElementContext* context = Context();
    if (context && context->HideChannelTable)
        context->HideChannelTable();
}

void FocusCurrentSheet()
{
    if (TSheet* sheet = TSheet::CurrentSheet())
        sheet->setFocus();
}

QPoint InCurrentSheet(QPoint global)
{
    const TSheet* sheet = TSheet::CurrentSheet();
    return sheet ? sheet->mapFromGlobal(global) : global;
}

TSheetScroller* Scroller()
{
    const TElementContext* context = Context();
    return context ? context->Scroller() : nullptr;
}

TRunSheet* Host()
{
    const TElementContext* context = Context();
    if (auto* host = context ? dynamic_cast<TRunSheet*>(context->HostForm()) : nullptr)
        return host;
    return TRunSheet::Instance();
}

// Integer division rounding toward minus infinity.
int FloorDiv(int value, int divisor)
{
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// The previous multiple of the grid (the position itself at 0). Below 0
// rounding is toward minus infinity, so the step never goes the wrong way.
int PreviousGridStep(int position)
{
    const int g = TEditPanel::Grid;
    return position < 0 ? FloorDiv(position - 1, g) * g : ((position - 1) / g) * g;
}

int NextGridStep(int position)
{
    const int g = TEditPanel::Grid;
    return FloorDiv(position, g) * g + g;
}

// Truncating toward zero, as the Ctrl-drag grid does.
int DragGrid(int position)
{
    return (position / TEditPanel::Grid) * TEditPanel::Grid;
}

// Keeps a place within what a load reads back and the scroll bars reach;
// a place already beyond (from a file) goes no further out.
int HeldPlace(int place, int from)
{
    return std::clamp(place, std::min(0, from), std::max(TBRElement::MaxPlace, from));
}

// The drag's offset, held so that every marked element stays within the
// places a load reads back: an element saved beyond them would come back
// at 0, and the scroll bars do not reach a place left of or above 0.
QPoint HeldDelta(QPoint delta)
{
    // Each element allows the part of the offset that keeps it in; the drag
    // takes the least any of them allows.
    QPoint held = delta;
    for (const TMark& mark : State().Marks) {
        if (!mark.Handle)
            continue;
        const QPoint o = mark.Origin;
        const QPoint allowed(HeldPlace(o.x() + delta.x(), o.x()) - o.x(), HeldPlace(o.y() + delta.y(), o.y()) - o.y());
        const auto least = [](int a, int b) { return std::abs(a) < std::abs(b) ? a : b; };
        held = {least(held.x(), allowed.x()), least(held.y(), allowed.y())};
    }
    return held;
}

// Moves the marked elements with their handles after the pointer, or
// `ahead` of it.
void DragMarks(QPoint ahead = {})
{
    TEditorState& state = State();
    state.DragDelta = HeldDelta(InCurrentSheet(state.Pointer) + ahead - state.DragStart);
    const bool grid = state.Modifiers & Qt::ControlModifier;
    for (TMark& mark : state.Marks) {
        TEditComp* handle = mark.Handle.data();
        if (!handle)
            continue;
        int x = mark.Origin.x() + state.DragDelta.x();
        int y = mark.Origin.y() + state.DragDelta.y();
        if (grid) {
            // Toward zero: a held place stays within its bounds.
            x = DragGrid(x);
            y = DragGrid(y);
        }
        // The handle shows the element itself, so the element goes along.
        handle->move(x, y);
        handle->Element->move(x, y);
        if (mark.Frame)
            mark.Frame->hide();
    }
}

bool CurrentSheetHolds(const TBRElement* element)
{
    const TSheet* sheet = TSheet::CurrentSheet();
    return sheet && std::find(sheet->Elements.begin(), sheet->Elements.end(), element) != sheet->Elements.end();
}

void MoveMarkedHandles(int key)
{
    for (TMark& mark : State().Marks) {
        TEditComp* handle = mark.Handle.data();
        if (!handle)
            continue;
        const QPoint from = handle->pos();
        QPoint p = from;
        switch (key) {
        case Qt::Key_Left:
            p.setX(PreviousGridStep(p.x()));
            break;
        case Qt::Key_Right:
            p.setX(NextGridStep(p.x()));
            break;
        case Qt::Key_Up:
            p.setY(PreviousGridStep(p.y()));
            break;
        case Qt::Key_Down:
            p.setY(NextGridStep(p.y()));
            break;
        default:
            break;
        }
        handle->move(HeldPlace(p.x(), from.x()), HeldPlace(p.y(), from.y()));
    }
    TEditPanel::UpdateMarkFrames();
    // Applying may resynchronise handles and frames; walk a copy.
    std::vector<QPointer<TEditComp>> handles;
    for (const TMark& mark : State().Marks)
        handles.push_back(mark.Handle);
    for (const auto& handle : handles)
        if (handle)
            TEditPanel::ApplyHandle(handle.data());
    // The editor stays open over a key move (a drag closes it): its rows
    // show the new place.
    TPropertyEditor::RefreshValues();
}

void ReorderPopup(bool toFront)
{
    if (TEditComp* handle = State().PopupHandle.data())
        TEditPanel::Reorder(handle->Element, toFront);
}

} // namespace

void TEditPanel::Reorder(TBRElement* element, bool toFront)
{
    TSheet* sheet = element->Sheet();
    TEditComp* handle = element->EditHandle.data();
    if (toFront) {
        element->raise();
        if (handle)
            handle->raise();
    } else {
        element->lower();
        if (handle)
            handle->lower();
    }
    if (sheet) {
        // The element's sub-elements (curve and control inputs, recorder
        // channels, output and inner elements) stay right after it in their
        // order: an owner handles a frame before its inputs take it.
        auto& list = sheet->Elements;
        const auto rest = std::stable_partition(
            list.begin(), list.end(), [element](TBRElement* e) { return e != element && !element->isAncestorOf(e); });
        if (!toFront)
            std::rotate(list.begin(), rest, list.end());
    }
    if (TSheet* current = TSheet::CurrentSheet())
        current->EditPanel->raise();
}

// --- TEditPanel ---

TEditPanel::TEditPanel(TSheet* sheet) : QWidget(sheet), FSheet(sheet)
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

bool TEditPanel::Freeing() const
{
    return FSheet->Freeing();
}

void TEditPanel::SyncHandles()
{
    for (TEditComp* handle : HandleList)
        handle->SyncToElement();
}

void TEditPanel::Init()
{
    UnmarkAll();
    if (TElementContext* context = Context())
        context->EditMode = false;
}

bool TEditPanel::EditMode()
{
    const TElementContext* context = Context();
    return context && context->EditMode;
}

void TEditPanel::SetEditMode(bool on)
{
    TElementContext* context = Context();
    if (!context || context->EditMode == on)
        return;
    context->EditMode = on;
    for (TSheet* sheet : context->SheetList) {
        sheet->EditPanel->setVisible(on);
        // Another sheet's panel is raised when a switch shows that sheet.
        if (on && sheet == context->CurrentSheet)
            sheet->RaisePanel();
        sheet->update(); // its colour changes with the mode
    }
    if (!on)
        UnmarkAll();
}

// --- marks ---

int TEditPanel::MarkCount()
{
    return static_cast<int>(State().Marks.size());
}

TEditComp* TEditPanel::Mark(int index)
{
    const auto& marks = State().Marks;
    return index >= 0 && index < MarkCount() ? marks[static_cast<std::size_t>(index)].Handle.data() : nullptr;
}

QWidget* TEditPanel::MarkFrame(int index)
{
    const auto& marks = State().Marks;
    return index >= 0 && index < MarkCount() ? marks[static_cast<std::size_t>(index)].Frame.data() : nullptr;
}

void TEditPanel::MarkElement(TBRElement* element)
{
    if (element && element->EditHandle)
        MarkHandle(element->EditHandle.data());
}

void TEditPanel::MarkHandle(TEditComp* handle)
{
    auto& marks = State().Marks;
    if (!handle || MarkCount() >= MaxMarks)
        return;
    if (std::any_of(marks.begin(), marks.end(), [handle](const TMark& m) { return m.Handle == handle; }))
        return;
    // On the panel that holds the handle, so the ring surrounds it on the
    // sheet that holds the element.
    auto* frame = new TMarkFrame(handle->Panel());
    frame->PlaceAround(*handle);
    marks.emplace_back(handle, frame);
}

void TEditPanel::UnmarkAll()
{
    EndDrag(); // nothing left to drag
    State().Marks.clear();
}

void TEditPanel::UpdateMarkFrames()
{
    for (TMark& mark : State().Marks)
        if (mark.Handle && mark.Frame)
            mark.Frame->PlaceAround(*mark.Handle);
}

// --- commands ---

void TEditPanel::DeleteMarked()
{
    auto& marks = State().Marks;
    if (marks.empty())
        return;
    CloseEditor();
    EndDrag();
    std::vector<QPointer<TBRElement>> elements;
    for (const TMark& mark : marks)
        if (mark.Handle)
            elements.emplace_back(mark.Handle->Element);
    marks.clear();
    // Freeing an owner may free another marked element with it.
    for (const auto& element : elements)
        delete element.data();
}

void TEditPanel::CopyMarked()
{
    TEditComp* first = Mark(0);
    if (first && TSheet::IndexOfElement(first->Element) >= 0)
        TCopyPaste::Copy(first->Element);
}

void TEditPanel::Paste()
{
    bool success = false;
    TBRElement* element = TCopyPaste::Paste(success);
    if (!success || !element || TSheet::IndexOfElement(element) < 0)
        return;
    TSheet* sheet = TSheet::CurrentSheet();
    const std::size_t before = sheet ? sheet->Elements.size() : 0;
    element->Clone();
    // The copy lands at the visible area's top left: the sheet's (0, 0)
    // unless the sheet is scrolled, where (0, 0) would be out of view.
    const QPoint corner = sheet ? -sheet->pos() : QPoint();
    if (!sheet || corner.isNull())
        return;
    for (std::size_t i = before; i < sheet->Elements.size(); ++i) {
        TBRElement* copy = sheet->Elements[i];
        if (copy->Attached)
            continue;
        copy->move(copy->pos() + corner);
        TBRElement::NotifyChanged(copy);
    }
}

void TEditPanel::CopyPopup()
{
    TEditComp* handle = State().PopupHandle.data();
    if (handle && CurrentSheetHolds(handle->Element))
        TCopyPaste::Copy(handle->Element);
}

void TEditPanel::ApplyHandle(TEditComp* handle)
{
    int left = handle->x();
    int top = handle->y();
    handle->Element->SetLeft(left);
    handle->Element->SetTop(top);
}

void TEditPanel::ToFront()
{
    ReorderPopup(true);
}

void TEditPanel::ToBack()
{
    ReorderPopup(false);
}

void TEditPanel::KeyDown(int& key, Qt::KeyboardModifiers modifiers)
{
    if (!EditMode())
        return;
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (ctrl && key == Qt::Key_V)
        Paste();
    if (MarkCount() == 0)
        return;
    switch (key) {
    case Qt::Key_C:
        if (ctrl)
            CopyMarked();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        MoveMarkedHandles(key);
        break;
    case Qt::Key_Delete:
        DeleteMarked();
        break;
    case Qt::Key_Escape:
        // A drag ends where the elements are, as a release would; a press
        // that has not moved yet stays a press.
        if (DragHeld())
            EndDrag();
        break;
    default:
        break;
    }
    key = 0; // while anything is marked, every other key ends here
}

void TEditPanel::ConnectHost(TRunSheet& host)
{
    host.Ops.EditKeyDown = [](int& key, Qt::KeyboardModifiers modifiers) { KeyDown(key, modifiers); };
    host.Ops.ToFront = [] { ToFront(); };
    host.Ops.ToBack = [] { ToBack(); };
    host.Ops.Copy = [] { CopyPopup(); };
    host.Ops.Paste = [] { Paste(); };
    host.Ops.DeleteMarked = [] { DeleteMarked(); };
}

TEditComp* TEditPanel::PopupHandle()
{
    return State().PopupHandle.data();
}

bool TEditPanel::Dragging()
{
    return State().Dragging;
}

bool TEditPanel::DragHeld()
{
    const TEditorState& state = State();
    return state.Dragging && state.LeftDown && !state.Marks.empty();
}

void TEditPanel::EndDrag()
{
    TEditorState& state = State();
    const bool held = DragHeld();
    state.LeftDown = false;
    state.RightDown = false;
    if (!held)
        return;
    if (TSheetScroller* scroller = Scroller())
        scroller->StopFollowing();
    UpdateMarkFrames(); // the rings show again where the drag left the marks
}

bool TEditPanel::Dragged(const TBRElement* element)
{
    if (!DragHeld())
        return false;
    const auto& marks = State().Marks;
    return std::any_of(marks.begin(), marks.end(),
                       [element](const TMark& m) { return m.Handle && m.Handle->Element == element; });
}

void TEditPanel::FollowPointer(QPoint ahead)
{
    if (DragHeld())
        DragMarks(ahead);
}

// --- pointer ---

void TEditPanel::HandleMouseDown(TEditComp* handle, QMouseEvent* event)
{
    if (!EditMode())
        return;
    TEditorState& state = State();
    FocusCurrentSheet();
    if (!(event->modifiers() & Qt::ControlModifier))
        UnmarkAll();
    MarkHandle(handle);
    state.LeftDown = event->button() == Qt::LeftButton;
    state.RightDown = event->button() == Qt::RightButton;
    state.DragStart = InCurrentSheet(event->globalPosition().toPoint());
    state.Dragging = false;
    for (TMark& mark : state.Marks)
        if (mark.Handle)
            mark.Origin = mark.Handle->Element->pos();
}

void TEditPanel::EditMouseMove(QMouseEvent* event)
{
    TEditorState& state = State();
    if (state.Marks.empty() || !(state.LeftDown || state.RightDown))
        return;
    state.Pointer = event->globalPosition().toPoint();
    state.Modifiers = event->modifiers();
    const QPoint moved = InCurrentSheet(state.Pointer) - state.DragStart;
    if (std::abs(moved.x()) >= DragThreshold || std::abs(moved.y()) >= DragThreshold) {
        state.Dragging = true;
        CloseEditor();
        HideChannelTable();
    }
    if (!state.LeftDown || !state.Dragging)
        return;
    DragMarks();
    // Beyond the visible area's edge the sheet scrolls after the pointer,
    // also while it rests there.
    if (TSheetScroller* scroller = Scroller())
        scroller->FollowDrag(state.Pointer);
}

void TEditPanel::HandleMouseUp(TEditComp* handle, QMouseEvent* event)
{
    TEditorState& state = State();
    if (TSheetScroller* scroller = Scroller())
        scroller->StopFollowing();
    UpdateMarkFrames();
    if (state.LeftDown) {
        if (state.Dragging) {
            for (const TMark& mark : state.Marks)
                if (mark.Handle)
                    mark.Handle->Element->setGeometry(mark.Handle->geometry());
        } else {
            HideChannelTable();
            TEditComp* only = MarkCount() == 1 ? Mark(0) : nullptr;
            TEEListing* listing = only ? only->Element->GetEditorListing() : nullptr;
            if (listing)
                TEEListing::ShowListing(listing, only->Element);
            else
                CloseEditor();
        }
    } else if (state.RightDown && !state.Dragging) {
        CloseEditor();
        HideChannelTable();
        state.PopupHandle = handle;
        if (TRunSheet* host = Host())
            host->PopupMenu1->popup(event->globalPosition().toPoint());
    }
    state.LeftDown = false;
    state.RightDown = false;
    FocusCurrentSheet();
}

void TEditPanel::mousePressEvent(QMouseEvent* event)
{
    if (!EditMode())
        return;
    UnmarkAll();
    CloseEditor();
    HideChannelTable();
    FocusCurrentSheet();
    event->accept();
}

void TEditPanel::mouseMoveEvent(QMouseEvent* event)
{
    EditMouseMove(event);
}

void TEditPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!EditMode() || event->button() != Qt::RightButton)
        return;
    if (TRunSheet* host = Host())
        host->PopupMenu2->popup(event->globalPosition().toPoint());
}

void TEditPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A tab or sheet switch, or the window going away with the pointer's
    // grab: the release may never come to the handle, the drag ends here.
    EndDrag();
}

void TEditPanel::paintEvent(QPaintEvent*)
{
    // Nothing: the panel lies over the sheet to take the mouse, and the
    // sheet below paints the edit colour and picture and its elements show
    // through, so what edit mode shows costs what run mode does.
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

TEditComp::TEditComp(TEditPanel* panel, TBRElement* element) : QWidget(panel), Element(element), FPanel(panel)
{
    FPanel->HandleList.push_back(this);
    setGeometry(element->geometry());
    // The panel stays above the elements. Raising it scans the sheet's
    // children and its sibling sheets: a load leaves it to its end, which
    // raises the current sheet's panel, and to the switch that shows a sheet.
    if (!TFileLoad::Loading)
        FPanel->raise();
    setVisible(element->InView());
}

TEditComp::~TEditComp()
{
    if (!FPanel->Freeing()) {
        auto& list = FPanel->HandleList;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    auto& marks = State().Marks;
    marks.erase(std::remove_if(marks.begin(), marks.end(), [this](const TMark& m) { return m.Handle == this; }),
                marks.end());
}

void TEditComp::SyncToElement()
{
    setGeometry(Element->geometry());
}

void TEditComp::paintEvent(QPaintEvent*)
{
    // Nothing: the handle is clear, and the element it lies on shows its
    // current face through it. Taking a picture of each element (Qt's grab
    // walks the whole window each time) and keeping it made edit mode cost
    // the square of the widgets in view and a copy of every element.
}

void TEditComp::mousePressEvent(QMouseEvent* event)
{
    TEditPanel::HandleMouseDown(this, event);
    event->accept();
}

void TEditComp::mouseMoveEvent(QMouseEvent* event)
{
    TEditPanel::EditMouseMove(event);
}

void TEditComp::mouseReleaseEvent(QMouseEvent* event)
{
    TEditPanel::HandleMouseUp(this, event);
}

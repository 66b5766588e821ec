#include "framework/core/uBRControls.h"

#include "foundation/uConvert.h"
#include "foundation/uDebugLog.h"
#include "foundation/uDrawHelpers.h"
#include "foundation/uFileLoad.h"
#include "foundation/uTerminal.h"
#include "foundation/uTextCaps.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uElementTimer.h"
#include "framework/core/uRunSheet.h"
#include "framework/core/uSheet.h"
#include "framework/propedit/uPropertyEditor.h"

#include <QCoreApplication>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <exception>

static_assert(TValueMessageEvent::EventType == TRunSheet::ValueMessageType);

namespace {

std::atomic<std::uint64_t> NextSerial{1};

// Runs one element's part of a walk over many elements: a fault is traced
// and ends only that part. False when it failed.
template <class Step>
bool Guarded(const char* where, Step step) noexcept
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        uDebugLog::Fault(where, e.what());
    } catch (...) {
        uDebugLog::Fault(where, "unknown exception");
    }
    return false;
}

// The elements of every sheet, sheets and elements in list order. A copy, so
// that a callee may change a list without upsetting the walk.
std::vector<TBRElement*> AllElements()
{
    std::vector<TBRElement*> all;
    TElementContext* context = TElementContext::Current();
    if (!context)
        return all;
    for (TSheet* sheet : context->SheetList)
        all.insert(all.end(), sheet->Elements.begin(), sheet->Elements.end());
    return all;
}

constexpr std::size_t MaxDenomBytes = 32;
constexpr std::size_t MaxSourceBytes = 255;

} // namespace

TBRElement::TBRElement(QWidget* owner) : QWidget(owner), FSerial(NextSerial.fetch_add(1))
{
    uDebugLog::DebugLn("TBRElement.Create");
    if (TElementContext* context = TElementContext::Current()) {
        if (TSheet* sheet = context->CurrentSheet) {
            sheet->Elements.push_back(this);
            FSheet = sheet;
        }
        context->AddLiveElement(FSerial, this);
    }
    setGeometry(0, 0, 0, 0);
    if (parentWidget())
        show();
}

TBRElement::~TBRElement()
{
    uDebugLog::DebugLn("TBRElement.Destroy");
    // The editor must not keep pointing at a freed element.
    if (TPropertyEditor::CurrentElement == TFLObjectRef(this))
        TPropertyEditor::CurrentElement = nullptr;
    if (TElementContext* context = TElementContext::Current()) {
        // A sheet freeing all its elements takes them off its lists itself.
        if (!FSheet || !FSheet->Freeing()) {
            if (FSheet)
                FSheet->RemoveElement(this);
            auto& refresh = context->RefreshList;
            refresh.erase(std::remove(refresh.begin(), refresh.end(), this), refresh.end());
        }
        context->RemoveLiveElement(FSerial);
    }
    if (TTerminal* terminal = uTerminal::Terminal())
        terminal->ForgetElement(this);
    delete EditHandle.data();
    // Children (labels, sub-elements) die with the panel.
}

// --- virtual operations ---

void TBRElement::SetValue(double value)
{
    StoreValue(value);
    Numeric.store(true, std::memory_order_relaxed);
    MarkChanged();
}

void TBRElement::SetText(const QString& text)
{
    StoreText(text);
    Numeric.store(false, std::memory_order_relaxed);
    MarkChanged();
}

// The element's flag first, then the context's: a tick that takes the
// context's flag sees the element's.
void TBRElement::MarkChanged()
{
    Changed.store(true, std::memory_order_relaxed);
    if (TElementContext* context = TElementContext::Current())
        context->AnyChanged.store(true, std::memory_order_release);
}

void TBRElement::UpdateDisplay()
{
    Changed.store(false, std::memory_order_relaxed);
}

void TBRElement::ResetValue()
{
    StoreValue(InitialValue);
    SetValue(InitialValue);
    UpdateDisplay();
}

void TBRElement::PanelResize(QObject*)
{
}

void TBRElement::HandleValueMessage(std::int32_t)
{
}

void TBRElement::ShowCompileState()
{
    if (Attached)
        return;
    if (Disabled)
        Frame.PenColor = 0xC0C0C0;
    else if (Compiled)
        Frame.PenColor = 0x85C47D;
    else if (Neutral)
        Frame.PenColor = 0xC0C0C0;
    else
        Frame.PenColor = 0x2222BD;
    update();
}

void TBRElement::ShowNormalFrame()
{
    if (Attached)
        return;
    Frame.PenColor = FrameColor;
    update();
}

void TBRElement::GetBckGndColor(TColor& color)
{
    color = Frame.BrushColor;
}

void TBRElement::SetBckGndColor(TColor& color)
{
    Frame.BrushColor = color;
    update();
    NotifyChanged(this);
}

void TBRElement::GetFrameColor(TColor& color)
{
    color = FrameColor;
}

void TBRElement::SetFrameColor(TColor& color)
{
    FrameColor = color;
    Frame.PenColor = color;
    update();
    NotifyChanged(this);
}

void TBRElement::SetInitialValue(double& value)
{
    InitialValue = value;
    StoreValue(value);
}

// --- accessors ---

void TBRElement::GetLeft(int& value)
{
    value = x();
}

void TBRElement::SetLeft(int& value)
{
    if (value > MaxPlace || value < MinPlace)
        return;
    move(value, y());
    Placed();
}

void TBRElement::GetTop(int& value)
{
    value = y();
}

void TBRElement::SetTop(int& value)
{
    if (value > MaxPlace || value < MinPlace)
        return;
    move(x(), value);
    Placed();
}

void TBRElement::GetElemWidth(int& value)
{
    value = width();
}

void TBRElement::SetElemWidth(int& value)
{
    if (!TakeSize(value, width()))
        return;
    resize(value, height());
    Placed();
}

void TBRElement::GetElemHeight(int& value)
{
    value = height();
}

void TBRElement::SetElemHeight(int& value)
{
    if (!TakeSize(value, height()))
        return;
    resize(width(), value);
    Placed();
}

bool TBRElement::TakeSize(int& value, int current)
{
    if (value < 0)
        value = 0; // the caller sees the size that was taken
    return value <= MaxPlace && value != current;
}

void TBRElement::Placed()
{
    NotifyChanged(this);
    TEditPanel::UpdateMarkFrames();
}

void TBRElement::GetDenom(std::string& value)
{
    value = Denom.toStdString();
}

void TBRElement::SetDenom(std::string& value)
{
    Denom = QString::fromStdString(uTextCaps::CapUtf8(value, MaxDenomBytes));
    UpdateLabels();
    NotifyChanged(this);
}

void TBRElement::GetSource(std::string& value)
{
    value = Source.toStdString();
}

void TBRElement::SetSource(std::string& value)
{
    Source = QString::fromStdString(uTextCaps::CapUtf8(value, MaxSourceBytes));
    SourceChanged();
    NotifyChanged(this);
}

void TBRElement::GetDisabled(bool& value)
{
    value = Disabled;
}

void TBRElement::SetDisabled(bool& value)
{
    Disabled = value;
}

void TBRElement::GetFrameWidth(int& value)
{
    value = FrameWidth;
}

void TBRElement::SetFrameWidth(int& value)
{
    uConvert::LimitInt(value, 0, MaxFrameWidth);
    FrameWidth = value;
    Frame.PenWidth = value;
    update();
    PanelResize(this);
    NotifyChanged(this);
}

void TBRElement::GetInitialValue(double& value)
{
    value = InitialValue;
}

// --- class procedures ---

const std::vector<TBRElement*>& TBRElement::RefreshList()
{
    static const std::vector<TBRElement*> none;
    const TElementContext* context = TElementContext::Current();
    return context ? context->RefreshList : none;
}

bool TBRElement::CompileStateDisplay()
{
    const TElementContext* context = TElementContext::Current();
    return context && context->CompileStateDisplay;
}

void TBRElement::SetCompileStateDisplay(bool on)
{
    if (TElementContext* context = TElementContext::Current())
        context->CompileStateDisplay = on;
}

bool TBRElement::CompileStateShown()
{
    const TElementContext* context = TElementContext::Current();
    return context && context->CompileStateShown;
}

UCalculate::TElementList TBRElement::FormulaElements()
{
    const std::vector<TBRElement*> all = AllElements();
    return UCalculate::TElementList(all.begin(), all.end());
}

void TBRElement::CreateRefreshList()
{
    if (TElementContext* context = TElementContext::Current())
        context->RefreshList.clear();
}

void TBRElement::RebuildRefreshList()
{
    TElementContext* context = TElementContext::Current();
    if (!context)
        return;
    context->RefreshList.clear();
    for (TBRElement* element : AllElements())
        if (element->Refresh)
            context->RefreshList.push_back(element);
    // A change that came while its element was not listed is drawn now.
    context->AnyChanged.store(true, std::memory_order_release);
}

void TBRElement::RefreshChanged()
{
    TElementContext* context = TElementContext::Current();
    if (!context)
        return;
    if (!context->AnyChanged.exchange(false, std::memory_order_acquire))
        return;
    // By index: a redraw must not invalidate the walk.
    bool stillChanged = false;
    for (std::size_t i = 0; i < context->RefreshList.size(); ++i) {
        TBRElement* element = context->RefreshList[i];
        if (!element->Changed.load(std::memory_order_relaxed))
            continue;
        // A failed redraw is not retried on every tick; the next value
        // marks the element again.
        if (!Guarded("TBRElement.RefreshChanged", [element] { element->UpdateDisplay(); }))
            element->Changed.store(false, std::memory_order_relaxed);
        stillChanged = stillChanged || element->Changed.load(std::memory_order_relaxed);
    }
    // An element that kept its flag is drawn again on the next tick.
    if (stillChanged)
        context->AnyChanged.store(true, std::memory_order_release);
}

void TBRElement::ShowCompileStateAll()
{
    TElementContext* context = TElementContext::Current();
    if (!context || !context->CompileStateDisplay || context->TerminalConnected() || context->EditMode)
        return;
    context->CompileStateShown = true;
    for (TBRElement* element : AllElements())
        element->ShowCompileState();
    SetHiddenElementsVisible(true);
}

void TBRElement::HideCompileStateAll()
{
    TElementContext* context = TElementContext::Current();
    if (!context || !context->CompileStateShown)
        return;
    context->CompileStateShown = false;
    for (TBRElement* element : AllElements())
        element->ShowNormalFrame();
    SetHiddenElementsVisible(false);
}

void TBRElement::StreamStartAll()
{
    for (TBRElement* element : AllElements())
        if (!element->Disabled && element->Streaming)
            Guarded("TBRElement.StreamStartAll", [element] { element->StreamStart(); });
}

// Every element's timers stop with the run, also those an element started on
// a value rather than in StreamStart, and also when its StreamStop failed.
void TBRElement::StreamStopAll()
{
    for (TBRElement* element : AllElements()) {
        if (!element->Disabled && element->Streaming)
            Guarded("TBRElement.StreamStopAll", [element] { element->StreamStop(); });
        for (TElementTimer* timer : element->findChildren<TElementTimer*>(Qt::FindDirectChildrenOnly))
            timer->Stop();
    }
}

void TBRElement::SetHiddenElementsVisible(bool visible)
{
    for (TBRElement* element : AllElements())
        if (!element->Attached && (element->HideInRun || element->Disabled))
            element->setVisible(visible);
}

void TBRElement::NotifyChanged(TBRElement* element)
{
    if (!element)
        return;
    if (element->EditHandle)
        element->EditHandle->SyncToElement();
    // A hidden widget gets no move or resize event: the sheet looks again
    // whether the element came into view.
    if (!element->FInView && element->FSheet)
        element->FSheet->ContentChanged();
}

void TBRElement::setVisible(bool visible)
{
    FWantsShown = visible;
    QWidget::setVisible(visible && FInView);
}

void TBRElement::SetInView(bool inView)
{
    if (inView == FInView)
        return;
    FInView = inView;
    QWidget::setVisible(FWantsShown && inView);
    if (EditHandle)
        EditHandle->setVisible(inView);
}

namespace {

// Pairs every post with its delivery in terms our tools see: Qt's event
// queue hands the event over under its own lock, which a race checker that
// does not look inside Qt cannot see.
std::atomic<std::uint64_t> PostedMessages{0};

} // namespace

void TBRElement::PostValueMessage(TBRElement* element, std::int32_t arg)
{
    if (element)
        PostToHostForm(std::make_unique<TValueMessageEvent>(element->Serial(), arg));
}

bool TBRElement::PostValueMessage(TBRElement* element, std::int32_t arg, TMessageGate& gate)
{
    if (!element)
        return true;
    if (!gate.Take(arg))
        return false;
    if (!PostToHostForm(std::make_unique<TValueMessageEvent>(element->Serial(), arg)))
        gate.Reset();
    return true;
}

bool TBRElement::PostToHostForm(std::unique_ptr<QEvent> event)
{
    TElementContext* context = TElementContext::Current();
    if (!context || !context->HostForm())
        return false;
    PostedMessages.fetch_add(1, std::memory_order_release);
    QCoreApplication::postEvent(context->HostForm(), event.release());
    return true;
}

void TBRElement::AcquirePostedMessages()
{
    (void)PostedMessages.load(std::memory_order_acquire);
}

bool TBRElement::DispatchValueMessage(QEvent* event)
{
    AcquirePostedMessages();
    if (event->type() != TValueMessageEvent::EventType)
        return false;
    const auto* message = static_cast<TValueMessageEvent*>(event);
    if (TElementContext* context = TElementContext::Current())
        if (TBRElement* element = context->FindLiveElement(message->Serial))
            element->HandleValueMessage(message->Arg);
    return true;
}

// --- helpers for the element classes ---

QWidget* TBRElement::CurrentSheetWidget()
{
    return TSheet::CurrentSheet();
}

TBRElement* TBRElement::CloneThroughFileSet()
{
    if (!FileSet || !FileSet->ElemConstructor)
        return nullptr;
    auto* copy = FileSet->ElemConstructor().As<TBRElement>();
    if (!copy)
        return nullptr;
    FileSet->ValueCopy(copy, this);
    copy->move(0, 0); // directly, not through the position accessors
    NotifyChanged(copy);
    return copy;
}

void TBRElement::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPen pen(uDrawHelpers::ToQColor(Frame.PenColor));
    pen.setWidth(Frame.PenWidth);
    pen.setJoinStyle(Frame.Join);
    painter.setPen(Frame.PenWidth > 0 ? pen : QPen(Qt::NoPen));
    painter.setBrush(uDrawHelpers::ToQColor(Frame.BrushColor));
    // The pen stays inside the panel, as a shape filling the client area draws.
    const qreal inset = Frame.PenWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

void TBRElement::resizeEvent(QResizeEvent* event)
{
    // A hidden widget may get its resize event again when shown; only a real
    // change of size re-lays out the element.
    if (event->size() == FLaidOutSize)
        return;
    FLaidOutSize = event->size();
    PanelResize(this);
    // A hidden widget gets the resize it missed when it is shown (without
    // the old size), and a scroll step shows many: the sheet heard of a
    // change made while hidden already.
    if (FSheet && event->oldSize().isValid())
        FSheet->ContentChanged();
}

void TBRElement::moveEvent(QMoveEvent* event)
{
    // Likewise the move it missed comes from where it is to where it is.
    if (FSheet && event->oldPos() != event->pos())
        FSheet->ContentChanged();
}

// --- sub-elements ---

void TAttachedBRElement::SetValue(double value)
{
    TBRElement::SetValue(value);
    if (OnValue)
        OnValue(this);
}

void TAttachedBRElement::SetText(const QString& text)
{
    TBRElement::SetText(text);
    if (OnText)
        OnText(this);
}

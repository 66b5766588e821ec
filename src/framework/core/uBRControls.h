#pragma once
// The element base classes. Every element that a user places on a sheet is a
// TBRElement: a panel with a frame, a formula text, a value and a text behind
// a spin lock, and the virtual operations that the element classes override.
// TAttachedBRElement is the hidden channel sub-element of charts; TBRAnimElement
// is the base of the elements that send and show the send animation.
#include "formula/UCalculate.h"
#include "formula/uFormulaElement.h"
#include "foundation/uLists.h"
#include "foundation/uTypes.h"
#include "foundation/uValueLock.h"

#include <QEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TEEListing;
class TEditComp;
class TFLSet;
class TSheet;

// The frame drawn over the whole element: pen = frame (or compile-state)
// colour, brush = element background.
struct TFrameShape {
    TColor PenColor = 0xC0C0C0;
    TColor BrushColor = 0xFFFFFF;
    int PenWidth = 6;
    Qt::PenJoinStyle Join = Qt::MiterJoin;
};

// Hands a value update to the GUI thread: the element's serial number and a
// 32-bit argument, posted to the sheet host form.
class TValueMessageEvent : public QEvent {
public:
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(QEvent::User + 102);
    TValueMessageEvent(std::uint64_t serial, std::int32_t arg) : QEvent(EventType), Serial(serial), Arg(arg) {}
    const std::uint64_t Serial;
    const std::int32_t Arg;
};

// Lets a value message through unless the same one is still on its way: a
// repeat posted before the first is handled would be handled right after
// it, to the same end. The handler calls Handled first, so a value stored
// after that posts anew; Reset forgets a message that never arrived.
class TMessageGate {
public:
    bool Take(std::int32_t arg) noexcept { return Last.exchange(arg, std::memory_order_acq_rel) != arg; }
    void Handled(std::int32_t arg) noexcept { Last.compare_exchange_strong(arg, None, std::memory_order_acq_rel); }
    void Reset() noexcept { Last.store(None, std::memory_order_release); }

private:
    static constexpr std::int32_t None = std::numeric_limits<std::int32_t>::min();
    std::atomic<std::int32_t> Last{None};
};

// The formula part (kind, display name, formula, direction, compile results)
// comes from TFormulaElement, which the formula engine works on.
class TBRElement : public QWidget, public TFormulaElement {
public:
    // Parent (and owner) is `owner`; the element joins the current sheet.
    explicit TBRElement(QWidget* owner);
    ~TBRElement() override;

    // --- virtual operations (GUI thread unless noted) ---
    void SetValue(double value) override;       // any thread
    void SetText(const QString& text) override; // any thread
    virtual void UpdateDisplay();
    virtual void ResetValue();
    virtual void StreamStart() {}
    virtual void StreamStop() {}
    virtual void UpdateLabels() {}
    virtual void SourceChanged() {}
    virtual void PanelResize(QObject* sender);
    virtual void Clone() {}
    virtual TEEListing* GetEditorListing() { return nullptr; }
    virtual void Retranslate() {}
    virtual void HandleValueMessage(std::int32_t arg);
    virtual void ShowCompileState();
    virtual void ShowNormalFrame();
    virtual void GetBckGndColor(TColor& color);
    virtual void SetBckGndColor(TColor& color);
    virtual void GetFrameColor(TColor& color);
    virtual void SetFrameColor(TColor& color);
    virtual void SetInitialValue(double& value);

    // --- value and text under the lock (any thread) ---
    double GetValue() const noexcept override { return FValue.GetValue(); }
    void StoreValue(double value) noexcept { FValue.StoreValue(value); }
    QString GetText() const { return FValue.GetText(); }
    void StoreText(QString text) noexcept { FValue.StoreText(std::move(text)); }

    // A place beyond these bounds is ignored on load. Negative places are
    // kept (an element may stand partly left of or above its sheet), but not
    // without end: a damaged file's -2147483648 would overflow the editor's
    // grid and frame arithmetic.
    static constexpr int MaxPlace = 9000;
    static constexpr int MinPlace = -MaxPlace;

    // --- accessors shared by section sets and property listings ---
    void GetLeft(int& value);
    void SetLeft(int& value);
    void GetTop(int& value);
    void SetTop(int& value);
    void GetElemWidth(int& value);
    void SetElemWidth(int& value);
    void GetElemHeight(int& value);
    void SetElemHeight(int& value);
    void GetDenom(std::string& value);
    void SetDenom(std::string& value);
    void GetSource(std::string& value);
    void SetSource(std::string& value);
    void GetDisabled(bool& value);
    void SetDisabled(bool& value);
    void GetFrameWidth(int& value);
    void SetFrameWidth(int& value);
    void GetInitialValue(double& value);

    // --- class variables, kept in the element context (GUI thread) ---
    static const std::vector<TBRElement*>& RefreshList();
    static bool CompileStateDisplay();
    static void SetCompileStateDisplay(bool on);
    static bool CompileStateShown();

    // --- class procedures (GUI thread unless noted) ---
    // Starts with an empty refresh list (start-up).
    static void CreateRefreshList();
    static void RebuildRefreshList();
    static void RefreshChanged();
    static void ShowCompileStateAll();
    static void HideCompileStateAll();
    static void StreamStartAll();
    static void StreamStopAll();
    // Shows or hides every non-attached element that is hidden-in-run or
    // disabled.
    static void SetHiddenElementsVisible(bool visible);
    static void NotifyChanged(TBRElement* element);
    // Any thread; never waits. The host form calls HandleValueMessage later
    // in the GUI thread, unless the element is gone by then.
    static void PostValueMessage(TBRElement* element, std::int32_t arg);
    // The same through a gate: posted unless that message is still on its way.
    // False when it was held back (the message on its way carries it).
    static bool PostValueMessage(TBRElement* element, std::int32_t arg, TMessageGate& gate);
    // Any thread: posts an element's message to the sheet host form, after
    // what the poster wrote (see AcquirePostedMessages); dropped without a
    // host form.
    static bool PostToHostForm(std::unique_ptr<QEvent> event);
    // GUI thread, before an event that may be a posted value message is
    // read: makes what the poster wrote visible.
    static void AcquirePostedMessages();
    // GUI thread: delivers one posted value message. True when it was one.
    static bool DispatchValueMessage(QEvent* event);

    // For the constructor callbacks (ElemCreate) of the element classes: a new
    // element of class T on the current sheet, whatever the caller's owner.
    template <class T>
    static T* CreateOnCurrentSheet()
    {
        return new T(CurrentSheetWidget());
    }

    // Unique over the program's run, never reused.
    std::uint64_t Serial() const noexcept { return FSerial; }
    // The sheet whose element list holds this element, or null.
    TSheet* Sheet() const noexcept { return FSheet; }

    // Shown or hidden as the element asks for itself (hidden in run mode, a
    // picture's blank); out of the sheet's visible area it stays hidden
    // whatever it asks, and so does its edit handle: Qt visits every shown
    // widget of a window on each activation and paint, wherever it lies.
    void setVisible(bool visible) override;
    void SetInView(bool inView);
    bool InView() const noexcept { return FInView; }
    // Called by the sheet list only.
    void LeaveSheet() noexcept { FSheet = nullptr; }

    // The formula engine's side: every element is its own formula element.
    TBRElement* BusElement() noexcept override { return this; }
    static TFormulaElement& FormulaOf(TBRElement& element) noexcept { return element; }
    // Every element of every sheet, sheets and elements in list order, as
    // the run preparation takes them.
    static UCalculate::TElementList FormulaElements();

    // Far beyond any panel's frame; keeps a damaged file's width from
    // making every paint of the element stroke a giant outline.
    static constexpr int MaxFrameWidth = 1000;

    // --- fields (Kind, Denom (at most 32 UTF-8 bytes), Source (at most 255),
    // Direction, Disabled, Calculated and the compile results are inherited) ---
    TFLSet* FileSet = nullptr;
    QString TypeName;
    TFrameShape Frame;
    int FrameWidth = 6;
    TColor FrameColor = 0xC0C0C0;
    QPointer<TEditComp> EditHandle;
    bool Refresh = false;
    bool Attached = false;
    bool HideInRun = false;
    bool Streaming = false;
    double InitialValue = 0.0;
    // Written on port threads, read in the GUI thread.
    std::atomic<bool> Numeric{false};
    std::atomic<bool> Changed{false};

protected:
    // Clone through the class's section set: a new element from the set's
    // constructor callback on the current sheet, every set value copied, then
    // placed at (0, 0). Returns the copy.
    TBRElement* CloneThroughFileSet();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // Flags the element and its context for the next refresh tick.
    void MarkChanged();

private:
    static QWidget* CurrentSheetWidget();
    // A negative size becomes 0; true when the size is to be applied.
    static bool TakeSize(int& value, int current);
    // After a position or size change.
    void Placed();
    const std::uint64_t FSerial;
    TSheet* FSheet = nullptr;
    TLockedValue FValue;
    QSize FLaidOutSize{0, 0};
    bool FWantsShown = false; // what the element last asked for
    bool FInView = true;
};

// A hidden sub-element that forwards every value or text it receives to its
// owner, on the calling thread.
class TAttachedBRElement : public TBRElement {
public:
    using TNotify = std::function<void(TAttachedBRElement*)>;
    explicit TAttachedBRElement(QWidget* owner) : TBRElement(owner) {}
    void SetValue(double value) override;
    void SetText(const QString& text) override;
    TNotify OnValue;
    TNotify OnText;
};

// Base of the sending elements.
class TBRAnimElement : public TBRElement {
public:
    explicit TBRAnimElement(QWidget* owner) : TBRElement(owner) {}
    void GetShowAnim(bool& value) { value = ShowAnim; }
    void SetShowAnim(bool& value) { ShowAnim = value; }
    bool ShowAnim = true;
};

/*
 * Gives tests observable elements, a tab strip without a window and a ready host form. The probe
 * overrides the element class's virtual calls to count or log them, and hands SetValue, and
 * normally UpdateDisplay, on to the base class. Its file set sends the common keys to TBRElement's
 * accessors and the numbered ones to its own array. The strip changes its captions and active
 * index itself, then tells the sheets through its event callbacks. The fixture initialises the
 * file engine before registering any set, and publishes its terminal globally until TearDown.
 */
#pragma once
// Stand-ins for the element classes and the tab strip, and a fixture that
// builds a host form with one sheet, a tab strip and a terminal.
#include "foundation/uFileLoad.h"
#include "foundation/uTerminal.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uEditMode.h"
#include "framework/core/uElementContext.h"
#include "framework/core/uSheet.h"
#include "framework/core/uSheetTabStrip.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// An element class with counters and the common keys plus three numbered
// keys in its set "BRPROBE".
class TProbeElement : public TBRElement {
public:
    explicit TProbeElement(QWidget* owner) : TBRElement(owner)
    {
        Kind = 99;
        TypeName = "Probe";
        FileSet = Set();
        resize(40, 30);
        TEditComp::CreateForElement(this);
    }

    static TFLObjectRef ElemCreate() { return CreateOnCurrentSheet<TProbeElement>(); }

    // The registered set, built again after the engine was reset.
    static TFLSet* Set()
    {
        // Looked up by name on each call, so a set already in the list is reused and not
        // registered twice. The list owns the set; callers get a borrowed pointer.
        for (const auto& set : TFileLoad::SetList())
            if (set->Name() == "BRPROBE")
                return set.get();
        return BuildSet();
    }

    void UpdateDisplay() override
    {
        // Counted and logged before the throw, so a test can still see the redraw that failed.
        ++UpdateDisplayCount;
        Log.push_back("UpdateDisplay");
        if (Throws)
            throw std::runtime_error("probe redraw failed");
        // With KeepChanged set the base class's redraw work is skipped, though the call is still
        // counted.
        if (!KeepChanged)
            TBRElement::UpdateDisplay();
    }
    void SetValue(double value) override
    {
        Log.push_back("SetValue");
        // Read before the base class gets the new value, so it holds what GetValue returned while
        // the override was running.
        SeenByOverride = GetValue();
        TBRElement::SetValue(value);
    }
    void PanelResize(QObject* sender) override
    {
        ++PanelResizeCount;
        LastResizeSender = sender;
    }
    void HandleValueMessage(std::int32_t arg) override
    {
        HandledArgs.push_back(arg);
        // Several probes can point at one list, which then shows the order of handling across
        // them; the test owns that list.
        if (SharedLog)
            SharedLog->push_back(arg);
        // Tells only of the latest call, and needs a living application object.
        HandledInGui = QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    void UpdateLabels() override { ++UpdateLabelsCount; }
    void SourceChanged() override { ++SourceChangedCount; }
    void StreamStart() override { ++StreamStarts; }
    void StreamStop() override
    {
        ++StreamStops;
        if (Throws)
            throw std::runtime_error("probe stop failed");
    }
    // The list is static and shared by all probes. It holds plain pointers that outlast their
    // probes, so a test should clear it before relying on its contents.
    void Retranslate() override { RetranslateOrder().push_back(this); }
    void Clone() override { LastClone = CloneThroughFileSet(); }

    void GetProbeVal(int& value) { value = ProbeVal[Slot()]; }
    void SetProbeVal(int& value) { ProbeVal[Slot()] = value; }

    static std::vector<TProbeElement*>& RetranslateOrder()
    {
        static std::vector<TProbeElement*> order;
        return order;
    }

    int ProbeVal[4] = {0, 0, 0, 0};
    int UpdateDisplayCount = 0;
    int PanelResizeCount = 0;
    QObject* LastResizeSender = nullptr;
    int UpdateLabelsCount = 0;
    int SourceChangedCount = 0;
    int StreamStarts = 0;
    int StreamStops = 0;
    bool KeepChanged = false;
    // UpdateDisplay and StreamStop throw (a failed file write, say).
    bool Throws = false;
    double SeenByOverride = -1;
    std::vector<std::string> Log;
    std::vector<std::int32_t> HandledArgs;
    std::vector<std::int32_t>* SharedLog = nullptr;
    bool HandledInGui = false;
    TBRElement* LastClone = nullptr;

private:
    // Maps the entry index to an array place: 2 gives ProbeVal[2], while 0 or 7 falls back to
    // place 0, which none of the numbered keys uses.
    static std::size_t Slot()
    {
        const int index = TFileLoad::EntryIndex;
        return index >= 1 && index <= 3 ? static_cast<std::size_t>(index) : 0;
    }

    static TFLSet* BuildSet()
    {
        TFLSet& set = TFLSet::Create("BRPROBE", &TProbeElement::ElemCreate);
        TFLEBool::Create("disabled", &TBRElement::GetDisabled, &TBRElement::SetDisabled);
        TFLEString::Create("denom", &TBRElement::GetDenom, &TBRElement::SetDenom);
        TFLEString::Create("source", &TBRElement::GetSource, &TBRElement::SetSource);
        TFLEIntXY::Create("position", &TBRElement::GetLeft, &TBRElement::SetLeft,
                          &TBRElement::GetTop, &TBRElement::SetTop);
        TFLEIntXY::Create("size", &TBRElement::GetElemWidth, &TBRElement::SetElemWidth,
                          &TBRElement::GetElemHeight, &TBRElement::SetElemHeight);
        TFLEInteger::Create("framewidth", &TBRElement::GetFrameWidth, &TBRElement::SetFrameWidth);
        TFLEColor::Create("frameColor", &TBRElement::GetFrameColor, &TBRElement::SetFrameColor);
        TFLEColor::Create("bckGndColor", &TBRElement::GetBckGndColor, &TBRElement::SetBckGndColor);
        // The three keys probeVal1 to probeVal3 share one getter and setter, which tell them apart
        // through TFileLoad::EntryIndex. More keys would need a larger ProbeVal and a wider range
        // in Slot.
        for (int i = 1; i <= 3; ++i) {
            auto& entry = TFLEInteger::Create("probeVal" + std::to_string(i),
                                              &TProbeElement::GetProbeVal, &TProbeElement::SetProbeVal);
            entry.Tag = i;
            entry.Indexed = true;
        }
        return &set;
    }
};

// An element with two attached sub-elements, as a chart with extra curves.
class TProbeOwner : public TBRElement {
public:
    explicit TProbeOwner(QWidget* owner) : TBRElement(owner)
    {
        FileSet = TProbeElement::Set();
        resize(60, 40);
        // Taken by reference so that the new pointers land in Subs itself.
        for (auto*& sub : Subs) {
            sub = new TAttachedBRElement(this);
            sub->Attached = true;
            // Both sub-elements report to the same two lists, so entry n of Notified and entry n
            // of NotifyThreads belong to one call.
            sub->OnValue = [this](TAttachedBRElement* sender) {
                Notified.push_back(sender->GetValue());
                NotifyThreads.push_back(std::this_thread::get_id());
            };
        }
        TEditComp::CreateForElement(this);
    }
    TAttachedBRElement* Subs[2] = {nullptr, nullptr};
    std::vector<double> Notified;
    std::vector<std::thread::id> NotifyThreads;
};

// Adds no behaviour of its own; what a test sees through it is TBRAnimElement's.
class TProbeSender : public TBRAnimElement {
public:
    explicit TProbeSender(QWidget* owner) : TBRAnimElement(owner) {}
};

// A tab strip that keeps only captions and the active index and fires its
// events in the order of the real strip.
class TFakeTabStrip : public TSheetTabStrip {
public:
    QString GetCaption(int index) const override
    {
        return Valid(index) ? Captions[static_cast<std::size_t>(index)] : QString();
    }
    void SetCaption(int index, const QString& caption) override
    {
        if (Valid(index))
            Captions[static_cast<std::size_t>(index)] = caption;
    }
    void AddTab() override
    {
        // Numbered by the current count, not by the highest number used: after "Blatt 2" of three
        // is deleted, the next tab is a second "Blatt 3". The active index stays as it is.
        Captions.push_back(QString("Blatt %1").arg(Captions.size() + 1));
        if (OnNew)
            OnNew();
    }
    void SetActiveTab(int index) override
    {
        // The bound is the number of sheets, not of captions, so a tab whose sheet does not exist
        // yet cannot become active. Choosing the active tab again fires nothing.
        if (index == Active || index < 0 || index >= static_cast<int>(TSheet::SheetList().size()))
            return;
        // Set before the event so that a handler asking for ActiveIndex gets the new tab.
        Active = index;
        if (OnChange)
            OnChange();
    }
    int ActiveIndex() const override { return Active; }
    void SetTabColor(TColor color) override { Color = color; }
    void ResetTabs() override
    {
        // Leaves exactly one tab whatever the count was, and fires no event.
        Captions.resize(1);
        Captions[0] = "Blatt 1";
        Active = 0;
    }
    // The strip's delete command: another sheet becomes current first.
    void DeleteTab(int index)
    {
        // The last remaining tab cannot be deleted.
        if (Captions.size() < 2 || !Valid(index))
            return;
        if (index == Active) {
            if (index == 0) {
                // The right neighbour becomes active while it is still at index 1; erasing the
                // first caption then moves it to 0, so Active is corrected without a second
                // OnChange.
                SetActiveTab(1);
                Active = 0;
            } else {
                SetActiveTab(index - 1);
            }
        } else if (Active > index) {
            // The same tab stays active at a lower place: with tab 3 active, deleting tab 1 leaves
            // Active at 2.
            --Active;
        }
        Captions.erase(Captions.begin() + index);
        // Fired last, with the index the tab had before it was erased.
        if (OnDelete)
            OnDelete(index);
    }
    void MoveTabRight(int index)
    {
        if (!Valid(index) || !Valid(index + 1))
            return;
        // The active mark follows its tab: moving tab 1 right turns Active 1 into 2 and Active 2
        // into 1. No OnChange fires, as the same tab stays active.
        if (Active == index)
            ++Active;
        else if (Active == index + 1)
            --Active;
        std::swap(Captions[static_cast<std::size_t>(index)], Captions[static_cast<std::size_t>(index + 1)]);
        if (OnMove)
            OnMove(index, index + 1);
    }

    std::vector<QString> Captions{"Blatt 1"};
    int Active = 0;
    TColor Color = 0xD2EAEC;

private:
    bool Valid(int index) const { return index >= 0 && index < static_cast<int>(Captions.size()); }
};

// A host form (800 x 621, so the sheets are 800 x 600), one sheet, the tab
// strip and a terminal.
class ElementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFileLoad::Init();
        TSheet::BuildFLSet();
        Host = MakeHost();
        Host->resize(800, 621);
        Context = std::make_unique<TElementContext>(Host.get());
        TSheet::ConnectTabStrip(Strip);
        TSheet::InitSheets();
        uTerminal::SetTerminal(&Terminal);
        // Registered up front, so the set is known even in a test that has not constructed a
        // probe.
        TProbeElement::Set();
    }
    void TearDown() override
    {
        // The context was built on the host's raw pointer, so it goes before the host.
        Context.reset();
        uTerminal::SetTerminal(nullptr);
        Host.reset();
    }

    TProbeElement* NewProbe() { return TBRElement::CreateOnCurrentSheet<TProbeElement>(); }
    // The index is not checked; it must be below the number of sheets.
    TSheet* Sheet(int index) { return TSheet::SheetList()[static_cast<std::size_t>(index)]; }
    // Delivers posted events.
    static void Pump() { QCoreApplication::sendPostedEvents(); }
    // The form that hosts the sheets; a fixture may host them on another kind.
    virtual std::unique_ptr<QWidget> MakeHost() { return std::make_unique<QWidget>(); }

    std::unique_ptr<QWidget> Host;
    std::unique_ptr<TElementContext> Context;
    TFakeTabStrip Strip;
    TTerminal Terminal;
};

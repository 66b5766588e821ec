#pragma once
// The state that the sheets and elements share: the sheet list with the
// current sheet, the refresh list, the class-wide switches of the elements and
// the sheet editor, and the neighbours they call (tab strip, terminal,
// property editor). The program keeps one for its whole run; a test fixture
// creates and destroys its own. At most one exists at a time.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class TBRElement;
class TSheet;
class TSheetScroller;
class TSheetTabStrip;

class TElementContext {
public:
    // `hostForm` is the form that holds the sheets and receives the value
    // messages of the elements.
    explicit TElementContext(QWidget* hostForm);
    ~TElementContext();
    TElementContext(const TElementContext&) = delete;
    TElementContext& operator=(const TElementContext&) = delete;

    // The live context, or null. Safe to read from any thread.
    static TElementContext* Current() noexcept;

    QWidget* HostForm() const noexcept { return FHostForm; }
    // The scroll box the sheets lie in (null without a host form).
    TSheetScroller* Scroller() const noexcept;
    // The parent of the sheets: the scroll box's viewport, or the host form.
    QWidget* SheetParent() const;

    // Sheets (GUI thread).
    std::vector<TSheet*> SheetList;
    TSheet* CurrentSheet = nullptr;
    TSheet* NewestSheet = nullptr;
    bool FirstSheetFree = false;

    // Elements (GUI thread).
    std::vector<TBRElement*> RefreshList;
    // Set after an element's value changed (any thread), taken by the refresh
    // tick: a tick with nothing new walks no elements.
    std::atomic<bool> AnyChanged{false};
    bool CompileStateDisplay = false;
    bool CompileStateShown = false;

    // Sheet editor.
    bool EditMode = false;

    // Neighbours; each may be absent. The terminal is uTerminal::Terminal().
    TSheetTabStrip* TabStrip = nullptr;
    std::function<void()> CloseEditor;      // closes the property editor
    std::function<void()> HideChannelTable; // hides the channel table view

    static bool TerminalConnected();
    void CloseEditorIfAny() const
    {
        if (CloseEditor)
            CloseEditor();
    }

    // Live elements by serial number (GUI thread); value messages find their
    // element here, so a message for a freed element finds nothing.
    void AddLiveElement(std::uint64_t serial, TBRElement* element);
    void RemoveLiveElement(std::uint64_t serial);
    TBRElement* FindLiveElement(std::uint64_t serial) const;

private:
    QWidget* FHostForm;
    QPointer<QObject> FHostFilter;
    QPointer<QWidget> FScroller;
    std::unordered_map<std::uint64_t, TBRElement*> FLive;
};

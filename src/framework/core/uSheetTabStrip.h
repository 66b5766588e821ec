#pragma once
// What the sheets need of the tab strip below them: one tab per sheet, in the
// order of the sheet list. The strip reports its changes through the four
// events, which the sheet list handles (TSheet::ConnectTabStrip).
#include "foundation/uTypes.h"

#include <QString>

#include <functional>

class TSheetTabStrip {
public:
    virtual ~TSheetTabStrip() = default;

    // Caption of tab `index`; the empty text for a missing tab.
    virtual QString GetCaption(int index) const = 0;
    // Sets the caption of tab `index`; nothing for a missing tab.
    virtual void SetCaption(int index, const QString& caption) = 0;
    // Appends a tab (not activated) and fires OnNew.
    virtual void AddTab() = 0;
    // Makes tab `index` active and fires OnChange; nothing when the index is
    // the active one or outside the sheet list.
    virtual void SetActiveTab(int index) = 0;
    virtual int ActiveIndex() const = 0;
    // Face colour of the active tab.
    virtual void SetTabColor(TColor color) = 0;
    // Back to a single active first tab.
    virtual void ResetTabs() = 0;
    // A project load ended: the strip lays out what the load added.
    virtual void FinishLoad() {}

    std::function<void()> OnChange;           // the active tab changed
    std::function<void()> OnNew;              // a tab was appended
    std::function<void(int)> OnDelete;        // the tab at index was removed
    std::function<void(int, int)> OnMove;     // two neighbouring tabs swapped
};

#pragma once
// Sheets: the pages of a panel, each with its own elements, edit panel and
// background. All sheets lie on top of each other in the host form; only the
// current one is visible. The sheet list, its order (= tab order = save order)
// and the current sheet live in the element context.
#include "framework/core/uSheetBckgnd.h"

#include <QWidget>

#include <memory>
#include <vector>

class TBRElement;
class TEditPanel;
class TFLSet;
class TSheetTabStrip;

class TSheet : public QWidget {
public:
    explicit TSheet(QWidget* owner);
    ~TSheet() override;

    TEditPanel* EditPanel = nullptr;
    std::vector<TBRElement*> Elements; // creation order = save order
    TSheetBckgnd Background;

    // The name lives in the caption of the tab at this sheet's position.
    void GetName(std::string& value);
    void SetName(std::string& value);

    // The background's accessors as accessors of the sheet, for "BRSHEET".
    template <typename T, void (TSheetBckgnd::*Method)(T&)>
    void OnBackground(T& value)
    {
        (Background.*Method)(value);
    }

    // Takes the scroll box's visible area at its top left (the scroll box
    // covers the host form above the tab strip's band).
    void PlaceInHost();

    // Puts the edit panel over the sheet's elements again when an element
    // lies above it. Raising compares the sheet with every sheet beside it:
    // the end of a load raises only the current sheet's panel, and a sheet
    // switch raises the panel of the sheet it shows.
    void RaisePanel();

    // Shows the elements that reach into `visible` (sheet coordinates) and
    // hides the others; the element holding the keyboard stays shown.
    void ShowOnly(const QRect& visible);
    // Looks at every element's place anew (a fit does; a scroll step uses
    // the places seen last) and returns the area the elements reach, from
    // the sheet's origin.
    QSize TakePlaces();

    // Called by an element leaving the list.
    void RemoveElement(TBRElement* element);
    // True while the sheet frees all its elements: they leave its lists in
    // one pass, not one search each.
    bool Freeing() const noexcept { return FFreeing; }

    // --- the sheet list ---
    static const std::vector<TSheet*>& SheetList();
    static TSheet* CurrentSheet();
    static TSheet* NewestSheet();
    // Whether the keys are on the sheet or on a control on it.
    static bool HasKeys(const QWidget* sheet);
    // True after start-up and a new project: the next "BRSHEET" section of a
    // load fills the current sheet instead of adding one.
    static bool FirstSheetFree();
    static void SetFirstSheetFree(bool free);

    static void InitSheets();
    static void ConnectTabStrip(TSheetTabStrip& strip);
    static void SheetChange();
    static void NewSheet();
    static void SheetDelete(int index);
    // Frees every sheet from the index on, with its elements, as SheetDelete
    // would one by one from the last: they leave the sheet list together and
    // are freed in creation order (Qt finds each at the front of its
    // parent's children), so that freeing many sheets costs what they hold.
    static void DeleteSheetsFrom(std::size_t first);
    static void MoveSheet(int index1, int index2);
    static void DeleteElements(TSheet* sheet);
    static int IndexOfElement(const TBRElement* element);
    static void RetranslateAll();
    static void EnterRunMode();
    static void EnterEditMode();
    // Registers the section set "BRSHEET" and the sheet walk of the project
    // file; once at start-up, after the file engine.
    static void BuildFLSet();
    static TFLSet* FLSet();
    // Constructor callback of "BRSHEET": the sheet that the following
    // section lines and element sections fill.
    static TSheet* CreateOnLoad();

    // An element came, went, moved or changed its size: the scroll box
    // fits the current sheet to its elements again.
    void ContentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    static TSheet* CreateInHost();
    int IndexInList() const;
    void FreeElements();
    bool FFreeing = false;
    // Each element's bounds and whether it is in view, as the sheet last saw
    // them, in the order of Elements: a scroll step goes through these, not
    // through the elements, and touches only those that come or go. A
    // change of the list's order (to front, to back) is seen by the element
    // each place names.
    struct TPlace {
        const TBRElement* Element = nullptr; // whose place it is
        QRect Bounds;
        bool InView = true;
        bool Placed = true; // false: a chart's hidden channel
    };
    std::vector<TPlace> FPlaces;
    bool FPlacesStale = true;
};

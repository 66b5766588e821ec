#pragma once
// The sheet editor's panel on each sheet and the edit handle of each element.
// In edit mode the panel covers its sheet and the user works on the handles,
// which show a snapshot of their elements at the elements' bounds.
#include <QPixmap>
#include <QWidget>

#include <vector>

class TBRElement;
class TEditComp;
class TSheet;
class TSheetBckgnd;

class TEditPanel : public QWidget {
public:
    explicit TEditPanel(TSheet* sheet);
    ~TEditPanel() override;

    std::vector<TEditComp*> HandleList; // creation order
    TSheetBckgnd* Background = nullptr;

    // Brings every handle of this panel in line with its element.
    void SyncHandles();

    // Start-up: edit mode off.
    static void Init();
    static bool EditMode();
    // Shows (and raises) or hides the edit panels of all sheets.
    static void SetEditMode(bool on);
    static void UnmarkAll();
    static void UpdateMarkFrames();

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TEditComp : public QWidget {
public:
    // The handle of `element` on the current sheet's edit panel.
    static TEditComp* CreateForElement(TBRElement* element);
    ~TEditComp() override;

    TBRElement* const Element;

    // Bounds := the element's bounds; the snapshot is taken again.
    void SyncToElement();
    const QPixmap& Snapshot() const noexcept { return FSnapshot; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TEditComp(TEditPanel* panel, TBRElement* element);
    TEditPanel* const FPanel;
    QPixmap FSnapshot;
};

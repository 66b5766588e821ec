#pragma once
// The sheet editor. Every sheet owns an edit panel that covers it in edit
// mode and paints the sheet background; every placed element owns an edit
// handle on that panel that shows a snapshot of the element at its bounds.
// The user works on the handles: a press marks (Ctrl adds), a drag moves the
// marked elements (Ctrl: on a 10-pixel grid), the arrow keys move them to the
// previous or next multiple of 10, Delete removes them, Ctrl+C / Ctrl+V copy
// and paste, the right-click menu brings one to the front or back. One editor
// serves all sheets.
#include <QPixmap>
#include <QWidget>

#include <vector>

class QMouseEvent;
class TBRElement;
class TEditComp;
class TRunSheet;
class TSheet;
class TSheetBckgnd;

class TEditPanel : public QWidget {
public:
    static constexpr int MaxMarks = 100;
    static constexpr int FrameWidth = 3;
    static constexpr int MarkColor = 0xCFC45A; // $00BBGGRR
    static constexpr int DragThreshold = 5;
    static constexpr int Grid = 10;

    explicit TEditPanel(TSheet* sheet);
    ~TEditPanel() override;

    std::vector<TEditComp*> HandleList; // creation order
    TSheetBckgnd* Background = nullptr;

    // Brings every handle of this panel in line with its element.
    void SyncHandles();
    // While the sheet frees all its elements, their handles leave the list
    // in one pass.
    bool Freeing() const;

    // Start-up: edit mode off, nothing marked.
    static void Init();
    static bool EditMode();
    // Shows (and raises) or hides the edit panels of all sheets.
    static void SetEditMode(bool on);

    // --- marks ---
    static int MarkCount();
    // Mark i (from 0) in marking order.
    static TEditComp* Mark(int index);
    // The frame around mark i (from 0).
    static QWidget* MarkFrame(int index);
    static void MarkElement(TBRElement* element);
    static void MarkHandle(TEditComp* handle);
    static void UnmarkAll();
    static void UpdateMarkFrames();

    // --- commands ---
    static void DeleteMarked();
    static void CopyMarked();
    // The paste command of the menus and of Ctrl+V.
    static void Paste();
    // The copy command of the element menu: the right-clicked element.
    static void CopyPopup();
    static void ApplyHandle(TEditComp* handle);
    // The right-clicked element to the front (back) of its sheet.
    static void ToFront();
    static void ToBack();
    // The element with its sub-elements to the end (start) of its sheet's
    // list and to the top (bottom) of the stacking order.
    static void Reorder(TBRElement* element, bool toFront);
    // The key handler that the host form calls before its own; may consume
    // the key (sets it to 0), but never one of the host's file keys.
    static void KeyDown(int& key, Qt::KeyboardModifiers modifiers);
    // Hands the host form's keys and menu commands to this editor.
    static void ConnectHost(TRunSheet& host);

    // The handle that the element menu acts on.
    static TEditComp* PopupHandle();
    static bool Dragging();
    // A drag with the left button is in progress (not released yet).
    static bool DragHeld();
    // Whether a drag in progress holds the element: it stays shown, with its
    // handle (which holds the pointer), wherever it goes.
    static bool Dragged(const TBRElement* element);
    // The sheet scrolled under a pointer held at its edge: the dragged
    // elements follow the pointer again, or go `ahead` of it by a step the
    // sheet is about to scroll.
    static void FollowPointer(QPoint ahead = {});
    // The drag ends, however it ends: a release, Delete, Escape, nothing
    // marked any more, the panel hidden by a tab or sheet switch or by the
    // window going away. The sheet no longer scrolls after the pointer, and
    // the buttons count as released.
    static void EndDrag();

    // --- pointer (also called by the handles) ---
    static void HandleMouseDown(TEditComp* handle, QMouseEvent* event);
    static void HandleMouseUp(TEditComp* handle, QMouseEvent* event);
    static void EditMouseMove(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TSheet* const FSheet;
};

class TEditComp : public QWidget {
public:
    // The handle of `element` on the current sheet's edit panel.
    static TEditComp* CreateForElement(TBRElement* element);
    ~TEditComp() override;

    TBRElement* const Element;

    // Bounds := the element's bounds. The handle is clear: the element
    // below it shows its current face through it.
    void SyncToElement();
    TEditPanel* Panel() const noexcept { return FPanel; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TEditComp(TEditPanel* panel, TBRElement* element);
    TEditPanel* const FPanel;
};

#pragma once
// The form that hosts all sheets. It carries the two popup menus of the sheet
// editor, sees every key before its controls do (so that the sheet editor
// gets each key; an open pop-up keeps its keys), and is the window to which
// other threads post work for the GUI thread: user message 101 starts a send
// animation, user message 102 hands a value update to an element. The file
// keys are the main window's and never come here.
#include "foundation/uKeyedText.h"
#include "foundation/uTypes.h"

#include <QEvent>
#include <QMenu>
#include <QWidget>

#include <functional>

class QAction;

// The operations that the host form's keys and menus call. Each is optional;
// an empty one does nothing.
struct TRunSheetOps {
    // The sheet editor's key handler; may consume the key (set it to 0).
    std::function<void(int& key, Qt::KeyboardModifiers modifiers)> EditKeyDown;
    std::function<void()> ToFront;
    std::function<void()> ToBack;
    std::function<void()> Copy;
    std::function<void()> Paste;
    std::function<void()> DeleteMarked;
};

// The sheet host's pop-up menu items.
namespace trunsheet {
inline constexpr TKeyedText menuitem_tofront{"trunsheet.menuitem_tofront.caption", "Nach Vorne"};
inline constexpr TKeyedText menuitem_toback{"trunsheet.menuitem_toback.caption", "Nach Hinten"};
inline constexpr TKeyedText menuitem_copy{"trunsheet.menuitem_copy.caption", "Kopieren"};
inline constexpr TKeyedText menuitem_paste{"trunsheet.menuitem_paste.caption", "Einfügen"};
inline constexpr TKeyedText menuitem_del{"trunsheet.menuitem_del.caption", "Löschen"};
inline constexpr TKeyedText menuitem_paste1{"trunsheet.menuitem_paste1.caption", "Einfügen"};
inline constexpr TKeyedText Texts[] = {menuitem_tofront, menuitem_toback, menuitem_copy,
                                       menuitem_paste,   menuitem_del,    menuitem_paste1};
} // namespace trunsheet

class TRunSheet : public QWidget {
public:
    static constexpr TColor EditColor = 0xD2EAEC;
    static constexpr QEvent::Type AnimMessageType = static_cast<QEvent::Type>(QEvent::User + 101);
    static constexpr QEvent::Type ValueMessageType = static_cast<QEvent::Type>(QEvent::User + 102);

    explicit TRunSheet(QWidget* owner);
    ~TRunSheet() override;

    // The program's one host form (null before start-up created it).
    static TRunSheet* Instance();

    TRunSheetOps Ops;

    // Right click on an element in edit mode.
    QMenu* PopupMenu1 = nullptr;
    QAction* MenuItem_ToFront = nullptr;
    QAction* MenuItem_ToBack = nullptr;
    QAction* MenuItem_Copy = nullptr;
    QAction* MenuItem_Paste = nullptr;
    QAction* MenuItem_Del = nullptr;
    // Right click on the empty sheet in edit mode.
    QMenu* PopupMenu2 = nullptr;
    QAction* MenuItem_Paste1 = nullptr;

    void SetColor(TColor color);
    TColor Color() const { return FColor; }

    // The key handler: the sheet editor's, unless the key goes to a text
    // field on the sheets. The editor may consume the key (set it to 0).
    void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers, bool toEditor = true);

    void MenuItem_ToFrontClick();
    void MenuItem_ToBackClick();
    void MenuItem_CopyClick();
    void MenuItem_PasteClick();
    void MenuItem_DelClick();

    // The two posted messages: start a send animation, hand a value update
    // to its element. Both drop a message whose element is gone.
    void AnimMessage(QEvent* event);
    void ValueMessage(QEvent* event);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void WatchKeys(QObject* object);

    TColor FColor = EditColor;
    bool ForwardingKey = false;
};

#include "framework/core/uRunSheet.h"

#include "framework/widgets/uTextBindings.h"

#include "foundation/uDebugLog.h"
#include "foundation/uDrawHelpers.h"
#include "framework/core/uBRControls.h"
#include "framework/core/uSendAnim.h"

#include <QAction>
#include <QChildEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>

#include <memory>

namespace {

TRunSheet* TheRunSheet = nullptr;

void Run(const std::function<void()>& operation)
{
    if (operation)
        operation();
}

// A text field on the sheets (a sheet tab being renamed) keeps its keys from
// the sheet editor: Delete, the arrows and Ctrl+V edit the text there, and
// never delete, move or paste the marked elements behind it.
bool IsTextField(const QObject* watched)
{
    return qobject_cast<const QLineEdit*>(watched) != nullptr;
}

// An open pop-up (the tab strip's menu, a list that drops down) has the keys
// as Qt hands them: the arrows walk it, Return picks, Escape closes it. None
// of them is the sheet editor's, which would move or delete the marked
// elements behind it.
bool IsInPopup(const QObject* watched)
{
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && widget->window()->windowType() == Qt::Popup;
}

} // namespace

TRunSheet::TRunSheet(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("RunSheet"));
    setWindowTitle(QStringLiteral("RunSheet"));
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(15);
    setFont(f);
    SetColor(EditColor);
    BuildMenus();
    installEventFilter(this);
    if (!TheRunSheet)
        TheRunSheet = this;
}

TRunSheet::~TRunSheet()
{
    if (TheRunSheet == this)
        TheRunSheet = nullptr;
}

TRunSheet* TRunSheet::Instance()
{
    return TheRunSheet;
}

void TRunSheet::BuildMenus()
{
    namespace T = trunsheet;
    const auto item = [this](QMenu* menu, const TKeyedText& text, void (TRunSheet::*click)()) {
        QAction* action = menu->addAction(QString(), this, click);
        uTextBindings::Caption(action, text);
        return action;
    };
    PopupMenu1 = new QMenu(this);
    MenuItem_ToFront = item(PopupMenu1, T::menuitem_tofront, &TRunSheet::MenuItem_ToFrontClick);
    MenuItem_ToBack = item(PopupMenu1, T::menuitem_toback, &TRunSheet::MenuItem_ToBackClick);
    PopupMenu1->addSeparator();
    MenuItem_Copy = item(PopupMenu1, T::menuitem_copy, &TRunSheet::MenuItem_CopyClick);
    MenuItem_Paste = item(PopupMenu1, T::menuitem_paste, &TRunSheet::MenuItem_PasteClick);
    PopupMenu1->addSeparator();
    MenuItem_Del = item(PopupMenu1, T::menuitem_del, &TRunSheet::MenuItem_DelClick);

    PopupMenu2 = new QMenu(this);
    MenuItem_Paste1 = item(PopupMenu2, T::menuitem_paste1, &TRunSheet::MenuItem_PasteClick);
}

void TRunSheet::SetColor(TColor color)
{
    FColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, uDrawHelpers::ToQColor(color));
    setPalette(p);
}

void TRunSheet::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers, bool toEditor)
{
    if (toEditor && Ops.EditKeyDown)
        Ops.EditKeyDown(key, modifiers);
}

void TRunSheet::MenuItem_ToFrontClick()
{
    Run(Ops.ToFront);
}

void TRunSheet::MenuItem_ToBackClick()
{
    Run(Ops.ToBack);
}

void TRunSheet::MenuItem_CopyClick()
{
    Run(Ops.Copy);
}

void TRunSheet::MenuItem_PasteClick()
{
    Run(Ops.Paste);
}

void TRunSheet::MenuItem_DelClick()
{
    Run(Ops.DeleteMarked);
}

void TRunSheet::WatchKeys(QObject* object)
{
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    for (QObject* child : object->children())
        WatchKeys(child);
}

bool TRunSheet::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        WatchKeys(static_cast<QChildEvent*>(event)->child());
        break;
    case QEvent::KeyPress: {
        // A key that its control ignores travels up to the parents, whose
        // filters would see it again: it is handled here once, then handed
        // on as a copy while the filters stand aside.
        if (ForwardingKey || IsInPopup(watched))
            break;
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        int key = keyEvent->key();
        // What the key handler runs may free the control (Delete frees the
        // marked elements): nothing is handed on to a freed one.
        const QPointer<QObject> receiver(watched);
        FormKeyDown(key, keyEvent->modifiers(), !IsTextField(watched));
        if (key != 0 && receiver) {
            const std::unique_ptr<QKeyEvent> copy(keyEvent->clone());
            const QScopedValueRollback forwarding(ForwardingKey, true);
            QCoreApplication::sendEvent(receiver.data(), copy.get());
        }
        // Consumed, or the copy has travelled the whole way already.
        keyEvent->accept();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TRunSheet::AnimMessage(QEvent* event)
{
    TAnim::DispatchAnimMessage(event);
}

void TRunSheet::ValueMessage(QEvent* event)
{
    TBRElement::DispatchValueMessage(event);
}

bool TRunSheet::event(QEvent* event)
{
    if (event->type() == AnimMessageType) {
        AnimMessage(event);
        return true;
    }
    if (event->type() == ValueMessageType) {
        ValueMessage(event);
        return true;
    }
    return QWidget::event(event);
}
static_assert(TAnimMessageEvent::EventType == TRunSheet::AnimMessageType);

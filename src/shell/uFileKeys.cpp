#include "shell/uFileKeys.h"

#include "framework/widgets/EmbeddedModalForm.h"
#include "shell/uFileHandling.h"
#include "shell/uInit.h"
#include "shell/uMain.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>

namespace {

bool IsFileKey(const QKeyEvent& key)
{
    return (key.modifiers() & Qt::ControlModifier) && (key.key() == Qt::Key_S || key.key() == Qt::Key_O);
}

} // namespace

TFileKeys::TFileKeys(QWidget& window) : FWindow(window)
{
    QCoreApplication::instance()->installEventFilter(this);
}

TFileKeys::~TFileKeys()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool TFileKeys::HeldByWindow(const QObject* receiver) const
{
    if (!receiver->isWidgetType() || static_cast<const QWidget*>(receiver)->window() != &FWindow)
        return false;
    if (TGlobal::MainForm() != &FWindow)
        return false;
    const TEmbeddedModalFormManager* dialogs = TGlobal::ModalHost();
    return !dialogs || !dialogs->Showing();
}

bool TFileKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the program passes here: all but a key press leave at once.
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!IsFileKey(*key) || !HeldByWindow(watched))
        return false;
    // The key ends here, before any widget sees it: an open frees the whole
    // project, perhaps the very control the key was going to.
    key->accept();
    if (FBusy)
        return true;
    const QScopedValueRollback busy(FBusy, true);
    if (key->key() == Qt::Key_S)
        TFileHandling::Save();
    else
        TFileHandling::Open();
    return true;
}

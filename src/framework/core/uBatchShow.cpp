#include "framework/core/uBatchShow.h"

#include <QApplication>

#include <private/qapplication_p.h>
#include <private/qwidget_p.h>

namespace {

// The widget that is under a resting pointer now gets its enter, and the one
// the pointer was over its leave: one look for the widget under the pointer
// for the whole batch. While a button is held, the widget it was pressed on
// keeps the pointer and the release settles enter and leave.
void SettlePointer(QWidget* holder)
{
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    if (QApplicationPrivate* application = QApplicationPrivate::instance())
        application->sendSyntheticEnterLeave(holder);
}

} // namespace

TBatchShow::TBatchShow(std::initializer_list<QWidget*> parents, bool settlePointer) : FSettlePointer(settlePointer)
{
    for (QWidget* parent : parents) {
        if (!parent)
            continue;
        QWidgetData& data = QWidgetPrivate::get(parent)->data;
        FParents.emplace_back(parent, data.in_show != 0);
        data.in_show = true;
    }
}

TBatchShow::~TBatchShow()
{
    for (auto& [parent, was] : FParents)
        if (parent)
            QWidgetPrivate::get(parent)->data.in_show = was;
    // Marked as a hidden child's place is: painted with whatever covers
    // it, without a repaint request of its own.
    QWidget* holder = FParents.empty() ? nullptr : FParents.front().first.data();
    if (!holder)
        return;
    if (FRepaint.isValid())
        QWidgetPrivate::get(holder)->invalidateBackingStore(FRepaint);
    if (FSettlePointer)
        SettlePointer(holder);
}

void TBatchShow::Shown(QWidget* child)
{
    if (!child || !child->isVisible() || FParents.empty() || !FParents.front().first)
        return;
    // The repaint each shown widget asked for is taken into the one request.
    QCoreApplication::removePostedEvents(child, QEvent::UpdateLater);
    for (QWidget* inner : child->findChildren<QWidget*>())
        QCoreApplication::removePostedEvents(inner, QEvent::UpdateLater);
    QWidget* holder = FParents.front().first;
    FRepaint |= QRect(child->mapTo(holder, QPoint(0, 0)), child->size());
}

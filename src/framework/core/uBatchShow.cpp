#include "framework/core/uBatchShow.h"

#include <QCoreApplication>

#include <private/qwidget_p.h>

TBatchShow::TBatchShow(std::initializer_list<QWidget*> parents)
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
    if (!FParents.empty() && FParents.front().first && FRepaint.isValid())
        QWidgetPrivate::get(FParents.front().first)->invalidateBackingStore(FRepaint);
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

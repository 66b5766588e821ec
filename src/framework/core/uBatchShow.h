#pragma once
// Shows many children of a few parents in one go. For every child shown,
// Qt looks for the widget under the pointer among all of the child's
// siblings (to send enter and leave), and asks for the child to be
// repainted on its own, which looks through its siblings again for those
// that cover it: showing k children of a parent with n costs k x n. While a
// batch lasts its parents count as being shown themselves, which makes Qt
// skip the first look, as it does when a parent shows its own children; when
// the batch ends, what was shown is repainted in one request, and enter and
// leave are settled with one look for the widget under the pointer (also for
// children that only moved under it: a batch follows every move of a sheet).
// That look walks all children of the parents on the pointer's way, hidden
// ones too: a batch whose children show nothing of the pointer (covered by a
// panel that takes it) leaves enter and leave to the pointer's next move.
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <initializer_list>
#include <utility>
#include <vector>

class TBatchShow {
public:
    // The first parent holds the others; null parents are left out.
    // `settlePointer`: whether the batch's end settles enter and leave.
    explicit TBatchShow(std::initializer_list<QWidget*> parents, bool settlePointer = true);
    ~TBatchShow();
    TBatchShow(const TBatchShow&) = delete;
    TBatchShow& operator=(const TBatchShow&) = delete;

    // A child of one of the parents came into view.
    void Shown(QWidget* child);

private:
    std::vector<std::pair<QPointer<QWidget>, bool>> FParents; // with what the flag was
    QRect FRepaint;                                           // in the first parent
    bool FSettlePointer;
};

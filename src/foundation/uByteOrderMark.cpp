#include "foundation/uByteOrderMark.h"

#include <QByteArray>

bool uByteOrderMark::Skip(QIODevice& source)
{
    static const QByteArray Mark("\xEF\xBB\xBF");
    // Peeked, not read: a file without a mark keeps its first bytes.
    if (source.peek(Mark.size()) != Mark) {
        return false;
    }
    return source.skip(Mark.size()) == Mark.size();
}

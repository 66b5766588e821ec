#pragma once
// Text files the user may have saved with another editor (a project, the
// settings, a table file) can begin with the UTF-8 byte-order mark that
// such editors put first. It belongs to no line: every reader of such a
// file skips it here before its first line. The program never writes one.
#include <QIODevice>

namespace uByteOrderMark {

// Reads past the three bytes of a UTF-8 byte-order mark when they are the
// next bytes of source (at its start, where the readers call it); true
// when it did. Anything else, a mark's first bytes alone among them, is
// left to be read.
bool Skip(QIODevice& source);

} // namespace uByteOrderMark

#pragma once
// Text files the user may have saved with another editor (a project, the
// settings, a table file) can begin with a byte-order mark: the UTF-8 one
// that such editors put first, or the UTF-16 one of a file that a Windows
// editor saved as "Unicode". It belongs to no line: every reader of such a
// file deals with it here before its first line. The program never writes
// one.
#include <QIODevice>

#include <memory>

namespace uByteOrderMark {

// Reads past the three bytes of a UTF-8 byte-order mark when they are the
// next bytes of source (at its start, where the readers call it); true
// when it did. Anything else, a mark's first bytes alone among them, is
// left to be read.
bool Skip(QIODevice& source);

// The text of source, opened for reading and not yet read, as UTF-8 past
// its byte-order mark: source itself after a UTF-8 mark or none, a reader
// that turns it into UTF-8 as it goes after a UTF-16 mark (FF FE for
// little-endian, FE FF for big-endian). A read error of source shows as
// one of the reader: it gives nothing although it is not at its end.
std::unique_ptr<QIODevice> Utf8Reader(std::unique_ptr<QIODevice> source);

} // namespace uByteOrderMark

#pragma once
// A text file as other editors save it: with LF or CR LF line ends, each
// with and without the UTF-8 byte-order mark that some of them put first;
// or in UTF-16 after its byte-order mark, as Windows editors save "Unicode".
#include <QByteArray>

#include <string>
#include <string_view>
#include <vector>

namespace uMarkedFiles {

inline const QByteArray Mark("\xEF\xBB\xBF");

struct TForm {
    std::string What;
    QByteArray Bytes;
};

// The four forms of text, which is given with LF line ends.
inline std::vector<TForm> Forms(const QByteArray& text)
{
    const QByteArray crlf = QByteArray(text).replace("\n", "\r\n");
    return {
        {"no mark, LF", text}, {"a mark, LF", Mark + text}, {"no mark, CR LF", crlf}, {"a mark, CR LF", Mark + crlf}};
}

// The UTF-16 code units after their byte-order mark: FF FE and each unit's
// low byte first, or FE FF and its high byte first. Any units, lone
// surrogates among them.
inline QByteArray Utf16(std::u16string_view units, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const char16_t unit : units) {
        const char high = char(unit >> 8);
        const char low = char(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

} // namespace uMarkedFiles

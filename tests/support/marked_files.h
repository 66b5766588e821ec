#pragma once
// A text file as other editors save it: with LF or CR LF line ends, each
// with and without the UTF-8 byte-order mark that some of them put first.
#include <QByteArray>

#include <string>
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

} // namespace uMarkedFiles

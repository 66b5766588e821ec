#include "foundation/uTextCaps.h"

#include <QString>

#include <algorithm>

namespace uTextCaps {

namespace {

// UTF-8 never takes more than 4 bytes a character and a replaced byte never
// fewer than 3, so this many leading bytes hold every character that can be
// kept: a huge value is not decoded whole.
std::string_view Lead(std::string_view text, std::size_t units)
{
    return text.substr(0, std::min(text.size(), 4 * units + 8));
}

QString Decoded(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::string CapUtf8(std::string_view text, std::size_t maxBytes)
{
    const QByteArray bytes = Decoded(Lead(text, maxBytes)).toUtf8();
    auto cut = static_cast<std::size_t>(bytes.size());
    if (cut > maxBytes) {
        cut = maxBytes;
        // Back off over continuation bytes so that no character is split.
        while (cut > 0 && (static_cast<unsigned char>(bytes[static_cast<qsizetype>(cut)]) & 0xC0) == 0x80)
            --cut;
    }
    return std::string(bytes.constData(), cut);
}

std::string CapLength(std::string_view text, int maxLength)
{
    QString decoded = Decoded(Lead(text, static_cast<std::size_t>(std::max(maxLength, 0))));
    if (decoded.size() > maxLength) {
        qsizetype cut = std::max(maxLength, 0);
        if (cut > 0 && decoded.at(cut - 1).isHighSurrogate())
            --cut;
        decoded.truncate(cut);
    }
    return decoded.toStdString();
}

} // namespace uTextCaps

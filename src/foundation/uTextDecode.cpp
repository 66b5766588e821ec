#include "foundation/uTextDecode.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

namespace uTextDecode {

namespace {

bool IsContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 character at the start of text, or 0
// when its first byte begins none: overlong forms, surrogates and code
// points beyond U+10FFFF are not well-formed, as for every UTF-8 decoder
// that the texts later meet.
std::size_t CharacterLength(std::string_view text)
{
    const auto at = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    // The range of the second byte that each lead byte allows; the bytes
    // after it are plain continuation bytes.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || !IsContinuation(at(1), low, high))
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!IsContinuation(at(i)))
            return 0;
    return length;
}

// The position of the first byte that begins no well-formed character, or
// the text's length when there is none.
std::size_t FirstStray(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = CharacterLength(text.substr(at));
        if (length == 0)
            return at;
        at += length;
    }
    return at;
}

} // namespace

void Utf8OrLatin1(std::string& text)
{
    // Nearly every line is plain ASCII: one pass finds that.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return;
    std::size_t at = FirstStray(text);
    if (at == text.size())
        return;
    std::string mended(text, 0, at);
    mended.reserve(text.size() + (text.size() - at));
    const std::string_view rest(text);
    while (at < rest.size()) {
        const std::size_t length = CharacterLength(rest.substr(at));
        if (length > 0) {
            mended.append(rest.substr(at, length));
            at += length;
            continue;
        }
        // A stray byte is 80 to FF: its Latin-1 character takes two bytes.
        const auto byte = static_cast<unsigned char>(rest[at++]);
        mended += static_cast<char>(0xC0 | (byte >> 6));
        mended += static_cast<char>(0x80 | (byte & 0x3F));
    }
    text = std::move(mended);
}

} // namespace uTextDecode

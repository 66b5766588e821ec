#include "foundation/uTextDecode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace uTextDecode {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// The letters of Windows-1252 at 80 to 9F; 0 for the five bytes it leaves
// free.
constexpr std::array<char16_t, 32> Windows1252 = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Windows-1252 letter of a byte; its Latin-1 one where Windows-1252
// has none.
char32_t StrayLetter(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0 && Windows1252[byte - 0x80] != 0)
        return Windows1252[byte - 0x80];
    return byte;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

bool IsContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return byte >= low && byte <= high;
}

// What a byte begins: the length of its character (1 for ASCII, 0 for a
// byte that begins none) and the range that the character's second byte
// must lie in; the bytes after that are plain continuation bytes. Overlong
// forms, surrogates and code points beyond U+10FFFF are not well-formed, as
// for every UTF-8 decoder that the texts later meet.
struct TLeadForm {
    std::size_t Length = 0;
    unsigned char Low = 0x80;
    unsigned char High = 0xBF;
};

TLeadForm LeadForm(unsigned char lead)
{
    if (lead < 0x80)
        return {1};
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2};
    TLeadForm form;
    if (lead >= 0xE0 && lead <= 0xEF) {
        form.Length = 3;
        form.Low = lead == 0xE0 ? 0xA0 : 0x80;
        form.High = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        form.Length = 4;
        form.Low = lead == 0xF0 ? 0x90 : 0x80;
        form.High = lead == 0xF4 ? 0x8F : 0xBF;
    }
    return form;
}

// The length of the well-formed UTF-8 character at the start of text, or 0
// when its first byte begins none.
std::size_t CharacterLength(std::string_view text)
{
    const auto at = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const TLeadForm form = LeadForm(at(0));
    if (form.Length <= 1)
        return form.Length;
    if (text.size() < form.Length || !IsContinuation(at(1), form.Low, form.High))
        return 0;
    for (std::size_t i = 2; i < form.Length; ++i)
        if (!IsContinuation(at(i)))
            return 0;
    return form.Length;
}

// The end of the run of ASCII bytes that begins at from. Nearly every byte
// of a project is ASCII: eight of them are looked at in one step.
std::size_t AsciiEnd(std::string_view text, std::size_t from)
{
    constexpr std::uint64_t HighBits = 0x8080808080808080U;
    std::size_t at = from;
    for (std::uint64_t word = 0; at + sizeof word <= text.size(); at += sizeof word) {
        std::memcpy(&word, text.data() + at, sizeof word);
        if ((word & HighBits) != 0)
            break;
    }
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80)
        ++at;
    return at;
}

// Rewrites text from its byte at on: every character that kept() measures
// (its length at a position, 0 for none) stays, every other byte becomes
// the UTF-8 form of its Windows-1252 letter.
template <class Kept>
void LettersFrom(std::string& text, std::size_t at, Kept kept)
{
    if (at == text.size())
        return;
    std::string mended(text, 0, at);
    // A byte's letter takes at most three bytes.
    mended.reserve(text.size() + 2 * (text.size() - at));
    const std::string_view rest(text);
    while (at < rest.size()) {
        const std::size_t length = kept(rest.substr(at));
        if (length > 0) {
            mended.append(rest.substr(at, length));
            at += length;
            continue;
        }
        AppendUtf8(mended, StrayLetter(static_cast<unsigned char>(rest[at++])));
    }
    text = std::move(mended);
}

// The position of the first byte that begins no well-formed character, or
// the text's length when there is none.
std::size_t FirstStray(std::string_view text)
{
    std::size_t at = AsciiEnd(text, 0);
    while (at < text.size()) {
        const std::size_t length = CharacterLength(text.substr(at));
        if (length == 0)
            return at;
        at = AsciiEnd(text, at + length);
    }
    return at;
}

// What a line of a file that is not UTF-8 throughout keeps at the start of
// rest: a run of ASCII, or a well-formed UTF-8 character other than a pair
// led by C4 to DF; 0 where a byte is to read as its Windows-1252 letter.
std::size_t KeptAmongWindows1252(std::string_view rest)
{
    const auto lead = static_cast<unsigned char>(rest[0]);
    if (lead < 0x80)
        return AsciiEnd(rest, 0);
    if (lead >= 0xC4 && lead <= 0xDF)
        return 0;
    return CharacterLength(rest);
}

// Whether the two bytes are a German Windows pair: Ä, Ö, Ü or ß before
// „ … ‘ ’ “ ” – — ™, as in "ß“" (DF 93) or "Ü–" (DC 96).
bool IsGermanPair(unsigned char lead, unsigned char second)
{
    // The marks among 80 to 9F, one bit each.
    constexpr std::uint32_t Marks = 1U << 0x04 | 1U << 0x05 | 1U << 0x11 | 1U << 0x12 | 1U << 0x13 | 1U << 0x14 |
                                    1U << 0x16 | 1U << 0x17 | 1U << 0x19;
    const bool umlaut = lead == 0xC4 || lead == 0xD6 || lead == 0xDC || lead == 0xDF;
    return umlaut && second >= 0x80 && second < 0xA0 && (Marks >> (second - 0x80) & 1U) != 0;
}

// What a line of a UTF-8 file that holds a stray byte keeps at the start of
// rest: a run of ASCII, or a well-formed UTF-8 character other than a
// German Windows pair; 0 where a byte is to read as its Windows-1252
// letter.
std::size_t KeptBesideStrays(std::string_view rest)
{
    const auto lead = static_cast<unsigned char>(rest[0]);
    if (lead < 0x80)
        return AsciiEnd(rest, 0);
    const std::size_t length = CharacterLength(rest);
    return length == 2 && IsGermanPair(lead, static_cast<unsigned char>(rest[1])) ? 0 : length;
}

} // namespace

void DecodeLine(std::string& line, TTextForm form)
{
    if (form == TTextForm::Windows1252) {
        Utf8AmongWindows1252(line);
        return;
    }
    const std::size_t stray = FirstStray(line);
    if (stray == line.size())
        return;
    if (form == TTextForm::Utf8)
        LettersFrom(line, stray, CharacterLength);
    else
        LettersFrom(line, stray, KeptBesideStrays);
}

void Utf8OrWindows1252(std::string& text)
{
    LettersFrom(text, FirstStray(text), CharacterLength);
}

void Utf8AmongWindows1252(std::string& text)
{
    LettersFrom(text, AsciiEnd(text, 0), KeptAmongWindows1252);
}

void Utf8BesideStrays(std::string& text)
{
    LettersFrom(text, AsciiEnd(text, 0), KeptBesideStrays);
}

bool TUtf8Check::Feed(std::string_view bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (needed_ == 0) {
            const std::size_t end = AsciiEnd(bytes, at);
            // A line that holds nothing to tell may end unseen: the next
            // one starts as it did.
            if (LineMarked()) {
                const void* feed = std::memchr(bytes.data() + at, '\n', end - at);
                if (feed != nullptr) {
                    EndLine();
                    at = static_cast<std::size_t>(static_cast<const char*>(feed) - bytes.data()) + 1;
                    continue;
                }
            }
            at = end;
        }
        if (at < bytes.size())
            Byte(static_cast<unsigned char>(bytes[at++]));
    }
    return WellFormed();
}

void TUtf8Check::Byte(unsigned char byte)
{
    if (needed_ > 0) {
        if (IsContinuation(byte, low_, high_)) {
            if (begun_++ == 1)
                second_ = byte;
            low_ = 0x80;
            high_ = 0xBF;
            if (--needed_ == 0) {
                if (begun_ != 2 || !IsGermanPair(lead_, second_))
                    ++lineLetters_;
                begun_ = 0;
            }
            return;
        }
        // The character broke off: its bytes are stray, and this one may
        // begin the next.
        Strays(begun_);
        begun_ = 0;
        needed_ = 0;
    }
    const TLeadForm form = LeadForm(byte);
    if (form.Length == 0) {
        Strays(1);
        return;
    }
    if (form.Length == 1) {
        if (byte == '\n')
            EndLine();
        return;
    }
    begun_ = 1;
    lead_ = byte;
    needed_ = static_cast<int>(form.Length) - 1;
    low_ = form.Low;
    high_ = form.High;
}

void TUtf8Check::Strays(int count)
{
    strays_ += static_cast<unsigned>(count);
    lineStray_ = true;
}

void TUtf8Check::EndLine()
{
    if (lineStray_)
        strayLineLetters_ += lineLetters_;
    else if (lineLetters_ != 0)
        utf8Line_ = true;
    lineStray_ = false;
    lineLetters_ = 0;
}

TTextForm TUtf8Check::Form(bool ended) const
{
    const bool cut = ended && begun_ > 0;
    if (strays_ == 0 && !cut)
        return TTextForm::Utf8;
    // The line the text ends in counts as one that ended.
    const bool lastStray = lineStray_ || cut;
    if (utf8Line_ || (lineLetters_ != 0 && !lastStray))
        return TTextForm::Utf8WithStrays;
    const unsigned long long strays = strays_ + (cut ? static_cast<unsigned>(begun_) : 0U);
    const unsigned long long letters = strayLineLetters_ + (lastStray ? lineLetters_ : 0);
    return letters >= strays ? TTextForm::Utf8WithStrays : TTextForm::Windows1252;
}

void TUtf16Decoder::Decode(std::string_view bytes, std::string& out)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (!hasOddByte_) {
            oddByte_ = byte;
            hasOddByte_ = true;
            continue;
        }
        hasOddByte_ = false;
        const unsigned first = bigEndian_ ? oddByte_ : byte;
        const unsigned second = bigEndian_ ? byte : oddByte_;
        Unit(static_cast<char16_t>(first << 8 | second), out);
    }
}

void TUtf16Decoder::Unit(char16_t unit, std::string& out)
{
    if (highSurrogate_ != 0) {
        const char16_t high = std::exchange(highSurrogate_, 0);
        if (IsLowSurrogate(unit)) {
            AppendUtf8(out, 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(unit) - 0xDC00));
            return;
        }
        AppendUtf8(out, Replacement);
    }
    if (IsHighSurrogate(unit))
        highSurrogate_ = unit;
    else
        AppendUtf8(out, IsLowSurrogate(unit) ? Replacement : unit);
}

void TUtf16Decoder::Finish(std::string& out)
{
    if (std::exchange(highSurrogate_, 0) != 0)
        AppendUtf8(out, Replacement);
    if (std::exchange(hasOddByte_, false))
        AppendUtf8(out, Replacement);
}

} // namespace uTextDecode

// Texts read from a file: UTF-8 stays byte for byte, every other byte is
// taken as its Latin-1 letter.
#include "foundation/uTextDecode.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>

namespace {

std::string Decoded(std::string text)
{
    uTextDecode::Utf8OrLatin1(text);
    return text;
}

TEST(TextDecodeTest, StrayBytesBecomeTheirLatin1Letters)
{
    const struct {
        const char* What;
        std::string Bytes;
        std::string Expected;
    } rows[] = {
        {"plain ASCII", "BRSHEET name \"A\"", "BRSHEET name \"A\""},
        {"German and Chinese in UTF-8", "K\xC3\xBChler \xE4\xB8\xAD\xE6\x96\x87",
         "K\xC3\xBChler \xE4\xB8\xAD\xE6\x96\x87"},
        {"a Latin-1 letter", "K\xFChler", "K\xC3\xBChler"},
        {"the signs of panels in Latin-1", "20\xB0 5\xB5s m\xB2 m\xB3", "20\xC2\xB0 5\xC2\xB5s m\xC2\xB2 m\xC2\xB3"},
        {"a lone continuation byte", "a\x80z", "a\xC2\x80z"},
        {"a cut sequence at the end", "Pumpe \xE4\xB8", "Pumpe \xC3\xA4\xC2\xB8"},
        {"a cut sequence before a quote", "\xE4\xB8\"", "\xC3\xA4\xC2\xB8\""},
        {"an overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
        {"UTF-8 and Latin-1 mixed", "\xC3\xBC\xFC", "\xC3\xBC\xC3\xBC"},
        {"empty", "", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Decoded(row.Bytes), row.Expected) << row.What;
}

// Every sequence of two and three bytes, and four-byte ones around each
// limit: what any UTF-8 decoder of the program reads whole is left byte for
// byte; anything else comes out as valid UTF-8 whose every character is one
// byte's Latin-1 letter or a character the input held.
TEST(TextDecodeTest, UnchangedExactlyWhereTheTextWasUtf8)
{
    // Qt reads past a byte-order mark at the start: a letter stands first.
    const auto check = [](const std::string& sequence) {
        const std::string bytes = "a" + sequence;
        const QString qt = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        const bool valid = qt.toUtf8().toStdString() == bytes;
        const std::string decoded = Decoded(bytes);
        if (valid != (decoded == bytes)) {
            ADD_FAILURE() << "bytes " << QByteArray::fromStdString(bytes).toHex(' ').toStdString();
            return false;
        }
        if (!valid && QString::fromUtf8(decoded.data(), qsizetype(decoded.size())).toUtf8().toStdString() != decoded) {
            ADD_FAILURE() << "not UTF-8 after: " << QByteArray::fromStdString(bytes).toHex(' ').toStdString();
            return false;
        }
        return true;
    };
    for (int a = 0x80; a < 0x100; ++a)
        for (int b = 0; b < 0x100; ++b) {
            std::string two{char(a), char(b)};
            if (!check(two))
                return;
            if (a < 0xE0 || a > 0xEF)
                continue;
            for (int c = 0x7F; c < 0xC1; ++c)
                if (!check(two + char(c)))
                    return;
        }
    for (int a = 0xF0; a < 0xF8; ++a)
        for (int b : {0x7F, 0x80, 0x8F, 0x90, 0xBF, 0xC0})
            for (int c : {0x7F, 0x80, 0xBF, 0xC0})
                for (int d : {0x7F, 0x80, 0xBF, 0xC0})
                    if (!check(std::string{char(a), char(b), char(c), char(d)}))
                        return;
}

} // namespace

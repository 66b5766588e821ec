// Texts read from a file: whether a file is well-formed UTF-8, told piece by
// piece, and its form (UTF-8, UTF-8 with strays, Windows-1252); UTF-8 stays
// byte for byte, every other byte is taken as its Windows-1252 letter (its
// Latin-1 one where Windows-1252 has none); a line of a Windows-1252 file
// keeps its UTF-8 but for the pairs led by C4 to DF (before 80 to BF),
// which read as their two letters, and a line of a UTF-8 file that holds a
// stray byte keeps its UTF-8 but for the German Windows pairs. UTF-16 text
// after its byte-order mark reads as its UTF-8 form.
#include "foundation/uByteOrderMark.h"
#include "foundation/uTextDecode.h"
#include "support/marked_files.h"

#include <QBuffer>
#include <QString>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string Decoded(std::string text)
{
    uTextDecode::Utf8OrWindows1252(text);
    return text;
}

std::string DecodedAmongWindows1252(std::string text)
{
    uTextDecode::Utf8AmongWindows1252(text);
    return text;
}

// Ä, Ö, Ü or ß in Windows-1252 before „ … ‘ ’ “ ” – — ™, as the two bytes
// of a sequence.
bool IsGermanPair(const std::string& sequence)
{
    const std::string_view leads = "\xC4\xD6\xDC\xDF";
    const std::string_view marks = "\x84\x85\x91\x92\x93\x94\x96\x97\x99";
    return sequence.size() == 2 && leads.find(sequence[0]) != std::string_view::npos &&
           marks.find(sequence[1]) != std::string_view::npos;
}

struct TDecodeRow {
    const char* What;
    std::string Bytes;
    std::string Expected;
};

// Every row's bytes turned by decode in place give its expected text.
void ExpectDecoded(void (*decode)(std::string&), const std::vector<TDecodeRow>& rows)
{
    for (const TDecodeRow& row : rows) {
        std::string text = row.Bytes;
        decode(text);
        EXPECT_EQ(text, row.Expected) << row.What;
    }
}

TEST(TextDecodeTest, StrayBytesBecomeTheirWindows1252Letters)
{
    ExpectDecoded(uTextDecode::Utf8OrWindows1252,
                  {
                      {"plain ASCII", "BRSHEET name \"A\"", "BRSHEET name \"A\""},
                      {"German and Chinese in UTF-8", "K\xC3\xBChler \xE4\xB8\xAD\xE6\x96\x87",
                       "K\xC3\xBChler \xE4\xB8\xAD\xE6\x96\x87"},
                      {"a Latin-1 letter", "K\xFChler", "K\xC3\xBChler"},
                      {"the signs of panels in Latin-1", "20\xB0 5\xB5s m\xB2 m\xB3",
                       "20\xC2\xB0 5\xC2\xB5s m\xC2\xB2 m\xC2\xB3"},
                      {"a lone continuation byte", "a\xA9z", "a\xC2\xA9z"},
                      {"Windows-1252 signs", "Kessel \x96 5 \x80, \x84Ofen\x93 \x85 \x99",
                       "Kessel \xE2\x80\x93 5 \xE2\x82\xAC, \xE2\x80\x9EOfen\xE2\x80\x9C \xE2\x80\xA6 \xE2\x84\xA2"},
                      {"Windows-1252 letters", "\x8A\x8C\x8E\x9A\x9C\x9E\x9F\x83",
                       "\xC5\xA0\xC5\x92\xC5\xBD\xC5\xA1\xC5\x93\xC5\xBE\xC5\xB8\xC6\x92"},
                      {"the five bytes Windows-1252 leaves free", "\x81\x8D\x8F\x90\x9D",
                       "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
                      {"a cut sequence at the end", "Pumpe \xE4\xB8", "Pumpe \xC3\xA4\xC2\xB8"},
                      {"a cut sequence before a quote", "\xE4\xB8\"", "\xC3\xA4\xC2\xB8\""},
                      {"an overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
                      {"a surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
                      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
                      {"UTF-8 and Latin-1 mixed", "\xC3\xBC\xFC", "\xC3\xBC\xC3\xBC"},
                      {"empty", "", ""},
                  });
}

// Every byte from 80 on, alone among ASCII letters, reads as the web's
// decoders read a text labelled Latin-1: as the Windows-1252 letter of its
// number, and as the Latin-1 one where Windows-1252 has none. So does a
// Windows-1252 text of every such byte, each lead byte next to its
// followers, in a line of a Windows-1252 file: no two of them spell a
// UTF-8 character.
TEST(TextDecodeTest, EveryStrayByteReadsAsWindows1252)
{
    QStringDecoder windows1252("windows-1252");
    if (!windows1252.isValid())
        GTEST_SKIP() << "this Qt has no Windows-1252 decoder to compare with";
    std::string all;
    for (int byte = 0x80; byte < 0x100; ++byte) {
        const char stray = char(byte);
        const std::string expected =
            "a" + QString(windows1252.decode(QByteArrayView(&stray, 1))).toUtf8().toStdString() + "z";
        EXPECT_EQ(Decoded(std::string("a") + stray + "z"), expected) << "byte " << std::hex << byte;
        EXPECT_EQ(DecodedAmongWindows1252(std::string("a") + stray + "z"), expected) << "byte " << std::hex << byte;
        all += stray;
    }
    all += all + "a";
    const std::string expected = QString(windows1252.decode(QByteArrayView(all))).toUtf8().toStdString();
    EXPECT_TRUE(DecodedAmongWindows1252(all) == expected);
}

// A line of a Windows-1252 file, or one that holds a stray byte: the pairs
// of German Windows text are two letters, the UTF-8 of German (C3, C2 and
// three-byte letters) and of Chinese stays, and what spells no UTF-8 reads
// as Windows-1252. The two-byte UTF-8 letters from U+0100 on are the price,
// paid in such a line only.
TEST(TextDecodeTest, ALineAmongWindows1252KeepsItsUtf8ButTheGermanPairs)
{
    ExpectDecoded(
        uTextDecode::Utf8AmongWindows1252,
        {
            {"plain ASCII", "BRSHEET name \"A\"", "BRSHEET name \"A\""},
            {"pairs that spell UTF-8 characters",
             "\x84"
             "Fu\xDF\x93 Ma\xDF\x85 \xDC\x96Wert \xC4\xB1",
             "\xE2\x80\x9E"
             "Fu\xC3\x9F\xE2\x80\x9C Ma\xC3\x9F\xE2\x80\xA6 \xC3\x9C\xE2\x80\x93Wert \xC3\x84\xC2\xB1"},
            {"German UTF-8",
             "Gr\xC3\xBC\xC3\x9F 20\xC2\xB0 \xE2\x80\x9E"
             "a\xE2\x80\x9C \xE2\x80\x93 5 \xE2\x82\xAC \xE2\x84\xA2",
             "Gr\xC3\xBC\xC3\x9F 20\xC2\xB0 \xE2\x80\x9E"
             "a\xE2\x80\x9C \xE2\x80\x93 5 \xE2\x82\xAC \xE2\x84\xA2"},
            {"Chinese and an emoji", "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80",
             "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80"},
            {"UTF-8 and Windows-1252 side by side", "K\xC3\xBChler K\xFChler", "K\xC3\xBChler K\xC3\xBChler"},
            {"a two-byte UTF-8 letter beyond U+00FF", "\xC5\x82", "\xC3\x85\xE2\x80\x9A"},
            {"a three-byte character cut", "\xE2\x80\"", "\xC3\xA2\xE2\x82\xAC\""},
            {"a German lead byte at the end", "Fu\xDF", "Fu\xC3\x9F"},
            {"an overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
            {"the five bytes Windows-1252 leaves free", "\x81\x8D\x8F\x90\x9D",
             "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
            {"a letter after a long ASCII run", std::string(20, 'a') + "\xFC", std::string(20, 'a') + "\xC3\xBC"},
            {"empty", "", ""},
        });
}

// Whether a text is well-formed UTF-8, told piece by piece: whole, a byte at
// a time and in pieces of three, so that a character is cut across pieces
// anywhere. A character cut at the end is well-formed so far, not to the end.
TEST(TextDecodeTest, TheUtf8CheckCarriesACharacterCutAtAPiecesEnd)
{
    const struct {
        const char* What;
        std::string Bytes;
        bool SoFar;
        bool ToTheEnd;
    } rows[] = {
        {"ASCII", "BRSHEET\nname \"A\"\n", true, true},
        {"German, Chinese and an emoji", "K\xC3\xBChler \xE4\xB8\xAD \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", true, true},
        {"a Windows-1252 pair that spells UTF-8", std::string(9, 'a') + "\xDF\x93", true, true},
        {"a Latin-1 letter", "K\xFChler", false, false},
        {"a lone continuation byte", "a\x93", false, false},
        {"an overlong form", "a\xC0\xAF", false, false},
        {"an overlong three-byte form", "a\xE0\x9F\xBF", false, false},
        {"a surrogate", "a\xED\xA0\x80", false, false},
        {"beyond U+10FFFF", "a\xF4\x90\x80\x80", false, false},
        {"a cut character before ASCII", "a\xE4\xB8z", false, false},
        {"a stray byte before well-formed text", "\xFC" + std::string(30, 'a') + "\xC3\xBC", false, false},
        {"a character cut at the end", "Pumpe \xF0\x9F\x98", true, false},
        {"empty", "", true, true},
    };
    for (const auto& row : rows) {
        for (const std::size_t piece : {row.Bytes.size() + 1, std::size_t{1}, std::size_t{3}}) {
            uTextDecode::TUtf8Check check;
            bool fed = true;
            for (std::size_t at = 0; at < row.Bytes.size(); at += piece)
                fed = check.Feed(std::string_view(row.Bytes).substr(at, piece));
            EXPECT_EQ(fed, row.SoFar) << row.What << ", pieces of " << piece;
            EXPECT_EQ(check.WellFormed(), row.SoFar) << row.What << ", pieces of " << piece;
            EXPECT_EQ(check.WellFormedToTheEnd(), row.ToTheEnd) << row.What << ", pieces of " << piece;
        }
    }
}

// The form of a file: UTF-8 without a stray byte; Windows-1252 where it has
// one and no line without a stray byte holds a letter past ASCII other than
// a German Windows pair (Ä, Ö, Ü or ß before „ … ‘ ’ “ ” – — ™), unless its
// lines with strays hold at least as many such letters as strays; UTF-8
// with strays otherwise. Every byte of a character that breaks off is stray, and so
// are a cut character's at the end. Told alike whatever the pieces.
TEST(TextDecodeTest, AFilesFormFollowsItsLinesWithoutAStrayByte)
{
    using uTextDecode::TTextForm;
    const std::string windowsLine = "K\xFChler \xD6l W\xE4rme\n";
    const struct {
        const char* What;
        std::string Bytes;
        TTextForm Form;
    } rows[] = {
        {"ASCII", "BRSHEET\nname \"A\"\n", TTextForm::Utf8},
        {"Greek, Cyrillic and German UTF-8", "\xCE\x94T \xC3\x9C\xE2\x80\x93Wert \xD0\x94", TTextForm::Utf8},
        {"UTF-8 with one line typed in Windows-1252",
         "\xCE\x94T \xC3\x9C\xE2\x80\x93Wert\nR 4,7 k\xCE\xA9\n" + windowsLine, TTextForm::Utf8WithStrays},
        {"a Windows-1252 line alone", windowsLine, TTextForm::Windows1252},
        {"letters in the strays' own line, fewer than strays", "\xFC\xFC \xC3\xBC", TTextForm::Windows1252},
        {"... as many as strays", "\xFC \xC3\xBC", TTextForm::Utf8WithStrays},
        {"a letter in a line of its own", "\xFC\xFC\n\xC3\xBC", TTextForm::Utf8WithStrays},
        {"a unit a Windows editor added to", " k\xCE\xA9 \xC2\xB5s f\xFCr K\xFChler", TTextForm::Utf8WithStrays},
        {"German pairs in lines of their own", "Ma\xDF\x85 Gru\xDF\x99\r\n\xDC\x96Wert\r\nFu\xDF\x93\r\n" + windowsLine,
         TTextForm::Windows1252},
        // Letters led by C4, D6, DC or DF that are no German pair.
        {"Czech",
         "\xC4\x8C"
         "erpadla\n\xC4\x8C"
         "idlo \xC4\x8D. 1\n" +
             windowsLine,
         TTextForm::Utf8WithStrays},
        {"Latvian",
         "\xC4\xB6\xC4\x93"
         "des spriegums\n" +
             windowsLine,
         TTextForm::Utf8WithStrays},
        {"Turkish",
         "S\xC4\xB1"
         "cakl\xC4\xB1k\n" +
             windowsLine,
         TTextForm::Utf8WithStrays},
        {"Hebrew vowel points", "\xD7\xA9\xD6\xB8\n" + windowsLine, TTextForm::Utf8WithStrays},
        {"a German pair spells no letter", "\xC4\x93\n" + windowsLine, TTextForm::Windows1252},
        {"the letters of a line after a broken one", "a\xE2\x80\n\xC3\xBC", TTextForm::Utf8WithStrays},
        {"a Russian name cut inside its last letter", "\xD0\x94\xD0\xB0 \xD0", TTextForm::Utf8WithStrays},
        {"Latvian cut inside its last letter",
         "S\xC4\xAB"
         "kst\xC4\x81s\n\xC4\xA2"
         "enerators \xC4\x93k\xC4",
         TTextForm::Utf8WithStrays},
        {"a cut character alone", "\xE2\x80", TTextForm::Windows1252},
    };
    for (const auto& row : rows) {
        for (const std::size_t piece : {row.Bytes.size() + 1, std::size_t{1}, std::size_t{2}}) {
            uTextDecode::TUtf8Check check;
            for (std::size_t at = 0; at < row.Bytes.size(); at += piece)
                check.Feed(std::string_view(row.Bytes).substr(at, piece));
            EXPECT_EQ(check.Form(true), row.Form) << row.What << ", pieces of " << piece;
        }
    }
}

// A line reads by its file's form: in UTF-8 with strays a line without a
// stray byte stays byte for byte, its two-byte letters beyond U+00FF among
// them (U+07D3 is DF 93, as "ß“" in Windows-1252), and a line with one
// reads its strays and German pairs as Windows-1252 and keeps every other
// letter; in a Windows-1252 file every pair led by C4 to DF is two letters.
TEST(TextDecodeTest, ALineReadsByItsFilesFormAndItsOwnStrayBytes)
{
    using uTextDecode::TTextForm;
    const std::string greek = "\xCE\x94T \xCF\x80 \xDF\x93";
    const std::string windows = "\x84"
                                "Fu\xDF\x93 \xCE\x94";
    const std::string windowsRead = "\xE2\x80\x9E"
                                    "Fu\xC3\x9F\xE2\x80\x9C \xC3\x8E\xE2\x80\x9D";
    const struct {
        const char* What;
        TTextForm Form;
        std::string Line;
        std::string Read;
    } rows[] = {
        {"UTF-8: a line of two-byte letters", TTextForm::Utf8, greek, greek},
        {"UTF-8: a stray changes that byte only", TTextForm::Utf8, "\xDF\x93 \xFC", "\xDF\x93 \xC3\xBC"},
        {"UTF-8 with strays: a line without one", TTextForm::Utf8WithStrays, greek, greek},
        {"UTF-8 with strays: a line with one", TTextForm::Utf8WithStrays, windows,
         "\xE2\x80\x9E"
         "Fu\xC3\x9F\xE2\x80\x9C \xCE\x94"},
        {"UTF-8 with strays: a unit a Windows editor added to", TTextForm::Utf8WithStrays,
         " k\xCE\xA9 \xC2\xB5s f\xFCr K\xFChler", " k\xCE\xA9 \xC2\xB5s f\xC3\xBCr K\xC3\xBChler"},
        {"UTF-8 with strays: Czech and Latvian beside a stray", TTextForm::Utf8WithStrays,
         "\xC4\x8C"
         "erpadla \xC4\xB6 \xD6l",
         "\xC4\x8C"
         "erpadla \xC4\xB6 \xC3\x96l"},
        {"UTF-8 with strays: a cut character", TTextForm::Utf8WithStrays, "\xD0\x94\xD0\xB0 \xD0",
         "\xD0\x94\xD0\xB0 \xC3\x90"},
        {"Windows-1252: a line of pairs only", TTextForm::Windows1252, "Ma\xDF\x85 \xDC\x96",
         "Ma\xC3\x9F\xE2\x80\xA6 \xC3\x9C\xE2\x80\x93"},
        {"Windows-1252: a line with a stray", TTextForm::Windows1252, windows, windowsRead},
    };
    for (const auto& row : rows) {
        std::string line = row.Line;
        uTextDecode::DecodeLine(line, row.Form);
        EXPECT_EQ(line, row.Read) << row.What;
    }
}

// Every sequence of two and three bytes, and four-byte ones around each
// limit: what any UTF-8 decoder of the program reads whole is left byte for
// byte and passes the check of a file; anything else comes out as valid
// UTF-8. Among Windows-1252 the same holds but for the pairs led by C4 to
// DF, which always change; beside a stray but for the German pairs.
TEST(TextDecodeTest, UnchangedExactlyWhereTheTextWasUtf8)
{
    const auto isUtf8 = [](const std::string& text) {
        return QString::fromUtf8(text.data(), qsizetype(text.size())).toUtf8().toStdString() == text;
    };
    // Qt reads past a byte-order mark at the start: a letter stands first.
    const auto check = [&isUtf8](const std::string& sequence) {
        const std::string bytes = "a" + sequence;
        const bool valid = isUtf8(bytes);
        const auto lead = static_cast<unsigned char>(sequence[0]);
        const bool germanPair = lead >= 0xC4 && lead <= 0xDF;
        const std::string amongWindows1252 = DecodedAmongWindows1252(bytes);
        if ((amongWindows1252 == bytes) != (valid && !germanPair) || !isUtf8(amongWindows1252)) {
            ADD_FAILURE() << "among Windows-1252: " << QByteArray::fromStdString(bytes).toHex(' ').toStdString();
            return false;
        }
        std::string besideStrays = bytes;
        uTextDecode::Utf8BesideStrays(besideStrays);
        if ((besideStrays == bytes) != (valid && !IsGermanPair(sequence)) || !isUtf8(besideStrays)) {
            ADD_FAILURE() << "beside strays: " << QByteArray::fromStdString(bytes).toHex(' ').toStdString();
            return false;
        }
        const std::string decoded = Decoded(bytes);
        // The check of a whole file, handed the bytes one at a time, agrees.
        uTextDecode::TUtf8Check wholeFile;
        for (const char byte : bytes)
            wholeFile.Feed(std::string_view(&byte, 1));
        if (valid != (decoded == bytes) || valid != wholeFile.WellFormedToTheEnd()) {
            ADD_FAILURE() << "bytes " << QByteArray::fromStdString(bytes).toHex(' ').toStdString();
            return false;
        }
        if (!valid && !isUtf8(decoded)) {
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

// UTF-16 code units in either byte order, handed over whole and a byte at
// a time (a piece may end anywhere, inside a surrogate pair too): the same
// UTF-8 either way, and U+FFFD for what has no partner.
TEST(TextDecodeTest, Utf16BecomesUtf8WhereverItsPiecesEnd)
{
    const struct {
        const char* What;
        std::u16string Units;
        std::string Expected;
    } rows[] = {
        {"ASCII and CR LF", u"BRSHEET\r\n", "BRSHEET\r\n"},
        {"two- and three-byte letters", u"K\u00FChler \u20AC \u4E2D", "K\xC3\xBChler \xE2\x82\xAC \xE4\xB8\xAD"},
        {"a surrogate pair", u"a\U0001F600z", "a\xF0\x9F\x98\x80z"},
        {"the last character of all", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {"a high surrogate before a letter", u"a\xD83Dz", "a\xEF\xBF\xBDz"},
        {"a high surrogate before another pair", u"\xD83D\U0001F600", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {"a low surrogate alone", u"a\xDE00z", "a\xEF\xBF\xBDz"},
        {"a high surrogate at the end", u"a\xD83D", "a\xEF\xBF\xBD"},
        {"U+0000 and U+FFFF", std::u16string(u"\0\xFFFF", 2), std::string("\0\xEF\xBF\xBF", 4)},
        {"empty", u"", ""},
    };
    for (const auto& row : rows) {
        for (const bool bigEndian : {false, true}) {
            const std::string bytes = uMarkedFiles::Utf16(row.Units, bigEndian).mid(2).toStdString();
            for (const std::size_t piece : {bytes.size() + 1, std::size_t{1}, std::size_t{3}}) {
                uTextDecode::TUtf16Decoder decoder(bigEndian);
                std::string text;
                for (std::size_t at = 0; at < bytes.size(); at += piece)
                    decoder.Decode(std::string_view(bytes).substr(at, piece), text);
                decoder.Finish(text);
                EXPECT_EQ(text, row.Expected) << row.What << ", big-endian " << bigEndian << ", pieces of " << piece;
            }
        }
    }
    // An odd last byte has no partner either.
    uTextDecode::TUtf16Decoder decoder(false);
    std::string text;
    decoder.Decode(std::string_view("a\0\xD8", 3), text);
    decoder.Finish(text);
    EXPECT_EQ(text, "a\xEF\xBF\xBD");
}

// A source that gives its bytes and then fails to read, as a bad medium.
class TFailingSource final : public QBuffer {
public:
    explicit TFailingSource(const QByteArray& bytes)
    {
        setData(bytes);
        open(QIODevice::ReadOnly);
    }
    bool atEnd() const override { return false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = QBuffer::readData(data, maxSize);
        return n > 0 ? n : -1;
    }
};

// The reader of a file: a UTF-16 file far larger than the pieces it is
// converted in reads line by line as its UTF-8 text; one that cannot be
// read to its end shows a read error after what it gave, not an end; the
// UTF-8 mark is read past and a file without a mark is read as it stands.
TEST(TextDecodeTest, AFileWithAUtf16MarkReadsAsUtf8LineByLine)
{
    std::u16string units;
    std::string expected;
    for (int i = 0; i < 30000; ++i) {
        units += u"K\u00FChler \U0001F600\r\n";
        expected += "K\xC3\xBChler \xF0\x9F\x98\x80\r\n";
    }
    char line[64];
    for (const bool bigEndian : {false, true}) {
        auto source = std::make_unique<QBuffer>();
        source->setData(uMarkedFiles::Utf16(units, bigEndian));
        ASSERT_TRUE(source->open(QIODevice::ReadOnly));
        const std::unique_ptr<QIODevice> reader = uByteOrderMark::Utf8Reader(std::move(source));
        std::string text;
        std::size_t lines = 0;
        while (!reader->atEnd()) {
            const qint64 n = reader->readLine(line, sizeof line);
            ASSERT_GT(n, 0);
            text.append(line, static_cast<std::size_t>(n));
            ++lines;
        }
        EXPECT_EQ(lines, 30000U);
        EXPECT_TRUE(text == expected) << "big-endian " << bigEndian;
    }

    const std::unique_ptr<QIODevice> failing =
        uByteOrderMark::Utf8Reader(std::make_unique<TFailingSource>(uMarkedFiles::Utf16(u"BRSHEET\n", false)));
    EXPECT_EQ(failing->readLine(line, sizeof line), 8);
    EXPECT_FALSE(failing->atEnd());
    EXPECT_EQ(failing->readLine(line, sizeof line), -1);

    for (const QByteArray& bytes : {uMarkedFiles::Mark + "BR\xFF\xFE", QByteArray("\xFF") + "BR"}) {
        auto source = std::make_unique<QBuffer>();
        source->setData(bytes);
        ASSERT_TRUE(source->open(QIODevice::ReadOnly));
        EXPECT_EQ(uByteOrderMark::Utf8Reader(std::move(source))->readAll(),
                  bytes.mid(bytes.startsWith("\xEF") ? 3 : 0));
    }
}

} // namespace

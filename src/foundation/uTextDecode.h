#pragma once
// Texts read from the program's own files (a project, the settings) are
// UTF-8, as the program writes them. A file written by an older editor may
// hold Windows-1252 or Latin-1 letters instead ("Kühler" as 4B FC 68 6C 65
// 72, "Kessel – 5 €" with 96 and 80): read as UTF-8 they would each become
// the replacement character, and the next save would lose them for good.
// How a file's lines read is decided from the file as a whole (TTextForm):
// - A file that is well-formed UTF-8 throughout is UTF-8.
// - A file whose stray bytes (bytes that belong to no well-formed UTF-8
//   character) outnumber its well-formed characters past ASCII was written
//   by a Windows editor as a whole: German Windows text puts most of its
//   umlauts before plain letters, so most of its bytes past ASCII are
//   stray. Every line reads as Windows-1252 but for the UTF-8 characters
//   it happens to hold, and even of these the pairs that German Windows
//   text is full of are taken as its two letters: ß, Ä, Ö or Ü (C4 to DF)
//   before „ “ – … ™ ° ± (80 to BF), as in "ß“" (DF 93) or "Ü–" (DC 96).
//   German UTF-8 spells its umlauts and ß with C3, ° and ± with C2, and
//   its quotes, dashes, € and ™ with three bytes, so it never needs those
//   pairs. A two-byte character led by Ä, Ö, Ü or ß (C4, D6, DC, DF) is
//   therefore not counted: it is just as likely such a pair as a letter.
// - Any other file is UTF-8 with a few foreign bytes: a project with one
//   line typed in a Windows-1252 editor, a copy cut inside a letter, a save
//   stopped between its write and its cut that left the tail of an older
//   text. A line that holds a stray byte reads as a line of a Windows-1252
//   file does; every other line is UTF-8, so the two-byte letters from
//   U+0100 to U+07FF (Greek, Cyrillic, Czech, Polish ...) of the rest of
//   the file keep their letters.
// Either way the file is written back in UTF-8. A file that Windows editors
// saved as "Unicode" is UTF-16; it is turned into UTF-8 before its lines
// are read.
#include <string>
#include <string_view>

namespace uTextDecode {

// How the lines of a file read, as the file as a whole tells (see above).
enum class TTextForm {
    // Well-formed UTF-8 throughout.
    Utf8,
    // UTF-8 with stray bytes in some lines.
    Utf8WithStrays,
    // Written by a Windows editor as a whole.
    Windows1252,
};

// Reads a line of a file of that form in place: a line of a Windows-1252
// file, and a line that holds a stray byte in a file of UTF-8 with strays,
// by Utf8AmongWindows1252; a line of a UTF-8 file by Utf8OrWindows1252; any
// other line stays byte for byte.
void DecodeLine(std::string& line, TTextForm form);

// Makes the bytes well-formed UTF-8 in place: every well-formed character
// stays as it is (a text that is UTF-8 already is left byte for byte), every
// other byte becomes the UTF-8 form of its Windows-1252 letter; the five
// bytes that Windows-1252 leaves free (81, 8D, 8F, 90, 9D) become the
// Latin-1 control characters of their numbers.
// Serves as the safety net of a file found to be UTF-8, whose lines may
// still hold a stray byte (the file changed since, a line put together from
// the two ends of an over-long one).
void Utf8OrWindows1252(std::string& text);

// Reads a line of Windows-1252 text that may hold UTF-8 characters, in
// place: a pair led by C4 to DF becomes its two Windows-1252 letters, every
// other well-formed UTF-8 character (led by C2 or C3, or of three or four
// bytes) stays, and every other byte becomes the UTF-8 form of its
// Windows-1252 letter, the five free ones the Latin-1 control characters of
// their numbers; ASCII stays.
void Utf8AmongWindows1252(std::string& text);

// Tells whether a text, handed over piece by piece, is well-formed UTF-8,
// and counts its stray bytes and its well-formed characters past ASCII
// (but those led by C4, D6, DC or DF) to tell its form: a piece may end
// inside a character, the next piece completes it. Overlong forms,
// surrogates and code points beyond U+10FFFF are not well-formed; every
// byte of a character that breaks off is a stray one, as Utf8OrWindows1252
// takes it.
class TUtf8Check {
public:
    // Checks the next bytes; false once any byte so far is not part of a
    // well-formed character.
    bool Feed(std::string_view bytes);
    // False when the text so far holds a stray byte; a character cut at the
    // end of the last piece counts as well-formed still.
    bool WellFormed() const { return strays_ == 0; }
    // The text ended: true when it is well-formed UTF-8 as a whole, a
    // character cut at its end counting as a stray.
    bool WellFormedToTheEnd() const { return strays_ == 0 && needed_ == 0; }
    // The form of the text so far; with ended, the bytes of a character cut
    // at its end count as stray ones.
    TTextForm Form(bool ended) const;

private:
    void Byte(unsigned char byte);

    unsigned long long strays_ = 0;
    // The well-formed characters past ASCII but those that German Windows
    // text spells as well.
    unsigned long long characters_ = 0;
    // The bytes of the character begun so far, its first one, the
    // continuation bytes it still needs, and the range of the next one.
    int begun_ = 0;
    unsigned char lead_ = 0;
    int needed_ = 0;
    unsigned char low_ = 0x80;
    unsigned char high_ = 0xBF;
};

// Turns UTF-16 text, handed over piece by piece, into UTF-8. A surrogate
// without its partner and a last byte without its pair become U+FFFD.
class TUtf16Decoder {
public:
    explicit TUtf16Decoder(bool bigEndian) : bigEndian_(bigEndian) {}

    // Appends the UTF-8 form of the next bytes to out; a character cut at
    // their end is completed by the bytes of the next call.
    void Decode(std::string_view bytes, std::string& out);
    // The text ended: appends U+FFFD for a character left cut.
    void Finish(std::string& out);

private:
    void Unit(char16_t unit, std::string& out);

    bool bigEndian_;
    bool hasOddByte_ = false;
    unsigned char oddByte_ = 0;
    char16_t highSurrogate_ = 0;
};

} // namespace uTextDecode

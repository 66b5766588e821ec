#pragma once
// Texts read from the program's own files (a project, the settings) are
// UTF-8, as the program writes them. A file written by an older editor may
// hold Windows-1252 or Latin-1 letters instead ("Kühler" as 4B FC 68 6C 65
// 72, "Kessel – 5 €" with 96 and 80): read as UTF-8 they would each become
// the replacement character, and the next save would lose them for good.
// A file that is well-formed UTF-8 throughout is UTF-8. Any other file may
// still be mostly UTF-8: a project with one line typed in a Windows-1252
// editor, a copy cut inside a letter, a save stopped between its write and
// its cut that left the tail of the older text. So a stray byte changes how
// that byte reads, and the rest of the file keeps its UTF-8. Only the pairs
// that German Windows text is full of are taken as its two letters even
// where they spell a UTF-8 character: ß, Ä, Ö or Ü (C4 to DF) before
// „ “ – … ™ ° ± (80 to BF), as in "ß“" (DF 93) or "Ü–" (DC 96). German
// UTF-8 spells its umlauts and ß with C3, ° and ± with C2, and its quotes,
// dashes, € and ™ with three bytes, so it never needs those pairs; what the
// rule gives up is the two-byte letters from U+0100 to U+07FF (Polish,
// Greek, Cyrillic ...) in a file that is not UTF-8 throughout, and, the
// other way round, a Windows-1252 "Â" or "Ã" before such a sign, or a
// letter from "à" on before two of them, which read as the UTF-8 character
// they spell; German text hardly ever holds either. Either way the file is
// written back in UTF-8. A file that Windows editors saved as
// "Unicode" is UTF-16; it is turned into UTF-8 before its lines are read.
#include <string>
#include <string_view>

namespace uTextDecode {

// Makes the bytes well-formed UTF-8 in place: every well-formed character
// stays as it is (a text that is UTF-8 already is left byte for byte), every
// other byte becomes the UTF-8 form of its Windows-1252 letter; the five
// bytes that Windows-1252 leaves free (81, 8D, 8F, 90, 9D) become the
// Latin-1 control characters of their numbers.
// Serves as the safety net of a file found to be UTF-8, whose lines may
// still hold a stray byte (the file changed since, a line put together from
// the two ends of an over-long one).
void Utf8OrWindows1252(std::string& text);

// Reads a line of a file that is not well-formed UTF-8 throughout, in
// place: a pair led by C4 to DF becomes its two Windows-1252 letters, every
// other well-formed UTF-8 character (led by C2 or C3, or of three or four
// bytes) stays, and every other byte becomes the UTF-8 form of its
// Windows-1252 letter, the five free ones the Latin-1 control characters of
// their numbers; ASCII stays.
void Utf8AmongWindows1252(std::string& text);

// Tells whether a text, handed over piece by piece, is well-formed UTF-8:
// a piece may end inside a character, the next piece completes it.
// Overlong forms, surrogates and code points beyond U+10FFFF are not
// well-formed.
class TUtf8Check {
public:
    // Checks the next bytes; false once any byte so far is not part of a
    // well-formed character (the bytes of later calls are not looked at).
    bool Feed(std::string_view bytes);
    // False when the text so far holds a stray byte; a character cut at the
    // end of the last piece counts as well-formed still.
    bool WellFormed() const { return !stray_; }
    // The text ended: true when it is well-formed UTF-8 as a whole, a
    // character cut at its end counting as a stray.
    bool WellFormedToTheEnd() const { return !stray_ && needed_ == 0; }

private:
    bool Byte(unsigned char byte);

    bool stray_ = false;
    // The continuation bytes that the character begun still needs, and the
    // range of the next one.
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

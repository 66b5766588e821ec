#pragma once
// Texts read from the program's own files (a project, the settings) are
// UTF-8, as the program writes them. A file written by an older editor may
// hold Windows-1252 or Latin-1 letters instead ("Kühler" as 4B FC 68 6C 65
// 72, "Kessel – 5 €" with 96 and 80): read as UTF-8 they would each become
// the replacement character, and the next save would lose them for good.
// The choice is made once for the whole file, as text editors make it: a
// file that is well-formed UTF-8 throughout is UTF-8, any other is
// Windows-1252 throughout (as the web reads every text labelled Latin-1).
// Deciding byte by byte instead would keep a pair such as "ß“" (DF 93) or
// "Ü–" (DC 96), common in German Windows text, as the one UTF-8 character
// it happens to spell. Either way the file is written back in UTF-8. A
// file that Windows editors saved as "Unicode" is UTF-16; it is turned into
// UTF-8 before its lines are read.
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

// Reads the bytes as Windows-1252 in place: every byte from 80 on becomes
// the UTF-8 form of its Windows-1252 letter, the five free ones the Latin-1
// control characters of their numbers; ASCII stays.
void Windows1252ToUtf8(std::string& text);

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

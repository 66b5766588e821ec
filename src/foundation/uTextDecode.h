#pragma once
// Texts read from the program's own files (a project, the settings) are
// UTF-8, as the program writes them. A file written by an older editor may
// hold Windows-1252 or Latin-1 letters instead ("Kühler" as 4B FC 68 6C 65
// 72, "Kessel – 5 €" with 96 and 80): read as UTF-8 they would each become
// the replacement character, and the next save would lose them for good.
// How a file's lines read is decided from the file as a whole (TTextForm),
// line by line: a stray byte is one that belongs to no well-formed UTF-8
// character, and a German Windows pair is Ä, Ö, Ü or ß (C4, D6, DC, DF)
// right before a mark that German text puts after a word: „ … ‘ ’ “ ” – —
// ™ (84, 85, 91 to 94, 96, 97, 99), as in "ß“" (DF 93) or "Ü–" (DC 96).
// Such a pair is well-formed UTF-8 too, but no letter a panel is likely to
// be named with; every other two-byte character (Č, ā, ı, Ω, Д ...) is.
// - A file that is well-formed UTF-8 throughout is UTF-8.
// - A file with a stray byte, none of whose lines without a stray byte
//   holds a UTF-8 character past ASCII other than a German pair, was
//   written by a Windows editor as a whole, unless its lines with a stray
//   byte hold at least as many such characters as stray bytes (the only
//   Cyrillic name of a project cut inside its last letter, a unit " kΩ µs"
//   to which a Windows editor added " für"): German Windows text spells
//   such a character only by chance. Every line reads as
//   Windows-1252 but for the UTF-8 characters it happens to hold, and even
//   of these every pair led by C4 to DF is taken as its two letters.
//   German UTF-8 spells its umlauts and ß with C3, ° and ± with C2, and its
//   quotes, dashes, € and ™ with three bytes, so it never needs them.
// - Any other file is UTF-8 with a few foreign bytes: a project with one
//   line typed in a Windows-1252 editor, a copy cut inside a letter, a save
//   stopped between its write and its cut that left the tail of an older
//   text. A line without a stray byte is UTF-8; a line with one reads its
//   stray bytes and its German Windows pairs as Windows-1252 letters and
//   keeps every other UTF-8 character, so that " kΩ µs" to which a Windows
//   editor added " für" keeps its Ω and µ.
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
// file by Utf8AmongWindows1252; a line that holds a stray byte in a file of
// UTF-8 with strays by Utf8BesideStrays; a line of a UTF-8 file by
// Utf8OrWindows1252; any other line stays byte for byte.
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

// Reads a line of a UTF-8 file that holds a stray byte, in place: its
// German Windows pairs become their two Windows-1252 letters, every other
// well-formed UTF-8 character stays, and every stray byte becomes the UTF-8
// form of its Windows-1252 letter, the five free ones the Latin-1 control
// characters of their numbers; ASCII stays.
void Utf8BesideStrays(std::string& text);

// Tells whether a text, handed over piece by piece, is well-formed UTF-8,
// and which of its lines hold a stray byte or a character past ASCII other
// than a German Windows pair, to tell its form: a piece may end inside a
// character, the next piece completes it. Overlong forms,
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
    void Strays(int count);
    // A line feed: the line ends, and the next one starts unmarked.
    void EndLine();
    bool LineMarked() const { return lineStray_ || lineLetters_ != 0; }

    unsigned long long strays_ = 0;
    // The line so far holds a stray byte; its characters past ASCII other
    // than German Windows pairs (its letters).
    bool lineStray_ = false;
    unsigned long long lineLetters_ = 0;
    // A line that ended held a letter and no stray byte.
    bool utf8Line_ = false;
    // The letters of the lines that ended holding a stray byte.
    unsigned long long strayLineLetters_ = 0;
    // The bytes of the character begun so far, its first two, the
    // continuation bytes it still needs, and the range of the next one.
    int begun_ = 0;
    unsigned char lead_ = 0;
    unsigned char second_ = 0;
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

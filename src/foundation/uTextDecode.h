#pragma once
// Texts read from the program's own files (a project, the settings) are
// UTF-8, as the program writes them. A file written by an older editor may
// hold Windows-1252 or Latin-1 letters instead ("Kühler" as 4B FC 68 6C 65
// 72, "Kessel – 5 €" with 96 and 80): read as UTF-8 they would each become
// the replacement character, and the next save would lose them for good.
// Every byte that is not part of a well-formed UTF-8 character is therefore
// taken as the Windows-1252 letter of its number, as the web reads every
// text labelled Latin-1, so such a file keeps its letters and is written
// back in UTF-8. A file that Windows editors saved as "Unicode" is UTF-16;
// it is turned into UTF-8 before its lines are read.
#include <string>
#include <string_view>

namespace uTextDecode {

// Makes the bytes well-formed UTF-8 in place: every well-formed character
// stays as it is (a text that is UTF-8 already is left byte for byte), every
// other byte becomes the UTF-8 form of its Windows-1252 letter; the five
// bytes that Windows-1252 leaves free (81, 8D, 8F, 90, 9D) become the
// Latin-1 control characters of their numbers.
void Utf8OrWindows1252(std::string& text);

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

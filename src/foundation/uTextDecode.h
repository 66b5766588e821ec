#pragma once
// Texts read from the program's own files (a project, the settings) are
// UTF-8, as the program writes them. A file written by an older editor may
// hold Latin-1 letters instead ("Kühler" as 4B FC 68 6C 65 72): read as
// UTF-8 they would each become the replacement character, and the next save
// would lose them for good. Every byte that is not part of a well-formed
// UTF-8 character is therefore taken as the Latin-1 character of its number,
// so such a file keeps its letters and is written back in UTF-8.
#include <string>

namespace uTextDecode {

// Makes the bytes well-formed UTF-8 in place: every well-formed character
// stays as it is (a text that is UTF-8 already is left byte for byte), every
// other byte becomes the UTF-8 form of the Latin-1 character of its number.
void Utf8OrLatin1(std::string& text);

} // namespace uTextDecode

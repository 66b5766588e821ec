#pragma once
// Bounded byte search for the parsers. Positions count from 1 and 0 means
// "not found"; every routine looks only at a range from..to of the text, so
// that a parser can examine one field of a line without copying it. Ranges
// that reach outside the text are cut to it: no routine reads past either end.
#include <string>
#include <string_view>

namespace uStrSearch {

// First position of sub lying wholly inside from..min(to, n), or 0.
int FindStr(std::string_view s, std::string_view sub, int from, int to) noexcept;
int FindStr(std::string_view s, std::string_view sub, int from = 1) noexcept;

// First position in from..min(to, n) holding one of the characters of set.
int FindCharOf(std::string_view s, std::string_view set, int from, int to) noexcept;
int FindCharOf(std::string_view s, std::string_view set, int from = 1) noexcept;

// First position in from..min(to, n) holding none of the characters of set.
int FindCharNotOf(std::string_view s, std::string_view set, int from, int to) noexcept;
int FindCharNotOf(std::string_view s, std::string_view set, int from = 1) noexcept;

// First position from from on that is neither a blank nor a TAB; to + 1
// when the range is all blanks; from when from > to.
int SkipBlanks(std::string_view s, int from, int to) noexcept;
int SkipBlanks(std::string_view s, int from) noexcept;

// Last position down from to that is neither a blank nor a TAB; from - 1
// when the range is all blanks; to when to < from.
int SkipBlanksBack(std::string_view s, int from, int to) noexcept;
int SkipBlanksBack(std::string_view s, int from) noexcept;

// The characters from..to (empty when to < from), cut at the end of s.
std::string CopyRange(std::string_view s, int from, int to);
std::string CopyFrom(std::string_view s, int from);

// As CopyRange for texts of at most 255 characters: empty when to > 255.
std::string CopyRangeShort(std::string_view s, int from, int to);
std::string CopyFromShort(std::string_view s, int from);

// True when sub stands in s at pos and, with two or more characters, ends
// at or before to. Case-sensitive.
bool MatchAt(std::string_view s, std::string_view sub, int pos, int to) noexcept;
bool MatchAt(std::string_view s, std::string_view sub, int pos) noexcept;

// As MatchAt up to the end of s, with "A".."Z" of s taken as lower case; sub
// must be given in lower case.
bool MatchAtNoCase(std::string_view s, std::string_view sub, int pos) noexcept;

} // namespace uStrSearch

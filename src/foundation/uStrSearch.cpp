/*
 * Searches, skips, copies and compares bytes in a view by positions that count from 1. The find
 * and copy routines go through Range, which cuts from..to to the text and so keeps substr within
 * bounds; FindInRange turns the index found there back into a position in the whole text. The skip
 * and match routines check their own bounds. Overloads without to pass the text's length.
 */
#include "foundation/uStrSearch.h"

#include <algorithm>

namespace uStrSearch {

namespace {

constexpr int ShortLength = 255;

int Length(std::string_view s) noexcept { return static_cast<int>(s.size()); }

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

char LowerAscii(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The part of s at positions from..to, cut to the text; empty when nothing
// of the range lies inside it. first receives the position of its start.
std::string_view Range(std::string_view s, int from, int to, int& first) noexcept
{
    // On "abcde", -2..3 becomes 1..3 and gives "abc", while 7..9 gives first 7 and last 5, hence
    // an empty view.
    first = std::max(from, 1);
    const int last = std::min(to, Length(s));
    if (first > last) {
        return {};
    }
    return s.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

// Runs a search of std::string_view over the range and turns its index into
// a position (0 for not found).
template <typename Search>
int FindInRange(std::string_view s, int from, int to, Search search) noexcept
{
    // For ";" in "a;b;c" with range 3..5, the search sees "b;c" and finds index 1, so the result
    // is 3 + 1 = 4.
    int first = 0;
    const std::string_view range = Range(s, from, to, first);
    const std::size_t index = search(range);
    return index == std::string_view::npos ? 0 : first + static_cast<int>(index);
}

} // namespace

int FindStr(std::string_view s, std::string_view sub, int from, int to) noexcept
{
    // Without this test an empty sub would be found at index 0 and reported as a match at the
    // start of the range.
    if (sub.empty()) {
        return 0;
    }
    return FindInRange(s, from, to, [sub](std::string_view range) { return range.find(sub); });
}

int FindStr(std::string_view s, std::string_view sub, int from) noexcept
{
    return FindStr(s, sub, from, Length(s));
}

int FindCharOf(std::string_view s, std::string_view set, int from, int to) noexcept
{
    return FindInRange(s, from, to, [set](std::string_view range) { return range.find_first_of(set); });
}

int FindCharOf(std::string_view s, std::string_view set, int from) noexcept
{
    return FindCharOf(s, set, from, Length(s));
}

int FindCharNotOf(std::string_view s, std::string_view set, int from, int to) noexcept
{
    // An empty set excludes nothing, so the first character of a non-empty range is the result.
    return FindInRange(s, from, to, [set](std::string_view range) { return range.find_first_not_of(set); });
}

int FindCharNotOf(std::string_view s, std::string_view set, int from) noexcept
{
    return FindCharNotOf(s, set, from, Length(s));
}

int SkipBlanks(std::string_view s, int from, int to) noexcept
{
    if (from > to) {
        return from;
    }
    // Positions past the end hold nothing: the range ends with the text.
    const int last = std::min(to, Length(s));
    for (int i = std::max(from, 1); i <= last; ++i) {
        if (!IsBlank(s[static_cast<std::size_t>(i - 1)])) {
            return i;
        }
    }
    // The result never falls below from: with from 10 and to 12 in a text of 5 blanks, last is 5
    // and 10 is returned, not 6.
    return std::max(last + 1, from);
}

int SkipBlanks(std::string_view s, int from) noexcept
{
    return SkipBlanks(s, from, Length(s));
}

int SkipBlanksBack(std::string_view s, int from, int to) noexcept
{
    if (to < from) {
        return to;
    }
    const int first = std::max(from, 1);
    for (int i = std::min(to, Length(s)); i >= first; --i) {
        if (!IsBlank(s[static_cast<std::size_t>(i - 1)])) {
            return i;
        }
    }
    return first - 1;
}

int SkipBlanksBack(std::string_view s, int from) noexcept
{
    return SkipBlanksBack(s, from, Length(s));
}

std::string CopyRange(std::string_view s, int from, int to)
{
    int first = 0;
    return std::string(Range(s, from, to, first));
}

std::string CopyFrom(std::string_view s, int from)
{
    return CopyRange(s, from, Length(s));
}

std::string CopyRangeShort(std::string_view s, int from, int to)
{
    // The test is on to itself, before any cutting, so to = 300 gives an empty string even for a
    // text of ten characters.
    if (to > ShortLength) {
        return {};
    }
    return CopyRange(s, from, to);
}

std::string CopyFromShort(std::string_view s, int from)
{
    return CopyRangeShort(s, from, Length(s));
}

bool MatchAt(std::string_view s, std::string_view sub, int pos, int to) noexcept
{
    if (sub.empty() || pos < 1 || pos > Length(s) || s[static_cast<std::size_t>(pos - 1)] != sub[0]) {
        return false;
    }
    // The last character of sub sits at pos + |sub| - 1; a one-character sub
    // is not bounded by to.
    const int last = pos + Length(sub) - 1;
    if (sub.size() > 1 && (last > to || last > Length(s))) {
        return false;
    }
    return s.substr(static_cast<std::size_t>(pos - 1), sub.size()) == sub;
}

bool MatchAt(std::string_view s, std::string_view sub, int pos) noexcept
{
    return MatchAt(s, sub, pos, Length(s));
}

bool MatchAtNoCase(std::string_view s, std::string_view sub, int pos) noexcept
{
    if (sub.empty() || pos < 1 || pos > Length(s)) {
        return false;
    }
    const int last = pos + Length(sub) - 1;
    // substr would cut part short at the end of s, and std::equal compares only as many characters
    // as part has, so "ab" would otherwise match the sub "abc".
    if (last > Length(s)) {
        return false;
    }
    const std::string_view part = s.substr(static_cast<std::size_t>(pos - 1), sub.size());
    // Only the character from s is lowered, so a capital letter in sub can never match.
    return std::equal(part.begin(), part.end(), sub.begin(),
                      [](char a, char b) { return LowerAscii(a) == b; });
}

} // namespace uStrSearch

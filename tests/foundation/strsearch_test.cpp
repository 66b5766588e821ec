/*
 * Runs the uStrSearch routines over tables of small inputs, with the weight on ranges that start
 * before the text, end after it or are empty. Positions count from 1 and a range includes both its
 * ends; the find routines answer 0 when there is no hit. Each table row passes its text through
 * Guarded, calls the overload its fields select and compares the result, with the inputs printed
 * on failure. The copy routines are checked by direct calls instead of a table.
 */
#include "foundation/uStrSearch.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace uStrSearch;

// The texts are views into the middle of a larger buffer, so that a read past
// either end would see the guard characters and AddressSanitizer would not be
// needed to notice it.
namespace {

// The returned view points into one static buffer that the next call overwrites, so only the
// latest view may be used. The guard character is not a blank, a digit or part of a searched
// string: reading on after "0042" for a non-digit would give 5 instead of 0.
std::string_view Guarded(const std::string& text)
{
    static std::string buffer;
    buffer = "##########" + text + "##########";
    return std::string_view(buffer).substr(10, text.size());
}

} // namespace

TEST(StrSearch, FindRoutines)
{
    struct Case {
        const char* routine;
        std::string s, arg;
        int from, to; // to = -1: the overload without to
        int result;
    };
    // Example: "x=1;y=2" has "=" at 2 and 6. From 3 the hit is 6, but only if to is at least 6;
    // with to = 5 the result is 0. A set such as ";=" stops at whichever of its characters comes
    // first, here ";" at 4. For FindStr the whole occurrence must lie inside the range, and an
    // empty search string is not found.
    const Case cases[] = {
        {"of", "x=1;y=2", "=", 1, -1, 2},
        {"of", "x=1;y=2", "=", 3, -1, 6},
        {"of", "x=1;y=2", "=", 9, -1, 0},
        {"of", "x=1;y=2", "=", 3, 5, 0},
        {"of", "x=1;y=2", "=", 3, 6, 6},
        {"of", "x=1;y=2", ";=", 3, 100, 4},
        {"of", "x=1;y=2", "=", 0, 3, 2},     // a start before the text begins at 1
        {"of", "x=1;y=2", "=", -5, -3, 0},
        {"of", "", "=", 1, -1, 0},
        {"notof", "0042", "0123456789", 1, -1, 0},
        {"notof", "12a4", "0123456789", 1, -1, 3},
        {"notof", "12a4", "0123456789", 4, -1, 0},
        {"notof", "12a4", "0123456789", 1, 2, 0},
        {"notof", "12a4", "0123456789", 5, -1, 0},
        {"str", "abab", "b", 1, -1, 2},
        {"str", "abab", "ab", 1, -1, 1},
        {"str", "abab", "ab", 2, -1, 3},
        {"str", "abab", "ab", 2, 3, 0}, // the occurrence at 3 would end at 4
        {"str", "abab", "ab", 2, 4, 3},
        {"str", "abab", "ab", 2, 99, 3},
        {"str", "abab", "ab", 5, -1, 0},
        {"str", "abab", "b", 3, 3, 0},
        {"str", "aab", "ab", 1, 2, 0},
        {"str", "abab", "abab", 1, -1, 1},
        {"str", "abab", "ababa", 1, -1, 0},
        {"str", "ab", "", 1, -1, 0},
    };
    for (const Case& c : cases) {
        const std::string_view s = Guarded(c.s);
        int result = -1;
        const std::string routine = c.routine;
        if (routine == "of") {
            // One row has from = -5 and to = -3, where the negative to is a real bound. The test
            // of from keeps that row on the overload with to.
            result = c.to < 0 && c.from > 0 ? FindCharOf(s, c.arg, c.from) : FindCharOf(s, c.arg, c.from, c.to);
        } else if (routine == "notof") {
            // No row for this routine or for FindStr has a real negative to, so the sign alone
            // selects the overload.
            result = c.to < 0 ? FindCharNotOf(s, c.arg, c.from) : FindCharNotOf(s, c.arg, c.from, c.to);
        } else {
            result = c.to < 0 ? FindStr(s, c.arg, c.from) : FindStr(s, c.arg, c.from, c.to);
        }
        EXPECT_EQ(result, c.result) << c.routine << "(" << c.s << ", " << c.arg << ", " << c.from << ", " << c.to << ")";
    }
    // Without a start position the search begins at 1.
    EXPECT_EQ(FindStr("abab", "ab"), 1);
    EXPECT_EQ(FindCharOf("abc", "c"), 3);
    EXPECT_EQ(FindCharNotOf("aab", "a"), 3);
}

TEST(StrSearch, SkipBlanksBothWays)
{
    struct Case {
        bool back;
        std::string s;
        int from, to; // to = -1: the overload without to
        int result;
    };
    // Forward gives the first non-blank at or after from, backward the last one at or before to,
    // or before the end of the text. When all is blank the result lies just outside the range: "
    // x" with 1..2 gives 3, and "x  " with 2..3 gives 1. A caller can therefore use the result as
    // the next start or end without a special case.
    const Case cases[] = {
        {false, "   ", 1, -1, 4},
        {false, " \tx ", 1, -1, 3},
        {false, "ab", 1, -1, 1},
        {false, "  x", 1, 2, 3}, // all blanks up to to: to + 1
        {false, "abc", 3, 2, 3}, // from > to: from
        {false, "", 1, -1, 1},
        {false, "  ", 1, 10, 3}, // to beyond the text: the text ends the range
        {false, "  ", 5, 10, 5},
        {false, "  x", -2, 3, 3},
        {true, "   ", 1, -1, 0},
        {true, " x\t ", 1, -1, 2},
        {true, "x  ", 2, -1, 1},
        {true, "x  ", 2, 3, 1},
        {true, "ab", 2, 1, 1}, // to < from: to
        {true, "ab ", 1, 10, 2},
        {true, "   ", 1, 10, 0},
        {true, "", 1, -1, 0},
        {true, "  ", -3, 2, 0},
    };
    for (const Case& c : cases) {
        const std::string_view s = Guarded(c.s);
        int result = 0;
        if (c.back) {
            // As above, -1 picks the overload without to; here from is the lower bound and the
            // search runs down from the end of the text.
            result = c.to < 0 ? SkipBlanksBack(s, c.from) : SkipBlanksBack(s, c.from, c.to);
        } else {
            result = c.to < 0 ? SkipBlanks(s, c.from) : SkipBlanks(s, c.from, c.to);
        }
        EXPECT_EQ(result, c.result) << (c.back ? "back" : "fwd") << "(\"" << c.s << "\", " << c.from << ", " << c.to << ")";
    }
}

TEST(StrSearch, CopyRanges)
{
    // The view stays valid through the test because Guarded is not called again in it.
    const std::string_view hallo = Guarded("Hallo");
    EXPECT_EQ(CopyRange(hallo, 2, 4), "all");
    EXPECT_EQ(CopyRange(hallo, 4, 3), "");
    EXPECT_EQ(CopyRange(hallo, 4, 99), "lo");
    EXPECT_EQ(CopyRange(hallo, 6, 9), "");
    // A start before the text is moved to 1 while to keeps its place: 0..2 gives the two
    // characters at 1 and 2.
    EXPECT_EQ(CopyRange(hallo, 0, 2), "Ha");
    EXPECT_EQ(CopyRange(hallo, -4, -1), "");
    // INT_MAX serves as "up to the end"; computing to + 1 in int would overflow here.
    EXPECT_EQ(CopyRange(hallo, 1, INT_MAX), "Hallo");
    EXPECT_EQ(CopyFrom(hallo, 3), "llo");
    EXPECT_EQ(CopyFrom(hallo, 6), "");
    EXPECT_EQ(CopyFrom(hallo, 99), "");

    EXPECT_EQ(CopyRangeShort(hallo, 2, 4), "all");
    EXPECT_EQ(CopyFromShort(hallo, 2), "allo");
    const std::string full(255, 'x');
    EXPECT_EQ(CopyRangeShort(full, 250, 255), "xxxxxx");
    // The short form does not clip at the end as CopyRange does: 250..255 gives six characters,
    // but 250..256 gives an empty string, while CopyRange cuts 4..99 to "lo".
    EXPECT_EQ(CopyRangeShort(full, 250, 256), "");
    EXPECT_EQ(CopyFromShort(full, 255), "x");
}

TEST(StrSearch, MatchAt)
{
    struct Case {
        bool noCase;
        std::string s, sub;
        int pos, to; // to = -1: the overload without to
        bool result;
    };
    // A sub of two characters at 1 needs to = 2 at least, so "0b" fails with to = 1. In the rows
    // ignoring case only the text is folded, so sub has to be given in lower case. Folding leaves
    // non-ASCII bytes alone: the two umlauts differ in their second byte, 84 against A4.
    const Case cases[] = {
        {false, "0b101", "0b", 1, -1, true},
        {false, "0B101", "0b", 1, -1, false},
        {false, "x0b1", "0b", 2, -1, true},
        {false, "0b101", "0b", 1, 1, false}, // would end beyond to
        {false, "0b101", "0b", 1, 2, true},
        {false, "0b101", "0", 1, 0, true},  // one character is not bounded by to
        {false, "ab", "abc", 1, -1, false}, // runs past the end
        {false, "ab", "abc", 1, 10, false},
        {false, "ab", "a", 3, -1, false},
        {false, "ab", "a", 0, -1, false},
        {false, "ab", "", 1, -1, false},
        {true, "-LANG=en", "-lang=", 1, -1, true},
        {true, "-Lang=en", "-lang=", 1, -1, true},
        {true, "-LANG=en", "-LANG=", 1, -1, false}, // sub is compared unchanged
        {true, "-LAN", "-lang=", 1, -1, false},
        {true, "abc", "c", 4, -1, false},
        {true, "abc", "a", 0, -1, false},
        {true, "\xC3\x84x", "\xC3\xA4x", 1, -1, false}, // umlauts stay as they are
    };
    for (const Case& c : cases) {
        const std::string_view s = Guarded(c.s);
        bool result = false;
        if (c.noCase) {
            // This routine is called without an upper bound, so to is not used in these rows and
            // stays -1.
            result = MatchAtNoCase(s, c.sub, c.pos);
        } else {
            result = c.to < 0 ? MatchAt(s, c.sub, c.pos) : MatchAt(s, c.sub, c.pos, c.to);
        }
        EXPECT_EQ(result, c.result) << (c.noCase ? "nocase" : "match") << "(\"" << c.s << "\", \"" << c.sub << "\", "
                                    << c.pos << ", " << c.to << ")";
    }
}

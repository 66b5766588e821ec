/*
 * Checks how a byte sequence is cut into frames that run from "#" to ";", each with a flag saying
 * whether to calculate. The same inputs go through two paths: byte by byte through Put, as from a
 * stream, and as a whole block through AssembleBlock, as from a datagram. A stream keeps its state
 * from one byte to the next, while each datagram starts afresh. Both helpers collect their cuts
 * into one type, so the results can be compared directly.
 */
#include "ports/uFrameAssembler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TCut {
    std::string Frame;
    bool Calculate;
    bool operator==(const TCut&) const = default;
};

// Lets a failed comparison print the frame and its flag instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const TCut& c)
{
    return os << "{" << c.Frame << ", " << c.Calculate << "}";
}

// One assembler takes all bytes, so state passes from frame to frame. Each frame is copied out as
// soon as Put reports it, before the next byte goes in.
std::vector<TCut> AsStream(std::string_view input)
{
    TFrameAssembler a;
    std::vector<TCut> cuts;
    for (const char c : input)
        if (a.Put(c) == TFrameAssembler::TStep::Frame)
            cuts.push_back({std::string(a.Frame()), a.Calculate()});
    return cuts;
}

std::vector<TCut> AsDatagram(std::string_view input)
{
    TFrameAssembler a;
    std::vector<TCut> cuts;
    AssembleBlock(a, input, [&](std::string_view f, bool calc) { cuts.push_back({std::string(f), calc}); });
    return cuts;
}

struct TCase {
    const char* Name;
    std::string Input;
    std::vector<TCut> Stream;
    std::vector<TCut> Datagram;
};

// The limit is 255 bytes with "#" and ";" included: 3 + 251 + 1 = 255 still fits, one more "a"
// makes 256 and the frame is dropped.
std::vector<TCase> Cases()
{
    const std::string longOk = "#1S" + std::string(251, 'a') + ";";
    const std::string longBad = "#1S" + std::string(252, 'a') + ";";
    // "ä" is two bytes: 126 of them make 252 payload bytes, one too many.
    std::string umlautsOk = "#1S";
    // 3 + 125 * 2 bytes, then "a" and ";" make exactly 255, with far fewer characters than that.
    for (int i = 0; i < 125; ++i)
        umlautsOk += "\xC3\xA4";
    umlautsOk += "a;";
    std::string umlautsBad = "#1S";
    for (int i = 0; i < 126; ++i)
        umlautsBad += "\xC3\xA4";
    umlautsBad += ";";
    // Stream and datagram differ in just one row: after an overlong frame the stream goes on to
    // find the next one, the datagram gives up. A slash counts only directly before the hash, and
    // even a tab between them cancels it. Within a frame, though, a line feed after a carriage
    // return is dropped even with a tab between them.
    return {
        {"slash marks no calculation", "/#5F1;", {{"#5F1;", false}}, {{"#5F1;", false}}},
        {"restart at second hash", "#5F/#6F2;", {{"#6F2;", false}}, {{"#6F2;", false}}},
        {"other byte before hash", "x#1F1;", {{"#1F1;", true}}, {{"#1F1;", true}}},
        {"slash not directly before", "/\t#5F1;", {{"#5F1;", true}}, {{"#5F1;", true}}},
        {"crlf keeps cr", "#1SA\r\n;", {{"#1SA\r;", true}}, {{"#1SA\r;", true}}},
        {"cr tab lf keeps cr", "#1S\r\t\n;", {{"#1S\r;", true}}, {{"#1S\r;", true}}},
        {"lone lf kept", "#1S\n;", {{"#1S\n;", true}}, {{"#1S\n;", true}}},
        {"tab dropped", "#1Sa\tb;", {{"#1Sab;", true}}, {{"#1Sab;", true}}},
        {"two frames", "#1F1;#2F2;", {{"#1F1;", true}, {"#2F2;", true}}, {{"#1F1;", true}, {"#2F2;", true}}},
        {"255 bytes accepted", longOk, {{longOk, true}}, {{longOk, true}}},
        {"256 bytes dropped, stream resumes", longBad + "#2F5;", {{"#2F5;", true}}, {}},
        {"utf8 counted in bytes", umlautsOk, {{umlautsOk, true}}, {{umlautsOk, true}}},
        {"utf8 overflow", umlautsBad, {}, {}},
        {"unfinished frame", "#1F1", {}, {}},
    };
}

TEST(FrameAssembler, TableAsStreamAndAsDatagram)
{
    for (const auto& c : Cases()) {
        // Names the row in the output of a failed check, for both paths.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(AsStream(c.Input), c.Stream);
        EXPECT_EQ(AsDatagram(c.Input), c.Datagram);
    }
}

TEST(FrameAssembler, StreamKeepsPreviousByteAcrossFramesAndStartsWithBlank)
{
    // The second frame alone follows a slash. The third follows the ";" of the second, so it is
    // calculated again.
    EXPECT_EQ(AsStream("#1F1;/#2F2;#3F3;"),
              (std::vector<TCut>{{"#1F1;", true}, {"#2F2;", false}, {"#3F3;", true}}));
    // A "/" as the last byte of one read still marks the next frame.
    TFrameAssembler a;
    a.Put('/');
    for (char c : std::string("#4F4"))
        a.Put(c);
    EXPECT_EQ(a.Put(';'), TFrameAssembler::TStep::Frame);
    EXPECT_FALSE(a.Calculate());
}

TEST(FrameAssembler, DatagramsAreSelfContained)
{
    TFrameAssembler a;
    std::vector<TCut> cuts;
    auto sink = [&](std::string_view f, bool calc) { cuts.push_back({std::string(f), calc}); };
    // The same assembler serves all four blocks, so anything left over from one would show in the
    // next. This block ends inside a frame and yields nothing; the ";" that opens the next one
    // must not complete it.
    AssembleBlock(a, "#1F1", sink);
    AssembleBlock(a, ";#2F2;", sink); // the first datagram's tail is not continued
    AssembleBlock(a, "/", sink);
    AssembleBlock(a, "#3F3;", sink); // a "/" of the previous datagram does not count
    EXPECT_EQ(cuts, (std::vector<TCut>{{"#2F2;", true}, {"#3F3;", true}}));
}

TEST(FrameAssembler, OverflowEndsTheScanOfABlock)
{
    TFrameAssembler a;
    const std::string block = "#1S" + std::string(300, 'a') + ";#2F5;";
    int frames = 0;
    // The block has 3 + 300 + 1 + 5 = 309 bytes. The scan stops at 255, so the valid frame at the
    // end is never reached.
    EXPECT_EQ(AssembleBlock(a, block, [&](std::string_view, bool) { ++frames; }), 255u);
    EXPECT_EQ(frames, 0);
}

TEST(FrameAssembler, DroppedControlCharRule)
{
    // The second argument is the byte before. A line feed goes only after a carriage return, while
    // a tab, a zero and 31, the last code before the blank, go after an ordinary letter too.
    EXPECT_FALSE(TFrameAssembler::IsDroppedControlChar('\r', 'a'));
    EXPECT_FALSE(TFrameAssembler::IsDroppedControlChar('\n', 'a'));
    EXPECT_TRUE(TFrameAssembler::IsDroppedControlChar('\n', '\r'));
    EXPECT_TRUE(TFrameAssembler::IsDroppedControlChar('\t', 'a'));
    EXPECT_TRUE(TFrameAssembler::IsDroppedControlChar(0, 'a'));
    EXPECT_TRUE(TFrameAssembler::IsDroppedControlChar(31, 'a'));
}

} // namespace

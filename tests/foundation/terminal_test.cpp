#include "foundation/uTerminal.h"
#include "foundation/terminal_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using TElements = TStandIns<4>;

// Records every evaluation as "C<n>" (number) or "T<n>" (text), n being the
// stand-in's index, and what the watched channel held at that moment.
class TRecordingEvaluator : public TEvaluator {
public:
    // Holds references only, so the terminal and the elements must outlive the evaluator.
    TRecordingEvaluator(TTerminal& terminal, TElements& elements) : Term(terminal), Elements(elements) {}

    // A number frame leads to 'C' and a text frame to 'T', so the log also shows which kind of
    // evaluation the terminal chose.
    void Calculate(TBRElement& element) override { Record('C', element); }
    void CalculateText(TBRElement& element) override { Record('T', element); }

    std::string Calls;
    // Index of the channel sampled at each evaluation. It is used without a range check, and must
    // be set before the frame is sent if the test concerns another channel.
    int Watched = 5;
    std::vector<double> SeenValues;
    std::vector<std::string> SeenTexts;

private:
    void Record(char kind, TBRElement& element)
    {
        // The blank goes between entries only, so two calls read "C0 C1" and can be compared as a
        // whole.
        if (!Calls.empty())
            Calls += ' ';
        Calls += kind;
        Calls += std::to_string(Elements.IndexOf(&element));
        // Sampled during the call, not after it: this is how a test can tell that the channel was
        // filled before its listeners were evaluated.
        SeenValues.push_back(Term.Channels[static_cast<std::size_t>(Watched)].Value);
        SeenTexts.push_back(Term.Channels[static_cast<std::size_t>(Watched)].Text);
    }

    TTerminal& Term;
    TElements& Elements;
};

class TRecordingConsole : public TConsoleSink {
public:
    bool AddText(std::string_view text) override
    {
        // Copied into a string of its own, since the view refers to the caller's bytes.
        Texts.emplace_back(text);
        return Taking;
    }
    // The answer given to the terminal. The text is recorded either way, so a test can tell
    // "offered but not taken" from "not offered".
    bool Taking = true;
    std::vector<std::string> Texts;
};

enum class TPort { None, FilterOff, Filter100To200, FilterInverted };

// A terminal with listeners on a few channels:
//   5: e0, e1   12: e2   49: e1   60: e1   150: e0   0: e0   7, 100, 200: none
struct TRig {
    // The terminal receives the addresses of this rig's own members, so a rig must stay where it
    // was built.
    TRig()
    {
        Term->SetEvaluator(&Evaluator);
        Term->SetConsole(&Console);
        Term->AddListener(5, E[0]);
        Term->AddListener(5, E[1]);
        Term->AddListener(12, E[2]);
        Term->AddListener(49, E[1]);
        Term->AddListener(60, E[1]);
        Term->AddListener(150, E[0]);
        Term->AddListener(0, E[0]);
    }

    // The result points at the Filter member, or is null for a port without a filter. Another call
    // rewrites that member, so only the latest result describes the kind asked for. Each kind
    // starts from a default filter, and nothing carries over from the one before.
    const TChannelFilter* Port(TPort kind)
    {
        switch (kind) {
        case TPort::None: return nullptr;
        case TPort::FilterOff: Filter = {}; break;
        case TPort::Filter100To200: Filter = {}; Filter.FilterActive = true; Filter.FilterLow = 100; Filter.FilterHigh = 200; break;
        // With the low bound above the high one no channel lies between them, which leaves only
        // the broadcast channels below 50.
        case TPort::FilterInverted: Filter = {}; Filter.FilterActive = true; Filter.FilterLow = 200; Filter.FilterHigh = 100; break;
        }
        return &Filter;
    }

    // Does not check the index; the channels run from 0 to 999.
    TKanal& Channel(int c) { return Term->Channels[static_cast<std::size_t>(c)]; }

    // E and Term must stay declared before Evaluator: members are built in this order, and the
    // evaluator's initialiser uses both.
    TElements E;
    std::unique_ptr<TTerminal> Term = std::make_unique<TTerminal>();
    TRecordingEvaluator Evaluator{*Term, E};
    TRecordingConsole Console;
    TChannelFilter Filter;
};

// No frame in the table carries this number, so a wrongly stored 0 is noticed as well as a wrongly
// stored value.
constexpr double Untouched = -99.0;
// The channel is filled with this text, while the table expects it under the name Old; the two
// must stay equal or the rows that store no text fail.
const std::string UntouchedText = "old";

struct TFrameCase {
    std::string_view Frame;
    TPort Port;
    bool Calculate;
    int Channel;                  // the channel whose contents are checked
    double Value;                 // Untouched when nothing may be stored
    std::string_view Text;        // UntouchedText when no text may be stored
    // The evaluator's log, with listeners in the order they were added.
    std::string_view Calls;
    // The return value of ReceiveFrame. It reports evaluation, not storage: "#7F3;" stores 3 but
    // yields false because nobody listens to channel 7.
    bool Processed;
};

constexpr bool Calc = true;
constexpr bool NoCalc = false;
constexpr std::string_view Old = "old";

// The first character after the digits decides the type and the rest is content. So "#12S3F;"
// stores the text "3F", while "#1F2S;" tries to read "2S" as a number and stores nothing.
// "#5F1,000.5;" fails because it has both separators. The row for "#1000F1;" watches channel 100,
// where a reader that stopped after three digits would put the value.
const TFrameCase FrameCases[] = {
    // numbers: either separator, exponent, sign, leading zeros
    {"#5F12,3;", TPort::None, Calc, 5, 12.3, Old, "C0 C1", true},
    {"#5F12.3;", TPort::None, Calc, 5, 12.3, Old, "C0 C1", true},
    {"#5F1e3;", TPort::None, Calc, 5, 1000.0, Old, "C0 C1", true},
    {"#5F-4,75;", TPort::None, Calc, 5, -4.75, Old, "C0 C1", true},
    {"#005F1;", TPort::None, Calc, 5, 1.0, Old, "C0 C1", true},
    {"#12F7;", TPort::None, Calc, 12, 7.0, Old, "C2", true},
    // numbers that do not convert store nothing
    {"#5F;", TPort::None, Calc, 5, Untouched, Old, "", false},
    {"#5F1,000.5;", TPort::None, Calc, 5, Untouched, Old, "", false},
    {"#1F2S;", TPort::None, Calc, 1, Untouched, Old, "", false},
    {"#5Fabc;", TPort::None, Calc, 5, Untouched, Old, "", false},
    // texts are stored byte for byte, only the first and last byte are tested
    {"#5S;", TPort::None, Calc, 5, Untouched, "", "T0 T1", true},
    {"#5Shello world;", TPort::None, Calc, 5, Untouched, "hello world", "T0 T1", true},
    {"#5Sa;b#c F;", TPort::None, Calc, 5, Untouched, "a;b#c F", "T0 T1", true},
    {"#5S\xC3\xA4\xE4\xB8\xAD;", TPort::None, Calc, 5, Untouched, "\xC3\xA4\xE4\xB8\xAD", "T0 T1", true},
    {"#12S3F;", TPort::None, Calc, 12, Untouched, "3F", "T2", true},
    // stored without evaluation, or on a channel nobody listens to
    {"#5F12;", TPort::None, NoCalc, 5, 12.0, Old, "", false},
    {"#5Sx;", TPort::None, NoCalc, 5, Untouched, "x", "", false},
    {"#7F3;", TPort::None, Calc, 7, 3.0, Old, "", false},
    // syntax errors
    {"#1000F1;", TPort::None, Calc, 100, Untouched, Old, "", false},
    {"#-5F1;", TPort::None, Calc, 5, Untouched, Old, "", false},
    {"#+5F1;", TPort::None, Calc, 5, Untouched, Old, "", false},
    {"# 5F1;", TPort::None, Calc, 5, Untouched, Old, "", false},
    {"#5 F1;", TPort::None, Calc, 5, Untouched, Old, "", false},
    {"#5f1;", TPort::None, Calc, 5, Untouched, Old, "", false},
    {"#5s1;", TPort::None, Calc, 5, Untouched, Old, "", false},
    {"5F1;", TPort::None, Calc, 5, Untouched, Old, "", false},
    {"#5F1", TPort::None, Calc, 5, Untouched, Old, "", false},
    {"/#5F1;", TPort::None, Calc, 5, Untouched, Old, "", false},
    // shorter than "#5S;"
    {"", TPort::None, Calc, 5, Untouched, Old, "", false},
    {"#", TPort::None, Calc, 5, Untouched, Old, "", false},
    {"#;", TPort::None, Calc, 5, Untouched, Old, "", false},
    {"#5;", TPort::None, Calc, 5, Untouched, Old, "", false},
    {"#S;", TPort::None, Calc, 5, Untouched, Old, "", false},
    // the type letter is never the final ";" position nor beyond it
    {"#12;", TPort::None, Calc, 12, Untouched, Old, "", false},
    // port filter: bounds inclusive, broadcast channels always pass
    {"#60F1;", TPort::Filter100To200, Calc, 60, Untouched, Old, "", false},
    {"#99F1;", TPort::Filter100To200, Calc, 99, Untouched, Old, "", false},
    {"#201F1;", TPort::Filter100To200, Calc, 201, Untouched, Old, "", false},
    {"#49F1;", TPort::Filter100To200, Calc, 49, 1.0, Old, "C1", true},
    {"#100F1;", TPort::Filter100To200, Calc, 100, 1.0, Old, "", false},
    {"#150F1;", TPort::Filter100To200, Calc, 150, 1.0, Old, "C0", true},
    {"#200F1;", TPort::Filter100To200, Calc, 200, 1.0, Old, "", false},
    {"#60S1;", TPort::Filter100To200, Calc, 60, Untouched, Old, "", false},
    {"#60F1;", TPort::FilterOff, Calc, 60, 1.0, Old, "C1", true},
    {"#60F1;", TPort::None, Calc, 60, 1.0, Old, "C1", true},
    {"#150F1;", TPort::FilterInverted, Calc, 150, Untouched, Old, "", false},
    {"#60F1;", TPort::FilterInverted, Calc, 60, Untouched, Old, "", false},
    {"#49F1;", TPort::FilterInverted, Calc, 49, 1.0, Old, "C1", true},
};

} // namespace

TEST(TerminalDispatch, FrameTable)
{
    for (const TFrameCase& c : FrameCases) {
        SCOPED_TRACE(std::string(c.Frame));
        // A new rig for each row, so values, logs and filter settings of one frame cannot affect
        // the next.
        TRig rig;
        TKanal& kanal = rig.Channel(c.Channel);
        // Both fields are preset, so a number frame is also checked for leaving the text alone,
        // and a text frame for leaving the number alone.
        kanal.Value = Untouched;
        kanal.Text = UntouchedText;
        // Must precede the frame, because the evaluator samples this channel while ReceiveFrame is
        // running.
        rig.Evaluator.Watched = c.Channel;

        const bool processed = rig.Term->ReceiveFrame(c.Frame, rig.Port(c.Port), c.Calculate);

        EXPECT_EQ(processed, c.Processed);
        EXPECT_EQ(rig.Evaluator.Calls, c.Calls);
        EXPECT_DOUBLE_EQ(kanal.Value, c.Value);
        EXPECT_EQ(kanal.Text, c.Text);
        // No row addresses channel 0, so the console must not be reached from any of them.
        EXPECT_TRUE(rig.Console.Texts.empty());
        // every evaluation already sees the new contents of its channel
        for (double seen : rig.Evaluator.SeenValues)
            EXPECT_DOUBLE_EQ(seen, c.Value);
        for (const std::string& seen : rig.Evaluator.SeenTexts)
            EXPECT_EQ(seen, c.Text);
    }
}

TEST(TerminalDispatch, ChannelZeroGoesToTheConsoleOnly)
{
    struct TCase {
        std::string_view Frame;
        bool Calculate;
        bool Taking;
        std::string_view Text;
    };
    // The console text starts with the type letter, so "#0F1;" arrives as "F1" and is not read as
    // a number. The channel may be written 0, 00 or 000. In "SEins\\n" the backslash and the n are
    // two characters that pass through unchanged.
    const TCase cases[] = {
        {"#0F1;", true, true, "F1"},
        {"#0Shallo;", true, true, "Shallo"},
        {"#000SEins\\n;", true, true, "SEins\\n"},
        {"#00S;", true, true, "S"},
        {"#0F1;", false, true, "F1"},     // the console does not depend on calculate
        {"#0Sx;", true, false, "Sx"},     // console neither active nor recording
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Frame));
        TRig rig;
        rig.Console.Taking = c.Taking;
        // broadcast channel: even a closed filter lets it through
        const bool processed = rig.Term->ReceiveFrame(c.Frame, rig.Port(TPort::FilterInverted), c.Calculate);
        // For channel 0 the result is the console's own answer.
        EXPECT_EQ(processed, c.Taking);
        // The size is asserted before the element is read, and a console that declines has still
        // been offered the text once.
        ASSERT_EQ(rig.Console.Texts.size(), 1u);
        EXPECT_EQ(rig.Console.Texts[0], c.Text);
        // Element 0 listens to channel 0 in this rig, and is not evaluated all the same.
        EXPECT_EQ(rig.Evaluator.Calls, "");
        // The channel keeps its initial contents: a console frame is passed on and not stored.
        EXPECT_EQ(rig.Channel(0).Value, 0.0);
        EXPECT_EQ(rig.Channel(0).Text, "");
    }
}

TEST(TerminalDispatch, WithoutHooksNothingIsProcessed)
{
    TElements e;
    TTerminal term;
    term.AddListener(5, e[0]);
    EXPECT_FALSE(term.ReceiveFrame("#0Shallo;", nullptr, true));
    // False only says that nothing was evaluated; the next check shows the number was stored even
    // without an evaluator.
    EXPECT_FALSE(term.ReceiveFrame("#5F2;", nullptr, true));
    EXPECT_EQ(term.Channels[5].Value, 2.0);
    // Has no result to compare; the test passes if the call returns normally.
    term.CalculateLocked(*e[0]);   // no evaluator: nothing to do
}

TEST(TerminalDispatch, FrameLengthLimits)
{
    TRig rig;
    // Three characters in front, 251 of content and the closing one make 255, the longest frame
    // accepted. One more gives 256, which is refused as a whole and not cut short.
    const std::string longest = "#1S" + std::string(251, 'x') + ";";
    ASSERT_EQ(longest.size(), 255u);
    rig.Term->AddListener(1, rig.E[3]);
    EXPECT_TRUE(rig.Term->ReceiveFrame(longest, nullptr, true));
    EXPECT_EQ(rig.Channel(1).Text, std::string(251, 'x'));

    const std::string tooLong = "#1S" + std::string(252, 'y') + ";";
    EXPECT_FALSE(rig.Term->ReceiveFrame(tooLong, nullptr, true));
    // Still the x's: the refused frame has not touched the text, and the single "T3" shows it
    // caused no second evaluation.
    EXPECT_EQ(rig.Channel(1).Text, std::string(251, 'x'));
    EXPECT_EQ(rig.Evaluator.Calls, "T3");
}

// A port hands over a view of exactly the frame's bytes; nothing after them
// may be read (the address sanitizer reports a read past the buffer).
TEST(TerminalDispatch, ShortFramesAreNotReadBeyondTheirEnd)
{
    TRig rig;
    for (std::string_view text : {"#12;", "#1S;", "#5F;", "#;", "#"}) {
        SCOPED_TRACE(std::string(text));
        // A heap block of exactly the frame's size without a terminating zero, so that even one
        // byte too many lies outside the allocation. A string literal would hide this behind its
        // own zero byte.
        auto exact = std::make_unique<char[]>(text.size());
        std::copy(text.begin(), text.end(), exact.get());
        rig.Term->ReceiveFrame(std::string_view(exact.get(), text.size()), nullptr, true);
    }
    EXPECT_EQ(rig.Channel(1).Text, "");
    // Channel 5 does have listeners, but "#5F;" holds no number and so does not reach them.
    EXPECT_EQ(rig.Evaluator.Calls, "");   // nobody listens to channel 1
}

TEST(TerminalDispatch, CalculateLockedEvaluatesTheElement)
{
    TRig rig;
    // The element is passed directly, no channel is involved, and the number form of evaluation is
    // used.
    rig.Term->CalculateLocked(*rig.E[2]);
    EXPECT_EQ(rig.Evaluator.Calls, "C2");
}

TEST(TerminalLists, ListenerAndTriggerRules)
{
    TRig rig;
    TTerminal& term = *rig.Term;
    // no element twice among the listeners, order kept
    term.AddListener(5, rig.E[0]);
    // Channel 5 already has elements 0 and 1. Only element 2 is new, so it lands at index 2 and
    // the count is 3 after three calls.
    term.AddListener(5, rig.E[2]);
    term.AddListener(5, rig.E[1]);
    ASSERT_EQ(rig.Channel(5).Listeners.Count(), 3);
    EXPECT_EQ(rig.Channel(5).Listeners[2], rig.E[2]);

    // a trigger is not added when it already listens; the triggers
    // themselves are not searched
    term.AddTrigger(5, rig.E[1]);
    // Element 1 listens to channel 5 already, so it is refused as a trigger. Element 3 does not,
    // and two calls enter it twice.
    EXPECT_EQ(rig.Channel(5).Triggers.Count(), 0);
    term.AddTrigger(5, rig.E[3]);
    term.AddTrigger(5, rig.E[3]);
    EXPECT_EQ(rig.Channel(5).Triggers.Count(), 2);

    // channels outside the table are ignored
    term.AddListener(-1, rig.E[3]);
    // 1000 is the first number past the table and -1 the last one before it. These calls have no
    // result to check; they must simply leave the lists as they are.
    term.AddListener(1000, rig.E[3]);
    term.AddTrigger(1000, rig.E[3]);

    ASSERT_TRUE(term.ReceiveFrame("#5F1;", nullptr, true));
    // Element 3 is a trigger of this channel, yet it is missing from the log: a frame evaluates
    // listeners only.
    EXPECT_EQ(rig.Evaluator.Calls, "C0 C1 C2");
}

// Forgets the element: no channel lists it any more, as a listener or as a
// trigger, and the list that held it beside another element holds only that.
static void ForgetAndExpectOnly(TTerminal& term, const TBRElement* gone, const TPtrList& list, const TBRElement* left)
{
    // The list parameter refers to the terminal's own list, so the checks below see it as it is
    // after this call. The removed element is only compared by address.
    term.ForgetElement(gone);
    // Goes through the whole table, not just the channels a test has used, so a reference left
    // behind in an unexpected place is found too.
    for (const TKanal& kanal : term.Channels) {
        for (int i = 0; i < kanal.Listeners.Count(); ++i)
            EXPECT_NE(kanal.Listeners[i], gone);
        for (int i = 0; i < kanal.Triggers.Count(); ++i)
            EXPECT_NE(kanal.Triggers[i], gone);
    }
    // Asserted first because reading index 0 needs an element in the list.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], left);
}

TEST(TerminalLists, ForgetElementRemovesEveryReference)
{
    TRig rig;
    TTerminal& term = *rig.Term;
    // Element 0 goes in twice with element 3 between, since triggers may repeat. Removal has to
    // take out both copies and leave the one in the middle.
    term.AddTrigger(9, rig.E[0]);
    term.AddTrigger(9, rig.E[3]);
    term.AddTrigger(9, rig.E[0]);
    // Element 0 now listens to 0, 5, 150 and the last channel, 999, besides being a trigger, so
    // one call has to clear both kinds of list across the table.
    term.AddListener(999, rig.E[0]);

    ForgetAndExpectOnly(term, rig.E[0], rig.Channel(9).Triggers, rig.E[3]);
    ASSERT_EQ(rig.Channel(5).Listeners.Count(), 1);

    term.ReceiveFrame("#5F1;", nullptr, true);
    term.ReceiveFrame("#150F1;", nullptr, true);
    // Channel 5 has only element 1 left, which gives "C1". Channel 150 had element 0 alone, so its
    // frame adds nothing.
    EXPECT_EQ(rig.Evaluator.Calls, "C1");

    // Bound again after the lists were emptied: found wherever it was added
    // last, and a trigger that outlived a reset of the listeners goes too.
    for (int channel : {7, 8})
        term.AddTrigger(channel, rig.E[2]);
    // Empties the listener lists but not the triggers: element 2 loses channel 12 and stays a
    // trigger of 7 and 8. Forgetting it afterwards must reach those as well as the new entry at
    // 14.
    term.ResetChannels();
    term.AddListener(14, rig.E[2]);
    term.AddListener(14, rig.E[1]);
    ForgetAndExpectOnly(term, rig.E[2], rig.Channel(14).Listeners, rig.E[1]);
    // Starts the triggers afresh, so that the entry at 15 is the only one to be found by the next
    // call.
    term.ClearTriggers();
    term.AddTrigger(15, rig.E[2]);
    term.ForgetElement(rig.E[2]);
    term.ForgetElement(rig.E[2]); // twice is harmless
    EXPECT_EQ(rig.Channel(15).Triggers.Count(), 0);
}

TEST(TerminalLists, ClearingAndResetting)
{
    TRig rig;
    TTerminal& term = *rig.Term;
    term.AddTrigger(5, rig.E[3]);
    // Passing false stores the contents without evaluating anyone, which is enough to prepare the
    // channels.
    term.ReceiveFrame("#5F2;", nullptr, false);
    term.ReceiveFrame("#5Stext;", nullptr, false);
    term.ReceiveFrame("#999F3;", nullptr, false);

    // Sets the numbers of the channels to 0, up to the last one, and keeps texts, listeners and
    // triggers.
    term.ClearValues();
    EXPECT_EQ(rig.Channel(5).Value, 0.0);
    EXPECT_EQ(rig.Channel(999).Value, 0.0);
    EXPECT_EQ(rig.Channel(5).Text, "text");
    EXPECT_EQ(rig.Channel(5).Listeners.Count(), 2);
    EXPECT_EQ(rig.Channel(5).Triggers.Count(), 1);

    // The number was cleared above and is set again, so that the reset has something to clear.
    term.ReceiveFrame("#5F2;", nullptr, false);
    // Clears numbers and listeners but leaves triggers and texts. Code that needs the triggers
    // gone as well must also call ClearTriggers.
    term.ResetChannels();
    EXPECT_EQ(rig.Channel(5).Value, 0.0);
    EXPECT_EQ(rig.Channel(5).Listeners.Count(), 0);
    EXPECT_EQ(rig.Channel(5).Triggers.Count(), 1);
    EXPECT_EQ(rig.Channel(5).Text, "text");

    // The reset removed the listeners; one is added back to show that ClearTriggers does not touch
    // them.
    term.AddListener(5, rig.E[0]);
    term.ClearTriggers();
    EXPECT_EQ(rig.Channel(5).Triggers.Count(), 0);
    EXPECT_EQ(rig.Channel(5).Listeners.Count(), 1);
    term.ClearListeners();
    EXPECT_EQ(rig.Channel(5).Listeners.Count(), 0);
    // With no listener left there is nothing to evaluate, hence false.
    EXPECT_FALSE(term.ReceiveFrame("#5F1;", nullptr, true));
}

TEST(TerminalLists, NewTerminalIsEmptyAndDisconnected)
{
    TTerminal term;
    EXPECT_FALSE(term.Connected.load());
    for (const TKanal& kanal : term.Channels) {
        EXPECT_EQ(kanal.Value, 0.0);
        EXPECT_EQ(kanal.Text, "");
        EXPECT_EQ(kanal.Listeners.Count(), 0);
        EXPECT_EQ(kanal.Triggers.Count(), 0);
    }
}

TEST(TerminalLists, ProgramInstance)
{
    // Holds only while no earlier test has left a terminal registered, which is why this one ends
    // by setting null again.
    EXPECT_EQ(uTerminal::Terminal(), nullptr);
    TTerminal term;
    uTerminal::SetTerminal(&term);
    EXPECT_EQ(uTerminal::Terminal(), &term);
    // The registered terminal is a local variable, so the pointer has to be taken back before it
    // goes out of scope.
    uTerminal::SetTerminal(nullptr);
}

TEST(ChannelFilter, AdmitsRule)
{
    struct TCase {
        bool Active;
        int Low, High, Channel;
        bool Admitted;
    };
    // An inactive filter admits all channels, even with its bounds reversed. An active one lets
    // channels below 50 through whatever the bounds are, and others only from low to high
    // inclusive: with 100..200, channel 49 passes, 50 and 99 do not, and 100 does. With 1..10,
    // channel 5 passes as a broadcast channel and 60 fails on the bounds.
    const TCase cases[] = {
        {false, 50, 999, 0, true},   {false, 50, 999, 999, true}, {false, 300, 200, 250, true},
        {true, 100, 200, 0, true},   {true, 100, 200, 49, true},  {true, 100, 200, 50, false},
        {true, 100, 200, 99, false}, {true, 100, 200, 100, true}, {true, 100, 200, 200, true},
        {true, 100, 200, 201, false}, {true, 200, 100, 150, false}, {true, 200, 100, 49, true},
        {true, 1, 10, 5, true},      {true, 1, 10, 60, false},
    };
    for (const TCase& c : cases) {
        TChannelFilter f;
        f.FilterActive = c.Active;
        f.FilterLow = c.Low;
        f.FilterHigh = c.High;
        EXPECT_EQ(f.Admits(c.Channel), c.Admitted) << c.Active << ' ' << c.Low << ".." << c.High << " #" << c.Channel;
    }
    // The default bounds cover the channels from 50 to 999, so switching the filter on without
    // changing them still excludes nothing in the table.
    const TChannelFilter defaults;
    EXPECT_FALSE(defaults.FilterActive);
    EXPECT_EQ(defaults.FilterLow, 50);
    EXPECT_EQ(defaults.FilterHigh, 999);
}

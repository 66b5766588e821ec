/*
 * Splits a formula into tokens and collects the channels it reads. The caller points Tokens and
 * Dependencies at the target lists, clears them and sets Source; Tokenise then walks the text and
 * lets Classify try the rules at each position. A rule that matches adds its token and sets `end`
 * to its last character, one that does not apply leaves both alone, and one that fails logs the
 * reason and ends the run. Positions count from 1 and ranges include both ends. Ok turns true only
 * when the whole text has been consumed.
 */
#include "formula/ULexer.h"

#include "foundation/uConvert.h"
#include "foundation/uDebugLog.h"
#include "foundation/uLists.h"
#include "foundation/uStrSearch.h"
#include "formula/uMemFunctions.h"
#include "formula/udynamicfunctions.h"

namespace {

constexpr std::string_view MsgUnclassifiable = "Lexer: Unclassifiable statement, ";
constexpr std::string_view MsgIncompleteChannel = "Lexer: Unclassifiable statement, Incomplete Source identifier, ";
constexpr std::string_view MsgChannelLimit = "Lexer: Highest allowed Channel number #999";
constexpr std::string_view MsgOpenString = "Lexer: Character string started but not ended, ";
constexpr std::string_view MsgInvalidNumber = "Lexer: Invalid number, ";

constexpr int HighestChannel = 999;

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

bool IsBinaryDigit(char c) noexcept { return c == '0' || c == '1'; }

bool IsHexDigit(char c) noexcept
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The comma belongs to the number, so "1,2" is the single value 1.2 and cannot separate two
// arguments.
bool IsNumberChar(char c) noexcept { return IsDigit(c) || c == '.' || c == ','; }

bool IsQuote(char c) noexcept { return c == '\'' || c == '"'; }

bool IsIdentifierChar(char c) noexcept
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The character at pos (from 1), or NUL beyond the end.
char At(int pos) noexcept
{
    // The NUL lets rules look ahead without checking the length. It satisfies none of the
    // character tests, so a run of characters stops at the end of the text.
    const std::string& s = TLexer::Source;
    return pos >= 1 && pos <= static_cast<int>(s.size()) ? s[static_cast<std::size_t>(pos - 1)] : '\0';
}

// The last position from `from` on whose character still satisfies the test.
template <typename TTest>
int RunEnd(int from, TTest test) noexcept
{
    // The character at `from` itself is not tested; the caller has done that. In "0b101" at
    // position 1 the run starts at 3 and ends at 5.
    int last = from;
    while (test(At(last + 1)))
        ++last;
    return last;
}

// The view points into Source and is valid only while Source stays unchanged. Range(2, 4) covers
// three characters.
std::string_view Range(int from, int to) noexcept
{
    return std::string_view(TLexer::Source).substr(static_cast<std::size_t>(from - 1),
                                                   static_cast<std::size_t>(to - from + 1));
}

void RemoveTrailingControls(std::string& s)
{
    // Cuts blanks and control characters. Without the unsigned cast, bytes of UTF-8 characters
    // would be negative where char is signed, and would be cut as well.
    std::size_t n = s.size();
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) < 33)
        --n;
    s.resize(n);
}

} // namespace

void TLexer::Tokenise()
{
    uDebugLog::DebugLn("## Tokenise ", Source);
    Ok = false;
    Empty = false;
    FLastError.clear();
    RemoveTrailingControls(Source);
    // Blank text is not an error, yet Ok stays false: the caller tells the two cases apart by
    // Empty.
    if (Source.empty()) {
        Empty = true;
        return;
    }
    if (Tokens == nullptr || Dependencies == nullptr)
        return;
    const int last = static_cast<int>(Source.size());
    // Zero makes the first search start at position 1. Later each search starts right after the
    // previous token, so a matching rule must set `end` to at least `pos`, or the loop would never
    // finish.
    int end = 0;
    for (;;) {
        const int pos = uStrSearch::SkipBlanks(Source, end + 1);
        if (pos > last) {
            Ok = true;
            uDebugLog::DebugLn("## End Tokenise");
            return;
        }
        switch (Classify(pos, end)) {
        case TRule::Matched:
            break;
        case TRule::Failed:
            return;
        case TRule::NoMatch:
            Fail(MsgUnclassifiable, pos, true);
            return;
        }
    }
}

TLexer::TRule TLexer::Classify(int pos, int& end)
{
    using TRuleFn = TRule (*)(int, int&);
    // The first rule that matches or fails ends the search, so the order matters. Binary and hex
    // stand before decimal, which would take the "0" of "0x1F" and leave "x1F" behind. Built-in
    // and memory functions win over a table function of the same name.
    static constexpr TRuleFn Rules[] = {BinaryInteger, HexInteger,      DecimalNumber,
                                        Channel,       String,          Operator,
                                        BuiltinFunction, MemoryFunction, TableFunction};
    for (TRuleFn rule : Rules) {
        const TRule outcome = rule(pos, end);
        if (outcome != TRule::NoMatch)
            return outcome;
    }
    return TRule::NoMatch;
}

void TLexer::ClearTokens()
{
    if (Tokens == nullptr)
        return;
    // Removes the tokens last to first. Without this call, Tokenise would append to the tokens of
    // the previous formula.
    while (!Tokens->empty())
        Tokens->pop_back();
}

void TLexer::Error(std::string_view text, std::string_view message, int pos) noexcept
{
    // Logs the text in two parts so that the break shows the place: "1+$" with position 3 gives
    // "1+" and "$". The split is held within the text, because substr throws beyond the end and
    // this function is noexcept.
    const std::size_t split = pos < 1 ? 0 : std::min(text.size(), static_cast<std::size_t>(pos - 1));
    uDebugLog::DebugLn(message);
    uDebugLog::DebugLn(text.substr(0, split));
    uDebugLog::DebugLn(text.substr(split));
    uDebugLog::DebugNewLine();
}

bool TLexer::MatchName(std::string_view name, int pos)
{
    // An empty name would match everywhere and yield a token of no length.
    if (name.empty() || !uStrSearch::MatchAtNoCase(Source, name, pos))
        return false;
    // The name must also end here: a table "temp" is found in "temp(1)" but not in "temperature".
    return !IsIdentifierChar(At(pos + static_cast<int>(name.size())));
}

// Leaves Ok alone; Tokenise set it to false at the start, and a failing rule returns before it
// could become true.
void TLexer::Fail(std::string_view message, int pos, bool marked)
{
    if (marked)
        uDebugLog::DebugLn("Fehler");
    FLastError = message;
    Error(Source, message, pos);
}

TLexer::TRule TLexer::BinaryInteger(int pos, int& end)
{
    // At least one digit must follow, and the "b" must be lower case. Otherwise the text is left
    // to the decimal rule, which takes the "0".
    if (At(pos) != '0' || At(pos + 1) != 'b' || !IsBinaryDigit(At(pos + 2)))
        return TRule::NoMatch;
    // Stops at the first other character, so "0b102" gives the integer 2 and then a separate 2.
    end = RunEnd(pos + 2, IsBinaryDigit);
    bool ok = false; // too many digits keep the low 32 bits; nothing else can fail
    ULexer::AddToken<TIntToken>(*Tokens, uConvert::BinTextToInt(Range(pos, end), ok));
    uDebugLog::DebugLn("Bin-Integer ", Range(pos, end));
    return TRule::Matched;
}

TLexer::TRule TLexer::HexInteger(int pos, int& end)
{
    if (At(pos) != '0' || At(pos + 1) != 'x' || !IsHexDigit(At(pos + 2)))
        return TRule::NoMatch;
    end = RunEnd(pos + 2, IsHexDigit);
    // A value above 0x7FFFFFFF does not convert and stays 0: stored formulas
    // may rely on that.
    bool ok = false;
    ULexer::AddToken<TIntToken>(*Tokens, uConvert::HexTextToInt(Range(pos, end), ok));
    uDebugLog::DebugLn("Hex-Integer ", Range(pos, end));
    return TRule::Matched;
}

TLexer::TRule TLexer::DecimalNumber(int pos, int& end)
{
    // A number starts with a digit: a leading sign or point is not part of it.
    if (!IsDigit(At(pos)))
        return TRule::NoMatch;
    end = RunEnd(pos, IsNumberChar);
    const std::string_view text = Range(pos, end);
    bool ok = false;
    // Without a separator the token is an integer, with one it is a real, even for "2.0".
    if (text.find_first_of(".,") == std::string_view::npos) {
        const int value = uConvert::TextToInt(text, ok);
        if (!ok) { // beyond the 32-bit range
            Fail(MsgInvalidNumber, pos, true);
            return TRule::Failed;
        }
        ULexer::AddToken<TIntToken>(*Tokens, value);
        uDebugLog::DebugLn("Integer ", text);
        return TRule::Matched;
    }
    // "." and "," are both decimal points, whatever the locale.
    const double value = uConvert::TextToReal(text, ok);
    if (!ok) { // a second separator, as in 1.2.3
        Fail(MsgInvalidNumber, pos, true);
        return TRule::Failed;
    }
    ULexer::AddToken<TRealToken>(*Tokens, value);
    uDebugLog::DebugLn("Float ", text);
    return TRule::Matched;
}

TLexer::TRule TLexer::Channel(int pos, int& end)
{
    if (At(pos) != '#')
        return TRule::NoMatch;
    // After "#" no other rule gets a chance: a missing digit is an error at once.
    if (!IsDigit(At(pos + 1))) {
        Fail(MsgIncompleteChannel, pos, true);
        return TRule::Failed;
    }
    end = RunEnd(pos + 1, IsDigit);
    bool ok = false;
    const int channel = uConvert::TextToInt(Range(pos + 1, end), ok);
    if (!ok) { // too many digits for any number
        Fail(MsgChannelLimit, pos, true);
        return TRule::Failed;
    }
    // Added before the limit is checked, so "#1000" leaves its token in the list although the
    // formula fails. The channel does not reach Dependencies, and so the element never listens to
    // it.
    ULexer::AddToken<TChannelToken>(*Tokens, channel);
    uDebugLog::DebugLn("Channel ", Range(pos, end));
    if (channel > HighestChannel) {
        Fail(MsgChannelLimit, pos, true);
        return TRule::Failed;
    }
    Dependencies->Add(channel);
    return TRule::Matched;
}

TLexer::TRule TLexer::String(int pos, int& end)
{
    // Either quote character opens a string and either one closes it; the two need not be alike.
    if (!IsQuote(At(pos)))
        return TRule::NoMatch;
    std::string text;
    const int last = static_cast<int>(Source.size());
    for (int i = pos + 1; i <= last; ++i) {
        const char c = At(i);
        if (!IsQuote(c)) {
            text += c;
            continue;
        }
        // A quote right after "/" is part of the text; the "/" is dropped.
        if (i > pos + 1 && At(i - 1) == '/') {
            text.back() = c;
            continue;
        }
        end = i;
        // Logged first, since the move below empties the text.
        uDebugLog::DebugLn("String ", text);
        ULexer::AddToken<TStringToken>(*Tokens, std::move(text));
        return TRule::Matched;
    }
    Fail(MsgOpenString, pos, false);
    return TRule::Failed;
}

TLexer::TRule TLexer::Operator(int pos, int& end)
{
    using uOperatorTable::Operators;
    // The first entry that fits wins, so an operator that begins with another one's name must
    // stand before it in the table. An entry with Id 0 ends the walk.
    for (int id = 1; id <= uOperatorTable::MaxOperators && Operators[static_cast<std::size_t>(id)].Id != 0; ++id) {
        const TOperators& entry = Operators[static_cast<std::size_t>(id)];
        if (entry.Name.empty() || !uStrSearch::MatchAt(Source, entry.Name, pos))
            continue;
        ULexer::AddToken<TOperatorToken>(*Tokens, entry.Id, entry.Handler);
        end = pos + static_cast<int>(entry.Name.size()) - 1;
        uDebugLog::DebugLn("Operator ", entry.Name);
        return TRule::Matched;
    }
    return TRule::NoMatch;
}

// A function token for the entry, whose name stands at pos.
TLexer::TRule TLexer::TakeFunction(TFunctionDefins& entry, std::string_view name, int pos, int& end)
{
    ULexer::AddToken<TFunctionToken>(*Tokens, &entry, entry.Handler);
    // The length comes from the matched name, not from the entry, because a memory function passes
    // a new instance along with the name from its registry entry.
    end = pos + static_cast<int>(name.size()) - 1;
    uDebugLog::DebugLn("Function:", name, " ");
    return TRule::Matched;
}

TLexer::TRule TLexer::BuiltinFunction(int pos, int& end)
{
    using UFunctions::FunctionSlots;
    for (int slot = 1; slot <= UFunctions::MaxSlots && FunctionSlots[static_cast<std::size_t>(slot)]; ++slot) {
        TFunctionDefins& entry = *FunctionSlots[static_cast<std::size_t>(slot)];
        // Unlike the table-function rule, this does not look at the character after the name.
        // "datetime" is read whole only because its slot comes before that of "date".
        if (entry.Name.empty() || !uStrSearch::MatchAtNoCase(Source, entry.Name, pos))
            continue;
        return TakeFunction(entry, entry.Name, pos, end);
    }
    return TRule::NoMatch;
}

TLexer::TRule TLexer::MemoryFunction(int pos, int& end)
{
    for (const auto& entry : uMemFunctions::Registry) {
        // All tests come before the factory call, so an instance is created only for a name that
        // stands in the formula.
        if (entry->Name.empty() || entry->Factory == nullptr
            || !uStrSearch::MatchAtNoCase(Source, entry->Name, pos))
            continue;
        // Every use of a memory function keeps a history of its own.
        TFunctionDefins* instance = entry->Factory(*entry);
        // A factory that returns null counts as no match, and the search goes on with the next
        // entry.
        if (instance == nullptr)
            continue;
        return TakeFunction(*instance, entry->Name, pos, end);
    }
    return TRule::NoMatch;
}

TLexer::TRule TLexer::TableFunction(int pos, int& end)
{
    // Sees only the tables published by the last registration, which is why a table blocked by a
    // namesake is unknown here.
    for (TDynaFunctionDefins* entry : udynamicfunctions::DynaFunctions) {
        if (!MatchName(entry->Name, pos))
            continue;
        return TakeFunction(*entry, entry->Name, pos, end);
    }
    return TRule::NoMatch;
}

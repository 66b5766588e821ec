#pragma once
// Tokens of the formula language and the lexer that turns one formula into
// them. The lexer runs while formulas are compiled, in the GUI thread, never
// during an evaluation; it works on the static variables of TLexer, which the
// caller points at the element's lists before each call.
#include "formula/UFunctions.h"
#include "formula/uOperatorTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TIntList;

enum TTokenKind : int {
    tkToken = 0,
    tkInt = 1,
    tkReal = 2,
    tkString = 3,
    tkOperator = 4,
    tkFunction = 5,
    tkDenom = 6, // never produced by the lexer
    tkChannel = 7,
};

class TToken {
public:
    explicit TToken(int kind = tkToken) noexcept : Kind(kind) {}
    virtual ~TToken() = default;
    TToken(const TToken&) = delete;
    TToken& operator=(const TToken&) = delete;

    int Kind;
};

class TIntToken : public TToken {
public:
    explicit TIntToken(std::int32_t value) noexcept : TToken(tkInt), Value(value) {}
    std::int32_t Value;
};

class TRealToken : public TToken {
public:
    explicit TRealToken(double value) noexcept : TToken(tkReal), Value(value) {}
    double Value;
};

class TStringToken : public TToken {
public:
    explicit TStringToken(std::string text) : TToken(tkString), Text(std::move(text)) {}
    std::string Text;
};

class TOperatorToken : public TToken {
public:
    TOperatorToken(int id, TOperatorRoutine handler) noexcept : TToken(tkOperator), Id(id), Handler(handler) {}
    int Id;                     // the operator's id and table index
    TOperatorRoutine Handler;   // the entry's routine, or none
};

class TFunctionToken : public TToken {
public:
    TFunctionToken(TFunctionDefins* def, TFunctionRoutine handler) noexcept
        : TToken(tkFunction), Def(def), Handler(handler)
    {
        if (def != nullptr)
            Keep = def->weak_from_this().lock();
    }
    TFunctionDefins* Def;       // built-in slot, memory-function instance or table function
    TFunctionRoutine Handler;   // called with *Def
    int ArgCount = 0;           // set by the parser
    // Holds a shared entry (memory-function instance, table function) as
    // long as the token lives; empty for the built-ins, which live with the
    // program.
    std::shared_ptr<TFunctionDefins> Keep;
};

class TDenomToken : public TToken {
public:
    TDenomToken() noexcept : TToken(tkDenom) {}
};

class TChannelToken : public TToken {
public:
    explicit TChannelToken(int channel) noexcept : TToken(tkChannel), Channel(channel) {}
    int Channel;
};

// An element's tokens: the list owns them, and their addresses stay fixed,
// so the postfix list can refer to them.
using TTokenList = std::vector<std::unique_ptr<TToken>>;
// The tokens of one formula in postfix order; refers into a TTokenList.
using TUpnList = std::vector<TToken*>;

namespace ULexer {

// Creates a token and appends it to the list that owns it.
template <typename T, typename... TArgs>
T* AddToken(TTokenList& list, TArgs&&... args)
{
    auto token = std::make_unique<T>(std::forward<TArgs>(args)...);
    T* created = token.get();
    list.push_back(std::move(token));
    return created;
}

} // namespace ULexer

class TLexer {
public:
    TLexer() = delete;

    // The formula; Tokenise trims its end.
    static inline std::string Source;
    // Receives the tokens (the element's token list).
    static inline TTokenList* Tokens = nullptr;
    // Receives every channel read, in order of appearance, repeats included.
    static inline TIntList* Dependencies = nullptr;
    // The last Tokenise reached the end without an error.
    static inline bool Ok = false;
    // The last Tokenise found nothing but blanks and control characters.
    static inline bool Empty = false;

    static void Tokenise();
    // Frees the tokens of Tokens from the last to the first.
    static void ClearTokens();
    // Passes a message with the text split at pos (from 1) to the debug
    // trace. Builds no string, so evaluations may report through it.
    static void Error(std::string_view text, std::string_view message, int pos) noexcept;
    // The lower-case name stands at pos (case-insensitively) and no
    // identifier character follows it.
    static bool MatchName(std::string_view name, int pos);

    // The message of the last failed Tokenise; empty after a success.
    static const std::string& lastError() noexcept { return FLastError; }

private:
    enum class TRule { NoMatch, Matched, Failed };

    static TRule BinaryInteger(int pos, int& end);
    static TRule HexInteger(int pos, int& end);
    static TRule DecimalNumber(int pos, int& end);
    static TRule Channel(int pos, int& end);
    static TRule String(int pos, int& end);
    static TRule Operator(int pos, int& end);
    static TRule BuiltinFunction(int pos, int& end);
    static TRule MemoryFunction(int pos, int& end);
    static TRule TableFunction(int pos, int& end);
    static TRule Classify(int pos, int& end);
    static TRule TakeFunction(TFunctionDefins& entry, std::string_view name, int pos, int& end);
    static void Fail(std::string_view message, int pos, bool marked);

    static inline std::string FLastError;
};

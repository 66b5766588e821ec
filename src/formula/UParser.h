#pragma once
// The parser checks a formula's tokens against the grammar and writes them in
// postfix order for the interpreter:
//   expression := [ "-" ] operand { binary-operator operand }
//                 (ended by the end of the tokens, ")" or ";")
//   operand    := integer | real | channel | denom | "(" expression ")"
//               | function "(" [ expression { ";" expression } ] ")"
// Binary operators bind by their table priority; equal priorities group from
// the left. Like the lexer it runs only while formulas are compiled.
#include "formula/ULexer.h"

#include <string>
#include <string_view>

class TParser {
public:
    TParser() = delete;

    // The tokens to parse (the element's token list). A leading minus
    // rewrites it: see UnaryMinus.
    static inline TTokenList* Input = nullptr;
    // Receives the postfix list; refers to tokens of Input.
    static inline TUpnList* Output = nullptr;
    // Index (from 0) of the next token of Input.
    static inline int Cursor = 0;
    // True until the first error.
    static inline bool Ok = false;

    // One expression from the first token. A top-level ")" or ";" ends it
    // and the tokens after it are ignored: stored projects rely on that.
    static void Parse();
    static void Expression();
    static void Operator();
    static void Operand();
    static void Bracket();
    static void FunctionCall();
    // The leading "-" becomes "*" and a new integer token -1 is put before
    // it, so the minus negates only the first operand: -2^2 is 4.
    static void UnaryMinus();
    // Makes the token at pos the current token of its kind and returns the
    // kind; past the end it reports an incomplete statement and returns -1.
    static int TokenKindAt(int pos);
    static int CurrentOpId() noexcept;

    // The message of the last failed Parse; empty after a success.
    static const std::string& lastError() noexcept { return FLastError; }

private:
    // The arguments of a call up to its ")"; returns their count.
    static int Arguments();
    static void Fail(std::string_view message);
    static void Emit(TToken* token);
    static bool AtEnd() noexcept;
    static bool OperatorAt(int pos, int id);

    static inline TOperatorToken* FCurrentOperator = nullptr;
    static inline TFunctionToken* FCurrentFunction = nullptr;
    static inline std::string FLastError;
};

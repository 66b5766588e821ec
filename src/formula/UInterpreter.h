#pragma once
// The value stack and the interpreter that runs a postfix list on it. Every
// evaluation runs under the terminal's receive lock, which makes the static
// state below (stack, list, "ans", result) exclusive to one evaluation.
#include "formula/ULexer.h"

#include <array>

class TUPNStack {
public:
    static constexpr int Capacity = 1000;

    // The 1000th value is stored (with a warning); further ones are dropped.
    void Push(double x) noexcept
    {
        if (Count >= Capacity) {
            ReportOverflow();
            return;
        }
        Items[static_cast<std::size_t>(Count++)] = x;
        if (Count == Capacity)
            ReportOverflow();
    }

    // The top value; 0 from an empty stack.
    double Pop() noexcept
    {
        if (Count <= 0) {
            ReportUnderflow();
            return 0.0;
        }
        return Items[static_cast<std::size_t>(--Count)];
    }

    bool NotEmpty() const noexcept { return Count > 0; }
    void Clear() noexcept { Count = 0; }

    std::array<double, Capacity> Items{}; // Items[Count - 1] is the top
    int Count = 0;

private:
    static void ReportOverflow() noexcept;
    static void ReportUnderflow() noexcept;
};

class TInterpreter {
public:
    TInterpreter() = delete;

    static inline TUPNStack Stack;
    // The list to run next.
    static inline const TUpnList* UPN = nullptr;
    // What "ans" pushes: the element's value before this evaluation.
    static inline double Ans = 0.0;
    // The result of the last evaluation.
    static inline double Result = 0.0;

    static void Init() noexcept;
    // Runs UPN on an emptied stack and sets Result to the value popped last.
    // Channel tokens read the program's channel table (uTerminal::Terminal)
    // as they are reached. Allocates nothing itself; an exception of a
    // function routine passes through.
    static void Interpret();
};

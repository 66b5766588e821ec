#pragma once
// The routines of the 33 built-in functions. They keep no state: each pops
// its arguments from TInterpreter::Stack (the last argument first) and pushes
// one result.
#include "formula/UFunctions.h"

#include <atomic>

// The way "sheet" reaches the sheet tab strip. Formulas are evaluated on port
// threads under the receive lock, while the tab strip belongs to the GUI
// thread: the hook must answer at once from values that the GUI thread keeps
// up to date, and hand the switch over without waiting for it.
class TSheetHook {
public:
    virtual ~TSheetHook() = default;
    // The number of sheets.
    virtual int SheetCount() const noexcept = 0;
    // The number (from 1) of the sheet shown now.
    virtual int ActiveSheet() const noexcept = 0;
    // Has the GUI thread select tab index (from 0) later; never waits.
    virtual void RequestActiveTab(int index) = 0;
};

class TFunctionBase {
public:
    TFunctionBase() = delete;

    // The tab strip installs its hook and removes it (nullptr) before it goes.
    static void SetSheetHook(TSheetHook* hook) noexcept;
    static TSheetHook* SheetHook() noexcept;

    static void Min(TFunctionDefins& self, int argCount);
    static void Max(TFunctionDefins& self, int argCount);
    static void Pi(TFunctionDefins& self, int argCount);
    static void Sheet(TFunctionDefins& self, int argCount);
    static void If(TFunctionDefins& self, int argCount);
    static void Sin(TFunctionDefins& self, int argCount);
    static void Cos(TFunctionDefins& self, int argCount);
    static void Tan(TFunctionDefins& self, int argCount);
    static void ArcSin(TFunctionDefins& self, int argCount);
    static void ArcCos(TFunctionDefins& self, int argCount);
    static void ArcTan(TFunctionDefins& self, int argCount);
    static void Deg(TFunctionDefins& self, int argCount);
    static void Rad(TFunctionDefins& self, int argCount);
    static void Sqrt(TFunctionDefins& self, int argCount);
    static void NRoot(TFunctionDefins& self, int argCount);
    static void Eule(TFunctionDefins& self, int argCount);
    static void Log(TFunctionDefins& self, int argCount);
    static void Ln(TFunctionDefins& self, int argCount);
    static void Abs(TFunctionDefins& self, int argCount);
    static void DateTime(TFunctionDefins& self, int argCount);
    static void Date(TFunctionDefins& self, int argCount);
    static void Time(TFunctionDefins& self, int argCount);
    static void Null(TFunctionDefins& self, int argCount);
    static void Ans(TFunctionDefins& self, int argCount);
    static void Round(TFunctionDefins& self, int argCount);
    static void Not(TFunctionDefins& self, int argCount);
    static void BitNot(TFunctionDefins& self, int argCount);
    static void Int8(TFunctionDefins& self, int argCount);
    static void Int16(TFunctionDefins& self, int argCount);
    static void Int32(TFunctionDefins& self, int argCount);
    static void UInt8(TFunctionDefins& self, int argCount);
    static void UInt16(TFunctionDefins& self, int argCount);
    static void UInt32(TFunctionDefins& self, int argCount);

private:
    static inline std::atomic<TSheetHook*> FSheetHook{nullptr};
};

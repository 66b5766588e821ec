#pragma once
// Memory functions: functions whose state survives from one evaluation to
// the next. The registry names them; the lexer creates a fresh instance for
// every place a name is written, through the entry's factory, so that
// last(#1)-last(#2) keeps two histories.
#include "formula/UFunctions.h"

#include <memory>
#include <vector>

class TMemFunctionDefins : public TFunctionDefins {
public:
    // Creates an instance (owned by the memory-function unit) with the
    // entry's name, argument limits and its own handler.
    using TFactory = TFunctionDefins* (*)(const TMemFunctionDefins& entry);
    TFactory Factory = nullptr;
};

// One written use of a memory function. Instances are shared: the unit's
// list holds every instance of the last compilation, and each function token
// holds its own, so a formula that was not compiled again never reaches a
// freed instance.
class TMemFunction : public TFunctionDefins {
public:
    // Evaluates one use: pops the arguments, pushes the result, updates the
    // state. Runs under the receive lock.
    virtual void StoreVal(int argCount) = 0;
    // The start state.
    virtual void Reset() = 0;

    // Name, argument limits and the handler from the registry entry.
    void CopyDef(const TMemFunctionDefins& entry);

    // The factory of the class T: a new instance that joins the list.
    template <class T>
    static TFunctionDefins* Create(const TMemFunctionDefins& entry);

    // Drops every instance from the list (compilation start). Instances that
    // tokens still hold stay alive with them.
    static void FreeAll();
    // Resets every instance in list order, under the receive lock of the
    // program's terminal (when there is one), so that a reset never meets an
    // evaluation on a port thread.
    static void ResetAll();

private:
    static void Handle(TFunctionDefins& self, int argCount);
    static void Join(std::shared_ptr<TMemFunction> instance);
};

// "last" and "z": the argument of the previous evaluation.
class TMemFctLast : public TMemFunction {
public:
    void StoreVal(int argCount) override;
    void Reset() override { Stored = 0.0; }
    double Stored = 0.0;
};

class TMemFctZ : public TMemFctLast {
};

// The smallest argument since the reset.
class TMemFctSeqMin : public TMemFunction {
public:
    void StoreVal(int argCount) override;
    void Reset() override;
    double Stored = 0.0;
};

// The largest argument since the reset.
class TMemFctSeqMax : public TMemFunction {
public:
    void StoreVal(int argCount) override;
    void Reset() override;
    double Stored = 0.0;
};

// The number of evaluations since the reset, this one included.
class TMemFctCount : public TMemFunction {
public:
    void StoreVal(int argCount) override;
    void Reset() override { Stored = 0.0; }
    double Stored = 0.0;
};

// floatavg(x; n): the mean of the last Trunc(n) values of x, places not yet
// filled counting as zeros. The mean is updated incrementally.
class TMemFctFloatAvg : public TMemFunction {
public:
    // Rings longer than this are cut to it: n comes from a formula and may be
    // anything, a ring of that many doubles may not.
    static constexpr int MaxSize = 100000;

    void StoreVal(int argCount) override;
    // Zeros in the ring and the mean; length and write position stay.
    void Reset() override;

    std::vector<double> Ring;
    int Size = 0;   // the ring length in use; 0 before the first use
    int Next = 0;   // the ring index written next
    double Avg = 0.0;

private:
    double Add(double x, int n);
};

namespace uMemFunctions {

// The memory functions in registration order; the lexer tries them in this
// order after the built-ins. Filled when the program starts.
extern std::vector<std::unique_ptr<TMemFunctionDefins>> Registry;
// Every instance of the last compilation, in creation order.
extern std::vector<std::shared_ptr<TMemFunction>> Instances;

// Registers last, z, seqmin, seqmax, count and floatavg (again, when called
// a second time).
void InitMemFunctions();

} // namespace uMemFunctions

template <class T>
TFunctionDefins* TMemFunction::Create(const TMemFunctionDefins& entry)
{
    auto instance = std::make_shared<T>();
    instance->CopyDef(entry);
    TFunctionDefins* created = instance.get();
    Join(std::move(instance));
    return created;
}

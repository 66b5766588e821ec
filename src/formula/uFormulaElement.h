#pragma once
// The part of an element that the formula engine compiles and evaluates: the
// formula text, what it means for this class of element, the compiled lists
// and the results of the run preparation. TBRElement derives from it, so the
// engine works on elements without knowing their widgets; the channel bus
// knows the same object as a TBRElement.
#include "foundation/uLists.h"
#include "foundation/uTypes.h"
#include "formula/ULexer.h"

#include <QString>

// What an element's formula means.
enum TFormulaDirection : int {
    fdNone = 0,       // no formula (look-up table)
    fdNumberIn = 1,   // any formula; the result is the element's number
    fdTextIn = 2,     // exactly one channel, whose texts the element shows
    fdOut = 3,        // exactly one channel: the element sends on it
    fdNumberText = 4, // any formula; a lone channel also passes its texts
};

class TFormulaElement {
public:
    // A look-up table is published as a table function.
    static constexpr int KindLookUpTable = 18;

    TFormulaElement() = default;
    TFormulaElement(const TFormulaElement&) = delete;
    TFormulaElement& operator=(const TFormulaElement&) = delete;
    virtual ~TFormulaElement() = default;

    // The same object as the channel bus knows it (`return this` in the
    // element base class).
    virtual TBRElement* BusElement() noexcept = 0;
    // The current number, read under the element's lock; any thread.
    virtual double GetValue() const = 0;
    // Stores a computed number; any thread, under the receive lock.
    virtual void SetValue(double value) = 0;
    // Stores a received text; any thread, under the receive lock.
    virtual void SetText(const QString& text) = 0;
    // Called for every element at the start of its compilation (GUI thread).
    virtual void PrepareRun() {}
    // Called for every element once all elements compiled (GUI thread,
    // under the receive lock: it must not wait for anything).
    virtual void RunPrepared() {}

    int Kind = 0;
    QString Denom;      // the display name; a look-up table's function name
    QString Source;     // the formula, at most 255 bytes
    int Direction = fdNone;
    bool Disabled = false;
    // When false, a compiled input is not registered on its channels.
    bool Calculated = true;

    TTokenList TokenList;
    TUpnList UpnList;       // refers into TokenList
    TIntList InChannels;    // the channels the formula reads, in order

    // Results of the run preparation.
    bool Compiled = false;
    bool Neutral = false;       // the formula is empty
    int OutChannel = 0;         // direction 3: the channel sent on
    bool IsExpression = false;  // direction 4: more than one lone channel
};

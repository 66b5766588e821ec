#pragma once
// Accessor pairs bound to a data member, so that a property listing row and a
// section-file entry reach a plain field in one line each. The getter reads
// the field; the setter limits the value as the field's kind says, stores it,
// hands the stored value back through its parameter (as the written-out
// setters do) and then runs the class's after-change action (a redraw, a
// re-layout), if it has one. A class whose fields are private defines its
// pairs in a nested struct, which has the access.
#include "foundation/uConvert.h"
#include "foundation/uDrawHelpers.h"
#include "foundation/uFileLoad.h"

#include <QString>

#include <string>

template <typename T>
struct TFieldAccess {
    TAccessor<T> Get;
    TAccessor<T> Set;
};

namespace uFieldAccess {

template <class C>
using TAfter = void (C::*)();

// The first `count` characters of the text (code points, so no character is
// split); the whole text when count is negative.
inline QString FirstChars(const QString& text, int count)
{
    if (count < 0)
        return text;
    qsizetype units = 0;
    for (int chars = 0; chars < count && units < text.size(); ++chars)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return text.left(units);
}

// A pair over `field`: `read` turns the field into the value, `write` limits
// the value in place and stores it.
template <typename T, class C, typename M, class Read, class Write>
TFieldAccess<T> Bind(M C::*field, Read read, Write write, TAfter<C> after)
{
    return {TAccessor<T>::template Of<C>([field, read](C& object, T& value) { value = read(object.*field); }),
            TAccessor<T>::template Of<C>([field, write, after](C& object, T& value) {
                write(object.*field, value);
                if (after)
                    (object.*after)();
            })};
}

// An integer kept within lo..hi.
template <class C>
TFieldAccess<int> Int(int C::*field, int lo, int hi, TAfter<C> after = nullptr)
{
    return Bind<int>(
        field, [](int f) { return f; },
        [lo, hi](int& f, int& v) {
            uConvert::LimitInt(v, lo, hi);
            f = v;
        },
        after);
}

// One of `count` choices, stored as its index 0..count-1.
template <class C>
TFieldAccess<int> Choice(int C::*field, int count, TAfter<C> after = nullptr)
{
    return Int(field, 0, count - 1, after);
}

template <class C>
TFieldAccess<double> Real(double C::*field, TAfter<C> after = nullptr)
{
    return Bind<double>(
        field, [](double f) { return f; }, [](double& f, double& v) { f = v; }, after);
}

template <class C>
TFieldAccess<bool> Bool(bool C::*field, TAfter<C> after = nullptr)
{
    return Bind<bool>(
        field, [](bool f) { return f; }, [](bool& f, bool& v) { f = v; }, after);
}

// A text of at most maxChars characters (any length when negative).
template <class C>
TFieldAccess<std::string> Text(QString C::*field, int maxChars, TAfter<C> after = nullptr)
{
    return Bind<std::string>(
        field, [](const QString& f) { return f.toStdString(); },
        [maxChars](QString& f, std::string& v) {
            f = FirstChars(QString::fromStdString(v), maxChars);
            v = f.toStdString();
        },
        after);
}

template <class C>
TFieldAccess<TColor> Color(TColor C::*field, TAfter<C> after = nullptr)
{
    return Bind<TColor>(
        field, [](TColor f) { return f; }, [](TColor& f, TColor& v) { f = v; }, after);
}

// A font; its size is capped as every font of the program is.
template <class C>
TFieldAccess<uDrawHelpers::TBRFont> Font(uDrawHelpers::TBRFont C::*field, TAfter<C> after = nullptr)
{
    using uDrawHelpers::TBRFont;
    return Bind<TBRFont>(
        field,
        [](const TBRFont& f) {
            TBRFont copy;
            uDrawHelpers::CopyFont(copy, f);
            return copy;
        },
        [](TBRFont& f, TBRFont& v) {
            uDrawHelpers::CopyFont(f, v);
            uDrawHelpers::CopyFont(v, f);
        },
        after);
}

} // namespace uFieldAccess

/*
 * Builds a constant table of the element classes at compile time from the static members of each
 * class, and answers lookups from it. Built turns one class into one entry, and a static_assert
 * checks the order of the entries. Classes, Find and MenuOf read this one table; the pointers they
 * hand out lead into it and stay valid for the whole run, so nobody may delete them.
 */
#include "elements/uElementCatalogue.h"

#include "elements/charts/uBRFileRec.h"
#include "elements/charts/uBRTimeChart.h"
#include "elements/charts/uBRXYChart.h"
#include "elements/indicators/uBRAnalogDisp.h"
#include "elements/indicators/uBRBargraph.h"
#include "elements/indicators/uBRBeep.h"
#include "elements/indicators/uBRBlinkLED.h"
#include "elements/indicators/uBRMultiLED.h"
#include "elements/indicators/uBRNumericDisp.h"
#include "elements/indicators/uBRPicture.h"
#include "elements/indicators/uBRRemoteLabel.h"
#include "elements/indicators/uBRled.h"
#include "elements/senders/uBRBmpButton.h"
#include "elements/senders/uBRBmpSlider.h"
#include "elements/senders/uBRBmpSwitch.h"
#include "elements/senders/uBRButton.h"
#include "elements/senders/uBRClock.h"
#include "elements/senders/uBRInOut.h"
#include "elements/senders/uBRLUT.h"
#include "elements/senders/uBRNumericOut.h"
#include "elements/senders/uBRStringSend.h"
#include "elements/senders/uBRSwitch.h"

#include <algorithm>
#include <cstring>

namespace uElementCatalogue {

namespace {

using G = TMenuGroup;
using P = TMenuPicture;

// Fills the entry by position, so the values must follow the field order of TElementClass. A class
// that lacks one of these members does not compile.
template <class T>
constexpr TElementClass Built()
{
    return TElementClass{T::CatalogueNumber, T::ClassName,   T::SectionKey,  T::MenuGroup,
                         T::MenuPlace,       T::MenuCaption, T::MenuPicture, &T::ElemCreate,
                         &T::BuildListing,   &T::Listing,    &T::BuildFLSet, T::Texts};
}

constexpr std::array<TElementClass, ClassCount> TheClasses{{
    Built<TBRAnalogDisp>(),  Built<TBRNumericDisp>(), Built<TBRTimeChart>(),  Built<TBRXYChart>(),
    Built<TBRRemoteLabel>(), Built<TBRStringSend>(),  Built<TBRButton>(),     Built<TBRled>(),
    Built<TBRBlinkLED>(),    Built<TBRFileRec>(),     Built<TBRPicture>(),    Built<TBRSwitch>(),
    Built<TBRInOut>(),       Built<TBRBargraph>(),    Built<TBRNumericOut>(), Built<TBRClock>(),
    Built<TBRBeep>(),        Built<TBRMultiLED>(),    Built<TBRLUT>(),        Built<TBRBmpButton>(),
    Built<TBRBmpSwitch>(),   Built<TBRBmpSlider>(),
}};

// Every class sits at the place of its number, so the number indexes the
// table.
constexpr bool NumbersInOrder()
{
    for (int i = 0; i < ClassCount; ++i)
        if (TheClasses[static_cast<std::size_t>(i)].Number != i + 1)
            return false;
    return true;
}
// A table one entry short would be filled up with zeros, and the last Number, 0 instead of 22,
// would fail here as well.
static_assert(NumbersInOrder(), "catalogue entries must be in the order of their numbers");

} // namespace

const std::array<TElementClass, ClassCount>& Classes()
{
    return TheClasses;
}

// Compares the whole name, case included; className must not be null, since strcmp would read
// through it.
const TElementClass* Find(const char* className)
{
    for (const TElementClass& c : TheClasses)
        if (std::strcmp(c.ClassName, className) == 0)
            return &c;
    return nullptr;
}

std::vector<const TElementClass*> MenuOf(TMenuGroup group)
{
    std::vector<const TElementClass*> items;
    for (const TElementClass& c : TheClasses)
        if (c.MenuGroup == group)
            items.push_back(&c);
    // The entries arrive in number order. Two equal places in one group would come out in no fixed
    // order, as std::sort is not stable.
    std::sort(items.begin(), items.end(),
              [](const TElementClass* a, const TElementClass* b) { return a->MenuPlace < b->MenuPlace; });
    return items;
}

} // namespace uElementCatalogue

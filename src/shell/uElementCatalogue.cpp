/*
 * Keeps one constant table that ties each element class's number and names to its creation and
 * registration functions. Built takes these hooks from the class itself, Missing leaves them null,
 * so a caller has to ask Available before calling one. Classes gives out the whole table, Find a
 * single row by class name.
 */
#include "shell/uElementCatalogue.h"

#include "elements/indicators/uBRNumericDisp.h"
#include "elements/senders/uBRButton.h"

#include <cstring>

namespace uElementCatalogue {

namespace {

constexpr TElementClass Missing(int number, const char* name, const char* key)
{
    return TElementClass{number, name, key, nullptr, nullptr, nullptr};
}

// T needs static functions with exactly the hooks' signatures, or the row does not compile.
template <class T>
constexpr TElementClass Built(int number, const char* name, const char* key)
{
    return TElementClass{number, name, key, &T::ElemCreate, &T::BuildListing, &T::BuildFLSet};
}

// A row left out would still compile and leave an empty last entry, whose null name Find would
// pass to strcmp.
const std::array<TElementClass, ClassCount> TheClasses{{
    Missing(1, "TBRAnalogDisp", "BRANALOGDISP"),
    Built<TBRNumericDisp>(2, "TBRNumericDisp", "BRNUMERICDISP"),
    Missing(3, "TBRTimeChart", "BRTIMECHART"),
    Missing(4, "TBRXYChart", "BRXYCHART"),
    Missing(5, "TBRRemoteLabel", "BRREMOTELABEL"),
    Missing(6, "TBRStringSend", "BRSTRINGSEND"),
    Built<TBRButton>(7, "TBRButton", "BRBUTTON"),
    Missing(8, "TBRled", "BRLED"),
    Missing(9, "TBRBlinkLED", "BRBLINKLED"),
    Missing(10, "TBRFileRec", "BRFILEREC"),
    Missing(11, "TBRPicture", "BRPICTURE"),
    Missing(12, "TBRSwitch", "BRSWITCH"),
    Missing(13, "TBRInOut", "BRINOUT"),
    Missing(14, "TBRBargraph", "BRBarGraph"),
    Missing(15, "TBRNumericOut", "BRNUMERICOUT"),
    Missing(16, "TBRClock", "BRCLOCK"),
    Missing(17, "TBRBeep", "BRBEEP"),
    Missing(18, "TBRMultiLED", "BRMultiLED"),
    Missing(19, "TBRLUT", "BRLUT"),
    Missing(20, "TBRBmpButton", "BRBMPBUTTON"),
    Missing(21, "TBRBmpSwitch", "BRBmpSwitch"),
    Missing(22, "TBRBmpSlider", "BRBmpSlider"),
}};

} // namespace

const std::array<TElementClass, ClassCount>& Classes()
{
    return TheClasses;
}

const TElementClass* Find(const char* className)
{
    // The match is exact, case included, and className must not be null.
    for (const TElementClass& c : TheClasses)
        if (std::strcmp(c.ClassName, className) == 0)
            return &c;
    return nullptr;
}

} // namespace uElementCatalogue

#pragma once
// The element catalogue: the 22 element classes in start-up order, which is
// also the order in which their property listings are built and their
// section sets registered. A class that is not part of the program yet has
// empty hooks: start-up skips it and its add-menu item is disabled.
#include <array>

class TBRElement;

struct TElementClass {
    int Number;
    const char* ClassName;
    const char* SectionKey;
    // Creates an element of the class on the current sheet.
    TBRElement* (*ElemCreate)();
    void (*BuildListing)();
    void (*BuildFLSet)();

    bool Available() const { return ElemCreate != nullptr; }
};

namespace uElementCatalogue {

inline constexpr int ClassCount = 22;

const std::array<TElementClass, ClassCount>& Classes();
// The entry of a class by its name, or null.
const TElementClass* Find(const char* className);

} // namespace uElementCatalogue

#pragma once
// The element catalogue: the 22 element classes in start-up order, which is
// also the order in which their property listings are built and their
// section sets registered. Each class states its own entry (number, names,
// menu group, place and caption, menu picture) as static members; a class
// that is not part of the program yet has empty hooks: start-up skips it and
// its add-menu item is disabled.
#include "foundation/uKeyedText.h"
#include "framework/core/uElementClass.h"

#include <array>
#include <vector>

class TBRElement;

struct TElementClass {
    int Number;
    const char* ClassName;
    const char* SectionKey;
    TMenuGroup MenuGroup;
    // Its place within the menu of its group, from 1.
    int MenuPlace;
    TKeyedText MenuCaption;
    TMenuPicture MenuPicture;
    // Creates an element of the class on the current sheet.
    TBRElement* (*ElemCreate)();
    // Builds the class's editor listing, or builds it anew in the current
    // language while it lives; `Listing` is the live one or null.
    void (*BuildListing)();
    TEEListing* (*Listing)();
    void (*BuildFLSet)();
    // The class's keyed texts (its menu caption among them).
    TKeyedTexts Texts;

    bool Available() const { return ElemCreate != nullptr; }
};

namespace uElementCatalogue {

inline constexpr int ClassCount = 22;

const std::array<TElementClass, ClassCount>& Classes();
// The entry of a class by its name, or null.
const TElementClass* Find(const char* className);
// The classes of one add-element menu in their menu order.
std::vector<const TElementClass*> MenuOf(TMenuGroup group);

} // namespace uElementCatalogue

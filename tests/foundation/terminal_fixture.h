#pragma once
// Stand-ins for elements in the channel bus tests: the dispatcher only passes
// element references on, so a few bytes of storage serve as elements.
#include "foundation/uTypes.h"

#include <array>
#include <cstddef>

template <std::size_t N>
struct TStandIns {
    alignas(16) std::array<unsigned char, N> Slots{};

    TBRElement* operator[](int i) { return reinterpret_cast<TBRElement*>(&Slots[static_cast<std::size_t>(i)]); }
    int IndexOf(const TBRElement* e) const
    {
        return static_cast<int>(reinterpret_cast<const unsigned char*>(e) - Slots.data());
    }
};

/*
 * Appends into an array padded in fixed steps; the count, not the vector's size, marks where the
 * values end.
 */
#include "foundation/uLists.h"

TRealList::TRealList(int step) : FStep(step < 1 ? 1 : step) {}

void TRealList::Add(double value)
{
    // With step 4, the fifth Add finds length 4 and makes it 8.
    if (Length() <= FCount) {
        const std::size_t length = static_cast<std::size_t>(FCount) + static_cast<std::size_t>(FStep);
        FItems.reserve(length); // exactly one step more, not the vector's doubling
        FItems.resize(length);
    }
    FItems[static_cast<std::size_t>(FCount)] = value;
    ++FCount;
}

void TRealList::Pack()
{
    FItems.resize(static_cast<std::size_t>(FCount));
    FItems.shrink_to_fit();
}

void TRealList::Clear() noexcept
{
    FItems.clear();
    FItems.shrink_to_fit();
    FCount = 0;
}

#pragma once
// Small growable lists of plain values. Callers read the items and the count
// directly; the lists only append and clear. None of them takes a lock.
#include "foundation/uTypes.h"

#include <cstdint>
#include <vector>

// A list whose length always equals its count: one slot per append suits the
// short lists it serves (a formula's channels, a channel's listeners).
template <typename T>
class TExactList {
public:
    void Add(T value) { FItems.push_back(value); }
    void Clear() noexcept
    {
        FItems.clear();
        FItems.shrink_to_fit();
    }

    int Count() const noexcept { return static_cast<int>(FItems.size()); }
    const std::vector<T>& Items() const noexcept { return FItems; }
    T operator[](int index) const { return FItems[static_cast<std::size_t>(index)]; }
    auto begin() const noexcept { return FItems.begin(); }
    auto end() const noexcept { return FItems.end(); }

protected:
    TExactList() = default;
    explicit TExactList(int n) : FItems(n > 0 ? static_cast<std::size_t>(n) : 0u, T{}) {}

private:
    std::vector<T> FItems;
};

// Channel numbers, e.g. the input channels that a formula reads.
class TIntList : public TExactList<std::int32_t> {
public:
    // n items, all 0.
    explicit TIntList(int n = 0) : TExactList(n) {}
};

// Element references (a channel's listeners and triggers). It does not own
// the elements it refers to.
class TPtrList : public TExactList<TBRElement*> {
public:
    TPtrList() = default;
};

// Doubles read from long files: the array grows by Step slots at a time so
// that thousands of appends do not reallocate each time, and Pack returns the
// slack once reading is done. Items() is the whole array, its length at least
// Count(); only the first Count() entries are values.
class TRealList {
public:
    // A step below 1 is taken as 1.
    explicit TRealList(int step = 1);

    void Add(double value);
    void Pack();
    void Clear() noexcept;

    int Count() const noexcept { return FCount; }
    int Step() const noexcept { return FStep; }
    int Length() const noexcept { return static_cast<int>(FItems.size()); }
    const std::vector<double>& Items() const noexcept { return FItems; }
    double operator[](int index) const { return FItems[static_cast<std::size_t>(index)]; }
    const double* begin() const noexcept { return FItems.data(); }
    const double* end() const noexcept { return FItems.data() + FCount; }

private:
    std::vector<double> FItems;
    int FCount = 0;
    int FStep = 1;
};

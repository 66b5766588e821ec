#pragma once
// The channel filter of a port. Channels below 50 are broadcast channels and
// pass every filter; the higher channels pass only while the filter is off or
// when they lie within the bounds. Receiving and sending use the same rule.

struct TChannelFilter {
    // Channels 0 to BroadcastLimit - 1 pass every filter.
    static constexpr int BroadcastLimit = 50;

    bool FilterActive = false;
    int FilterLow = 50;
    int FilterHigh = 999;

    // A lower bound above the upper bound admits no channel from 50 upwards.
    [[nodiscard]] bool Admits(int channel) const noexcept
    {
        return channel < BroadcastLimit || !FilterActive
            || (FilterLow <= channel && channel <= FilterHigh);
    }
};

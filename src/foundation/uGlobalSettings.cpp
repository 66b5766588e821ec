/*
 * Keeps the chosen separator mode and the character it stands for in two atomics, so that readers
 * load the character without working it out from the mode.
 */
#include "foundation/uGlobalSettings.h"

std::atomic<char> TGlobalSettings::FDecimalSeparator{TGlobalSettings::SystemDecimalSeparator};
std::atomic<int> TGlobalSettings::FDecimalSeparatorMode{dsSystem};

char TGlobalSettings::DecimalSeparator() noexcept
{
    return FDecimalSeparator.load(std::memory_order_relaxed);
}

TDecimalSeparator TGlobalSettings::DecimalSeparatorMode() noexcept
{
    return static_cast<TDecimalSeparator>(FDecimalSeparatorMode.load(std::memory_order_relaxed));
}

void TGlobalSettings::SetDecimalSeparator(TDecimalSeparator mode) noexcept
{
    // Two separate stores: a reader on another thread may briefly see the new mode with the old
    // separator.
    FDecimalSeparatorMode.store(mode, std::memory_order_relaxed);
    switch (mode) {
    case dsSystem:
        FDecimalSeparator.store(SystemDecimalSeparator, std::memory_order_relaxed);
        break;
    case dsPoint:
        FDecimalSeparator.store('.', std::memory_order_relaxed);
        break;
    case dsKomma:
        FDecimalSeparator.store(',', std::memory_order_relaxed);
        break;
    }
}

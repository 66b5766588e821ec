#pragma once
// The user's global choices. For now only the decimal separator of the
// numbers that elements send; it is read by the number conversion on any
// thread, so it is held in atomics.
#include <atomic>

enum TDecimalSeparator : int { dsSystem = 0, dsPoint = 1, dsKomma = 2 };

class TGlobalSettings {
public:
    // The separator of the conversion routines of this program. It never
    // depends on the process locale.
    static constexpr char SystemDecimalSeparator = '.';

    // "." for system and point, "," for komma. Safe from any thread.
    static char DecimalSeparator() noexcept;
    static TDecimalSeparator DecimalSeparatorMode() noexcept;

    // Stores the mode and sets the separator to match; a value outside the
    // three modes changes only the stored mode.
    static void SetDecimalSeparator(TDecimalSeparator mode) noexcept;

private:
    static std::atomic<char> FDecimalSeparator;
    static std::atomic<int> FDecimalSeparatorMode;
};

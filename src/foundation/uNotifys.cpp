/*
 * Keeps a flag and a running count for each notice. Raising touches only these atomics, while
 * showing and resetting clear the flags and call the registered view.
 */
#include "foundation/uNotifys.h"

namespace {

std::array<std::atomic<bool>, TNotifys::NoticeCount> Flags{};
std::array<std::atomic<std::uint64_t>, TNotifys::NoticeCount> Counts{};
TNotifys::TView* View = nullptr;

std::size_t Index(TNotifys::TNotice notice) noexcept
{
    return static_cast<std::size_t>(notice);
}

} // namespace

void TNotifys::Raise(TNotice notice) noexcept
{
    Counts[Index(notice)].fetch_add(1, std::memory_order_relaxed);
    Flags[Index(notice)].store(true, std::memory_order_release);
}

void TNotifys::Reset()
{
    // The counts stay as they are, since they run on across resets.
    for (auto& flag : Flags)
        flag.store(false, std::memory_order_release);
    if (View)
        View->HideNotices();
}

std::array<bool, TNotifys::NoticeCount> TNotifys::ShowPending()
{
    std::array<bool, NoticeCount> taken{};
    for (std::size_t i = 0; i < taken.size(); ++i) {
        // Reading and clearing in one step means a raise that lands just after it stays pending
        // for the next call instead of being wiped.
        taken[i] = Flags[i].exchange(false, std::memory_order_acq_rel);
        if (taken[i] && View)
            View->ShowNotice(static_cast<TNotice>(i));
    }
    return taken;
}

bool TNotifys::IsPending(TNotice notice) noexcept
{
    return Flags[Index(notice)].load(std::memory_order_acquire);
}

std::uint64_t TNotifys::RaiseCount(TNotice notice) noexcept
{
    return Counts[Index(notice)].load(std::memory_order_relaxed);
}

void TNotifys::SetView(TView* view) noexcept
{
    View = view;
}

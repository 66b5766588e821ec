#pragma once
// The three notices of a run: a frame lost on the way out, data lost on the
// way in, and a port that could not be opened or lost its link. Any thread may
// raise a notice at any time (buffers raise them from inside their lock), so
// the flags are atomics and raising one does nothing else. Only the GUI thread
// shows and clears them, through the view that the main window registers.
#include <array>
#include <atomic>
#include <cstdint>

class TNotifys {
public:
    enum class TNotice { SendLoss = 0, ReceiveLoss = 1, ConnectionLost = 2 };
    static constexpr int NoticeCount = 3;

    // What the main window implements to show the notices.
    class TView {
    public:
        virtual ~TView() = default;
        virtual void ShowNotice(TNotice notice) = 0;
        virtual void HideNotices() = 0;
    };

    // Raising: callable from any thread, never blocks.
    static void SendLoss() noexcept { Raise(TNotice::SendLoss); }
    static void ReceiveLoss() noexcept { Raise(TNotice::ReceiveLoss); }
    static void ConnectionLost() noexcept { Raise(TNotice::ConnectionLost); }
    static void Raise(TNotice notice) noexcept;

    // GUI thread: clears every flag and hides the notices.
    static void Reset();
    // GUI thread: for each raised flag, in the order send loss, receive loss,
    // connection lost, clears it and shows its notice. Returns which flags
    // were taken.
    static std::array<bool, NoticeCount> ShowPending();

    static bool IsPending(TNotice notice) noexcept;
    // How often a notice was raised since the program started; raising twice
    // before a tick shows the notice once, but both raises are counted.
    static std::uint64_t RaiseCount(TNotice notice) noexcept;

    // The main window's view, or nullptr; set and read in the GUI thread.
    static void SetView(TView* view) noexcept;
};

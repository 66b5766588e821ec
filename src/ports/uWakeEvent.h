#pragma once
// An event that a reader can wait on beside its device: set from any thread,
// it stays set, so a poll that starts after the setting still returns at once.
// A port thread blocks on its socket without a time limit and is still ended
// promptly by a stop request.
class TWakeEvent {
public:
    TWakeEvent();
    ~TWakeEvent();
    TWakeEvent(const TWakeEvent&) = delete;
    TWakeEvent& operator=(const TWakeEvent&) = delete;

    void Set() noexcept;
    // The descriptor to poll for input, or -1 when the system had none to
    // give (the reader then falls back to waiting in short steps).
    int Handle() const noexcept { return Fd; }

private:
    int Fd;
};

#pragma once
// The value and text of an element, guarded by a spin-lock word. Port threads
// store what a frame brings while the GUI thread reads it for drawing; the lock
// is held only for the copy of one number or one string reference, so waiting
// is a short busy loop that never enters the operating system.
#include <QString>

#include <atomic>

class TValueLock {
public:
    void Acquire() noexcept;
    // A release store is all a spin lock's release needs; a locked exchange
    // here would double the cost of an uncontended read or write.
    void Release() noexcept { FWord.store(0, std::memory_order_release); }

private:
    std::atomic<int> FWord{0}; // 0 free, 1 held
};

class TValueLockGuard {
public:
    explicit TValueLockGuard(TValueLock& lock) noexcept : FLock(lock) { FLock.Acquire(); }
    ~TValueLockGuard() { FLock.Release(); }
    TValueLockGuard(const TValueLockGuard&) = delete;
    TValueLockGuard& operator=(const TValueLockGuard&) = delete;

private:
    TValueLock& FLock;
};

// Number and text behind one lock. A replaced text is released only after the
// lock is free again, so a reader never waits on a deallocation.
class TLockedValue {
public:
    double GetValue() const noexcept
    {
        TValueLockGuard guard(FLock);
        return FValue;
    }
    void StoreValue(double value) noexcept
    {
        TValueLockGuard guard(FLock);
        FValue = value;
    }
    QString GetText() const
    {
        TValueLockGuard guard(FLock);
        return FText;
    }
    void StoreText(QString text) noexcept
    {
        {
            TValueLockGuard guard(FLock);
            FText.swap(text);
        }
        // `text` now holds the old string and dies here, outside the lock.
    }

private:
    mutable TValueLock FLock;
    double FValue = 0.0;
    QString FText;
};

#pragma once
// Double-sided buffers: any number of writer threads append to one side under
// the buffer's lock while the single reader swaps the sides and drains the one
// it took without the lock. A writer never waits for the reader's work.
//
// Overflow is never fatal: an item that does not fit lands in the uncounted
// slot just past the counted ones and OnFull is called once for it, on the
// writer's thread and under the lock, so an OnFull handler only sets a flag.
//
// Reader contract: Swap(); when it reports true, Get (or NextRead) until it
// reports false, then the next Swap. Only one thread reads a buffer.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TBufferBase {
public:
    using TNotifyEvent = std::function<void(TBufferBase& sender)>;

    TBufferBase(const TBufferBase&) = delete;
    TBufferBase& operator=(const TBufferBase&) = delete;
    virtual ~TBufferBase() = default;

    // Called once for every item that does not fit (once for all that a
    // block put drops). Set it before writers run.
    void SetOnFull(TNotifyEvent handler);

    int Capacity() const noexcept { return FCapacity; }

    // Drops every waiting item on both sides and ends the reader's current
    // pass. Call it from the reader's thread or while no reader runs.
    virtual void Clear();

    // Hands the write side to the reader. False, without taking the lock,
    // when nothing was written since the last swap.
    bool Swap();

    // Steps the reader to the next item of its side; false at the end, which
    // also empties that side.
    bool NextRead() noexcept;

    // Items waiting on the write side (for owners and tests; it may change
    // at once when writers run).
    int WriteCount() const noexcept;

protected:
    explicit TBufferBase(int capacity);

    // Counts the item just stored at the write side's count (under the lock).
    virtual void AdvanceWrite();
    // Allocates a side's storage to the given number of items.
    virtual void ResizeSide(int side, int items) = 0;
    // Runs under the lock after a swap made `side` the write side.
    virtual void Swapped(int side);

    void DoFull();

    int WriteSide() const noexcept { return WriteSideA.load(std::memory_order_relaxed) ? 0 : 1; }
    int ReadSide() const noexcept { return 1 - WriteSide(); }
    int CountOf(int side) const noexcept { return Count[side].load(std::memory_order_relaxed); }
    void SetCount(int side, int n) noexcept { Count[side].store(n, std::memory_order_release); }
    int CurrentRead() const noexcept { return ReadIndex; }
    // True while the reader stands on an item of its side.
    bool Reading() const noexcept { return ReadIndex >= 0 && ReadIndex < ReadCount; }

    // Empties both sides and ends the reader's pass; the caller holds Lock.
    void ClearLocked();

    mutable std::recursive_mutex Lock;

private:
    const int FCapacity;
    TNotifyEvent OnFull;
    std::array<std::atomic<int>, 2> Count{};
    std::atomic<bool> WriteSideA{true};
    int ReadCount = 0;
    int ReadIndex = -1;
};

// A buffer whose sides grow by Capacity slots when full, up to Limit + 1 items
// (no bound when the limit is 0 or less), and shrink back after they drained.
class TExtendBufferBase : public TBufferBase {
public:
    void SetLimit(int limit);
    int Limit() const;
    // Slots allocated on each side (for owners and tests).
    int LengthA() const;
    int LengthB() const;

    void Clear() override;

protected:
    explicit TExtendBufferBase(int capacity);

    void AdvanceWrite() override;
    void Swapped(int side) override;

    void SetLengthA(int n) { SetLength(0, n); }
    void SetLengthB(int n) { SetLength(1, n); }
    void SetLength(int side, int n);
    // Back to Capacity slots on both sides; the caller holds Lock.
    void ShrinkSides();

private:
    int FLimit = 0;
    std::array<int, 2> Length{};
};

// The storage behind every item class: two arrays of slots, Stride items per
// slot (one row of cells for the row buffers).
template <class Base, class Item>
class TSlotBuffer : public Base {
protected:
    explicit TSlotBuffer(int capacity, int stride = 1) : Base(capacity), Stride(stride)
    {
        TSlotBuffer::ResizeSide(0, this->Capacity());
        TSlotBuffer::ResizeSide(1, this->Capacity());
    }

    void ResizeSide(int side, int items) override
    {
        Sides[side].resize(static_cast<std::size_t>(items) * static_cast<std::size_t>(Stride));
    }

    // The slot at the write side's count; the caller holds the lock.
    Item* WriteSlot() noexcept { return SlotAt(this->WriteSide(), this->CountOf(this->WriteSide())); }
    // The reader's current slot, valid after NextRead reported true.
    Item* ReadSlot() noexcept { return SlotAt(this->ReadSide(), this->CurrentRead()); }

    // Stores one item: fill() writes the slot, then it is counted.
    template <class Fill>
    void PutWith(Fill&& fill)
    {
        std::lock_guard<std::recursive_mutex> guard(this->Lock);
        fill(WriteSlot());
        this->AdvanceWrite();
    }
    // Changes the slot size; drops every item. The caller holds the lock.
    void Restride(int stride, int slotCount)
    {
        Stride = stride;
        for (int side = 0; side < 2; ++side) {
            Sides[side].clear();
            TSlotBuffer::ResizeSide(side, slotCount);
        }
    }

    int Stride;

private:
    Item* SlotAt(int side, int slot) noexcept
    {
        return Sides[side].data() + static_cast<std::size_t>(slot) * static_cast<std::size_t>(Stride);
    }

    std::array<std::vector<Item>, 2> Sides;
};

// Slots that hold one row of Width items each (2 after creation).
template <class Base, class Item>
class TRowSlots : public TSlotBuffer<Base, Item> {
public:
    int Width() const
    {
        std::lock_guard<std::recursive_mutex> guard(this->Lock);
        return this->Stride;
    }
    // Same width: nothing happens. Another width (at least 1) empties the
    // buffer and reallocates both sides to Capacity rows.
    void SetWidth(int w)
    {
        w = w < 1 ? 1 : w;
        std::lock_guard<std::recursive_mutex> guard(this->Lock);
        if (w == this->Stride)
            return;
        this->Clear();
        this->Restride(w, this->Capacity());
    }

protected:
    explicit TRowSlots(int capacity) : TSlotBuffer<Base, Item>(capacity, 2) {}
};

// ---- one-item buffers --------------------------------------------------

class TCharBuffer final : public TSlotBuffer<TBufferBase, char> {
public:
    explicit TCharBuffer(int capacity) : TSlotBuffer(capacity) {}
    void Put(char ch);
    // The bytes one by one, as Put would, under one lock; what does not fit
    // is dropped with one full notice.
    void Put(std::string_view bytes);
    bool Get(char& ch) noexcept;
};

// Texts on fixed or growing sides. Get hands the text over by swapping it
// with the caller's string, so a drained slot costs no copy.
template <class Base>
class TTextBufferOf : public TSlotBuffer<Base, std::string> {
public:
    void Put(std::string_view text)
    {
        this->PutWith([text](std::string* slot) { slot->assign(text); });
    }
    bool Get(std::string& text)
    {
        if (!this->NextRead())
            return false;
        text.swap(*this->ReadSlot());
        return true;
    }

protected:
    explicit TTextBufferOf(int capacity) : TSlotBuffer<Base, std::string>(capacity) {}
};

// A text with one value beside it.
template <class T>
struct TTextWith {
    std::string Text;
    T Value{};
};

template <class Base, class T>
class TTextPairBufferOf : public TSlotBuffer<Base, TTextWith<T>> {
public:
    void Put(std::string_view text, T value)
    {
        this->PutWith([text, value](TTextWith<T>* slot) {
            slot->Text.assign(text);
            slot->Value = value;
        });
    }
    bool Get(std::string& text, T& value)
    {
        if (!this->NextRead())
            return false;
        TTextWith<T>& item = *this->ReadSlot();
        text.swap(item.Text);
        value = item.Value;
        return true;
    }

protected:
    explicit TTextPairBufferOf(int capacity) : TSlotBuffer<Base, TTextWith<T>>(capacity) {}
};

class TStringBuffer final : public TTextBufferOf<TBufferBase> {
public:
    explicit TStringBuffer(int capacity) : TTextBufferOf(capacity) {}
};

// Received frames with their processed flag.
class TStringBoolBuffer final : public TTextPairBufferOf<TBufferBase, bool> {
public:
    explicit TStringBoolBuffer(int capacity) : TTextPairBufferOf(capacity) {}
};

class TStringExtendBuffer final : public TTextBufferOf<TExtendBufferBase> {
public:
    explicit TStringExtendBuffer(int capacity) : TTextBufferOf(capacity) {}
};

// The send queue's (frame, channel) pairs.
class TStringIntExtendBuffer final : public TTextPairBufferOf<TExtendBufferBase, int> {
public:
    explicit TStringIntExtendBuffer(int capacity) : TTextPairBufferOf(capacity) {}
};

// ---- row buffers ---------------------------------------------------------

// Rows of Width doubles (2 after creation). Get copies the row into one array
// owned by the buffer; the next Get overwrites it.
class TRowBuffer : public TRowSlots<TBufferBase, double> {
public:
    // Copies the first Width values; a shorter row is padded with zeros.
    void Put(std::span<const double> row);
    bool Get(std::span<const double>& row);

protected:
    explicit TRowBuffer(int capacity);

private:
    std::vector<double> Row;
};

// The XY chart's sample rows.
class TRealArrayBuffer final : public TRowBuffer {
public:
    explicit TRealArrayBuffer(int capacity) : TRowBuffer(capacity) {}
};

// The time chart's sample rows.
class TDoubleArrayBuffer final : public TRowBuffer {
public:
    explicit TDoubleArrayBuffer(int capacity) : TRowBuffer(capacity) {}
};

// One cell of a recorder row: a text or a number.
struct TKombiCell {
    std::string Text;
    double Number = 0.0;
    std::uint8_t Kind = 0; // 0 text, 1 number
};

// Growing rows of Width cells. A writer fills one row between BeginPut and
// EndPut (or with a TRowPut guard); cells it leaves out keep the slot's old
// content. The reader calls Swap, then per row NextRead and the cell getters.
class TKombiArrayExtendBuffer final : public TRowSlots<TExtendBufferBase, TKombiCell> {
public:
    explicit TKombiArrayExtendBuffer(int capacity) : TRowSlots(capacity) {}

    void BeginPut();
    // Columns outside 0 .. Width - 1 are ignored.
    void PutText(std::string_view text, int col);
    void PutNumber(double x, int col);
    void EndPut();

    // Cells of the reader's current row; a column outside the row gives a
    // text cell holding "" (IsNumber false, GetNumber 0).
    bool IsNumber(int col) noexcept;
    double GetNumber(int col) noexcept;
    std::string GetText(int col);

    // Fills one row: BeginPut on construction, EndPut on destruction.
    class TRowPut {
    public:
        explicit TRowPut(TKombiArrayExtendBuffer& buffer) : Buffer(buffer) { Buffer.BeginPut(); }
        ~TRowPut() { Buffer.EndPut(); }
        TRowPut(const TRowPut&) = delete;
        TRowPut& operator=(const TRowPut&) = delete;

    private:
        TKombiArrayExtendBuffer& Buffer;
    };

private:
    TKombiCell* WriteCell(int col) noexcept;
    const TKombiCell* ReadCell(int col) noexcept;
};

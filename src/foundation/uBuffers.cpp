/*
 * Implements the two-sided buffers: writers store into the slot at the write side's count and
 * AdvanceWrite counts it, while Swap flips the sides and fixes how many items the reader will step
 * through. Fixed buffers drop what exceeds their capacity; extending ones lengthen the write side
 * and shorten it again once it has been drained. The item classes add only how a slot is filled
 * and read.
 */
#include "foundation/uBuffers.h"

#include <algorithm>
#include <utility>

namespace {

using TGuard = std::lock_guard<std::recursive_mutex>;

// A side needs at least one slot: the landing place of a dropped item.
int AtLeastOne(int n)
{
    return std::max(n, 1);
}

} // namespace

// ---- TBufferBase ---------------------------------------------------------

TBufferBase::TBufferBase(int capacity) : FCapacity(AtLeastOne(capacity))
{
}

void TBufferBase::SetOnFull(TNotifyEvent handler)
{
    TGuard guard(Lock);
    OnFull = std::move(handler);
}

void TBufferBase::ClearLocked()
{
    SetCount(0, 0);
    SetCount(1, 0);
    // A reader in the middle of a pass must not go on reading slots that are
    // now empty (or freed, for growing sides).
    ReadCount = 0;
    ReadIndex = -1;
}

void TBufferBase::Clear()
{
    TGuard guard(Lock);
    ClearLocked();
}

bool TBufferBase::Swap()
{
    // An unlocked look is enough: an item counted just after it is found by the next Swap.
    if (Count[WriteSide()].load(std::memory_order_acquire) == 0)
        return false;
    TGuard guard(Lock);
    const int side = WriteSide();
    ReadCount = CountOf(side);
    // The flag is true while side 0 is written: after filling side 0 it becomes false, and
    // WriteSide turns to 1.
    WriteSideA.store(side != 0, std::memory_order_relaxed);
    ReadIndex = -1;
    // The writers' new side starts empty even when the reader stopped early,
    // so they never write past the end of a side that shrank.
    SetCount(1 - side, 0);
    Swapped(1 - side);
    return true;
}

void TBufferBase::Swapped(int)
{
}

bool TBufferBase::NextRead() noexcept
{
    // With a ReadCount of 3, the index visits 0, 1 and 2; the fourth call parks it at 3, where
    // Reading is false, and further calls stay there.
    if (ReadIndex + 1 < ReadCount) {
        ++ReadIndex;
        return true;
    }
    ReadIndex = ReadCount;
    SetCount(ReadSide(), 0);
    return false;
}

int TBufferBase::WriteCount() const noexcept
{
    return Count[WriteSide()].load(std::memory_order_acquire);
}

void TBufferBase::AdvanceWrite()
{
    const int side = WriteSide();
    const int n = CountOf(side) + 1;
    // One slot stays uncounted: with capacity 4 three items are kept, and the fourth lands in slot
    // 3, where the next dropped item overwrites it. Capacity 1 therefore keeps nothing.
    if (n >= FCapacity) {
        SetCount(side, FCapacity - 1);
        DoFull();
        return;
    }
    SetCount(side, n);
}

void TBufferBase::DoFull()
{
    if (OnFull)
        OnFull(*this);
}

// ---- TExtendBufferBase -----------------------------------------------------

TExtendBufferBase::TExtendBufferBase(int capacity) : TBufferBase(capacity)
{
    // Only records the lengths; the storage is allocated later by TSlotBuffer's constructor, since
    // ResizeSide has no implementation yet at this point.
    Length = {Capacity(), Capacity()};
}

void TExtendBufferBase::SetLimit(int limit)
{
    TGuard guard(Lock);
    FLimit = limit;
}

int TExtendBufferBase::Limit() const
{
    TGuard guard(Lock);
    return FLimit;
}

int TExtendBufferBase::LengthA() const
{
    TGuard guard(Lock);
    return Length[0];
}

int TExtendBufferBase::LengthB() const
{
    TGuard guard(Lock);
    return Length[1];
}

void TExtendBufferBase::SetLength(int side, int n)
{
    Length[side] = n;
    ResizeSide(side, n);
}

void TExtendBufferBase::ShrinkSides()
{
    for (int side = 0; side < 2; ++side)
        if (Length[side] > Capacity())
            SetLength(side, Capacity());
}

void TExtendBufferBase::Clear()
{
    TGuard guard(Lock);
    // The counts go to 0 before the slots are cut, so no count points past the shortened storage.
    ClearLocked();
    ShrinkSides();
}

void TExtendBufferBase::AdvanceWrite()
{
    const int side = WriteSide();
    const int count = CountOf(side);
    // With a limit of 10, eleven items are counted; the twelfth sits in the spare slot and is
    // dropped.
    if (FLimit > 0 && count > FLimit) {
        DoFull();
        return;
    }
    SetCount(side, count + 1);
    // Grows as soon as the last slot is used, so the next writer finds a slot without checking:
    // with capacity 4, the fourth item extends the side to 8.
    if (count + 1 >= Length[side])
        SetLength(side, Length[side] + Capacity());
}

void TExtendBufferBase::Swapped(int side)
{
    // This side's count is already 0 and the reader has moved to the other one, so the extra slots
    // hold nothing that is still needed.
    if (Length[side] > Capacity())
        SetLength(side, Capacity());
}

// ---- one-item buffers --------------------------------------------------

void TCharBuffer::Put(char ch)
{
    PutWith([ch](char* slot) { *slot = ch; });
}

void TCharBuffer::Put(std::string_view bytes)
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    for (const char byte : bytes) {
        // A full side drops every further byte: the rest of the block goes
        // with one notice, not one per byte.
        if (CountOf(WriteSide()) >= Capacity() - 1) {
            // Checked before storing, so the side stays as it is; bytes already counted from this
            // block remain.
            DoFull();
            return;
        }
        *WriteSlot() = byte;
        AdvanceWrite();
    }
}

bool TCharBuffer::Get(char& ch) noexcept
{
    if (!NextRead())
        return false;
    ch = *ReadSlot();
    return true;
}

// ---- row buffers ---------------------------------------------------------

TRowBuffer::TRowBuffer(int capacity) : TRowSlots(capacity)
{
}

void TRowBuffer::Put(std::span<const double> row)
{
    // With width 3, a row holding only 5 is stored as 5, 0, 0; clearing the rest matters because
    // slots are reused.
    PutWith([this, row](double* slot) {
        const std::size_t width = static_cast<std::size_t>(Stride);
        const std::size_t n = std::min(width, row.size());
        std::copy_n(row.begin(), n, slot);
        std::fill(slot + n, slot + width, 0.0);
    });
}

bool TRowBuffer::Get(std::span<const double>& row)
{
    if (!NextRead())
        return false;
    Row.resize(static_cast<std::size_t>(Stride));
    std::copy_n(ReadSlot(), Row.size(), Row.begin());
    row = Row;
    return true;
}

// ---- TKombiArrayExtendBuffer -------------------------------------------------

void TKombiArrayExtendBuffer::BeginPut()
{
    // Stays locked until EndPut on the same thread, so other writers and a swap wait for the whole
    // row. The mutex is recursive, which lets PutText and PutNumber lock it again in between.
    Lock.lock();
}

void TKombiArrayExtendBuffer::EndPut()
{
    // Counting comes before unlocking, so the reader cannot take over a side with an uncounted
    // row.
    AdvanceWrite();
    Lock.unlock();
}

TKombiCell* TKombiArrayExtendBuffer::WriteCell(int col) noexcept
{
    if (col < 0 || col >= Stride)
        return nullptr;
    return WriteSlot() + col;
}

void TKombiArrayExtendBuffer::PutText(std::string_view text, int col)
{
    TGuard guard(Lock);
    if (TKombiCell* cell = WriteCell(col)) {
        cell->Text.assign(text);
        // Number keeps its old value, so a reader has to ask IsNumber before relying on GetNumber.
        cell->Kind = 0;
    }
}

void TKombiArrayExtendBuffer::PutNumber(double x, int col)
{
    TGuard guard(Lock);
    if (TKombiCell* cell = WriteCell(col)) {
        cell->Number = x;
        cell->Kind = 1;
    }
}

const TKombiCell* TKombiArrayExtendBuffer::ReadCell(int col) noexcept
{
    // Reading also rejects calls before the first NextRead and after the last one, when no slot is
    // current.
    if (col < 0 || col >= Stride || !Reading())
        return nullptr;
    return ReadSlot() + col;
}

bool TKombiArrayExtendBuffer::IsNumber(int col) noexcept
{
    const TKombiCell* cell = ReadCell(col);
    return cell && cell->Kind == 1;
}

double TKombiArrayExtendBuffer::GetNumber(int col) noexcept
{
    const TKombiCell* cell = ReadCell(col);
    return cell ? cell->Number : 0.0;
}

std::string TKombiArrayExtendBuffer::GetText(int col)
{
    const TKombiCell* cell = ReadCell(col);
    return cell ? cell->Text : std::string();
}

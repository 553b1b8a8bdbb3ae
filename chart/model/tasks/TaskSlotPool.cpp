/*
 * Hands out fixed-size slots cut from larger blocks and keeps the free ones on a linked list
 * stored inside the slots themselves. Take pops the head, adding a block when the list is empty;
 * Give pushes, so the slot returned last is reused first. Both work under one mutex, and Give
 * keeps a block even when all its slots are free.
 */
#include "TaskSlotPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define RUX_POISON_FREE_SLOTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUX_POISON_FREE_SLOTS 1
#endif
#endif

#if defined(RUX_POISON_FREE_SLOTS)
#include <sanitizer/asan_interface.h>
// A free slot is out of bounds for everything but the pool itself.
#define RUX_HIDE_SLOT(slot, size) ASAN_POISON_MEMORY_REGION(slot, size)
#define RUX_SHOW_SLOT(slot, size) ASAN_UNPOISON_MEMORY_REGION(slot, size)
#else
#define RUX_HIDE_SLOT(slot, size) ((void)(slot), (void)(size))
#define RUX_SHOW_SLOT(slot, size) ((void)(slot), (void)(size))
#endif

namespace {

constexpr std::size_t kAlignment = alignof(std::max_align_t);

std::size_t RoundedSlotSize(std::size_t size)
{
    // A free slot has to hold the list pointer, and its successor in the block must stay aligned.
    // With 8-byte pointers and an alignment of 16, a size of 3 is raised to 8 and then 16, and 20
    // becomes 35 / 16 * 16 = 32.
    const std::size_t least = size < sizeof(void*) ? sizeof(void*) : size;
    return (least + kAlignment - 1) / kAlignment * kAlignment;
}

} // namespace

TaskSlotPool::TaskSlotPool(std::size_t slotSize, std::size_t slotsPerBlock)
    : slotSize_(RoundedSlotSize(slotSize)), slotsPerBlock_(slotsPerBlock > 0 ? slotsPerBlock : 1)
{
}

TaskSlotPool::~TaskSlotPool()
{
    // The blocks go back whole: their slots must not stay poisoned for whoever gets the memory next.
    for (const auto& block : blocks_)
        RUX_SHOW_SLOT(block.get(), slotSize_ * slotsPerBlock_);
}

// Runs under the lock taken by Take. When push_back throws, the block is freed by its unique_ptr
// and the free list is unchanged.
bool TaskSlotPool::AddBlock() noexcept
{
    std::unique_ptr<std::byte[]> block(new (std::nothrow) std::byte[slotSize_ * slotsPerBlock_]);
    if (!block)
        return false;
    try {
        blocks_.push_back(std::move(block));
    } catch (...) {
        return false;
    }
    std::byte* first = blocks_.back().get();
    // Threaded from the last slot down, so slots are taken in address order.
    for (std::size_t index = slotsPerBlock_; index-- > 0;) {
        auto* slot = reinterpret_cast<FreeSlot*>(first + index * slotSize_);
        slot->next = free_;
        free_ = slot;
        RUX_HIDE_SLOT(slot, slotSize_);
    }
    return true;
}

void* TaskSlotPool::Take() noexcept
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (free_ == nullptr && !AddBlock())
        return nullptr;
    FreeSlot* slot = free_;
    // The slot must be unpoisoned before its next pointer is read; Give works in reverse and
    // poisons only after writing it.
    RUX_SHOW_SLOT(slot, slotSize_);
    free_ = slot->next;
    return slot;
}

void TaskSlotPool::Give(void* slot) noexcept
{
    if (slot == nullptr)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    auto* freed = static_cast<FreeSlot*>(slot);
    freed->next = free_;
    free_ = freed;
    RUX_HIDE_SLOT(freed, slotSize_);
}

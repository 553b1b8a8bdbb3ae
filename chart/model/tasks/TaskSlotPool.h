#pragma once
// Memory for objects of one size, handed out in slots carved from large
// blocks. A slot given back goes on a free list and is the next one taken, so
// a project opened after another one reuses the memory of the tasks it
// replaced instead of searching a heap full of their freed pieces. Blocks are
// kept for the life of the pool. Safe to use from several threads.

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class TaskSlotPool {
public:
    // Slots of at least slotSize bytes, slotsPerBlock of them in each block.
    TaskSlotPool(std::size_t slotSize, std::size_t slotsPerBlock);
    ~TaskSlotPool();
    TaskSlotPool(const TaskSlotPool&) = delete;
    TaskSlotPool& operator=(const TaskSlotPool&) = delete;

    // A free slot; null when no new block can be had.
    void* Take() noexcept;
    // Gives back a slot taken from this pool.
    void Give(void* slot) noexcept;

    std::size_t SlotSize() const noexcept { return slotSize_; }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    bool AddBlock() noexcept;

    const std::size_t slotSize_;
    const std::size_t slotsPerBlock_;
    std::mutex mutex_;
    FreeSlot* free_ = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
};

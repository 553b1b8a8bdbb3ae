/*
 * Gives shared objects 32-bit numbers and resolves those numbers back. A number packs a slot index
 * in its low 20 bits and the slot's generation in the 11 bits above. Lookup and removal both go
 * through SlotOf, and removal recycles the slot under a changed generation. One mutex guards the
 * slots, the free list and the count.
 */
#include "platform/base/HandleTable.h"

namespace rux::win {

HandleTable& HandleTable::Instance()
{
    static HandleTable table;
    return table;
}

std::uint32_t HandleTable::Add(std::shared_ptr<HandleObject> object)
{
    if (!object)
        return 0;
    std::lock_guard lock(mutex_);
    std::uint32_t index = 0;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        // The highest index is 0xFFFFF, the largest that fits in 20 bits; beyond it only a freed
        // slot can be given out.
        if (slots_.size() > kIndexMask)
            return 0;
        index = std::uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object = std::move(object);
    ++count_;
    // Slot 5 at generation 3 gives 0x300005.
    return (slot.generation << kIndexBits) | index;
}

// Callers must hold mutex_ and use the pointer only while they do, since Add can grow the vector
// and move its slots.
const HandleTable::Slot* HandleTable::SlotOf(std::uint32_t handle) const
{
    const std::uint32_t index = handle & kIndexMask;
    const std::uint32_t generation = handle >> kIndexBits;
    if (index == 0 || index >= slots_.size())
        return nullptr;
    const Slot& slot = slots_[index];
    return slot.object && slot.generation == generation ? &slot : nullptr;
}

std::shared_ptr<HandleObject> HandleTable::Find(std::uint32_t handle, HandleKind kind) const
{
    std::lock_guard lock(mutex_);
    const Slot* slot = SlotOf(handle);
    if (!slot || slot->object->Kind() != kind)
        return nullptr;
    return slot->object;
}

std::shared_ptr<HandleObject> HandleTable::Find(std::uint32_t handle) const
{
    std::lock_guard lock(mutex_);
    const Slot* slot = SlotOf(handle);
    return slot ? slot->object : nullptr;
}

bool HandleTable::Remove(std::uint32_t handle)
{
    // The mutex is not recursive: an object whose destructor calls back into the table would
    // deadlock if it died under the lock.
    std::shared_ptr<HandleObject> released; // destroyed outside the lock
    std::lock_guard lock(mutex_);
    if (!SlotOf(handle))
        return false;
    const std::uint32_t index = handle & kIndexMask;
    Slot& slot = slots_[index];
    released = std::move(slot.object);
    // A new generation makes every copy of the old handle stale; generation 0 is skipped.
    slot.generation = (slot.generation % kGenerationMask) + 1;
    freeSlots_.push_back(index);
    --count_;
    return true;
}

std::size_t HandleTable::Count() const
{
    std::lock_guard lock(mutex_);
    return count_;
}

} // namespace rux::win

/*
 * Keeps each memory block in a process-wide map from handle to bytes and lock count, and looks
 * handles up there before use. One mutex guards the map and the counts, but not the bytes a caller
 * reaches through a locked pointer.
 */
#include "platform/clipboard/GlobalMemory.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

struct Block {
    std::vector<unsigned char> bytes;
    int locks = 0;
};

struct Blocks {
    std::mutex mutex;
    std::map<HGLOBAL, std::unique_ptr<Block>> live;
};

Blocks& AllBlocks()
{
    static Blocks blocks;
    return blocks;
}

// The caller must hold the mutex, also while using the result.
Block* Find(HGLOBAL handle)
{
    auto found = AllBlocks().live.find(handle);
    return found == AllBlocks().live.end() ? nullptr : found->second.get();
}

} // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t bytes)
{
    auto block = std::make_unique<Block>();
    try {
        block->bytes.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The handle is the block's own address, which stays the same when the pointer moves into the
    // map.
    auto handle = reinterpret_cast<HGLOBAL>(block.get());
    std::lock_guard lock(AllBlocks().mutex);
    AllBlocks().live.emplace(handle, std::move(block));
    return handle;
}

void* GlobalLock(HGLOBAL handle)
{
    std::lock_guard lock(AllBlocks().mutex);
    Block* block = Find(handle);
    if (!block)
        return nullptr;
    ++block->locks;
    // A block of no bytes still gives a pointer, as a successful lock must.
    return block->bytes.empty() ? static_cast<void*>(block) : block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL handle)
{
    std::lock_guard lock(AllBlocks().mutex);
    Block* block = Find(handle);
    if (!block || block->locks == 0)
        return FALSE;
    // A count of 2 falls to 1 and gives TRUE; from 1 it falls to 0 and gives FALSE.
    return --block->locks > 0;
}

std::size_t GlobalSize(HGLOBAL handle)
{
    std::lock_guard lock(AllBlocks().mutex);
    Block* block = Find(handle);
    return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle)
{
    std::lock_guard lock(AllBlocks().mutex);
    // Frees the block whatever its lock count, so pointers into it end here.
    return AllBlocks().live.erase(handle) ? nullptr : handle;
}

#pragma once
// The process-wide table of 32-bit handles. The object model passes windows,
// device contexts, bitmaps and the other drawing objects as 32-bit numbers, which
// cannot hold a pointer here; each such object gets a number from this table.
// A number carries a generation, so a handle whose object is gone, or whose slot
// was reused since, is refused instead of reaching another object.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace rux::win {

enum class HandleKind : std::uint8_t {
    Window = 1,
    DeviceContext,
    Bitmap,
    Font,
    Pen,
    Brush,
    Region,
    ImageList,
    Cursor,
    Icon,
    Menu,
};

// What a handle stands for. The table holds a shared reference; the owner
// removes the handle when the object is destroyed (DestroyWindow, DeleteObject...).
class HandleObject {
public:
    virtual ~HandleObject() = default;
    virtual HandleKind Kind() const = 0;
};

class HandleTable {
public:
    static HandleTable& Instance();

    // A new handle, never 0, with the top bit clear so it stays a positive 32-bit long.
    std::uint32_t Add(std::shared_ptr<HandleObject> object);
    // The object, or null for 0, a stale or unknown handle, or one of another kind.
    std::shared_ptr<HandleObject> Find(std::uint32_t handle, HandleKind kind) const;
    // The object of any kind, or null for 0, a stale or unknown handle.
    std::shared_ptr<HandleObject> Find(std::uint32_t handle) const;
    template <class T>
    std::shared_ptr<T> FindAs(std::uint32_t handle, HandleKind kind) const
    {
        return std::static_pointer_cast<T>(Find(handle, kind));
    }
    // False for a stale or unknown handle.
    bool Remove(std::uint32_t handle);
    std::size_t Count() const;

private:
    struct Slot {
        std::shared_ptr<HandleObject> object;
        std::uint32_t generation = 1;
    };
    static constexpr unsigned kIndexBits = 20;
    static constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
    static constexpr std::uint32_t kGenerationMask = (1u << (31 - kIndexBits)) - 1;

    const Slot* SlotOf(std::uint32_t handle) const;

    mutable std::mutex mutex_;
    std::vector<Slot> slots_{1}; // slot 0 is never used, so no handle is 0
    std::vector<std::uint32_t> freeSlots_;
    std::size_t count_ = 0;
};

} // namespace rux::win

#pragma once
// Bytes read from outside, in storage that is not cleared before it is
// filled: growing the buffer leaves the new bytes as they are, so a read of a
// large file touches its memory once (the read itself), not twice.

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace rux::files {

// Value-initialises nothing: a resized buffer's new elements are left unset.
template <typename T>
class UninitializedAllocator : public std::allocator<T> {
public:
    template <typename U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <typename U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* place) noexcept
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Arguments>
    void construct(U* place, Arguments&&... arguments)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }
};

using ByteBuffer = std::vector<std::uint8_t, UninitializedAllocator<std::uint8_t>>;

} // namespace rux::files

#pragma once
// Bytes read from outside, in storage that is not cleared before it is
// filled: growing the buffer leaves the new bytes as they are, so a read of a
// large file touches its memory once (the read itself), not twice. A large
// buffer is mapped on its own and asks the system for huge pages: a document
// of a hundred megabytes then costs a few dozen page faults, not tens of thousands.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace rux::files {

// From this size on, a buffer is mapped on its own with huge pages advised.
constexpr std::size_t kLargeBufferBytes = std::size_t(4) << 20;

// Memory mapped for a large buffer, and its release; throws std::bad_alloc.
void* MapLargeBuffer(std::size_t bytes);
void UnmapLargeBuffer(void* memory, std::size_t bytes) noexcept;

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
    T* allocate(std::size_t count)
    {
        if (count < kLargeBufferBytes / sizeof(T))
            return std::allocator<T>::allocate(count);
        if (count > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(MapLargeBuffer(count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t count) noexcept
    {
        if (count < kLargeBufferBytes / sizeof(T))
            std::allocator<T>::deallocate(memory, count);
        else
            UnmapLargeBuffer(memory, count * sizeof(T));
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

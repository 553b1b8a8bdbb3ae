#include "platform/oleaut/text/Bstr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

using ByteLength = std::uint32_t;
constexpr std::size_t kPrefixSize = sizeof(ByteLength);
static_assert(kPrefixSize % alignof(OLECHAR) == 0);

// Room for the data rounded up to whole characters plus one zero character,
// so both byte strings and text end in zeros.
std::size_t AllocationSize(std::size_t byteLength)
{
    const std::size_t wholeChars = (byteLength + sizeof(OLECHAR) - 1) / sizeof(OLECHAR);
    return kPrefixSize + (wholeChars + 1) * sizeof(OLECHAR);
}

// A string of the bytes in a new block, or in the block given resized (left as it was on failure).
BSTR AllocateBytes(const void* data, std::size_t byteLength, void* resized = nullptr)
{
    if (byteLength > std::numeric_limits<ByteLength>::max() - 2 * sizeof(OLECHAR))
        return nullptr;
    const std::size_t size = AllocationSize(byteLength);
    auto* block = static_cast<unsigned char*>(std::realloc(resized, size));
    if (!block)
        return nullptr;
    const auto stored = static_cast<ByteLength>(byteLength);
    std::memcpy(block, &stored, kPrefixSize);
    unsigned char* chars = block + kPrefixSize;
    if (data)
        std::memcpy(chars, data, byteLength);
    else
        std::memset(chars, 0, byteLength);
    std::memset(chars + byteLength, 0, size - kPrefixSize - byteLength);
    return reinterpret_cast<BSTR>(chars);
}

unsigned char* BlockOf(BSTR text)
{
    return reinterpret_cast<unsigned char*>(text) - kPrefixSize;
}

} // namespace

BSTR SysAllocString(const OLECHAR* text)
{
    if (!text)
        return nullptr;
    return AllocateBytes(text, std::wcslen(text) * sizeof(OLECHAR));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    if (length > std::numeric_limits<ByteLength>::max() / sizeof(OLECHAR))
        return nullptr;
    return AllocateBytes(text, std::size_t(length) * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(const char* bytes, UINT length)
{
    return AllocateBytes(bytes, length);
}

INT SysReAllocString(BSTR* target, const OLECHAR* text)
{
    if (!target)
        return FALSE;
    BSTR copy = SysAllocString(text);
    if (text && !copy)
        return FALSE;
    SysFreeString(*target);
    *target = copy;
    return TRUE;
}

INT SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length)
{
    if (!target)
        return FALSE;
    const std::size_t oldBytes = SysStringByteLen(*target);
    const auto* source = reinterpret_cast<const unsigned char*>(text);
    const auto* oldChars = reinterpret_cast<const unsigned char*>(*target);
    // A text read from the string itself is copied before the string goes.
    const bool readsItself = *target && source && source >= oldChars && source <= oldChars + oldBytes;
    if (!*target || readsItself) {
        BSTR copy = SysAllocStringLen(text, length);
        if (!copy)
            return FALSE;
        SysFreeString(*target);
        *target = copy;
        return TRUE;
    }
    // The block is resized rather than replaced: a string written over again and again, however its
    // length moves, stays where it is as long as the allocator can keep it there.
    BSTR resized = AllocateBytes(text, std::size_t(length) * sizeof(OLECHAR), BlockOf(*target));
    if (!resized)
        return FALSE;
    *target = resized;
    return TRUE;
}

void SysFreeString(BSTR text)
{
    if (text)
        std::free(BlockOf(text));
}

UINT SysStringByteLen(BSTR text)
{
    if (!text)
        return 0;
    ByteLength length;
    std::memcpy(&length, BlockOf(text), kPrefixSize);
    return length;
}

UINT SysStringLen(BSTR text)
{
    return SysStringByteLen(text) / sizeof(OLECHAR);
}

#pragma once
// Handles of windows and drawing objects (declared in platform/base/HandleTypes.h,
// as the object model's interfaces name them too); their value is the 32-bit
// number the process-wide handle table gave the object (0 is no handle). The
// object model passes these numbers as 32-bit longs: HandleToLong and
// HandleFromLong convert between the two without loss.

#include "platform/base/HandleTypes.h"

#include <cstdint>

// Any drawing object, as SelectObject, DeleteObject and GetObject take it.
using HGDIOBJ = void*;
using HANDLE = void*;
using HMODULE = HINSTANCE;

// Resources named by number rather than by text, as load calls take them.
inline LPCWSTR MAKEINTRESOURCEW(WORD id)
{
    return reinterpret_cast<LPCWSTR>(std::uintptr_t(id));
}
inline bool IS_INTRESOURCE(const void* name)
{
    return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}

// The table number a handle carries.
template <class Handle>
constexpr std::uint32_t HandleNumber(Handle handle)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

template <class Handle>
Handle HandleFromNumber(std::uint32_t number)
{
    return reinterpret_cast<Handle>(static_cast<std::uintptr_t>(number));
}

// A handle as the object model passes it.
template <class Handle>
LONG HandleToLong(Handle handle)
{
    return static_cast<LONG>(HandleNumber(handle));
}

// A handle from the object model's 32-bit long.
template <class Handle>
Handle HandleFromLong(LONG value)
{
    return HandleFromNumber<Handle>(static_cast<std::uint32_t>(value));
}

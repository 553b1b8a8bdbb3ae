#pragma once
// The grid's stored properties as bytes: a 32-bit format version, the extent
// ("_cx", "_cy", raw 32-bit values) and the properties Border, ColCount and
// Editable, each as a variant (16-bit type, then the value in its natural
// size), little-endian and packed. Only plain values are read back: a stored
// object, string or any other type is refused, so a stream never creates
// anything it names.

#include "platform/com/objects/Stream.h"
#include "platform/oleaut/variant/Variant.h"

#include <array>

namespace rux::simplegrid {

inline constexpr DWORD GridStreamVersion = 0x00000710;

// The stored properties in their order, by dispatch id.
inline constexpr std::array<DISPID, 3> StoredPropertyIds = {10, 1, 11};

// Reads exactly count bytes; E_FAIL when the stream ends first, the stream's own error when it fails.
HRESULT ReadExact(ISequentialStream* stream, void* buffer, ULONG count);
HRESULT ReadDword(ISequentialStream* stream, DWORD* value);
HRESULT WriteDword(ISequentialStream* stream, DWORD value);

// A stored VT_BOOL, VT_I2 or VT_I4 into value; E_FAIL for any other type or a short stream.
HRESULT ReadStoredValue(ISequentialStream* stream, VARIANT* value);
// Writes a VT_BOOL, VT_I2 or VT_I4; E_FAIL for any other type.
HRESULT WriteStoredValue(ISequentialStream* stream, const VARIANT& value);

} // namespace rux::simplegrid

#pragma once
// Byte blocks on the clipboard in one call each: the clipboard is opened,
// used and closed on every road out. Reads are bounded: data larger than the
// caller accepts is refused rather than copied.

#include "platform/base/WinHandles.h"
#include "platform/base/WinTypes.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace rux::clipboard {

// Replaces the clipboard's contents by the bytes under the format; false when
// the clipboard cannot be opened or refuses them.
bool PutBytes(HWND owner, UINT format, std::span<const BYTE> bytes);
// The format's bytes, exactly as put; nullopt when absent, when the clipboard
// cannot be opened, or when they are more than limit bytes.
std::optional<std::vector<BYTE>> GetBytes(HWND owner, UINT format, std::size_t limit);

} // namespace rux::clipboard

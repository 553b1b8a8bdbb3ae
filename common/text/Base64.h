#pragma once
// Standard base64 (RFC 4648, section 4: "A-Za-z0-9+/" with "=" padding), in
// one line without line breaks, for GUID texts and stored binary blocks.

#include "platform/base/WinTypes.h"
#include "platform/com/interfaces/Guid.h"

#include <string>
#include <string_view>
#include <vector>

namespace rux::common {

// Appends the encoding of length bytes to text: 4 characters per started
// group of 3 bytes, the last group padded with "=".
void Base64Encode(const BYTE* bytes, int length, std::wstring& text);

// The text that names a GUID in documents: its 16 bytes in memory order,
// encoded; 24 characters ending in "==".
std::wstring Base64GuidText(const GUID& guid);

// Decodes whole groups of four characters; 1 to 3 characters after the last
// whole group are ignored, and a group padded with "=" ends the decoding.
// False, with bytes left empty, when a group holds a character outside the
// alphabet or "=" in its first two places: damaged text is refused, never
// decoded into made-up bytes.
bool Base64Decode(std::wstring_view text, std::vector<BYTE>& bytes);

} // namespace rux::common

#pragma once
// Text copied into a caller's buffer the way window calls do it: as much as
// fits before the terminating null character.

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <string>

namespace rux::win {

// The number of characters copied, without the terminator; 0 for no buffer.
inline std::size_t CopyToBuffer(const std::wstring& text, wchar_t* buffer, std::size_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    const std::size_t count = std::min(text.size(), capacity - 1);
    std::wmemcpy(buffer, text.data(), count);
    buffer[count] = L'\0';
    return count;
}

} // namespace rux::win

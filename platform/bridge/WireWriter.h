#pragma once
// Writes the bridge's message bytes: little-endian numbers of fixed size,
// counted byte strings and GUIDs.

#include "platform/com/interfaces/Guid.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace bridge {

class WireWriter {
public:
    void U8(uint8_t value) { bytes_.push_back(char(value)); }
    void U16(uint16_t value) { Fixed(value); }
    void U32(uint32_t value) { Fixed(value); }
    void I32(int32_t value) { Fixed(uint32_t(value)); }
    void U64(uint64_t value) { Fixed(value); }
    void F64(double value);
    // A 32-bit count, then the bytes.
    void Bytes(std::string_view bytes);
    // A 32-bit count, then the text in UTF-8. False, with nothing written, when
    // a character is not a Unicode scalar value (a surrogate, or past U+10FFFF).
    bool Utf8(std::wstring_view text);
    void Guid(const GUID& guid);

    size_t Size() const { return bytes_.size(); }
    // Drops what was written after the first `size` bytes.
    void Truncate(size_t size) { bytes_.resize(std::min(size, bytes_.size())); }
    const std::string& Data() const { return bytes_; }
    std::string Take() { return std::move(bytes_); }

private:
    template <typename T>
    void Fixed(T value)
    {
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes_.push_back(char(uint8_t(value >> (8 * i))));
    }

    std::string bytes_;
};

} // namespace bridge

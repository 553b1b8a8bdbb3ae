/*
 * Appends values to one growing byte string in the form WireReader decodes. Doubles travel as
 * their 64-bit pattern, and variable-length data is preceded by a 32-bit count.
 */
#include "platform/bridge/WireWriter.h"

#include "platform/base/TextEncoding.h"

#include <cstring>

namespace bridge {

void WireWriter::F64(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    U64(bits);
}

void WireWriter::Bytes(std::string_view bytes)
{
    U32(uint32_t(bytes.size()));
    bytes_.append(bytes);
}

bool WireWriter::Utf8(std::wstring_view text)
{
    // Checked and encoded in one pass; the count is filled in once the bytes are known.
    const size_t countAt = bytes_.size();
    U32(0);
    // Each wchar_t is taken as a whole code point, so surrogates are refused even in pairs.
    for (wchar_t character : text) {
        const auto c = uint32_t(character);
        if (c < 0x80) {
            bytes_.push_back(char(c));
            continue;
        }
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            bytes_.resize(countAt);
            return false;
        }
        rux::AppendUtf8(char32_t(c), bytes_);
    }
    // The placeholder's 4 bytes are not counted: with countAt 10 and U+00E9 encoded as two bytes,
    // the size is 16 and the count 16 - 10 - 4 = 2.
    const uint32_t count = uint32_t(bytes_.size() - countAt - sizeof(uint32_t));
    for (size_t i = 0; i < sizeof count; ++i)
        bytes_[countAt + i] = char(uint8_t(count >> (8 * i)));
    return true;
}

void WireWriter::Guid(const GUID& guid)
{
    U32(guid.Data1);
    U16(guid.Data2);
    U16(guid.Data3);
    for (BYTE b : guid.Data4)
        U8(b);
}

} // namespace bridge

#include "platform/spread/files/ByteStream.h"

#include "platform/base/TextEncoding.h"

#include <cstring>

namespace rux::spread {

void ByteWriter::Raw(std::span<const std::uint8_t> bytes)
{
    for (std::uint8_t byte : bytes)
        bytes_.push_back(byte);
}

void ByteWriter::U32(std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
}

void ByteWriter::VarUInt(std::uint64_t value)
{
    while (value >= 0x80) {
        bytes_.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(value));
}

void ByteWriter::VarInt(std::int64_t value)
{
    VarUInt((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

void ByteWriter::Real(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 64; shift += 8)
        bytes_.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void ByteWriter::Text(const std::wstring& text)
{
    // Code points that UTF-8 cannot carry (lone surrogates) are written as U+FFFD.
    std::optional<std::string> utf8 = rux::Utf8FromWide(text);
    if (!utf8) {
        std::wstring cleaned = text;
        for (wchar_t& c : cleaned)
            if ((c >= 0xD800 && c <= 0xDFFF) || static_cast<std::uint32_t>(c) > 0x10FFFF)
                c = 0xFFFD;
        utf8 = rux::Utf8FromWide(cleaned);
    }
    VarUInt(utf8->size());
    bytes_.insert(bytes_.end(), utf8->begin(), utf8->end());
}

bool ByteReader::U8(std::uint8_t* value)
{
    if (failed_ || at_ >= bytes_.size())
        return Fail();
    *value = bytes_[at_++];
    return true;
}

bool ByteReader::U32(std::uint32_t* value)
{
    if (failed_ || Remaining() < 4)
        return Fail();
    *value = 0;
    for (int i = 0; i < 4; ++i)
        *value |= static_cast<std::uint32_t>(bytes_[at_++]) << (8 * i);
    return true;
}

bool ByteReader::VarUInt(std::uint64_t* value)
{
    *value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        std::uint8_t byte = 0;
        if (!U8(&byte))
            return false;
        *value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return Fail();
}

bool ByteReader::VarInt(std::int64_t* value)
{
    std::uint64_t raw = 0;
    if (!VarUInt(&raw))
        return false;
    *value = static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1);
    return true;
}

bool ByteReader::Int32(std::int32_t* value, std::int32_t low, std::int32_t high)
{
    std::int64_t raw = 0;
    if (!VarInt(&raw))
        return false;
    if (raw < low || raw > high)
        return Fail();
    *value = static_cast<std::int32_t>(raw);
    return true;
}

bool ByteReader::Real(double* value)
{
    if (failed_ || Remaining() < 8)
        return Fail();
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(bytes_[at_++]) << (8 * i);
    std::memcpy(value, &bits, sizeof bits);
    return true;
}

bool ByteReader::Text(std::wstring* text)
{
    std::uint64_t length = 0;
    if (!VarUInt(&length) || length > Remaining())
        return Fail();
    std::string_view utf8(reinterpret_cast<const char*>(bytes_.data() + at_), static_cast<std::size_t>(length));
    std::optional<std::wstring> wide = rux::WideFromUtf8(utf8);
    if (!wide)
        return Fail();
    at_ += static_cast<std::size_t>(length);
    *text = std::move(*wide);
    return true;
}

bool ByteReader::Skip(std::size_t count)
{
    if (failed_ || count > Remaining())
        return Fail();
    at_ += count;
    return true;
}

} // namespace rux::spread

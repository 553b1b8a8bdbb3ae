/*
 * Writes and reads a compact byte format: fixed-width values low byte first, integers in groups of
 * seven bits, and texts as UTF-8 behind their byte length. The writer runs the same calls in
 * different modes, growing its own buffer, filling a given room or just counting, and at_ moves on
 * alike in each. The reader takes values back in the order they were written and checks what
 * remains before it touches the bytes. Once failed_ is set, further reads are refused, so a caller
 * may check late.
 */
#include "platform/spread/files/ByteStream.h"

#include "platform/base/TextEncoding.h"

#include <algorithm>
#include <cstring>

namespace rux::spread {

void ByteWriter::Append(const std::uint8_t* first, std::size_t count)
{
    // With a room of 4, two appends of 3 bytes copy 3 and then 1, yet at_ ends at 6, the size
    // really needed. The at_ test keeps the unsigned subtraction from wrapping once the room is
    // passed.
    if (mode_ == Mode::Grow)
        bytes_.insert(bytes_.end(), first, first + count);
    else if (mode_ == Mode::Fill && at_ <= room_.size())
        std::memcpy(room_.data() + at_, first, std::min(count, room_.size() - at_));
    at_ += count;
}

void ByteWriter::Truncate(std::size_t size)
{
    // Only ever shortens; a size beyond the current end changes nothing.
    at_ = std::min(at_, size);
    if (mode_ == Mode::Grow)
        bytes_.resize(at_);
}

std::span<std::uint8_t> ByteWriter::Written()
{
    if (mode_ == Mode::Grow)
        return bytes_;
    // at_ can lie past the room after an overflow, so the span is cut to the bytes that exist.
    if (mode_ == Mode::Fill)
        return room_.first(std::min(at_, room_.size()));
    return {};
}

void ByteWriter::Raw(std::span<const std::uint8_t> bytes)
{
    Append(bytes.data(), bytes.size());
}

void ByteWriter::U32(std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        U8(static_cast<std::uint8_t>(value >> shift));
}

// Seven bits a byte, lowest group first, with the high bit set while more follow: 300 becomes AC
// 02. Zero still takes one byte.
void ByteWriter::VarUInt(std::uint64_t value)
{
    while (value >= 0x80) {
        U8(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    U8(static_cast<std::uint8_t>(value));
}

// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3.
void ByteWriter::VarInt(std::int64_t value)
{
    VarUInt((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

void ByteWriter::Real(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::uint8_t bytes[8];
    for (int at = 0; at < 8; ++at)
        bytes[at] = static_cast<std::uint8_t>(bits >> (8 * at));
    Append(bytes, sizeof bytes);
}

void ByteWriter::Text(std::wstring_view text)
{
    // The common plain-ASCII text goes straight in; others through UTF-8, with the code points UTF-8
    // cannot carry (lone surrogates) written as U+FFFD.
    if (std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0 && c < 0x80; })) {
        VarUInt(text.size());
        if (mode_ == Mode::Grow) {
            bytes_.insert(bytes_.end(), text.begin(), text.end());
        } else if (mode_ == Mode::Fill && at_ <= room_.size()) {
            // A counting writer only moves on; one filling its room copies what fits.
            const std::size_t fits = std::min(text.size(), room_.size() - at_);
            std::transform(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(fits),
                           room_.begin() + static_cast<std::ptrdiff_t>(at_),
                           [](wchar_t c) { return static_cast<std::uint8_t>(c); });
        }
        at_ += text.size();
        return;
    }
    // The length counts UTF-8 bytes, not characters, so the text must be encoded before its length
    // can be written.
    std::string utf8;
    utf8.reserve(text.size() * 2);
    for (wchar_t c : text) {
        const auto point = static_cast<char32_t>(c);
        rux::AppendUtf8((point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF ? U'\xFFFD' : point, utf8);
    }
    VarUInt(utf8.size());
    Append(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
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
    // Ten groups cover 64 bits; a tenth byte that still announces another ends in failure instead
    // of shifting too far.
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

// Both bounds are inclusive. A number outside them fails with *value untouched, although its bytes
// are already consumed.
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
    // Checked before the view is built, so a damaged length can neither reach past the buffer nor
    // lose bits in the cast.
    if (!VarUInt(&length) || length > Remaining())
        return Fail();
    std::string_view utf8(reinterpret_cast<const char*>(bytes_.data() + at_), static_cast<std::size_t>(length));
    std::optional<std::wstring> wide = rux::WideFromUtf8(utf8);
    if (!wide)
        return Fail();
    // Moves on only after the decoding succeeded; invalid UTF-8 leaves *text as it was.
    at_ += static_cast<std::size_t>(length);
    *text = std::move(*wide);
    return true;
}

bool ByteReader::Skip(std::size_t count)
{
    // Comparing with what remains, not adding to at_, keeps a huge count from overflowing.
    if (failed_ || count > Remaining())
        return Fail();
    at_ += count;
    return true;
}

} // namespace rux::spread

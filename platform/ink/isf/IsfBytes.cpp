/*
 * Reads and writes the primitive values of an ink stream. A reader views bytes it does not own and
 * moves one offset forward through them, so calls must come in stream order. A failed Unsigned may
 * already have moved the offset, while Float, Take and Skip move it only when enough bytes remain.
 */
#include "platform/ink/isf/IsfBytes.h"

#include <cstring>

namespace rux::ink {

std::optional<std::uint64_t> IsfByteReader::Unsigned()
{
    std::uint64_t value = 0;
    for (int group = 0; group < 10; ++group) {
        // Bytes 0xAC 0x02 give 44 + (2 << 7) = 300.
        if (offset_ >= bytes_.size())
            return std::nullopt;
        const std::uint8_t byte = bytes_[offset_++];
        const std::uint64_t bits = byte & 0x7Fu;
        // Nine groups fill 63 bits, so the tenth has room for one bit only.
        if (group == 9 && bits > 1)
            return std::nullopt;
        value |= bits << (7 * group);
        if ((byte & 0x80u) == 0)
            return value;
    }
    return std::nullopt;
}

std::optional<std::int64_t> IsfByteReader::Signed()
{
    const auto value = Unsigned();
    if (!value)
        return std::nullopt;
    // The shift leaves at most 63 bits, so the negation cannot overflow; 11 gives 5, then -5.
    const auto magnitude = static_cast<std::int64_t>(*value >> 1);
    return (*value & 1u) != 0 ? -magnitude : magnitude;
}

std::optional<std::uint8_t> IsfByteReader::Byte()
{
    if (offset_ >= bytes_.size())
        return std::nullopt;
    return bytes_[offset_++];
}

std::optional<float> IsfByteReader::Float()
{
    if (Remaining() < 4)
        return std::nullopt;
    std::uint32_t bits = 0;
    for (int index = 0; index < 4; ++index)
        bits |= static_cast<std::uint32_t>(bytes_[offset_ + index]) << (8 * index);
    // The bits are assembled lowest byte first, whatever the host's byte order.
    offset_ += 4;
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::optional<IsfByteReader> IsfByteReader::Take(std::uint64_t count)
{
    // Compared in 64 bits, before the cast could narrow count.
    if (count > Remaining())
        return std::nullopt;
    IsfByteReader part(bytes_.subspan(offset_, static_cast<std::size_t>(count)));
    offset_ += static_cast<std::size_t>(count);
    return part;
}

bool IsfByteReader::Skip(std::uint64_t count)
{
    return Take(count).has_value();
}

void AppendUnsigned(std::vector<std::uint8_t>& out, std::uint64_t value)
{
    while (value >= 0x80u) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80u));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

void AppendSigned(std::vector<std::uint8_t>& out, std::int64_t value)
{
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                              : static_cast<std::uint64_t>(value);
    AppendUnsigned(out, (magnitude << 1) | (value < 0 ? 1u : 0u));
}

} // namespace rux::ink

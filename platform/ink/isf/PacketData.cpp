/*
 * Converts between packed bits and the integers of one stroke property. Reading checks the
 * algorithm byte and the length, unpacks the bits, undoes the differences if marked, and narrows
 * to 32 bits. Writing does the reverse, with one width for all values of the property.
 */
#include "platform/ink/isf/PacketData.h"

#include <algorithm>

namespace rux::ink {

namespace {

constexpr std::uint8_t kAlgorithmMask = 0xC0;
constexpr std::uint8_t kBitPacked = 0x00;
constexpr std::uint8_t kHuffman = 0x80;
constexpr std::uint8_t kSecondDifferences = 0x20;
constexpr std::uint8_t kWidthMask = 0x1F;

// With width 3, raw 5 becomes 5 ^ 4 = 1, then 1 - 4 = -3. Width 0 returns early because the shift
// would be negative.
std::int64_t SignExtend(std::uint64_t raw, int width)
{
    if (width == 0)
        return 0;
    const std::uint64_t sign = std::uint64_t{1} << (width - 1);
    return static_cast<std::int64_t>(raw ^ sign) - static_cast<std::int64_t>(sign);
}

// Both earlier values start at 0, so the first entry is the value itself: 10, -8, 1 becomes 10,
// 12, 15.
void UndoSecondDifferences(std::vector<std::int64_t>& values)
{
    std::int64_t previous = 0;
    std::int64_t beforePrevious = 0;
    for (std::int64_t& value : values) {
        const std::int64_t restored = value + 2 * previous - beforePrevious;
        beforePrevious = previous;
        previous = restored;
        value = restored;
    }
}

// The smallest two's complement width: 1 for 0 and -1, 4 for 5 and -8.
int SignedWidth(std::int64_t value)
{
    int width = 1;
    while (value < -(std::int64_t{1} << (width - 1)) || value >= (std::int64_t{1} << (width - 1)))
        ++width;
    return width;
}

} // namespace

bool ReadPacketValues(IsfByteReader& reader, std::uint64_t count, std::vector<std::int32_t>* values, std::string* error)
{
    const auto algorithm = reader.Byte();
    if (!algorithm) {
        *error = "packet data ends before its compression byte";
        return false;
    }
    if ((*algorithm & kAlgorithmMask) == kHuffman) {
        *error = "Huffman-compressed packet data is not supported";
        return false;
    }
    if ((*algorithm & kAlgorithmMask) != kBitPacked) {
        *error = "unknown packet compression " + std::to_string(*algorithm);
        return false;
    }
    const int width = *algorithm & kWidthMask;
    // Rounds up to whole bytes: 3 values of 5 bits take 2. Width 0 needs no bytes, so only the
    // caller's limit on count bounds the allocation below.
    const std::uint64_t bytesNeeded = (count * static_cast<std::uint64_t>(width) + 7) / 8;
    if (bytesNeeded > reader.Remaining()) {
        *error = "packet data shorter than its " + std::to_string(count) + " values";
        return false;
    }
    const auto bytes = reader.Rest();
    std::vector<std::int64_t> wide(static_cast<std::size_t>(count));
    std::uint64_t bit = 0;
    for (std::int64_t& value : wide) {
        std::uint64_t raw = 0;
        for (int index = 0; index < width; ++index, ++bit)
            raw = (raw << 1) | ((bytes[bit / 8] >> (7 - bit % 8)) & 1u);
        value = SignExtend(raw, width);
    }
    // Moves past the padding bits too, so the next property starts on a whole byte.
    reader.Skip(bytesNeeded);
    if ((*algorithm & kSecondDifferences) != 0)
        UndoSecondDifferences(wide);
    values->resize(wide.size());
    std::transform(wide.begin(), wide.end(), values->begin(), [](std::int64_t value) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
    });
    return true;
}

void AppendPacketValues(std::vector<std::uint8_t>& out, const std::vector<std::int32_t>& values)
{
    std::vector<std::int64_t> differences(values.size());
    std::int64_t previous = 0;
    std::int64_t beforePrevious = 0;
    int width = 1;
    for (std::size_t index = 0; index < values.size(); ++index) {
        // Callers must keep this within 31 bits, as the width has five bits in the algorithm byte.
        // Coordinates up to 1 << 27 give at most 1 << 29, which needs exactly 31.
        differences[index] = values[index] - 2 * previous + beforePrevious;
        beforePrevious = previous;
        previous = values[index];
        width = std::max(width, SignedWidth(differences[index]));
    }
    // Written even for no values, since the reader expects this byte in any case.
    out.push_back(static_cast<std::uint8_t>(kBitPacked | kSecondDifferences | width));
    std::uint8_t pending = 0;
    int filled = 0;
    // Values 10, 12, 15 give differences 10, -8, 1 at width 5, so the output is 0x25 0x56 0x02.
    for (const std::int64_t value : differences) {
        for (int index = width - 1; index >= 0; --index) {
            pending = static_cast<std::uint8_t>((pending << 1) | ((static_cast<std::uint64_t>(value) >> index) & 1u));
            if (++filled == 8) {
                out.push_back(pending);
                pending = 0;
                filled = 0;
            }
        }
    }
    // Left-aligns the last bits, because the reader takes the highest bit first.
    if (filled != 0)
        out.push_back(static_cast<std::uint8_t>(pending << (8 - filled)));
}

} // namespace rux::ink

/*
 * Decodes little-endian values from a byte view it does not own. Reads claim their bytes through
 * Take, which moves the offset or records the failure; once an error is set, later reads yield
 * zeros or empty results, so callers may read several fields and check Failed once.
 */
#include "platform/bridge/WireReader.h"

#include <cstring>

namespace bridge {

// On success the offset is already past the bytes, so callers look back from it by count.
bool WireReader::Take(size_t count)
{
    if (Failed())
        return false;
    if (count > Left()) {
        Fail("the message ends early (" + std::to_string(count) + " bytes needed at offset " + std::to_string(offset_) +
             ", " + std::to_string(Left()) + " left)");
        return false;
    }
    offset_ += count;
    return true;
}

uint8_t WireReader::U8()
{
    return Take(1) ? uint8_t(bytes_[offset_ - 1]) : 0;
}

double WireReader::F64()
{
    const uint64_t bits = U64();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The view points into the message and is valid only as long as the message's storage.
std::string_view WireReader::Bytes(size_t limit)
{
    const uint32_t size = U32();
    if (size > limit) {
        Fail("a string of " + std::to_string(size) + " bytes is over the bound of " + std::to_string(limit));
        return {};
    }
    if (!Take(size))
        return {};
    return bytes_.substr(offset_ - size, size);
}

GUID WireReader::Guid()
{
    GUID guid{};
    guid.Data1 = U32();
    guid.Data2 = U16();
    guid.Data3 = U16();
    for (BYTE& b : guid.Data4)
        b = U8();
    return guid;
}

uint32_t WireReader::Count(uint32_t limit, size_t minimumSize)
{
    const uint32_t count = U32();
    if (Failed())
        return 0;
    // Dividing avoids an overflowing product: with 10 bytes left and items of 4, 10 / 4 allows 2,
    // so a count of 3 fails.
    if (count > limit || (minimumSize != 0 && count > Left() / minimumSize)) {
        Fail("a count of " + std::to_string(count) + " is over the bound of " + std::to_string(limit) +
             " or the bytes left");
        return 0;
    }
    return count;
}

void WireReader::Fail(const std::string& reason)
{
    if (error_.empty())
        error_ = reason;
}

void WireReader::ExpectEnd()
{
    if (!Failed() && Left() != 0)
        Fail(std::to_string(Left()) + " bytes follow the end of the message");
}

} // namespace bridge

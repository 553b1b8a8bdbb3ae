#pragma once
// Reads the bridge's message bytes, which come from another process: every
// read is checked against what is left, and the first failure is kept with
// its reason; later reads give zeros.

#include "platform/com/interfaces/Guid.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bridge {

class WireReader {
public:
    explicit WireReader(std::string_view bytes) : bytes_(bytes) {}

    uint8_t U8();
    uint16_t U16() { return Fixed<uint16_t>(); }
    uint32_t U32() { return Fixed<uint32_t>(); }
    int32_t I32() { return int32_t(Fixed<uint32_t>()); }
    uint64_t U64() { return Fixed<uint64_t>(); }
    double F64();
    // A 32-bit count, then the bytes; at most `limit` bytes.
    std::string_view Bytes(size_t limit);
    GUID Guid();
    // A count of items of at least `minimumSize` bytes each: refused when more
    // than `limit` or more than the bytes left could hold.
    uint32_t Count(uint32_t limit, size_t minimumSize);

    // Marks the message bad; the first reason stays.
    void Fail(const std::string& reason);
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    size_t Left() const { return bytes_.size() - offset_; }
    // Fails when bytes are left over.
    void ExpectEnd();

private:
    template <typename T>
    T Fixed()
    {
        if (!Take(sizeof(T)))
            return 0;
        T value = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            value |= T(uint8_t(bytes_[offset_ - sizeof(T) + i])) << (8 * i);
        return value;
    }
    bool Take(size_t count);

    std::string_view bytes_;
    size_t offset_ = 0;
    std::string error_;
};

} // namespace bridge

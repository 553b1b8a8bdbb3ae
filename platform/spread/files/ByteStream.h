#pragma once
// Little-endian writing and bounds-checked reading of the workbook file's
// primitive values: fixed integers, variable-length integers, reals and UTF-8 texts.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rux::spread {

class ByteWriter {
public:
    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void U32(std::uint32_t value);
    void VarUInt(std::uint64_t value);
    void VarInt(std::int64_t value);
    void Real(double value);
    void Text(const std::wstring& text);
    void Raw(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Every read fails (and the reader stays failed) when the bytes run out or a value is malformed.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool U8(std::uint8_t* value);
    bool U32(std::uint32_t* value);
    bool VarUInt(std::uint64_t* value);
    bool VarInt(std::int64_t* value);
    // A variable-length integer that must lie in [low, high].
    bool Int32(std::int32_t* value, std::int32_t low, std::int32_t high);
    bool Real(double* value);
    bool Text(std::wstring* text);
    bool Skip(std::size_t count);
    bool AtEnd() const { return at_ == bytes_.size(); }
    std::size_t Remaining() const { return bytes_.size() - at_; }
    std::size_t Position() const { return at_; }
    bool Failed() const { return failed_; }

private:
    bool Fail()
    {
        failed_ = true;
        return false;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

} // namespace rux::spread

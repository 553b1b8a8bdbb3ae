#pragma once
// Little-endian writing and bounds-checked reading of the workbook file's
// primitive values: fixed integers, variable-length integers, reals and UTF-8 texts.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rux::spread {

class ByteWriter {
public:
    // A writer that only counts the bytes it is given, to learn a file's size before it is written.
    enum class Counting { Only };
    ByteWriter() = default;
    explicit ByteWriter(Counting) : counting_(true) {}

    void U8(std::uint8_t value)
    {
        if (counting_)
            ++counted_;
        else
            bytes_.push_back(value);
    }
    void U32(std::uint32_t value);
    void VarUInt(std::uint64_t value);
    void VarInt(std::int64_t value);
    void Real(double value);
    void Text(std::wstring_view text);
    void Raw(std::span<const std::uint8_t> bytes);
    void Reserve(std::size_t size) { bytes_.reserve(size); }
    // Drops what was written after the first `size` bytes.
    void Truncate(std::size_t size)
    {
        if (counting_)
            counted_ = std::min(counted_, size);
        else if (size < bytes_.size())
            bytes_.resize(size);
    }
    bool CountsOnly() const { return counting_; }
    std::size_t Size() const { return counting_ ? counted_ : bytes_.size(); }
    // The bytes written; none for a writer that counts.
    std::vector<std::uint8_t>& Bytes() { return bytes_; }

private:
    void Append(const std::uint8_t* first, std::size_t count);

    std::vector<std::uint8_t> bytes_;
    bool counting_ = false;
    std::size_t counted_ = 0;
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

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
    // Grows bytes of its own.
    ByteWriter() = default;
    explicit ByteWriter(Counting) : mode_(Mode::Count) {}
    // Writes into the room given, of the size a counting writer found; what would pass its end is dropped
    // and Overflowed tells.
    explicit ByteWriter(std::span<std::uint8_t> room) : mode_(Mode::Fill), room_(room) {}

    void U8(std::uint8_t value)
    {
        if (mode_ == Mode::Grow)
            bytes_.push_back(value);
        else if (mode_ == Mode::Fill && at_ < room_.size())
            room_[at_] = value;
        ++at_;
    }
    void U32(std::uint32_t value);
    void VarUInt(std::uint64_t value);
    void VarInt(std::int64_t value);
    void Real(double value);
    void Text(std::wstring_view text);
    void Raw(std::span<const std::uint8_t> bytes);
    void Reserve(std::size_t size) { bytes_.reserve(size); }
    // Drops what was written after the first `size` bytes.
    void Truncate(std::size_t size);
    bool CountsOnly() const { return mode_ == Mode::Count; }
    bool Overflowed() const { return mode_ == Mode::Fill && at_ > room_.size(); }
    std::size_t Size() const { return at_; }
    // The bytes written; none for a writer that counts.
    std::span<std::uint8_t> Written();
    // The bytes of a writer that grows its own.
    std::vector<std::uint8_t>& Bytes() { return bytes_; }

private:
    enum class Mode { Grow, Count, Fill };
    void Append(const std::uint8_t* first, std::size_t count);

    Mode mode_ = Mode::Grow;
    std::vector<std::uint8_t> bytes_;
    std::span<std::uint8_t> room_;
    std::size_t at_ = 0; // the bytes written, or counted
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

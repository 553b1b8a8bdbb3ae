#pragma once
// The byte level of the ink serialised format: unsigned integers in seven-bit
// groups, lowest first, the top bit marking that another group follows; signed
// integers as the unsigned value (magnitude << 1 | sign). The reader never reads
// past its end and refuses integers longer than ten groups or wider than 64 bits.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rux::ink {

class IsfByteReader {
public:
    explicit IsfByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<std::uint64_t> Unsigned();
    std::optional<std::int64_t> Signed();
    std::optional<std::uint8_t> Byte();
    std::optional<float> Float();
    // The next count bytes as a reader of their own; nothing when fewer remain.
    std::optional<IsfByteReader> Take(std::uint64_t count);
    bool Skip(std::uint64_t count);

    std::size_t Offset() const { return offset_; }
    std::size_t Remaining() const { return bytes_.size() - offset_; }
    bool AtEnd() const { return offset_ == bytes_.size(); }
    std::span<const std::uint8_t> Rest() const { return bytes_.subspan(offset_); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

void AppendUnsigned(std::vector<std::uint8_t>& out, std::uint64_t value);
void AppendSigned(std::vector<std::uint8_t>& out, std::int64_t value);

} // namespace rux::ink

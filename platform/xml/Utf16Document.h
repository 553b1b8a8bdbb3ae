#pragma once
// A document in UTF-16LE (byte-order mark FF FE) handed to the parser as
// UTF-8: converted here in one quick pass, several times faster than the
// parser's own conversion. The parser works on UTF-8 inside either way, so it
// reports the same elements, texts, lines and columns.

#include <cstddef>
#include <cstdint>
#include <span>

namespace rux::xml::utf16 {

// Whether the bytes are such a document that may be read as UTF-8: whole code
// units, every surrogate paired, no U+0000, and an XML declaration that names
// UTF-16 or no encoding. Anything else goes to the parser as it is.
bool ReadableAsUtf8(std::span<const std::uint8_t> bytes);

// Whether the start of a document (from its byte-order mark on) is such a
// document as far as it goes: the mark FF FE and a declaration naming UTF-16
// or no encoding. A document read a part at a time is judged by its start.
bool StartsReadableAsUtf8(std::span<const std::uint8_t> head);

// The leading bytes of text (past the mark) that are whole characters such a
// document may hold. A character cut off by the end is left for the next part;
// *invalid is set when a unit that no document may hold comes before the end
// (U+0000, a surrogate without its partner).
std::size_t WholeCharacters(std::span<const std::uint8_t> text, bool* invalid);

// The offset of the first character, past the byte-order mark.
inline constexpr std::size_t kTextStart = 2;

// The bytes ConvertChunk may write for maxUnits code units.
constexpr std::size_t ChunkCapacity(std::size_t maxUnits)
{
    return 3 * maxUnits + 4;
}

// Converts whole characters from offset on, about maxUnits code units, into
// out (of ChunkCapacity(maxUnits) bytes), moves offset past them and answers
// the bytes written. For bytes ReadableAsUtf8 accepted.
std::size_t ConvertChunk(std::span<const std::uint8_t> bytes, std::size_t& offset, std::size_t maxUnits, char* out);

} // namespace rux::xml::utf16

#pragma once
// The published ink serialised format (ISF): reading a stream into strokes and
// writing strokes as a stream. The reader decodes what the format defines for
// strokes (tags, multi-byte integers, drawing attributes, packet data in the
// bit-packed form with or without delta transform) and refuses everything else
// with a reason; it never allocates more than the stream's own size allows.

#include "platform/ink/isf/InkStroke.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rux::ink {

// The strokes of an ISF stream; false with *error naming the cause (a bad byte
// offset, a bound, an unsupported compression) when the stream cannot be read.
bool DecodeIsf(std::span<const std::uint8_t> stream, std::vector<InkStroke>* strokes, std::string* error);

// The ISF stream of the strokes; no strokes give the seven bytes of the empty ink.
std::vector<std::uint8_t> EncodeIsf(const std::vector<InkStroke>& strokes);

} // namespace rux::ink

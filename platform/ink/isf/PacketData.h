#pragma once
// Packet data of one stroke property (all its X values, say): one algorithm
// byte, then the values. Read: the bit-packed form, each value a two's
// complement number of the byte's low five bits, highest bit first, and with
// bit 0x20 the values being second differences (x[i] − 2·x[i−1] + x[i−2]).
// The adaptive Huffman form (top bits 10) and any other form are refused.
// Written: always bit-packed second differences.

#include "platform/ink/isf/IsfBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rux::ink {

// count values from the reader into *values; false with *error for a refused
// algorithm byte or too few bytes.
bool ReadPacketValues(IsfByteReader& reader, std::uint64_t count, std::vector<std::int32_t>* values,
                      std::string* error);

void AppendPacketValues(std::vector<std::uint8_t>& out, const std::vector<std::int32_t>& values);

} // namespace rux::ink

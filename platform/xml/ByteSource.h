#pragma once
// Bytes read a part at a time, for a parse that never holds its whole input:
// a file, an entry of an archive.

#include "platform/base/HResult.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace rux::xml {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills the start of into and says how much through got; 0 at the end. A
    // failure ends the parse with that result.
    virtual HRESULT Read(std::span<std::uint8_t> into, std::size_t* got) = 0;
};

} // namespace rux::xml

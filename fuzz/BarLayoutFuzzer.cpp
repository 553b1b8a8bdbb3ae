// The stored bar layout, read back from the user's settings.

#include "platform/frame/BarLayout.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (auto layout = rux::frame::ReadBarLayout(bytes)) {
        // What is read is written back to the same bytes.
        if (rux::frame::WriteBarLayout(*layout) != bytes)
            __builtin_trap();
    }
    return 0;
}

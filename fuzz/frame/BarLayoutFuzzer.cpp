// The stored bar layout, read back from the user's settings: its envelope and
// the record inside.

#include "platform/frame/BarLayout.h"

#include <cstddef>
#include <cstdint>

namespace {

// A record read is written back to the same bytes.
void CheckRecord(const QByteArray& bytes)
{
    if (auto layout = rux::frame::ReadBarLayout(bytes))
        if (rux::frame::WriteBarLayout(*layout) != bytes)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckRecord(bytes);
    std::wstring why;
    if (auto record = rux::frame::OpenBarLayout(bytes, &why)) {
        // An opened envelope seals its record into the same bytes.
        if (rux::frame::SealBarLayout(*record) != bytes)
            __builtin_trap();
        CheckRecord(*record);
    } else if (why.empty()) {
        __builtin_trap();
    }
    return 0;
}

// The ISF reader: a stream of bytes (first byte even) or ink text (odd). Ink
// that is read must survive being written and read again with the same points.

#include "platform/ink/isf/InkText.h"
#include "platform/ink/isf/IsfCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::size_t PointCount(const std::vector<rux::ink::InkStroke>& strokes)
{
    std::size_t count = 0;
    for (const auto& stroke : strokes)
        count += stroke.points.size();
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::vector<rux::ink::InkStroke> strokes;
    std::string error;
    bool read = false;
    if ((data[0] & 1) == 0) {
        read = rux::ink::DecodeIsf(std::span<const std::uint8_t>(data + 1, size - 1), &strokes, &error);
    } else {
        const std::wstring text(data + 1, data + size);
        read = rux::ink::DecodeInkText(text, &strokes, &error);
    }
    if (!read) {
        if (error.empty() || !strokes.empty())
            std::abort();
        return 0;
    }
    std::vector<rux::ink::InkStroke> again;
    if (!rux::ink::DecodeInkText(rux::ink::EncodeInkText(strokes), &again, &error))
        std::abort();
    std::size_t kept = 0;
    for (const auto& stroke : strokes)
        kept += stroke.points.empty() ? 0 : stroke.points.size();
    if (PointCount(again) != kept)
        std::abort();
    return 0;
}

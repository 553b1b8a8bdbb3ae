/*
 * Deletes the bar pictures when they are replaced or the skin dies, and nulls each slot so
 * clearing twice is harmless.
 */
#include "chart/control/ganttpane/painting/ChartSkin.h"

namespace rux::control {

ChartSkin::~ChartSkin()
{
    ClearParts();
}

void ChartSkin::SetParts(const std::array<HBITMAP, PartCount>& parts)
{
    ClearParts();
    parts_ = parts;
}

void ChartSkin::ClearParts()
{
    for (HBITMAP& part : parts_) {
        if (part != nullptr)
            DeleteObject(part);
        part = nullptr;
    }
}

} // namespace rux::control

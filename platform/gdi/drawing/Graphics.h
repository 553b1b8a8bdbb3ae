#pragma once
// Translucent fills and lines over a device context, blended with what is
// already drawn there and clipped as the device context is: the drawing the
// Windows program did with its image library over background pictures.

#include "platform/gdi/objects/GdiTypes.h"

namespace rux::gdi {

// A colour with opacity: alpha 0 is clear, 255 opaque.
struct ArgbColor {
    BYTE alpha = 255;
    BYTE red = 0;
    BYTE green = 0;
    BYTE blue = 0;
};

class Graphics {
public:
    explicit Graphics(HDC dc) : dc_(dc) {}

    // Fills width x height pixels from (x, y); false for a stale device context.
    bool FillRectangle(ArgbColor color, int x, int y, int width, int height);
    // A line of the given width through both end points, unsmoothed.
    bool DrawLine(ArgbColor color, int width, int x1, int y1, int x2, int y2);

private:
    HDC dc_;
};

} // namespace rux::gdi

/*
 * Turns ink strokes into a small picture on white. Stroke points go from ink units to pixels, the
 * box around them is grown by a margin, and that box sets the picture's size, its scale and the
 * offset the drawing is moved by. Ink kept as text is decoded first and then takes the same path.
 */
#include "app/taskui/printnotes/InkPicture.h"

#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/ink/isf/InkText.h"
#include "platform/ink/overlay/InkRenderer.h"

#include <algorithm>
#include <cmath>

namespace rux::printnotes {

namespace {

constexpr LONG kMargin = 4;

POINT ToPixels(const POINT& point)
{
    return {LONG(std::lround(point.x / ink::kInkUnitsPerPixel)), LONG(std::lround(point.y / ink::kInkUnitsPerPixel))};
}

// The strokes with their points in pixels.
std::vector<ink::InkStroke> PixelStrokes(const std::vector<ink::InkStroke>& strokes)
{
    std::vector<ink::InkStroke> pixels = strokes;
    for (ink::InkStroke& stroke : pixels)
        std::transform(stroke.points.begin(), stroke.points.end(), stroke.points.begin(), ToPixels);
    return pixels;
}

// The box around every point; empty at the origin without points.
RECT Bounds(const std::vector<ink::InkStroke>& pixelStrokes)
{
    // The first point seeds the box; starting from the zero rectangle would pull the origin in.
    // Points (10, 20) and (30, 15) give {10, 15, 30, 20}.
    bool any = false;
    RECT box{};
    for (const ink::InkStroke& stroke : pixelStrokes)
        for (const POINT& point : stroke.points) {
            box = any ? RECT{std::min(box.left, point.x), std::min(box.top, point.y), std::max(box.right, point.x),
                             std::max(box.bottom, point.y)}
                      : RECT{point.x, point.y, point.x, point.y};
            any = true;
        }
    return box;
}

} // namespace

QImage RenderInkPicture(const std::vector<ink::InkStroke>& strokes)
{
    const std::vector<ink::InkStroke> pixels = PixelStrokes(strokes);
    RECT box = Bounds(pixels);
    box = {box.left - kMargin, box.top - kMargin, box.right + kMargin, box.bottom + kMargin};
    // Half size, and never larger than the largest ink picture.
    const double scale = ink::FittingScale(double(box.right) - box.left, double(box.bottom) - box.top, 0.5);
    // Fractions are cut off: a box grown to 28 by 13 gives 14 by 6 at scale 0.5. The floor of 1
    // keeps the bitmap from having an empty side.
    const int width = std::max(1, static_cast<int>((double(box.right) - box.left) * scale));
    const int height = std::max(1, static_cast<int>((double(box.bottom) - box.top) * scale));
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const RECT all{0, 0, width, height};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);
    // Moved by the grown box's corner and scaled; the pen is scaled with the picture.
    ink::DrawPixelStrokes(dc, pixels, POINT{box.left, box.top}, scale);
    // The bitmap is taken out of the device context before it is deleted, as GDI does not delete a
    // selected bitmap.
    SelectObject(dc, previous);
    const QImage* drawn = gdi::BitmapPixels(bitmap);
    // A deep copy, since the bitmap's own pixels go with the bitmap just below.
    QImage picture = drawn ? drawn->copy() : QImage();
    DeleteObject(bitmap);
    DeleteDC(dc);
    return picture;
}

QImage RenderInkTextPicture(const std::wstring& inkText)
{
    std::vector<ink::InkStroke> strokes;
    std::string error;
    if (!ink::DecodeInkText(inkText, &strokes, &error))
        return {};
    return RenderInkPicture(strokes);
}

} // namespace rux::printnotes

/*
 * Draws bars and milestones from the skin's pictures by splitting a bar into two ends and a centre
 * and blitting each span. StretchPart fits a whole picture to its span, while CopyPart copies
 * pixels one to one, or hands over to StretchPart when printing. Both hold the picture in a
 * PictureDc during the blit and pass the span through ClipSpan, so a missing picture or an empty
 * span draws nothing. The skin keeps its own pictures; a bitmap from TintImage belongs to the
 * caller.
 */
#include "chart/control/ganttpane/painting/SkinPainter.h"

#include "chart/control/ganttpane/painting/PictureDc.h"

#include <algorithm>

namespace rux::control {

namespace {

// The bytes are promoted to int, so the difference may be negative. The result stays between the
// two values and fits a BYTE: pixel 0 with colour 255 gives 255 - 127 = 128.
BYTE Halfway(BYTE pixel, BYTE color)
{
    return static_cast<BYTE>(color + (pixel - color) / 2);
}

// A stretch mode for the time of a drawing.
class StretchModeScope {
public:
    StretchModeScope(HDC dc, int mode) : dc_(dc), previous_(SetStretchBltMode(dc, mode)) {}
    ~StretchModeScope()
    {
        // SetStretchBltMode returns 0 on failure, in which case there is no earlier mode to
        // restore.
        if (previous_ != 0)
            SetStretchBltMode(dc_, previous_);
    }
    StretchModeScope(const StretchModeScope&) = delete;
    StretchModeScope& operator=(const StretchModeScope&) = delete;

private:
    HDC dc_;
    int previous_;
};

} // namespace

LONG SkinPainter::GroupBarHeight() const
{
    return PictureDc::PictureSize(skin_.PartBitmap(ChartSkin::GroupLeft)).cy;
}

SkinPainter::Split SkinPainter::SplitBar(const RECT& bar, ChartSkin::Part left, ChartSkin::Part right) const
{
    const SIZE leftSize = PictureDc::PictureSize(skin_.PartBitmap(left));
    const SIZE rightSize = PictureDc::PictureSize(skin_.PartBitmap(right));
    // Integer division keeps the scale whole, and the left picture's scale serves the right end
    // too. A bar over x 20..120, 12 high, with a 3 x 6 left and a 4 x 6 right picture gets scale
    // 2, so a = 26 and b = 112. Scale 0 leaves both ends empty.
    const LONG scale = leftSize.cy > 0 ? (bar.bottom - bar.top) / leftSize.cy : 0;
    const LONG middle = (bar.left + bar.right) / 2;
    const LONG a = bar.left + scale * leftSize.cx;
    // A left end reaching past the middle gives up the centre: both ends are squeezed to meet at
    // the middle.
    if (a > middle)
        return {middle, middle};
    return {a, bar.right - scale * rightSize.cx};
}

// Narrows the caller's span in place and tells whether anything is left. A span wholly outside the
// limits comes out reversed, which the comparison rejects.
bool SkinPainter::ClipSpan(LONG& x0, LONG& x1) const
{
    if (print_)
        return x1 > x0;
    x0 = std::max(x0, LONG{-1});
    x1 = std::min(x1, clipRight_);
    return x1 > x0;
}

void SkinPainter::StretchPart(HBITMAP picture, LONG x0, LONG x1, const RECT& bar) const
{
    const PictureDc source(picture);
    if (source.Dc() == nullptr || !ClipSpan(x0, x1))
        return;
    // The source is the whole picture even when the span was clipped; only the target width
    // shrinks.
    StretchBlt(dc_, x0, bar.top, x1 - x0, bar.bottom - bar.top, source.Dc(), 0, 0, source.Size().cx, source.Size().cy,
               SRCCOPY);
}

void SkinPainter::CopyPart(HBITMAP picture, LONG x0, LONG x1, const RECT& box) const
{
    if (print_) {
        StretchPart(picture, x0, x1, box);
        return;
    }
    const PictureDc source(picture);
    // ClipSpan changes x0, so the unclipped start is kept to work out how many picture columns
    // were cut off. A start of -3 becomes -1, and copying begins at source column 2.
    const LONG left = x0;
    if (source.Dc() == nullptr || !ClipSpan(x0, x1))
        return;
    const LONG sourceX = x0 - left;
    // Limits the copy to the columns left in the picture. This goes negative when clipping skipped
    // more columns than the picture has, hence the check before the blit.
    const LONG width = std::min(x1 - x0, source.Size().cx - sourceX);
    const LONG height = std::min(box.bottom - box.top, source.Size().cy);
    if (width > 0 && height > 0)
        BitBlt(dc_, x0, box.top, width, height, source.Dc(), sourceX, 0, SRCCOPY);
}

void SkinPainter::DrawSkinnedBar(const RECT& bar, COLORREF color) const
{
    const Split split = SplitBar(bar, ChartSkin::BarLeft, ChartSkin::BarRight);
    const struct {
        ChartSkin::Part part;
        LONG x0, x1;
    } parts[] = {{ChartSkin::BarLeft, bar.left, split.a},
                 {ChartSkin::BarCenter, split.a, split.b},
                 {ChartSkin::BarRight, split.b, bar.right}};
    const StretchModeScope halftone(dc_, HALFTONE);
    for (const auto& part : parts) {
        // Skips empty parts before a tinted copy is made for nothing.
        if (part.x1 <= part.x0)
            continue;
        HBITMAP tinted = TintImage(skin_.PartBitmap(part.part), color);
        StretchPart(tinted, part.x0, part.x1, bar);
        // StretchPart has already released the bitmap from its context by the time it returns, so
        // it can be deleted here.
        if (tinted != nullptr)
            DeleteObject(tinted);
    }
}

void SkinPainter::DrawSkinnedGroupBar(const RECT& bar) const
{
    const Split split = SplitBar(bar, ChartSkin::GroupLeft, ChartSkin::GroupRight);
    if (split.a > bar.left)
        CopyPart(skin_.PartBitmap(ChartSkin::GroupLeft), bar.left, split.a, bar);
    if (split.b > split.a) {
        const StretchModeScope halftone(dc_, HALFTONE);
        StretchPart(skin_.PartBitmap(ChartSkin::GroupCenter), split.a, split.b, bar);
    }
    if (bar.right > split.b)
        CopyPart(skin_.PartBitmap(ChartSkin::GroupRight), split.b, bar.right, bar);
}

void SkinPainter::DrawMilestoneImage(const RECT& box) const
{
    CopyPart(skin_.PartBitmap(ChartSkin::Milestone), box.left, box.right, box);
}

HBITMAP SkinPainter::TintImage(HBITMAP picture, COLORREF color)
{
    const PictureDc source(picture);
    const SIZE size = source.Size();
    if (source.Dc() == nullptr || size.cx <= 0 || size.cy <= 0)
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (copy == nullptr)
        return nullptr;
    {
        // The inner scope ends the selection before copy is returned, leaving the caller free to
        // select it into another context.
        const PictureDc target(copy);
        if (target.Dc() == nullptr) {
            DeleteObject(copy);
            return nullptr;
        }
        BitBlt(target.Dc(), 0, 0, size.cx, size.cy, source.Dc(), 0, 0, SRCCOPY);
    }
    // Rows of 32-bit pixels with no padding: blue, green, red, unused.
    BYTE* pixel = static_cast<BYTE*>(bits);
    for (LONG i = 0; i < size.cx * size.cy; ++i, pixel += 4) {
        pixel[0] = Halfway(pixel[0], GetBValue(color));
        pixel[1] = Halfway(pixel[1], GetGValue(color));
        pixel[2] = Halfway(pixel[2], GetRValue(color));
    }
    return copy;
}

} // namespace rux::control

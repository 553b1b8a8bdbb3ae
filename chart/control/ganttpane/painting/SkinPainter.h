#pragma once
// Bars drawn from the skin's pictures: a task bar from its left, centre and
// right pictures tinted with the bar colour, a group bar from the group
// pictures as they are, a milestone from its picture. The ends are scaled by
// the whole number of times the left picture fits the bar's height (none when
// it is taller) and the centre stretches over what lies between them.

#include "chart/control/ganttpane/painting/ChartSkin.h"

namespace rux::control {

class SkinPainter {
public:
    // Parts are cut off left of x = -1 and right of clipRight, so that very
    // long bars are not stretched over huge extents.
    SkinPainter(const ChartSkin& skin, HDC dc, LONG clipRight) : skin_(skin), dc_(dc), clipRight_(clipRight) {}
    // On paper every part is stretched into its box and nothing is cut off.
    static SkinPainter ForPrint(const ChartSkin& skin, HDC dc)
    {
        SkinPainter painter(skin, dc, 0);
        painter.print_ = true;
        return painter;
    }

    // Task bars need the bar-left picture, groups the group-left one,
    // milestones the milestone one; without it the shape is drawn instead.
    bool Has(ChartSkin::Part part) const { return skin_.PartBitmap(part) != nullptr; }
    // The height of a skinned group bar: that of the group-left picture.
    LONG GroupBarHeight() const;

    void DrawSkinnedBar(const RECT& bar, COLORREF color) const;
    // The ends copied unscaled from their pictures' top-left corners, the centre stretched.
    void DrawSkinnedGroupBar(const RECT& bar) const;
    // The milestone picture unscaled from its top-left corner, cut to the box.
    void DrawMilestoneImage(const RECT& box) const;

    // A copy of the picture in which every channel of every pixel p becomes
    // c + (p - c) / 2, truncated toward zero: halfway to the colour, rounded
    // toward it. Null when the picture is null or cannot be read.
    static HBITMAP TintImage(HBITMAP picture, COLORREF color);

private:
    struct Split {
        LONG a; // where the left part ends and the centre begins
        LONG b; // where the centre ends and the right part begins
    };
    Split SplitBar(const RECT& bar, ChartSkin::Part left, ChartSkin::Part right) const;
    bool ClipSpan(LONG& x0, LONG& x1) const;
    void StretchPart(HBITMAP picture, LONG x0, LONG x1, const RECT& bar) const;
    void CopyPart(HBITMAP picture, LONG x0, LONG x1, const RECT& box) const;

    const ChartSkin& skin_;
    HDC dc_;
    LONG clipRight_;
    bool print_ = false;
};

} // namespace rux::control

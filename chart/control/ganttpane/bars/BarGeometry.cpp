/*
 * Computes where a bar lies inside its row's rectangle, and its colours and text, from a
 * TaskBarRecord and a set of sizes. Nothing is drawn or stored here, so screen and print share the
 * same arithmetic.
 */
#include "chart/control/ganttpane/bars/BarGeometry.h"

namespace rux::control {

namespace BarGeometry {

namespace {

RECT CentredInRow(const TaskBarRecord& record, LONG height)
{
    // A row from 0 to 20 with a 12 pixel bar gives top 4 and bottom 16.
    const LONG top = record.rect.top + (record.rect.bottom - record.rect.top - height) / 2;
    return {record.rect.left, top, record.rect.right, top + height};
}

} // namespace

RECT BarRect(const TaskBarRecord& record, const ChartSizes& sizes)
{
    switch (record.Kind()) {
    case BarKind::Group: return CentredInRow(record, sizes.groupBar);
    case BarKind::Task: return CentredInRow(record, sizes.taskBar);
    case BarKind::Milestone: break;
    }
    // A square around the milestone's day and row middle: 9 x 9 on screen.
    const LONG x = record.rect.left;
    const LONG y = record.rect.top + (record.rect.bottom - record.rect.top) / 2;
    // Right and bottom are exclusive, hence the + 1: half sizes of 4 make 4 + 1 + 4 = 9 pixels.
    return {x - sizes.milestoneHalfX, y - sizes.milestoneHalfY, x + sizes.milestoneHalfX + 1,
            y + sizes.milestoneHalfY + 1};
}

LONG ProgressRight(const RECT& bar, LONG percent)
{
    // One pixel is kept free at each end. A bar from 10 to 110 at 40% gives 11 + 98 * 40 / 100 =
    // 50; 100% gives 109.
    return bar.left + 1 + (bar.right - bar.left - 2) * percent / 100;
}

COLORREF TaskFillColor(const TaskBarRecord& record, bool criticalPathShown)
{
    COLORREF color = record.color == kDefaultColorMarker ? kDefaultBarColor : record.color;
    if (criticalPathShown)
        color = kDefaultBarColor;
    // Tested last so that critical red wins over both the record's colour and the default.
    if (record.critical)
        color = kCriticalBarColor;
    return color;
}

LONG ColorLuminance(COLORREF color)
{
    // The weights add up to 1, so the result stays within 0 to 255.
    return static_cast<LONG>(0.3 * GetRValue(color) + 0.45 * GetGValue(color) + 0.25 * GetBValue(color));
}

COLORREF ProgressColor(COLORREF fill)
{
    return ColorLuminance(fill) > 55 ? RGB(0, 0, 0) : RGB(192, 192, 192);
}

std::wstring BarText(const TaskBarRecord& record)
{
    if (record.percentComplete == 0)
        return record.label;
    return L"[" + std::to_wstring(record.percentComplete) + L"%] " + record.label;
}

} // namespace BarGeometry

} // namespace rux::control

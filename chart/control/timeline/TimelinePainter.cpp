/*
 * Paints the timeline into a device context: background first, then the period band above and the
 * subperiod band below, then an optional frame. Draw selects the pen and fonts that the band
 * methods rely on and puts the caller's pen and font back at the end. The last cell of each list
 * is not drawn; its x only closes the cell before it.
 */
#include "chart/control/timeline/TimelinePainter.h"

namespace rux::control {

void TimelinePainter::Draw(HDC dc, const RECT& rect, const TimelineCells& cells, const TimelineLook& look,
                           int highlighted)
{
    FillRect(dc, &rect, look.faceBrush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look.textColor);
    SetBkColor(dc, look.faceColor);
    HGDIOBJ oldPen = SelectObject(dc, look.linePen);
    HGDIOBJ oldFont = SelectObject(dc, look.boldFont);
    DrawPeriodBand(dc, rect, cells, look);
    SelectObject(dc, look.normalFont);
    DrawSubperiodBand(dc, rect, cells, look, highlighted);
    if (look.framed) {
        // The null brush keeps Rectangle from filling its inside, which would paint over both
        // bands.
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
        SelectObject(dc, oldBrush);
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
}

void TimelinePainter::DrawPeriodBand(HDC dc, const RECT& rect, const TimelineCells& cells, const TimelineLook& look)
{
    const int height = (rect.bottom - rect.top) / 2;
    const int bottom = rect.top + height - 1;
    // Adding one to the index, not taking one from the unsigned size, keeps an empty list from
    // wrapping round.
    for (std::size_t index = 0; index + 1 < cells.periods.size(); ++index) {
        const int x = rect.left + cells.periods[index].x;
        MoveToEx(dc, x, rect.top, nullptr);
        LineTo(dc, x, bottom);
        DrawLabel(dc, cells.periods[index].label, x, rect.left + cells.periods[index + 1].x, rect.top, bottom, look);
    }
    MoveToEx(dc, rect.left, bottom, nullptr);
    LineTo(dc, rect.right, bottom);
}

void TimelinePainter::DrawSubperiodBand(HDC dc, const RECT& rect, const TimelineCells& cells, const TimelineLook& look,
                                        int highlighted)
{
    // For a rect from 0 to 41 the upper band ends at 19 and this one runs from 20 to 40.
    const int top = rect.top + (rect.bottom - rect.top) / 2;
    const int bottom = rect.bottom - 1;
    for (std::size_t index = 0; index + 1 < cells.subperiods.size(); ++index) {
        const int x = rect.left + cells.subperiods[index].x;
        const int next = rect.left + cells.subperiods[index + 1].x;
        if (static_cast<int>(index) == highlighted) {
            // The shade has to go down before the line and the label, or it would cover them.
            const RECT cell{x, top, next, bottom};
            HBRUSH shade = CreateSolidBrush(RGB(0xAA, 0xAA, 0xAA));
            FillRect(dc, &cell, shade);
            DeleteObject(shade);
        }
        MoveToEx(dc, x, top, nullptr);
        LineTo(dc, x, bottom);
        DrawLabel(dc, cells.subperiods[index].label, x, next, top, bottom, look);
    }
    MoveToEx(dc, rect.left, bottom, nullptr);
    LineTo(dc, rect.right, bottom);
}

void TimelinePainter::DrawLabel(HDC dc, const std::wstring& label, int left, int right, int top, int bottom,
                                const TimelineLook& look)
{
    // DrawTextW clips to this box, so a long label is cut at the next cell's edge.
    RECT box{left + look.textIndent, top, right, bottom};
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &box, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

} // namespace rux::control

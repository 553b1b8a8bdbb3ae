#pragma once
// Draws the two bands of the timeline from its cells into a device context.

#include "chart/control/timeline/TimelineCells.h"
#include "platform/gdi/objects/Gdi.h"

namespace rux::control {

struct TimelineLook {
    HPEN linePen = nullptr;
    HBRUSH faceBrush = nullptr;
    COLORREF textColor = 0;
    COLORREF faceColor = 0;
    HFONT boldFont = nullptr;
    HFONT normalFont = nullptr;
    int textIndent = 2;  // pixels from a cell's edge to its label
    bool framed = false; // printing frames the whole rectangle
};

class TimelinePainter {
public:
    // highlighted: index of the subperiod cell to shade, or -1.
    static void Draw(HDC dc, const RECT& rect, const TimelineCells& cells, const TimelineLook& look, int highlighted);

private:
    static void DrawPeriodBand(HDC dc, const RECT& rect, const TimelineCells& cells, const TimelineLook& look);
    static void DrawSubperiodBand(HDC dc, const RECT& rect, const TimelineCells& cells, const TimelineLook& look,
                                  int highlighted);
    static void DrawLabel(HDC dc, const std::wstring& label, int left, int right, int top, int bottom,
                          const TimelineLook& look);
};

} // namespace rux::control

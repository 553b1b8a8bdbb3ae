#pragma once
// Draws the chart area from a layout: background with subperiod shading,
// period lines and project markers, then the links, then bars and labels.
// With a skin, bars come from its pictures and the background picture lies
// under the shading, which is then drawn translucent.

#include "chart/control/ganttpane/bars/ChartLayout.h"
#include "chart/control/ganttpane/bars/ChartSizes.h"
#include "chart/control/ganttpane/painting/ChartDrawingTools.h"
#include "chart/control/ganttpane/painting/SkinPainter.h"

#include <optional>

struct ITimelinePeriodEnum;
struct ITimelineSubperiodEnum;

namespace rux::control {

struct ChartTimeCells {
    RuxTimelineSubperiodType subperiod = stDay;
    ITimelineSubperiodEnum* cells = nullptr; // may be null: no shading
    ITimelinePeriodEnum* periods = nullptr;  // may be null: no period lines
    ChartDateScale scale;
};

// The pictures drawn: the skin parts and the background picture.
struct ChartPictures {
    const ChartSkin* skin = nullptr; // null: GDI shapes on white
    // The drawing's width: skin parts are cut off beyond it or the device's
    // width, whichever is larger.
    LONG width = 0;
};

class ChartPainter {
public:
    explicit ChartPainter(const ChartDrawingTools& tools, ChartPictures pictures = {}, ChartSizes sizes = {})
        : tools_(tools), pictures_(pictures), sizes_(sizes)
    {
    }

    // Background, links, bars and labels into rect, rows offset by rect.top.
    void DrawChart(HDC dc, const RECT& rect, const ChartLayout& layout, const ChartTimeCells& time) const;
    void DrawBackground(HDC dc, const RECT& rect, const ChartLayout& layout, const ChartTimeCells& time) const;
    void DrawLinks(HDC dc, const RECT& rect, const ChartLayout& layout) const;
    void DrawBarsAndLabels(HDC dc, const RECT& rect, const ChartLayout& layout) const;
    // One bar with its rows shifted down by yOffset.
    void DrawTaskBar(HDC dc, const TaskBarRecord& record, LONG yOffset, bool criticalPathShown) const;

private:
    bool DrawBackgroundPicture(HDC dc, const RECT& rect) const;
    void DrawShading(HDC dc, const RECT& rect, const ChartTimeCells& time, bool translucent) const;
    void DrawPeriodLines(HDC dc, const RECT& rect, const ChartTimeCells& time) const;
    void DrawProjectMarkers(HDC dc, const RECT& rect, const ChartLayout& layout, const ChartTimeCells& time) const;
    // A skin painter when the skin has the picture a bar kind needs.
    std::optional<SkinPainter> Skins(HDC dc, ChartSkin::Part needed) const;
    void DrawTaskShape(HDC dc, const TaskBarRecord& record, const RECT& row, const RECT& bar,
                       bool criticalPathShown) const;
    void DrawGroupBracket(HDC dc, const RECT& bar) const;
    void DrawMilestone(HDC dc, LONG x, LONG y) const;
    void DrawLabel(HDC dc, const TaskBarRecord& record, LONG yOffset) const;

    const ChartDrawingTools& tools_;
    ChartPictures pictures_;
    ChartSizes sizes_;
};

} // namespace rux::control

#pragma once
// Draws the chart area from a layout: background with subperiod shading,
// period lines and project markers, then the links, then bars and labels.

#include "ChartDrawingTools.h"
#include "ChartLayout.h"

struct ITimelinePeriodEnum;
struct ITimelineSubperiodEnum;

struct ChartTimeCells {
    RuxTimelineSubperiodType subperiod = stDay;
    ITimelineSubperiodEnum* cells = nullptr;    // may be null: no shading
    ITimelinePeriodEnum* periods = nullptr;     // may be null: no period lines
    ChartDateScale scale;
};

class ChartPainter {
public:
    explicit ChartPainter(const ChartDrawingTools& tools) : tools_(tools) {}

    // Background, links, bars and labels into rect, rows offset by rect.top.
    void DrawChart(HDC dc, const RECT& rect, const ChartLayout& layout, const ChartTimeCells& time) const;
    void DrawBackground(HDC dc, const RECT& rect, const ChartLayout& layout, const ChartTimeCells& time) const;
    void DrawLinks(HDC dc, const RECT& rect, const ChartLayout& layout) const;
    void DrawBarsAndLabels(HDC dc, const RECT& rect, const ChartLayout& layout) const;
    // One bar with its rows shifted down by yOffset.
    void DrawTaskBar(HDC dc, const TaskBarRecord& record, LONG yOffset, bool criticalPathShown) const;

private:
    void DrawShading(HDC dc, const RECT& rect, const ChartTimeCells& time) const;
    void DrawPeriodLines(HDC dc, const RECT& rect, const ChartTimeCells& time) const;
    void DrawProjectMarkers(HDC dc, const RECT& rect, const ChartLayout& layout, const ChartTimeCells& time) const;
    void DrawGroupBracket(HDC dc, const RECT& bar) const;
    void DrawMilestone(HDC dc, LONG x, LONG y) const;
    void DrawLabel(HDC dc, const TaskBarRecord& record, LONG yOffset) const;

    const ChartDrawingTools& tools_;
};

#pragma once
// The pens, brushes and font the chart is drawn with, made once per pane and
// deleted with it.

#include "platform/gdi/objects/Gdi.h"

namespace rux::control {

class ChartDrawingTools {
public:
    ChartDrawingTools();
    ~ChartDrawingTools();
    ChartDrawingTools(const ChartDrawingTools&) = delete;
    ChartDrawingTools& operator=(const ChartDrawingTools&) = delete;

    HBRUSH background;
    HBRUSH shading[3]; // subperiod classes 1, 2, 3
    HPEN periodLine;
    HPEN cellLine;
    HPEN projectMarker;
    HPEN link;
    HPEN outline;
    HBRUSH darkBarProgress;
    HBRUSH lightBarProgress;
    HPEN groupBracket;
    HPEN milestone;
    HFONT label;
    bool ownLabelFont;
};

} // namespace rux::control

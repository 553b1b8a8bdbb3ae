#pragma once
// Prints the chart page by page: the task tree's rows, the tree's header box,
// the header and footer texts and the page frame are drawn here; the timeline
// and the bars are drawn by the chart pane into the rectangles this class
// gives it in millimetres. Prepare makes the print state, End frees it.

#include "chart/control/chartcontrol/printing/ChartPrintLayout.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/base/WinHandles.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/gdi/objects/GdiTypes.h"

#include <string>
#include <vector>

namespace rux::control {

struct PrintedTask {
    CComPtr<ITask> task;
    int depth = 0;
    bool hasSubtasks = false;
    HBITMAP inkName = nullptr; // the tree's picture of an ink name, not owned
};

struct ChartPrintJob {
    ChartPrintSettings settings;
    bool frame = false;
    std::wstring header, footer, title;
    double treeRatio = 0.3; // the tree's share of the two panes' width on screen
    std::vector<PrintedTask> tasks;
};

class ChartPrinter {
public:
    ChartPrinter() = default;
    ~ChartPrinter() { End(); }
    ChartPrinter(const ChartPrinter&) = delete;
    ChartPrinter& operator=(const ChartPrinter&) = delete;

    // The layout and print objects for dc; the pane prepares its own part.
    HRESULT Prepare(HDC dc, ChartPrintJob job, IGanttChartPane* pane, LONG& pageCount);
    // S_FALSE for a page without tasks; a failure of the pane's print calls.
    HRESULT PrintPage(HDC dc, LONG page);
    void End();

    bool Prepared() const { return prepared_; }
    const ChartPrintLayout& Layout() const { return layout_; }
    void SetTemplates(std::wstring header, std::wstring footer);

private:
    void CreateObjects();
    void ReleaseObjects();
    void DrawHeaderBox(HDC dc, LONG left, LONG top) const;
    void DrawTreeRows(HDC dc, LONG first, LONG last, LONG left, LONG right, LONG top) const;
    void DrawTreeRow(HDC dc, const PrintedTask& row, LONG left, LONG right, LONG y) const;
    void DrawTemplate(HDC dc, const std::wstring& text, LONG page, const RECT& mm) const;
    double PaneFactor() const;

    ChartPrintJob job_;
    ChartPrintLayout layout_;
    CComPtr<IGanttChartPane> pane_;
    bool prepared_ = false;
    HPEN shadowPen_ = nullptr;
    HPEN blackPen_ = nullptr;
    HBRUSH faceBrush_ = nullptr;
    HFONT rowFont_ = nullptr;
    HFONT headerFont_ = nullptr;
    HBITMAP icons_ = nullptr;
};

} // namespace rux::control

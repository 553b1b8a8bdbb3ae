#pragma once
// How the chart is cut into printed pages: the project is one strip (tree on
// the left, chart on the right, timeline above) cut into pages across and
// down. Lengths are whole millimetres; the row height and the sizes of the
// strip follow the scale mode (n pages across at n times the size) or the fit
// mode (the rows fill a number of pages down).

#include "platform/base/HResult.h"
#include "platform/base/WinTypes.h"

#include <string>

namespace rux::control {

struct ChartPrintSettings {
    SHORT pagesAcross = 1;
    SHORT fitPagesAcross = 1;
    SHORT fitPagesDown = 1;
    bool scaleMode = true;
    bool timelineOnEveryPage = false;
};

struct PageMetrics {
    LONG widthMm = 0, heightMm = 0;
    LONG widthPx = 0, heightPx = 0;

    LONG X(double mm) const; // to pixels, to the nearest one
    LONG Y(double mm) const;
};

struct ChartPrintLayout {
    static constexpr LONG kMargin = 10; // each side
    PageMetrics page;
    LONG header = 0, footer = 0; // heights
    LONG pageWidth = 0;          // P
    LONG totalWidth = 0;         // T: the strip
    LONG pageHeight = 0;         // PH
    LONG treeWidth = 0, chartWidth = 0;
    LONG timeline = 0, row = 0, gap = 0;
    LONG rowsPerPage = 0;
    LONG timelineRows = 0; // A: rows the timeline takes on the first page row
    LONG across = 1;
    LONG pageCount = 0;
    double factor = 1; // k: fit mode's scale of every size
    double scale = 1;  // of printed sizes: pages across, or k
    bool everyPage = false;

    // E_FAIL when no row fits on a page, or in fit mode without tasks.
    static HRESULT Compute(const ChartPrintSettings& settings, const PageMetrics& page, LONG headerLines,
                           LONG footerLines, double treeRatio, LONG taskCount, ChartPrintLayout& layout);
};

// The rows of one page and where its strip starts.
struct PrintedPage {
    bool empty = true; // no task on it
    bool withTimeline = false;
    LONG column = 1, pageRow = 1;
    LONG first = 0, last = -1; // task indices
    LONG offset = 0;           // X: the page's left in the strip
    LONG rows = 0;             // R of this page
};

PrintedPage PageOf(const ChartPrintLayout& layout, LONG page, LONG taskCount);

// Header and footer templates: "//" a slash, "/n" a new line, "/pc" the page
// count, "/p" the page number.
LONG TemplateLineCount(const std::wstring& text);
std::wstring ExpandTemplate(const std::wstring& text, LONG page, LONG pageCount);

} // namespace rux::control

/*
 * Turns print settings and a page size in millimetres into a layout, then answers which tasks and
 * which slice of the strip fall on a given page. Compute fills the layout once; PageOf reads it
 * for each page and needs the same task count to agree with pageCount. TemplateLineCount gives the
 * line counts from which Compute reserves header and footer height, and ExpandTemplate makes the
 * text printed there. PageMetrics converts to pixels at the time of drawing.
 */
#include "chart/control/chartcontrol/printing/ChartPrintLayout.h"

#include <algorithm>
#include <cmath>

namespace rux::control {

namespace {

LONG Round(double value)
{
    return static_cast<LONG>(std::trunc(value + 0.5));
}

// Page counts come from settings files and automation: a divisor is at least 1.
LONG AtLeastOne(SHORT value)
{
    return std::max<LONG>(1, value);
}

} // namespace

LONG PageMetrics::X(double mm) const
{
    // A width of 0 gives 0 instead of a division by zero. With 2100 pixels on 210 mm, 10 mm is
    // pixel 100.
    return widthMm > 0 ? Round(mm * widthPx / widthMm) : 0;
}

LONG PageMetrics::Y(double mm) const
{
    return heightMm > 0 ? Round(mm * heightPx / heightMm) : 0;
}

HRESULT ChartPrintLayout::Compute(const ChartPrintSettings& settings, const PageMetrics& page, LONG headerLines,
                                  LONG footerLines, double treeRatio, LONG taskCount, ChartPrintLayout& l)
{
    l = {};
    l.page = page;
    l.header = 4 * headerLines;
    l.footer = 4 * footerLines;
    l.everyPage = settings.timelineOnEveryPage;
    const LONG n = AtLeastOne(settings.pagesAcross);
    l.across = settings.scaleMode ? n : AtLeastOne(settings.fitPagesAcross);
    l.pageWidth = page.widthMm - 2 * kMargin;
    l.totalWidth = l.pageWidth * l.across;
    l.pageHeight = page.heightMm - 2 * kMargin;
    if (settings.scaleMode) {
        // With n = 2 on a 210 mm wide page the strip is 2 * 190 = 380 mm, so a ratio of 0.3 gives
        // a tree of 114 mm, and rows are 12 mm.
        l.treeWidth = Round(l.totalWidth * treeRatio);
        l.timeline = 10 * n;
        l.row = 6 * n;
        l.gap = 2 * n;
    } else {
        l.treeWidth = Round(l.pageWidth * treeRatio);
        l.timeline = 10;
        l.row = 6;
        l.gap = 2;
    }
    l.chartWidth = l.totalWidth - l.treeWidth;
    // A first count at the unfitted sizes turns away a page too small for any row; it is counted
    // again below with the final sizes.
    l.rowsPerPage = (l.pageHeight - l.header - l.timeline - l.gap - l.footer) / l.row;
    if (l.rowsPerPage <= 0)
        return E_FAIL;

    if (!settings.scaleMode) {
        if (taskCount <= 0)
            return E_FAIL;
        const LONG wanted = std::max<LONG>(1, taskCount / AtLeastOne(settings.fitPagesDown));
        // The limits of 3 and 12 mm win over the wanted page count. With 277 mm of height and 20
        // tasks on one page, 265 / 20 = 13 is cut to 12, so the factor is 2 and the timeline 20
        // mm.
        l.row = std::clamp<LONG>((l.pageHeight - l.timeline - l.gap) / wanted, 3, 12);
        l.factor = l.row / 6.0;
        l.timeline = static_cast<LONG>(10 * l.factor);
        l.gap = static_cast<LONG>(2 * l.factor);
        l.treeWidth = Round(l.pageWidth * treeRatio * l.factor);
        l.chartWidth = l.totalWidth - l.treeWidth;
    }
    l.scale = settings.scaleMode ? n : l.factor;

    if (l.everyPage) {
        l.timelineRows = 0;
        l.rowsPerPage = (l.pageHeight - l.gap - l.timeline - l.footer - l.header) / l.row;
    } else {
        l.rowsPerPage = (l.pageHeight - l.gap - l.footer - l.header) / l.row;
        // A timeline of 10 mm over rows of 6 mm counts as 10 / 6 + 1 = 2 rows.
        l.timelineRows = l.timeline == l.row ? 1 : l.timeline / l.row + 1;
    }
    // Fit mode's taller rows may leave none on a page.
    if (l.rowsPerPage <= 0)
        return E_FAIL;
    const LONG rows = l.timelineRows + std::max<LONG>(taskCount, 0);
    // A started page counts whole: 42 rows at 40 a page need 2 page rows.
    const LONG pageRows = rows / l.rowsPerPage + (rows % l.rowsPerPage != 0 ? 1 : 0);
    l.pageCount = std::max<LONG>(0, pageRows * l.across);
    return S_OK;
}

PrintedPage PageOf(const ChartPrintLayout& l, LONG page, LONG taskCount)
{
    PrintedPage p;
    if (page < 1 || l.row <= 0)
        return p;
    const LONG across = std::max<LONG>(1, l.across);
    // Pages run across first, then down: with 3 across, page 4 is column 1 of page row 2.
    p.column = page % across == 0 ? across : page % across;
    p.pageRow = (across + page - p.column) / across;
    p.withTimeline = l.everyPage || p.pageRow == 1;
    p.rows = (l.pageHeight - (p.withTimeline ? l.timeline : 0) - l.header - l.gap - l.footer) / l.row;
    p.first = p.rows * (p.pageRow - 1);
    // The timeline took the place of some rows on the first page row, so later ones start that
    // much earlier: with 45 rows a page and 2 timeline rows, page row 2 starts at task 43.
    if (!l.everyPage && p.pageRow > 1)
        p.first -= l.timelineRows;
    p.offset = l.pageWidth * (p.column - 1);
    // Returning here leaves the page marked empty, with last at -1.
    if (p.rows <= 0 || p.first >= taskCount || p.first < 0)
        return p;
    p.last = std::min(p.first + p.rows - 1, taskCount - 1);
    p.empty = false;
    return p;
}

LONG TemplateLineCount(const std::wstring& text)
{
    if (text.empty())
        return 0;
    LONG lines = 1;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == L'/' && text[i + 1] == L'n')
            ++lines;
    return lines;
}

std::wstring ExpandTemplate(const std::wstring& text, LONG page, LONG pageCount)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'/' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const wchar_t next = text[i + 1];
        if (next == L'/') {
            out += L'/';
            ++i;
        } else if (next == L'n') {
            out += L'\n';
            ++i;
        } else if (next == L'p') {
            // The longer "/pc" is looked for first, or its "c" would be printed as text. On page 2
            // of 5, "/p///pc" gives "2/5".
            const bool count = i + 2 < text.size() && text[i + 2] == L'c';
            out += std::to_wstring(count ? pageCount : page);
            i += count ? 2 : 1;
        } else {
            // An unknown pair keeps its slash, and its second character is handled on the next
            // turn.
            out += L'/';
        }
    }
    return out;
}

} // namespace rux::control

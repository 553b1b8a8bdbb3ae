/*
 * Prints the task tree and page texts with GDI and has the chart pane draw the timeline and bars
 * beside them on the same device context. Prepare must succeed before PrintPage: it computes the
 * layout, passes the row height and gap to the pane, and makes the fonts, pens and icons that the
 * drawing methods share. PrintPage asks PageOf for its tasks and places the whole strip so that
 * the wanted slice lies between the margins, where clipping cuts off the rest. Positions stay in
 * millimetres until just before each drawing call.
 */
#include "chart/control/chartcontrol/printing/ChartPrinter.h"

#include "chart/control/ganttpane/painting/PictureDc.h"
#include "platform/base/ModuleInstance.h"
#include "platform/base/WinHandles.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/ArtResources.h"
#include "platform/oleaut/text/ComBstr.h"

#include <algorithm>

namespace rux::control {

namespace {

constexpr int kTreeIconsId = 511;
constexpr int kIconCell = 16;

// The negated height asks for a character height, not a cell height. If no font can be made, a
// stock font stands in, which DeleteOwned knows to leave alone.
HFONT MakeFont(LONG height)
{
    HFONT font =
        CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg 2");
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void DeleteOwned(HGDIOBJ& object)
{
    if (object != nullptr && object != GetStockObject(DEFAULT_GUI_FONT))
        DeleteObject(object);
    object = nullptr;
}

// The icon cell of a row: a summary, a milestone, or its priority (1 to 9); -1 for none.
int IconCell(const PrintedTask& row)
{
    // Tested before the duration, so a summary that lasts no time keeps its summary icon.
    if (row.hasSubtasks)
        return 11;
    DOUBLE duration = 0;
    // The success test matters because duration starts at 0: a failed read would otherwise look
    // like a milestone.
    if (SUCCEEDED(row.task->get_Duration(&duration)) && duration == 0)
        return 10;
    RuxPriority priority = prNone;
    row.task->get_Priority(&priority);
    return priority >= 1 && priority <= 9 ? static_cast<int>(priority) : -1;
}

} // namespace

// Changes only the texts: the heights reserved for them remain those that Prepare computed from
// the earlier ones.
void ChartPrinter::SetTemplates(std::wstring header, std::wstring footer)
{
    job_.header = std::move(header);
    job_.footer = std::move(footer);
}

// In fit mode the value comes from the layout, so Compute must have run first.
double ChartPrinter::PaneFactor() const
{
    return job_.settings.scaleMode ? std::max<SHORT>(job_.settings.pagesAcross, 1) : layout_.factor;
}

HRESULT ChartPrinter::Prepare(HDC dc, ChartPrintJob job, IGanttChartPane* pane, LONG& pageCount)
{
    // Set first, so that a failed Prepare reports no pages.
    pageCount = 0;
    job_ = std::move(job);
    pane_ = pane;
    PageMetrics page{GetDeviceCaps(dc, HORZSIZE), GetDeviceCaps(dc, VERTSIZE), GetDeviceCaps(dc, HORZRES),
                     GetDeviceCaps(dc, VERTRES)};
    const LONG tasks = static_cast<LONG>(job_.tasks.size());
    if (page.widthMm <= 0 || page.heightMm <= 0 ||
        FAILED(ChartPrintLayout::Compute(job_.settings, page, TemplateLineCount(job_.header),
                                         TemplateLineCount(job_.footer), job_.treeRatio, tasks, layout_)))
        return E_FAIL;
    if (pane_) {
        // The pane gets its scale before it prepares, and the same row height and gap as the tree,
        // so that bars and names can line up.
        pane_->put_PrintKoef(PaneFactor());
        // Window system handles have only 32 significant bits, so the context survives the passage
        // through a long.
        const HRESULT hr = pane_->PreparePrinting(HandleToLong(dc), layout_.row, layout_.gap);
        if (FAILED(hr))
            return hr;
    }
    pageCount = layout_.pageCount;
    CreateObjects();
    prepared_ = true;
    return S_OK;
}

void ChartPrinter::CreateObjects()
{
    // Frees the set of an earlier Prepare, which would leak when the handles are overwritten.
    ReleaseObjects();
    shadowPen_ = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    blackPen_ = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    faceBrush_ = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    // Row text grows with the strip, 6 mm at scale 2, while header and footer text stays at 3 mm.
    rowFont_ = MakeFont(layout_.page.Y(3 * layout_.scale));
    headerFont_ = MakeFont(layout_.page.Y(3));
    icons_ = LoadBitmapW(ModuleInstance("chart"), MAKEINTRESOURCEW(kTreeIconsId));
}

void ChartPrinter::End()
{
    // Drops the task references. The destructor calls End too; with prepared_ cleared and the pane
    // released, a second call does not reach the pane again.
    job_.tasks.clear();
    ReleaseObjects();
    if (prepared_ && pane_)
        pane_->EndPrinting();
    pane_.Release();
    prepared_ = false;
}

void ChartPrinter::ReleaseObjects()
{
    // The array holds copies of the handles, so the members have to be cleared one by one
    // afterwards.
    HGDIOBJ objects[] = {shadowPen_, blackPen_, faceBrush_, rowFont_, headerFont_, icons_};
    for (HGDIOBJ& object : objects)
        DeleteOwned(object);
    shadowPen_ = blackPen_ = nullptr;
    faceBrush_ = nullptr;
    rowFont_ = headerFont_ = nullptr;
    icons_ = nullptr;
}

HRESULT ChartPrinter::PrintPage(HDC dc, LONG page)
{
    if (!prepared_)
        return E_FAIL;
    const LONG tasks = static_cast<LONG>(job_.tasks.size());
    const PrintedPage p = PageOf(layout_, page, tasks);
    // A printed page ends by leaving the pane at pagesAcross, which in fit mode need not be the
    // layout's factor, so the factor is set again for each page.
    if (pane_)
        pane_->put_PrintKoef(PaneFactor());
    if (p.empty)
        return S_FALSE;
    const ChartPrintLayout& l = layout_;
    const PageMetrics& m = l.page;
    const LONG m0 = ChartPrintLayout::kMargin;
    // In column 2 with pages 190 mm wide this is 10 - 190 = -180, which puts the strip's second
    // slice at the left margin.
    const LONG x0 = m0 - p.offset; // the strip's left on this page
    const LONG top = m0 + l.header;
    const LONG bottom = (p.last - p.first + 1) * l.row + (p.withTimeline ? l.timeline : 0) + m0 + l.header + l.gap;

    const RECT clip{m.X(m0), m.Y(m0), m.X(m.widthMm - m0), m.Y(m0 + l.pageHeight)};
    // Paired with a RestoreDC on both the failure path and the normal one, so the caller's
    // clipping and selected objects come back.
    SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    HRESULT hr = S_OK;
    const LONG chartLeft = x0 + l.treeWidth, chartRight = chartLeft + l.chartWidth;
    if (p.withTimeline) {
        DrawHeaderBox(dc, x0, top);
        // The tree rows start below the gap. The pane is given the position above it, having
        // received the gap in Prepare.
        DrawTreeRows(dc, p.first, p.last, x0, x0 + l.treeWidth, top + l.timeline + l.gap);
        if (pane_)
            hr = pane_->PrintTimelinePane(HandleToLong(dc), chartLeft, top, chartRight, top + l.timeline);
        // The bars are not attempted once the timeline has failed, and that failure is returned.
        if (pane_ && SUCCEEDED(hr))
            hr = pane_->PrintChartPane(HandleToLong(dc), p.first, p.last, chartLeft, top + l.timeline, chartRight,
                                       bottom);
    } else {
        DrawTreeRows(dc, p.first, p.last, x0, x0 + l.treeWidth, top);
        if (pane_)
            hr = pane_->PrintChartPane(HandleToLong(dc), p.first, p.last, chartLeft, top, chartRight, bottom);
    }
    if (FAILED(hr)) {
        RestoreDC(dc, -1);
        return hr;
    }
    // The texts sit at every page's own margins, the frame on the printable area.
    SelectClipRgn(dc, nullptr);
    DrawTemplate(dc, job_.header, page, {m0, m0, m0 + l.totalWidth, m0 + l.header});
    DrawTemplate(dc, job_.footer, page, {m0, m0 + l.pageHeight - l.footer, m0 + l.totalWidth, m0 + l.pageHeight});
    if (job_.frame) {
        HGDIOBJ old = SelectObject(dc, blackPen_);
        // The clip's right and bottom edges lie just outside it, while a line covers its own
        // points; one pixel less keeps the frame inside. The first corner is repeated to close it.
        const POINT corners[] = {{clip.left, clip.top},
                                 {clip.right - 1, clip.top},
                                 {clip.right - 1, clip.bottom - 1},
                                 {clip.left, clip.bottom - 1},
                                 {clip.left, clip.top}};
        Polyline(dc, corners, 5);
        SelectObject(dc, old);
    }
    RestoreDC(dc, -1);
    if (pane_) {
        pane_->RestoreView();
        pane_->put_PrintKoef(std::max<SHORT>(job_.settings.pagesAcross, 1));
    }
    return S_OK;
}

void ChartPrinter::DrawHeaderBox(HDC dc, LONG left, LONG top) const
{
    const PageMetrics& m = layout_.page;
    // Rectangle leaves out its right edge, so the extra pixel puts the border on the column where
    // the chart begins.
    RECT box{m.X(left), m.Y(top), m.X(left + layout_.treeWidth) + 1, m.Y(top + layout_.timeline)};
    HGDIOBJ oldPen = SelectObject(dc, shadowPen_);
    HGDIOBJ oldBrush = SelectObject(dc, faceBrush_);
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    HGDIOBJ oldFont = SelectObject(dc, rowFont_);
    const COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    box.left += m.X(1);
    box.right -= m.X(1);
    DrawTextW(dc, job_.title.c_str(), static_cast<int>(job_.title.size()), &box,
              DT_WORD_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    SelectObject(dc, oldFont);
}

void ChartPrinter::DrawTreeRows(HDC dc, LONG first, LONG last, LONG left, LONG right, LONG top) const
{
    // DrawTreeRow measures and writes with the font and background mode selected here.
    HGDIOBJ oldFont = SelectObject(dc, rowFont_);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    LONG y = top;
    for (LONG index = first; index <= last; ++index, y += layout_.row)
        DrawTreeRow(dc, job_.tasks[static_cast<std::size_t>(index)], left, right, y);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

void ChartPrinter::DrawTreeRow(HDC dc, const PrintedTask& row, LONG left, LONG right, LONG y) const
{
    const PageMetrics& m = layout_.page;
    const double s = layout_.scale;
    const LONG x1 = m.X(left), x2 = m.X(right), y1 = m.Y(y), y2 = m.Y(y + layout_.row);
    LONG x = x1 + m.X(4.0 * row.depth);
    // A row indented beyond the tree's right edge has no room for anything.
    if (x >= x2)
        return;
    const LONG marginLeft = m.X(ChartPrintLayout::kMargin);
    const LONG pageRight = m.X(m.widthMm - ChartPrintLayout::kMargin);
    SaveDC(dc);
    // Both edges are held within the margins. When the tree lies wholly left of this page, both
    // become the left margin and the empty clip hides the row.
    IntersectClipRect(dc, std::min(std::max(x, marginLeft), pageRight), y1,
                      std::min(std::max(x2, marginLeft), pageRight), y2);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // Centres the text by its ascent and descent: with 30 and 10 in a row of 60 pixels the
    // baseline is 40 down, and the text covers 10 to 50.
    const LONG baseline = y1 + (metrics.tmAscent + (y2 - y1) - metrics.tmDescent) / 2;
    SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    const LONG middle = (y1 + y2) / 2;
    if (row.hasSubtasks) {
        // A collapse mark: a circle with a line through its middle.
        const LONG w = m.X(2 * s), h = m.Y(2 * s);
        HGDIOBJ oldPen = SelectObject(dc, blackPen_);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Ellipse(dc, x, middle - h / 2, x + w, middle - h / 2 + h);
        MoveToEx(dc, x, middle, nullptr);
        LineTo(dc, x + w, middle);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
    }
    // Moves on whether or not a mark was drawn, so icons and names line up for rows of the same
    // depth.
    x += m.X(2.5 * s);
    const int cell = IconCell(row);
    if (cell >= 0 && icons_ != nullptr) {
        const PictureDc icons(icons_);
        const LONG w = m.X(4 * s), h = m.Y(4 * s);
        // The cells lie side by side in the bitmap: cell 11 starts at 11 * 16 = 176.
        if (icons.Dc() != nullptr)
            StretchBlt(dc, x, middle - h / 2, w, h, icons.Dc(), cell * kIconCell, 0, kIconCell, kIconCell, SRCCOPY);
    }
    x += m.X(4.5 * s);
    if (row.inkName != nullptr) {
        const PictureDc ink(row.inkName);
        if (ink.Dc() != nullptr && ink.Size().cy > 0) {
            const LONG h = y2 - y1;
            // Fills the row's height and keeps the proportions: a picture of 200 by 50 in a row of
            // 100 pixels becomes 400 wide. The height test above protects the division.
            StretchBlt(dc, x, y1, ink.Size().cx * h / ink.Size().cy, h, ink.Dc(), 0, 0, ink.Size().cx, ink.Size().cy,
                       SRCCOPY);
        }
    } else {
        CComBSTR name;
        row.task->get_Name(&name);
        // A task that gives no name prints as empty text.
        TextOutW(dc, x, baseline, name ? name.m_str : L"", static_cast<int>(name.Length()));
    }
    RestoreDC(dc, -1);
}

void ChartPrinter::DrawTemplate(HDC dc, const std::wstring& text, LONG page, const RECT& mm) const
{
    if (text.empty())
        return;
    const PageMetrics& m = layout_.page;
    RECT box{m.X(mm.left), m.Y(mm.top), m.X(mm.right), m.Y(mm.bottom)};
    // Expanded for each page, since the page number differs.
    const std::wstring expanded = ExpandTemplate(text, page, layout_.pageCount);
    HGDIOBJ oldFont = SelectObject(dc, headerFont_);
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    const int oldMode = SetBkMode(dc, OPAQUE);
    // Without DT_SINGLELINE the line breaks made from "/n" start new lines.
    DrawTextW(dc, expanded.c_str(), static_cast<int>(expanded.size()), &box, DT_WORD_ELLIPSIS);
    SetBkMode(dc, oldMode);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    SelectObject(dc, oldFont);
}

} // namespace rux::control

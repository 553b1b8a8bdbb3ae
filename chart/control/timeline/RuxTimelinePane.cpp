/*
 * Hosts a two-band time ruler in a child window: a TimelineLayout turns dates and width into
 * cells, and TimelinePainter draws them. Setters change the layout, recompute the screen cells and
 * then invalidate the window, so painting only draws cells that already exist. Printing follows
 * the same path with its own cells and fonts. PreparePrinting must come before Print, which sets
 * printing_ for the length of one call so that Recompute and MeasureLabel switch to the print
 * side. Date changes and cursor tracking are reported through the events_ connection point.
 */
#include "chart/control/timeline/RuxTimelinePane.h"

#include "chart/control/timeline/TimelineDates.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/core/OutParameters.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/windows/PaintApi.h"

#include <cmath>

using rux::model::ModelContext;
using rux::model::WriteOut;

namespace rux::control {

namespace {

DATE TodayAtMidnight()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // The time fields are cleared before the conversion and floor drops any fraction left after
    // it, so the result is a whole day number.
    now.wHour = now.wMinute = now.wSecond = now.wMilliseconds = 0;
    DATE date = 0;
    SystemTimeToVariantTime(&now, &date);
    return std::floor(date);
}

HFONT CreatePaneFont(int height, int weight)
{
    return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Shell Dlg 2");
}

// The bold and normal fonts of one height; the stock GUI font when the bold one cannot be made.
void CreateFontPair(int height, HFONT& bold, HFONT& normal)
{
    bold = CreatePaneFont(height, FW_BOLD);
    if (bold == nullptr) {
        // The normal font becomes a copy made from the stock font's description, so the pair looks
        // alike and the normal one is still an object of its own.
        bold = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        LOGFONTW description{};
        GetObjectW(bold, sizeof(description), &description);
        normal = CreateFontIndirectW(&description);
        return;
    }
    normal = CreatePaneFont(height, FW_NORMAL);
}

int Round(double value)
{
    // Halves go up, below zero too: 2.5 gives 3 and -2.5 gives -2.
    return static_cast<int>(std::floor(value + 0.5));
}

bool RegisterPaneClass(WNDPROC procedure)
{
    // The static runs the registration on the first call only. Later calls return the remembered
    // result, a failure included, and ignore their procedure argument.
    static const bool registered = [procedure] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = RuxTimelinePane::WindowClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

} // namespace

RuxTimelinePane::RuxTimelinePane()
    : layout_(TimelineNames::Load()), shadowColor_(GetSysColor(COLOR_BTNSHADOW)),
      textColor_(GetSysColor(COLOR_BTNTEXT)), faceColor_(GetSysColor(COLOR_BTNFACE)),
      events_(AddConnectionPoint(uuidof<_ITimelinePaneEvents>()))
{
    // Only the start date is set here. The cells stay empty until the first recompute.
    layout_.SetStartDate(TodayAtMidnight());
    shadowPen_ = CreatePen(PS_SOLID, 1, shadowColor_);
    faceBrush_ = CreateSolidBrush(faceColor_);
    // A negative height asks GDI for a character height of 11 instead of a cell height.
    CreateFontPair(-11, boldFont_, normalFont_);
}

RuxTimelinePane::~RuxTimelinePane()
{
    if (window_ != nullptr && IsWindow(window_)) {
        // The user data is cleared first because DestroyWindow sends WM_DESTROY and WM_NCDESTROY
        // to the window procedure before it returns.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    DeletePrintFonts();
    DeleteObject(shadowPen_);
    DeleteObject(faceBrush_);
    // This may be the stock GUI font from CreateFontPair; deleting a stock object does no harm.
    DeleteObject(boldFont_);
    DeleteObject(normalFont_);
}

HRESULT RuxTimelinePane::CreateControlWindow(HWND parent, const RECT& rect, HWND* window)
{
    if (window == nullptr)
        return E_POINTER;
    // The first call creates the window. Later calls only move it and ignore the parent. After a
    // failed creation the caller receives a null handle together with E_FAIL.
    if (window_ == nullptr)
        CreatePaneWindow(parent, rect);
    else
        MoveWindow(window_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    *window = window_;
    return window_ != nullptr ? S_OK : E_FAIL;
}

HWND RuxTimelinePane::CreatePaneWindow(HWND parent, const RECT& rect)
{
    if (!RegisterPaneClass(&ObjectWindowProcedure<RuxTimelinePane>))
        return nullptr;
    window_ = CreateWindowExW(0, WindowClassName, L"", WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, nullptr, this);
    return window_;
}

LRESULT RuxTimelinePane::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: RecomputeScreen(false); return 0;
    case WM_SIZE:
        // A size without width or height is ignored, so a collapsed pane keeps its last cells and
        // label form.
        if (LOWORD(lParam) != 0 && HIWORD(lParam) != 0)
            RecomputeScreen(true);
        return 0;
    // Reporting the background as erased leaves all drawing to Paint.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: SetFocus(window_); return 0;
    case WM_MOUSEWHEEL: OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    case WM_PAINT: Paint(); return 0;
    // wParam carries a DATE pointer, which may be null and is written while the message is
    // handled. The sender must therefore share this process and keep the DATE alive until then.
    case WM_PANE_TRACK: {
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(window_, &cursor);
        TrackDateAtCursor(reinterpret_cast<DATE*>(wParam), lParam, cursor);
        return DefWindowProcW(window_, message, wParam, lParam);
    }
    case WM_NCDESTROY: window_ = nullptr; break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void RuxTimelinePane::Paint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window_, &paint);
    RECT client{};
    GetClientRect(window_, &client);
    TimelinePainter::Draw(dc, client, screenCells_, Look(false), highlighted_);
    // A highlight lasts for one paint. lastTracked_ still remembers the cell, so tracking inside
    // the same cell causes no further repaint.
    highlighted_ = -1;
    EndPaint(window_, &paint);
}

TimelineLook RuxTimelinePane::Look(bool print) const
{
    TimelineLook look;
    look.linePen = shadowPen_;
    look.faceBrush = faceBrush_;
    look.textColor = textColor_;
    look.faceColor = faceColor_;
    look.boldFont = print ? printBoldFont_ : boldFont_;
    look.normalFont = print ? printNormalFont_ : normalFont_;
    look.framed = print;
    // The indent is 0.7 mm in printer pixels: 4800 pixels over 200 mm are 24 per mm, so 16.8
    // rounds to 17. The check keeps the division away from a page width of 0.
    if (print && pageWidthMm_ > 0)
        look.textIndent = Round(0.7 * pageWidthPx_ / pageWidthMm_);
    return look;
}

void RuxTimelinePane::RecomputeScreen(bool sizeOnly)
{
    // Without a window the rectangle stays empty, so dates and labels are still worked out, but
    // for a width of 0.
    RECT client{};
    if (window_ != nullptr)
        GetClientRect(window_, &client);
    Recompute(client, sizeOnly);
}

void RuxTimelinePane::Recompute(const RECT& rect, bool sizeOnly)
{
    const int width = rect.right - rect.left;
    TimelineCells& cells = printing_ ? printCells_ : screenCells_;
    HFONT font = printing_ ? printNormalFont_ : normalFont_;
    CComPtr<ICalendar> calendar = ModelContext::DefaultCalendar();
    layout_.Recompute(cells, width, sizeOnly, calendar,
                      [this, font](const std::wstring& text) { return MeasureLabel(font, text); });
    // The width is stored after the layout because the label pass compares the new width with the
    // previous one. Print passes always ask for a full label pass and do not read it.
    if (!printing_)
        cells.lastWidth = width;
}

int RuxTimelinePane::MeasureLabel(HFONT font, const std::wstring& text) const
{
    // Print labels are measured on the printer's own device context so that their widths are in
    // the same pixels as the print cells. Otherwise a temporary memory context is made here and
    // deleted below.
    HDC dc = printing_ && printDc_ != nullptr ? printDc_ : CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // The old font goes back in before the context is released, so the measured font is no longer
    // selected and can be deleted later.
    SelectObject(dc, old);
    if (dc != printDc_)
        DeleteDC(dc);
    return size.cx;
}

void RuxTimelinePane::Redraw()
{
    if (window_ != nullptr)
        InvalidateRect(window_, nullptr, FALSE);
}

void RuxTimelinePane::Fire(DISPID event)
{
    DISPPARAMS none{};
    events_.FireDispatch(event, &none);
}

HRESULT RuxTimelinePane::put_PeriodType(RuxTimelinePeriodType type)
{
    if (type == layout_.PeriodType())
        return S_OK;
    // The type also decides the subperiod type and the number of cells, so a full pass follows,
    // with the labels measured again.
    layout_.SetPeriodType(type);
    RecomputeScreen(false);
    Redraw();
    return S_OK;
}

HRESULT RuxTimelinePane::get_PeriodType(RuxTimelinePeriodType* type)
{
    return WriteOut(static_cast<RuxTimelinePeriodType>(layout_.PeriodType()), type);
}

HRESULT RuxTimelinePane::put_PeriodCount(LONG count)
{
    if (count == layout_.PeriodCount())
        return S_OK;
    // Counts also come from document texts: an unbounded count would make cells without end.
    if (count <= 0 || count > TimelineLayout::MaxPeriodCount)
        return E_INVALIDARG;
    layout_.SetPeriodCount(count);
    RecomputeScreen(false);
    Redraw();
    return S_OK;
}

HRESULT RuxTimelinePane::get_PeriodCount(LONG* count)
{
    return WriteOut<LONG>(layout_.PeriodCount(), count);
}

HRESULT RuxTimelinePane::put_StartDate(DATE date)
{
    if (!IsOleDateInRange(date))
        return E_INVALIDARG;
    if (date == layout_.StartDate())
        return S_OK;
    // The cells are recomputed before event 1 goes out, so a listener that asks for the view dates
    // gets the new ones.
    layout_.SetStartDate(date);
    RecomputeScreen(false);
    Fire(1);
    Redraw();
    return S_OK;
}

HRESULT RuxTimelinePane::get_StartDate(DATE* date)
{
    return WriteOut<DATE>(layout_.StartDate(), date);
}

HRESULT RuxTimelinePane::get_ViewStartDate(DATE* date)
{
    return WriteOut<DATE>(layout_.ViewStart(), date);
}

HRESULT RuxTimelinePane::get_ViewEndDate(DATE* date)
{
    return WriteOut<DATE>(layout_.ViewEnd(), date);
}

HRESULT RuxTimelinePane::get_SubperiodType(RuxTimelineSubperiodType* type)
{
    return WriteOut(static_cast<RuxTimelineSubperiodType>(layout_.SubperiodType()), type);
}

HRESULT RuxTimelinePane::put_PrintKoef(double factor)
{
    // PreparePrinting multiplies the factor into a font height and casts that to int, which NaN or
    // infinity would not survive. A new factor takes effect at the next PreparePrinting.
    if (!std::isfinite(factor))
        return E_INVALIDARG;
    printFactor_ = factor;
    return S_OK;
}

HRESULT RuxTimelinePane::ChangeStartPeriod(LONG delta)
{
    DATE start = 0;
    // The layout gives no date for a period type it does not know; the call then changes nothing
    // and still succeeds.
    if (!layout_.StartAfterPeriods(delta, start))
        return S_OK;
    const HRESULT hr = put_StartDate(start);
    if (SUCCEEDED(hr))
        Fire(1);
    return hr;
}

HRESULT RuxTimelinePane::ChangeStartSubperiod(LONG delta)
{
    DATE start = 0;
    if (!layout_.StartAfterSubperiods(delta, start))
        return S_OK;
    // A step that put_StartDate refuses as out of range leaves the view where it is, and the
    // caller still gets S_OK.
    put_StartDate(start);
    return S_OK;
}

HRESULT RuxTimelinePane::Refresh()
{
    // The cells and their calendar marks are built anew, but at an unchanged width the label form
    // is kept without measuring.
    RecomputeScreen(true);
    Redraw();
    return S_OK;
}

// Turning the wheel forward goes back in time: a delta of 240 gives -2 steps, 120 gives -1, and 60
// gives 0 because integer division truncates.
void RuxTimelinePane::OnMouseWheel(int wheelDelta)
{
    // A partial notch (touchpads, fine wheels) gives no step; it must not move the view.
    const int steps = wheelDelta / -120;
    if (steps != 0)
        ChangeStartSubperiod(steps);
}

void RuxTimelinePane::TrackDateAtCursor(DATE* date, LPARAM mode, POINT cursor)
{
    // Zero is written first so that every early return below reports that no date was found.
    if (date != nullptr)
        *date = 0;
    // Mode 1 drops the highlight without looking at the cursor.
    if (mode == 1) {
        highlighted_ = -1;
        Redraw();
        return;
    }
    // The layout sets no date in month cells, so there is none to report.
    if (layout_.SubperiodType() == stMonth)
        return;
    const auto& cells = screenCells_.subperiods;
    // The last cell is only a right edge, so the loop stops before it. A cell owns its left edge
    // but not its right one: with edges at 0, 14 and 29, a cursor at 14 belongs to the second
    // cell.
    for (std::size_t index = 0; index + 1 < cells.size(); ++index) {
        if (cursor.x < cells[index].x || cursor.x >= cells[index + 1].x)
            continue;
        highlighted_ = static_cast<int>(index);
        if (date != nullptr)
            *date = cells[index].date;
        // The event and the repaint come only when the cursor enters another cell, not on each
        // tracking message within one.
        if (highlighted_ != lastTracked_) {
            Fire(2);
            lastTracked_ = highlighted_;
            Redraw();
        }
        return;
    }
    highlighted_ = -1;
    // Leaving the cells repaints once to remove the highlight; further messages from outside find
    // -1 and do nothing.
    if (lastTracked_ != -1) {
        lastTracked_ = -1;
        Redraw();
    }
}

HRESULT RuxTimelinePane::PreparePrinting(LONG dc)
{
    HDC printer = HandleFromLong<HDC>(dc);
    pageWidthMm_ = GetDeviceCaps(printer, HORZSIZE);
    pageHeightMm_ = GetDeviceCaps(printer, VERTSIZE);
    pageWidthPx_ = GetDeviceCaps(printer, HORZRES);
    pageHeightPx_ = GetDeviceCaps(printer, VERTRES);
    // These sizes become divisors here and in Print, so a device that reports none of its size is
    // refused before its context is kept.
    if (pageWidthMm_ <= 0 || pageHeightMm_ <= 0 || pageWidthPx_ <= 0 || pageHeightPx_ <= 0)
        return E_FAIL;
    printDc_ = printer;
    // Fonts from an earlier call are deleted first; otherwise a second PreparePrinting would leak
    // them.
    DeletePrintFonts();
    // The character height is 3 mm times the factor: 7000 pixels over 280 mm are 25 per mm, so a
    // factor of 1 gives -75.
    CreateFontPair(-Round(static_cast<double>(pageHeightPx_) * printFactor_ * 3 / pageHeightMm_), printBoldFont_,
                   printNormalFont_);
    return S_OK;
}

HRESULT RuxTimelinePane::EndPrinting()
{
    DeletePrintFonts();
    return S_OK;
}

void RuxTimelinePane::DeletePrintFonts()
{
    DeleteObject(printBoldFont_);
    DeleteObject(printNormalFont_);
    // Clearing the handles makes a repeated call harmless, as when EndPrinting is followed by the
    // destructor.
    printBoldFont_ = printNormalFont_ = nullptr;
}

HRESULT RuxTimelinePane::Print(LONG dc, LONG left, LONG top, LONG right, LONG bottom)
{
    HDC target = HandleFromLong<HDC>(dc);
    // The sizes are 0 until PreparePrinting has run.
    if (pageWidthMm_ <= 0 || pageHeightMm_ <= 0)
        return E_FAIL;
    // The left and right edges are held 10 mm inside the page: on one 200 mm wide, 0 becomes 10
    // and 250 becomes 190. At 4800 pixels across, those are pixels 240 and 4560. Top and bottom
    // are converted without a limit.
    const auto clampX = [this](LONG mm) { return std::max<LONG>(10, std::min<LONG>(mm, pageWidthMm_ - 10)); };
    const double perMmX = static_cast<double>(pageWidthPx_) / pageWidthMm_;
    const double perMmY = static_cast<double>(pageHeightPx_) / pageHeightMm_;
    const RECT rect{Round(clampX(left) * perMmX), Round(top * perMmY), Round(clampX(right) * perMmX),
                    Round(bottom * perMmY)};
    // The flag must be set before Recompute, or the pass would overwrite the screen cells and
    // measure with the screen font. printCells_ keeps its content afterwards, so the cell
    // enumerators can still walk it.
    printing_ = true;
    Recompute(rect, false);
    IntersectClipRect(target, rect.left, rect.top, rect.right, rect.bottom);
    TimelinePainter::Draw(target, rect, printCells_, Look(true), -1);
    // A null region removes the clipping altogether; it does not bring back a clip region the
    // caller had set.
    SelectClipRgn(target, nullptr);
    printing_ = false;
    return S_OK;
}

} // namespace rux::control

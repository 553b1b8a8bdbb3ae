/*
 * Shows a week as seven rows of 24 hour cells and lets the mouse change them. HandleMessage passes
 * mouse input to the model together with the layout and then repaints the window, and drawing
 * reads the hours, the selection and the pressed samples back from the model. Create must come
 * first, because it fills the day names and fixes the client size and the layout that both
 * painting and hit testing rely on.
 */
#include "app/taskui/weektemplate/WeekTemplateGrid.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/oleaut/text/Locale.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/windows/PaintApi.h"

namespace rux::weektemplate {

namespace {

constexpr COLORREF WorkingColour = RGB(120, 140, 240);
constexpr COLORREF NotWorkingColour = RGB(230, 235, 240);
constexpr COLORREF SelectedWorkingColour = RGB(60, 80, 180);
constexpr COLORREF SelectedNotWorkingColour = RGB(170, 175, 180);
constexpr COLORREF LightEdge = RGB(170, 170, 170);
constexpr COLORREF DarkEdge = RGB(60, 60, 60);

// Monday is index 0, whatever day the locale starts with; the model maps a row to this index.
constexpr const wchar_t* DayKeys[] = {L"sWeekDayMon", L"sWeekDayTue", L"sWeekDayWed", L"sWeekDayThu",
                                      L"sWeekDayFri", L"sWeekDaySat", L"sWeekDaySun"};

bool RegisterGridClass()
{
    // Registration runs once per process and its result is kept, so a failure is not tried again.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &ObjectWindowProcedure<WeekTemplateGrid>;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = WeekTemplateGrid::WindowClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    // A pen must not be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Light on the left and top, dark on the right and bottom; inclusive corners.
void Edges(HDC dc, const RECT& rect, COLORREF light, COLORREF dark)
{
    // LineTo leaves out its end point, so the lines that must reach a corner run one pixel
    // further. The dark lines come last and therefore own the top right and bottom left corners.
    Line(dc, rect.left, rect.bottom, rect.left, rect.top, light);
    Line(dc, rect.left, rect.top, rect.right + 1, rect.top, light);
    Line(dc, rect.right, rect.top, rect.right, rect.bottom + 1, dark);
    Line(dc, rect.right, rect.bottom, rect.left - 1, rect.bottom, dark);
}

void Text(HDC dc, int x, int y, const std::wstring& text)
{
    TextOutW(dc, x, y, text.c_str(), int(text.size()));
}

} // namespace

WeekTemplateGrid::WeekTemplateGrid() : WeekTemplateGrid(CurrentLocale()->Profile().firstDayOfWeek) {}

WeekTemplateGrid::WeekTemplateGrid(int firstDayOfWeek) : model_(firstDayOfWeek) {}

WeekTemplateGrid::~WeekTemplateGrid()
{
    if (window_ && IsWindow(window_)) {
        // With the user data cleared, messages sent during destruction no longer find this
        // half-destroyed object.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

HWND WeekTemplateGrid::Create(HWND parent, const RECT& rect, DWORD style, int id)
{
    if (!RegisterGridClass())
        return nullptr;
    for (size_t day = 0; day < dayNames_.size(); ++day)
        dayNames_[day] = dialogs::TranslateText(DayKeys[day]);
    // The last argument gives the window procedure this object. The return value is not used:
    // window_ is set while the window is being created, and the test below relies on that.
    CreateWindowExW(0, WindowClassName, L"", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                    parent, reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, this);
    if (!window_)
        return nullptr;
    RECT client{};
    GetClientRect(window_, &client);
    client_ = SIZE{client.right, client.bottom};
    layout_ = GridLayout::For(client.right, client.bottom);
    return window_;
}

void WeekTemplateGrid::Draw(HDC target)
{
    // Everything is drawn into a bitmap and copied to the window in one step, so the many
    // overlapping fills do not flicker.
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, client_.cx, client_.cy);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    Fill(dc, RECT{0, 0, client_.cx, client_.cy}, GetSysColor(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawHourLabels(dc);
    for (int row = 0; row < WeekTemplateModel::Days; ++row)
        DrawRow(dc, row);
    DrawSample(dc, layout_.workingSample, WorkingColour, model_.WorkingSamplePressed(),
               dialogs::TranslateText(L"sWorkingTime"));
    DrawSample(dc, layout_.notWorkingSample, NotWorkingColour, model_.NotWorkingSamplePressed(),
               dialogs::TranslateText(L"sNotWorkingTime"));
    BitBlt(target, 0, 0, client_.cx, client_.cy, dc, 0, 0, SRCCOPY);
    // The original font and bitmap go back in before the bitmap and the context are deleted, since
    // a selected bitmap cannot be deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void WeekTemplateGrid::DrawHourLabels(HDC dc) const
{
    for (int k = 0; k <= 12; ++k) {
        // Labels run from 0 to 24 in steps of two. Each is moved left by four pixels per digit to
        // sit about centred on its cell border: "12" starts 8 pixels left of the border at 12 cell
        // widths.
        const std::wstring number = std::to_wstring(2 * k);
        Text(dc, 2 * k * layout_.cellWidth - 4 * int(number.size()) + GridLayout::Left, 14, number);
    }
}

void WeekTemplateGrid::DrawRow(HDC dc, int row) const
{
    const int top = GridLayout::Top + row * layout_.cellHeight;
    const RECT label{4, top, 79, top + layout_.cellHeight};
    // Edges takes inclusive corners while the label rectangle excludes its right and bottom, hence
    // the minus one: the right edge is drawn at 78, not 79.
    Edges(dc, RECT{label.left, label.top, label.right - 1, label.bottom - 1}, GetSysColor(COLOR_BTNHIGHLIGHT),
          GetSysColor(COLOR_BTNTEXT));
    const int weekday = model_.WeekdayOfRow(row);
    Text(dc, 8, top + layout_.cellHeight / 2 - 7, dayNames_[size_t(weekday)]);
    for (int hour = 0; hour < WeekTemplateModel::Hours; ++hour) {
        const RECT cell = layout_.CellRect(hour, row);
        const bool working = model_.GetHour(weekday, hour) != 0;
        // The selection is kept by row on the screen and the hours by weekday, so this call takes
        // the row and the one above the weekday. Swapping them would show only when the week does
        // not start on Monday.
        const bool selected = model_.IsSelected(hour, row);
        const COLORREF fill = working ? (selected ? SelectedWorkingColour : WorkingColour)
                                      : (selected ? SelectedNotWorkingColour : NotWorkingColour);
        Fill(dc, cell, fill);
        Edges(dc, cell, LightEdge, DarkEdge);
    }
}

void WeekTemplateGrid::DrawSample(HDC dc, const RECT& rect, COLORREF fill, bool pressed,
                                  const std::wstring& label) const
{
    Fill(dc, rect, fill);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_BTNTEXT);
    const RECT edge{rect.left, rect.top, rect.right - 1, rect.bottom - 1};
    // Swapping the light and dark sides makes the sample look pushed in.
    Edges(dc, edge, pressed ? dark : light, pressed ? light : dark);
    Text(dc, rect.right + 5, rect.top, label);
}

void WeekTemplateGrid::Redraw()
{
    // No background erase is asked for, because Draw covers the whole client area. UpdateWindow
    // then paints at once, so the selection keeps up with the mouse.
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
}

LRESULT WeekTemplateGrid::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // These macros keep the sign. During a captured drag the pointer can be left of or above the
    // window, which gives negative coordinates.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    // Reports the background as erased, so the system does not fill it before Draw does.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
        // BeginPaint also marks the area as valid; without it WM_PAINT would keep coming.
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window_, &paint);
        Draw(dc);
        EndPaint(window_, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // With the mouse captured, moves and the button release still arrive when the pointer has
        // left the window, so a selection begun here also ends here.
        SetCapture(window_);
        model_.ButtonDown(layout_, point);
        Redraw();
        break;
    case WM_MOUSEMOVE:
        if (model_.Selecting()) {
            model_.MouseMove(layout_, point);
            Redraw();
        }
        break;
    case WM_LBUTTONUP:
        // The model finishes the selection before the capture is released.
        model_.ButtonUp();
        Redraw();
        ReleaseCapture();
        break;
    case WM_RBUTTONDOWN:
        model_.RightButtonDown();
        Redraw();
        break;
    default: break;
    }
    // The mouse cases change the model first and then still get the default handling.
    return DefWindowProcW(window_, message, wParam, lParam);
}

} // namespace rux::weektemplate

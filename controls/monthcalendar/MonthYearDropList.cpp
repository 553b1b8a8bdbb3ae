/*
 * Shows a popup of month rows around a centre month and marks the row at the last mouse height.
 * Create measures the rows in the given font, places the window and makes the first choice; Track
 * then takes screen points, lets the model scroll and choose, and asks for a repaint. Paint reads
 * the rows back from the model, so the model holds the months and this class holds only pixels and
 * colours. The font handle is borrowed: it is not deleted here and must stay valid as long as the
 * list is used.
 */
#include "controls/monthcalendar/MonthYearDropList.h"

#include "platform/gdi/objects/Gdi.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/windows/PaintApi.h"

namespace rux::monthcalendar {

namespace {

// Measured for its height alone; the width comes from the month names.
constexpr const wchar_t* Sample = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The static initialiser runs once per process, and a failed registration is remembered as well,
// so later calls do not try again.
bool RegisterListClass()
{
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = &ObjectWindowProcedure<MonthYearDropList>;
        windowClass.lpszClassName = MonthYearDropList::WindowClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

} // namespace

MonthYearDropList::MonthYearDropList(int month, int year, std::array<std::wstring, 12> monthNames, HFONT font)
    : model_(month, year), monthNames_(std::move(monthNames)), font_(font)
{
}

// The window may already be gone, since Windows destroys an owned popup with its owner. The user
// data is cleared before DestroyWindow so that the messages it sends find no pointer there to an
// object being destroyed.
MonthYearDropList::~MonthYearDropList()
{
    if (window_ != nullptr && IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

std::wstring MonthYearDropList::RowText(int row) const
{
    int month = 0;
    int year = 0;
    model_.RowMonth(row, &month, &year);
    return monthNames_[std::size_t(month - 1)] + L" " + std::to_wstring(year);
}

bool MonthYearDropList::Create(HWND owner, POINT centre)
{
    if (!RegisterListClass())
        return false;
    HDC dc = GetDC(owner);
    HGDIOBJ old = SelectObject(dc, font_);
    SIZE sample{};
    GetTextExtentPoint32W(dc, Sample, int(wcslen(Sample)), &sample);
    // At least 1, so that rows always have a height to divide by.
    rowHeight_ = std::max<LONG>(sample.cy, 1);
    LONG width = 0;
    for (const std::wstring& name : monthNames_) {
        // Four zeros stand in for the year, so the width suits any four-digit year.
        const std::wstring text = name + L" 0000";
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
        width = std::max(width, size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(owner, dc);
    // Widths and heights are rounded down to even numbers, so half of each is exact when centring:
    // 101 + 20 gives 120. Seven rows of 16 give 114, the rows plus a border pixel above and below.
    width = (width + 20) / 2 * 2;
    const LONG height = (model_.RowCount() * rowHeight_ + 3) / 2 * 2;
    owner_ = owner;
    window_ = CreateWindowExW(0, WindowClassName, L"", WS_POPUP | WS_BORDER, centre.x - width / 2,
                              centre.y - height / 2, width, height, owner, nullptr, nullptr, this);
    if (window_ == nullptr)
        return false;
    // Makes a first choice before any mouse move. In that 114 pixel window the centre is at client
    // height 56, and 56 / 16 is row 3, the middle one.
    POINT client = centre;
    ScreenToClient(window_, &client);
    mouseY_ = client.y;
    model_.ChooseAt(mouseY_, rowHeight_);
    // Shown without activation, so the active window stays as it was.
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    InvalidateRect(window_, nullptr, FALSE);
    return true;
}

// Needs a created window. The bottom edge is exclusive, so the first pixel below counts as
// distance 1; the horizontal position plays no part.
void MonthYearDropList::Track(POINT screenPoint)
{
    RECT client{};
    GetClientRect(window_, &client);
    POINT point = screenPoint;
    ScreenToClient(window_, &point);
    const LONG above = point.y < client.top ? client.top - point.y : 0;
    const LONG below = point.y >= client.bottom ? point.y - client.bottom + 1 : 0;
    // Scrolling comes before choosing, so the choice is read from the months now shown.
    model_.Track(int(above), int(below));
    mouseY_ = point.y;
    model_.ChooseAt(point.y, rowHeight_);
    InvalidateRect(window_, nullptr, FALSE);
}

bool MonthYearDropList::SetFont(const FontDescription& font)
{
    if (font.points < 1 || font.points > 72 || font.face.empty())
        return false;
    ownFont_ = font;
    return true;
}

void MonthYearDropList::SetBackColor(COLORREF color)
{
    backColor_ = color;
    if (window_ != nullptr)
        InvalidateRect(window_, nullptr, FALSE);
}

void MonthYearDropList::SetTextColor(COLORREF color)
{
    textColor_ = color;
    if (window_ != nullptr)
        InvalidateRect(window_, nullptr, FALSE);
}

// Changes the stored handle alone; the popup's owner in Windows remains the one given to Create.
bool MonthYearDropList::SetOwnerCalendar(HWND owner)
{
    if (owner != nullptr && !IsWindow(owner))
        return false;
    owner_ = owner;
    return true;
}

LRESULT MonthYearDropList::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    // Erasing is skipped because Paint fills the whole client area itself, which avoids flicker.
    case WM_ERASEBKGND: return 0;
    // The last message a window gets. The handle is cleared so that later calls do not use a dead
    // window, and a local copy serves the default handling.
    case WM_NCDESTROY: {
        HWND window = std::exchange(window_, nullptr);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void MonthYearDropList::Paint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window_, &paint);
    RECT client{};
    GetClientRect(window_, &client);
    HBRUSH background = CreateSolidBrush(backColor_);
    FillRect(dc, &client, background);
    DeleteObject(background);
    HGDIOBJ old = SelectObject(dc, font_);
    // Chooses again from the stored height, so the marked row and the model's chosen month agree
    // even after the model has changed.
    const int chosen = model_.ChooseAt(mouseY_, rowHeight_);
    for (int row = 0; row < model_.RowCount(); ++row) {
        const RECT band{client.left, row * rowHeight_, client.right, (row + 1) * rowHeight_};
        const bool under = row == chosen;
        if (under) {
            HBRUSH marked = CreateSolidBrush(textColor_);
            FillRect(dc, &band, marked);
            DeleteObject(marked);
        }
        // The row under the mouse in the two colours swapped.
        ::SetTextColor(dc, under ? backColor_ : textColor_);
        SetBkMode(dc, TRANSPARENT);
        // The 10 pixel indent is half of the 20 that Create adds to the text width.
        RECT text{10, band.top, client.right, band.bottom};
        const std::wstring line = RowText(row);
        DrawTextW(dc, line.c_str(), int(line.size()), &text, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX);
    }
    SelectObject(dc, old);
    EndPaint(window_, &paint);
}

} // namespace rux::monthcalendar

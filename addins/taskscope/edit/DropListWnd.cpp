/*
 * Runs a popup list under an editor window: it filters names by prefix, sizes and places itself,
 * and reports a clicked name through a callback. Create makes the window and must succeed before
 * ShowMatches can display anything. The window procedure finds its object through the window's
 * user data and passes messages to HandleMessage. Keys, mouse and scrolling all work on the same
 * few values: the item count, the first visible row, the rows per page and the selection. Hiding
 * resets the selection and the first row, so whatever depends on them must be read before.
 */
#include "addins/taskscope/edit/DropListWnd.h"

#include "platform/gdi/objects/Gdi.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/ScrollBarApi.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace rux::taskscope {

namespace {

constexpr const wchar_t* kDropListClass = L"RuxTaskscope.DropList";
constexpr UINT_PTR kWatchTimer = 10;
constexpr UINT kWatchPeriod = 200;
constexpr long kShownRows = 8;

bool EmptyRect(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

bool SameRect(const RECT& first, const RECT& second)
{
    return first.left == second.left && first.top == second.top && first.right == second.right &&
           first.bottom == second.bottom;
}

HBRUSH SystemBrush(int colour)
{
    // FillRect takes a system colour index plus one in place of a brush handle; such a value is
    // not a real brush and needs no deleting.
    return HandleFromNumber<HBRUSH>(static_cast<std::uint32_t>(colour + 1));
}

bool RegisterDropListClass()
{
    // Registration is tried once per process and its result kept, since registering the same class
    // name again would fail. A first failure therefore also stands for later calls.
    static const bool registered = [] {
        WNDCLASSW description{};
        description.style = CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW;
        description.lpfnWndProc = DropListProcedure;
        description.hbrBackground = HandleFromNumber<HBRUSH>(5u);
        description.lpszClassName = kDropListClass;
        return RegisterClassW(&description) != 0;
    }();
    return registered;
}

} // namespace

LRESULT DropListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The object is attached in this message so that the later creation messages already reach it.
    // Anything sent earlier finds no pointer and takes the default handling.
    if (message == WM_NCCREATE) {
        auto* list = static_cast<DropListWnd*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(list));
        list->window_ = window;
    }
    auto* list = reinterpret_cast<DropListWnd*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (list == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    // A window also dies when its owner is destroyed, without a call to Destroy. Clearing the
    // handle here keeps the object from using a dead window, and clearing the user data stops
    // further calls into the object.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        list->window_ = nullptr;
        list->timerId_ = 0;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return list->HandleMessage(message, wParam, lParam);
}

DropListWnd::~DropListWnd()
{
    Destroy();
}

bool DropListWnd::Create(HWND owner)
{
    Destroy();
    if (!RegisterDropListClass())
        return false;
    CreateWindowExW(WS_EX_TOOLWINDOW, kDropListClass, L"", WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL, 0, 0, 0,
                    0, owner, nullptr, nullptr, this);
    // The handle was set by WM_NCCREATE and is cleared again by WM_NCDESTROY if creation fails
    // later, so it tells whether a window exists.
    if (window_ == nullptr)
        return false;
    owner_ = owner;
    itemCount_ = static_cast<long>(items_.Shown().size());
    topIndex_ = 0;
    Layout();
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    // Measured in the font Paint draws with, so that rows and text agree. If measuring fails, the
    // previous height stays, which is 16 at first.
    SIZE extent{};
    if (GetTextExtentPoint32W(dc, L"Hg", 2, &extent) && extent.cy > 0)
        itemHeight_ = extent.cy;
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    return true;
}

void DropListWnd::Hide()
{
    if (window_ != nullptr)
        ShowWindow(window_, SW_HIDE);
}

// The names and sizeRect_ survive, so a size the user dragged also applies to the next window
// Create makes.
void DropListWnd::Destroy()
{
    if (window_ != nullptr)
        DestroyWindow(window_);
    window_ = nullptr;
    sizing_ = false;
}

bool DropListWnd::Visible() const
{
    return window_ != nullptr && IsWindowVisible(window_);
}

void DropListWnd::Wait(int milliseconds)
{
    if (pause)
        pause(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void DropListWnd::Layout()
{
    UpdateScrollRange();
    SetScrollPosition();
}

void DropListWnd::UpdateScrollRange()
{
    if (window_ == nullptr || itemCount_ <= 0)
        return;
    RECT rect{};
    GetWindowRect(window_, &rect);
    // Uses the outer height, borders included: 8 rows of 16 with a border of 1 on each side are
    // 130 pixels, and 130 / 16 gives 8 rows.
    pageSize_ = (rect.bottom - rect.top) / std::max(1, itemHeight_);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = static_cast<int>(itemCount_ - 1);
    info.nPage = static_cast<UINT>(std::max(0L, pageSize_));
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
    ShowScrollBar(window_, SB_VERT, itemCount_ - 1 >= pageSize_);
    // Pulls the first row back so that the last page is full: with 20 items, 8 per page and a
    // first row of 15, it becomes 12.
    if (topIndex_ + pageSize_ > itemCount_)
        topIndex_ = std::max(0L, itemCount_ - pageSize_);
}

void DropListWnd::SetScrollPosition()
{
    if (window_ == nullptr)
        return;
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = static_cast<int>(topIndex_);
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
}

// The scroll position follows, and the list repaints now.
void DropListWnd::Refresh()
{
    SetScrollPosition();
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
}

int DropListWnd::ShowMatches(long start, const std::wstring& prefix, bool keepList)
{
    const std::size_t before = items_.Shown().size();
    // With keepList the prefix and start are ignored, and the names already in the shown list are
    // merely put in order.
    if (!keepList) {
        if (owner_ == nullptr || start >= static_cast<long>(items_.All().size()) || prefix.empty()) {
            HideAndUpdate();
            return -1;
        }
        items_.Filter(start, UpperText(prefix));
    } else {
        SortItems(items_.Shown());
    }
    itemCount_ = static_cast<long>(items_.Shown().size());
    if (itemCount_ == 0) {
        HideAndUpdate();
        return 1;
    }
    if (window_ == nullptr)
        return 1;
    RECT ownerRect{};
    GetWindowRect(owner_, &ownerRect);
    const int border = 2 * GetSystemMetrics(SM_CYBORDER);
    int height = static_cast<int>(std::min(itemCount_, kShownRows)) * itemHeight_ + border;
    int width = ownerRect.right - ownerRect.left;
    // sizeRect_ is empty until the size grip is first grabbed; from then on the user's size
    // replaces the computed one.
    if (!EmptyRect(sizeRect_)) {
        width = sizeRect_.right - sizeRect_.left;
        height = sizeRect_.bottom - sizeRect_.top;
    }
    SetWindowPos(window_, HWND_TOPMOST, ownerRect.left, ownerRect.bottom, width, height, SWP_NOACTIVATE);
    // Called directly because WM_SIZE does not come when the size is unchanged, though the item
    // count may have changed.
    Layout();
    // Showing the window this way activates it; the WM_SETFOCUS case then returns the focus to the
    // owner.
    ShowWindow(window_, SW_SHOWNORMAL);
    InvalidateRect(window_, nullptr, FALSE);
    if (items_.Shown().size() != before)
        selection_ = -1;
    return 1;
}

std::wstring DropListWnd::GetSelectedText() const
{
    const auto& shown = items_.Shown();
    if (shown.empty())
        return {};
    if (selection_ < 0 || selection_ >= static_cast<long>(shown.size()))
        return shown.front();
    return shown[static_cast<std::size_t>(selection_)];
}

// Scrolls just far enough: with first row 0 and 8 rows per page, index 10 moves the first row to
// 3. The result is true when the list had to be refreshed, so callers repaint the highlight
// themselves only on false.
bool DropListWnd::EnsureVisible(long index, bool animate)
{
    if (index >= topIndex_ && index < topIndex_ + pageSize_)
        return false;
    if (index < topIndex_) {
        while (topIndex_ > 0 && topIndex_ > index) {
            --topIndex_;
            // Each step is painted at once, because Wait by default sleeps on this thread and a
            // pending WM_PAINT would not be dispatched meanwhile.
            if (animate) {
                Refresh();
                Wait(10);
            }
        }
    } else {
        while (topIndex_ < itemCount_ - pageSize_ && index >= topIndex_ + pageSize_) {
            ++topIndex_;
            if (animate) {
                Refresh();
                Wait(10);
            }
        }
    }
    Refresh();
    return true;
}

bool DropListWnd::SelectItem(long index)
{
    if (index == -1) {
        EnsureVisible(selection_, false);
        InvalidateRect(window_, nullptr, FALSE);
        return false;
    }
    // Only an item of the shown list can be selected.
    if (index < 0 || index >= itemCount_ || index >= static_cast<long>(items_.Shown().size()))
        return false;
    selection_ = index;
    if (!EnsureVisible(index, true))
        InvalidateRect(window_, nullptr, FALSE);
    return true;
}

// Page keys stop at the ends, while the arrows wrap: up from item 0 goes to the last item and down
// from the last goes to 0. With nothing selected, down gives item 0 and up gives the last.
std::wstring DropListWnd::Navigate(int virtualKey)
{
    if (itemCount_ <= 0) {
        selection_ = -1;
        return GetSelectedText();
    }
    long next = selection_;
    switch (virtualKey) {
    case VK_PRIOR: next = std::max(0L, selection_ - pageSize_); break;
    case VK_NEXT: next = std::min(itemCount_ - 1, selection_ + pageSize_); break;
    case VK_END: next = itemCount_ - 1; break;
    case VK_HOME: next = 0; break;
    case VK_UP: next = selection_ - 1; break;
    case VK_DOWN: next = selection_ + 1; break;
    default: break;
    }
    if (next < 0)
        next = itemCount_ - 1;
    else if (next >= itemCount_)
        next = 0;
    selection_ = next;
    // Animation costs 10 milliseconds a row: wrapping through 50 items with 8 per page takes 42
    // steps, about 420 milliseconds. Longer lists jump instead.
    if (EnsureVisible(selection_, itemCount_ <= 50))
        Refresh();
    else
        InvalidateRect(window_, nullptr, FALSE);
    return GetSelectedText();
}

// A hit also becomes the selection, which is how hovering highlights and how a click chooses its
// name; a miss leaves the selection alone. With first row 3 and rows of 16, y = 40 is item 3 + 2 =
// 5.
long DropListWnd::HitTest(int x, int y)
{
    RECT client{};
    GetClientRect(window_, &client);
    if (x < 2 || x >= client.right || y < 0 || itemHeight_ <= 0)
        return -1;
    const long item = topIndex_ + y / itemHeight_;
    if (item >= itemCount_)
        return -1;
    selection_ = item;
    return item;
}

bool DropListWnd::InSizeGrip(int x, int y) const
{
    RECT client{};
    GetClientRect(window_, &client);
    return x >= client.right - GetSystemMetrics(SM_CXVSCROLL) && y >= client.bottom - GetSystemMetrics(SM_CYHSCROLL);
}

void DropListWnd::Paint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    RECT client{};
    GetClientRect(window_, &client);
    const int width = client.right;
    const int height = client.bottom;
    // The list is drawn into a bitmap and copied in one go. WM_ERASEBKGND paints nothing, so this
    // drawing has to cover the whole client area, background included.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max(1, width), std::max(1, height));
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    FillRect(memory, &client, SystemBrush(COLOR_WINDOW));
    HGDIOBJ oldFont = SelectObject(memory, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(memory, TRANSPARENT);
    const auto& shown = items_.Shown();
    for (long item = topIndex_; item < static_cast<long>(shown.size()); ++item) {
        const int top = static_cast<int>(item - topIndex_) * itemHeight_;
        // A row that starts inside the window is still drawn when its lower part is cut off; the
        // first one starting below ends the loop.
        if (top >= height)
            break;
        RECT row{2, top, width, top + itemHeight_};
        if (item == selection_) {
            RECT band{0, top, width, top + itemHeight_};
            FillRect(memory, &band, SystemBrush(COLOR_HIGHLIGHT));
            SetTextColor(memory, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(memory, GetSysColor(COLOR_WINDOWTEXT));
        }
        const std::wstring& text = shown[static_cast<std::size_t>(item)];
        DrawTextW(memory, text.c_str(), static_cast<int>(text.size()), &row,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    // Drawn after the rows, so the grip stays visible over their text and highlight.
    DrawSizeGrip(memory, client, false);
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    // The old font and bitmap go back in first, since a bitmap cannot be deleted while it is
    // selected into a device context.
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(window_, &paint);
}

// Twenty one-pixel diagonals in the bottom-right corner, in the colours of a raised edge.
void DropListWnd::DrawSizeGrip(HDC dc, const RECT& client, bool) const
{
    const int side = GetSystemMetrics(SM_CXHSCROLL);
    const int left = client.right - side;
    const int colours[4] = {COLOR_WINDOW, COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNSHADOW};
    for (int line = 0; line < 20; ++line) {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colours[line % 4]));
        HGDIOBJ old = SelectObject(dc, pen);
        // Each line runs side + 1 pixels across and as many up, which makes it a true diagonal;
        // the next starts one pixel further right.
        MoveToEx(dc, left - 1 + line, client.bottom, nullptr);
        LineTo(dc, left + side + line, client.bottom - side - 1);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

void DropListWnd::Scroll(WORD code, int thumb)
{
    const long before = topIndex_;
    // The highest first row that still fills a page: 20 items with 8 per page give 12, and 0 when
    // all of them fit. Scrolling leaves the selection where it is.
    const long last = std::max(0L, itemCount_ - pageSize_);
    switch (code) {
    case SB_LINEUP: topIndex_ = std::max(0L, topIndex_ - 1); break;
    case SB_LINEDOWN: topIndex_ = std::min(last, topIndex_ + 1); break;
    case SB_PAGEUP: topIndex_ = std::max(0L, topIndex_ - pageSize_); break;
    case SB_PAGEDOWN: topIndex_ = std::min(last, topIndex_ + pageSize_); break;
    case SB_THUMBTRACK: topIndex_ = std::clamp(static_cast<long>(thumb), 0L, last); break;
    default: break;
    }
    SetScrollPosition();
    if (topIndex_ != before)
        InvalidateRect(window_, nullptr, FALSE);
}

// Runs on WM_SHOWWINDOW, so the timer lives only while the list is visible, and a plain Hide
// resets the selection and first row too.
void DropListWnd::ShownChanged(bool shown)
{
    if (shown) {
        timerId_ = SetTimer(window_, kWatchTimer, kWatchPeriod, nullptr);
        GetWindowRect(GetParent(owner_), &ownerParentRect_);
    } else {
        if (timerId_ != 0)
            KillTimer(window_, timerId_);
        timerId_ = 0;
        selection_ = -1;
        topIndex_ = 0;
    }
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

// What the list hides itself repaints at once in the window below it.
void DropListWnd::HideAndUpdate()
{
    if (window_ == nullptr || !IsWindowVisible(window_))
        return;
    ShowWindow(window_, SW_HIDE);
    if (HWND below = GetAncestor(owner_, GA_ROOT))
        UpdateWindow(below);
}

// The size grip is dragged: the list follows the pointer, no smaller than its rows or its owner allow.
void DropListWnd::Track(int x, int y)
{
    // Screen coordinates match grabPoint_, so the size follows from the distance dragged: a 200 by
    // 130 window pulled 30 right and 20 down becomes 230 by 150, if the minimum allows.
    POINT at{x, y};
    ClientToScreen(window_, &at);
    RECT ownerRect{};
    const int minWidth = owner_ != nullptr && GetWindowRect(owner_, &ownerRect) ? ownerRect.right - ownerRect.left
                                                                                : 4 * GetSystemMetrics(SM_CXHSCROLL);
    const int fixed = GetSystemMetrics(SM_CYFRAME) + 2 * GetSystemMetrics(SM_CYHSCROLL) + GetSystemMetrics(SM_CXHTHUMB);
    const int rows = static_cast<int>(itemCount_) * itemHeight_ + 2 * GetSystemMetrics(SM_CYBORDER);
    // When all items fit on a page and their rows are lower than the fixed minimum, the rows set
    // the limit, so a short list can stay short.
    const int minHeight = itemCount_ - 1 < pageSize_ && rows < fixed ? rows : fixed;
    const int width = std::max(minWidth, static_cast<int>(grabRect_.right - grabRect_.left + at.x - grabPoint_.x));
    const int height = std::max(minHeight, static_cast<int>(grabRect_.bottom - grabRect_.top + at.y - grabPoint_.y));
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT DropListWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND window = window_;
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return 0;
    case WM_SIZE:
        // Follows the window only once the user has set a size; otherwise the first automatic size
        // would be taken for the user's and freeze the height.
        if (!EmptyRect(sizeRect_))
            GetWindowRect(window, &sizeRect_);
        Layout();
        return 0;
    case WM_SHOWWINDOW: ShownChanged(wParam != 0); return 0;
    case WM_TIMER: {
        RECT now{};
        // A popup does not move along with the window that holds the editor, so the list hides
        // once the editor's parent has moved or changed size.
        if (wParam == kWatchTimer && GetWindowRect(GetParent(owner_), &now) && !SameRect(now, ownerParentRect_))
            HideAndUpdate();
        return 0;
    }
    case WM_ACTIVATEAPP:
    case WM_RBUTTONDOWN: HideAndUpdate(); return 0;
    case WM_VSCROLL: Scroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam))); return 0;
    case WM_SETFOCUS:
        // The editor keeps the keyboard: typing goes on in the cell while the list is shown.
        if (owner_ != nullptr && IsWindow(owner_))
            SetFocus(owner_);
        return 0;
    case WM_KEYDOWN:
        if (wParam == WPARAM(VK_ESCAPE))
            HideAndUpdate();
        return 0;
    case WM_SETCURSOR: SetCursor(LoadCursorW(nullptr, sizing_ ? IDC_SIZENWSE : IDC_ARROW)); return TRUE;
    case WM_MOUSEMOVE:
        if (sizing_) {
            Track(x, y);
        } else if (HitTest(x, y) >= 0) {
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_LBUTTONDOWN: {
        if (InSizeGrip(x, y)) {
            // From the first grab on, the list keeps the size the user gives it.
            GetWindowRect(window, &sizeRect_);
            grabRect_ = sizeRect_;
            grabPoint_ = POINT{x, y};
            ClientToScreen(window, &grabPoint_);
            sizing_ = true;
            // Capture keeps the mouse moves coming when the pointer leaves the window, which it
            // must do to make the list larger.
            SetCapture(window);
            return 0;
        }
        const long item = HitTest(x, y);
        if (item < 0)
            return 0;
        EnsureVisible(item, true);
        // Shows the highlight on the clicked row before the half-second wait, so the user sees
        // what was picked.
        UpdateWindow(window);
        Wait(500);
        // Hiding drops the selection: the clicked name is read first.
        const std::wstring name = GetSelectedText();
        HideAndUpdate();
        // The callback comes last, and no member is used after it returns.
        if (picked)
            picked(name);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (sizing_) {
            // Cleared before the capture is released, because ReleaseCapture sends
            // WM_CAPTURECHANGED back here and that call must find the drag over. Losing the
            // capture to another window ends the drag as well.
            sizing_ = false;
            if (message == WM_LBUTTONUP)
                ReleaseCapture();
        }
        return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace rux::taskscope

/*
 * Feeds window messages to the tree model and carries the model's answers back to the screen.
 * HandleMessage offers each message to HandleMouse first, then handles keys, scrolling and
 * painting itself; the model in turn calls back through Invalidate, RepaintNow and the scroll
 * setters. WM_PAINT and RepaintNow both go through PaintTo, which draws a whole frame off-screen
 * and copies it in one step. OnCreate sets up what needs a live window, and the destructor
 * releases the glyphs and fonts.
 */
#include "chart/control/tasktree/TaskTreeWindow.h"

#include "chart/control/PaneTrackMessage.h"
#include "platform/base/ModuleInstance.h"
#include "platform/gdi/pictures/ArtResources.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/ScrollBarApi.h"

#include <algorithm>

namespace rux::control {

namespace {

constexpr int CollapsedGlyphId = 4010;
constexpr int ExpandedGlyphId = 224;

// Registers the class once: the static keeps the first result, a failure included, and later calls
// do not look at their procedure. CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all.
bool RegisterTreeClass(WNDPROC procedure)
{
    static const bool registered = [procedure] {
        WNDCLASSW windowClass{};
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = TaskTreeWindow::WindowClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

HFONT CreateRowFont(const std::wstring& face, int weight)
{
    return CreateFontW(14, 5, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, face.c_str());
}

// A glyph bitmap selected into a memory device context of its own.
HDC SelectGlyph(HBITMAP glyph, HGDIOBJ& previous)
{
    HDC dc = CreateCompatibleDC(nullptr);
    previous = SelectObject(dc, glyph);
    return dc;
}

// The old bitmap goes back first, because a bitmap still selected into a device context cannot be
// deleted. A null context, as before the window is created, leaves nothing to do.
void ReleaseGlyph(HDC dc, HBITMAP glyph, HGDIOBJ previous)
{
    if (dc == nullptr)
        return;
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(glyph);
}

} // namespace

TaskTreeWindow::TaskTreeWindow(ITaskTreeOwner& owner, ITaskTreeClipboard& clipboard)
    : tree_(owner, clipboard, *this), sizeCursor_(LoadCursorW(nullptr, IDC_SIZEWE)),
      arrowCursor_(LoadCursorW(nullptr, IDC_ARROW))
{
    tree_.Rename().SetBox(&renameEdit_);
}

TaskTreeWindow::~TaskTreeWindow()
{
    if (window_ != nullptr && IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    // Detaching the box and clearing the window are also done on WM_DESTROY and WM_NCDESTROY;
    // repeating them here covers the case where those messages did not reach this object.
    renameEdit_.Detach();
    window_ = nullptr;
    tree_.SetWindow(nullptr);
    ReleaseGlyph(look_.collapsedGlyph, collapsedGlyph_, collapsedOld_);
    ReleaseGlyph(look_.expandedGlyph, expandedGlyph_, expandedOld_);
    DeleteFonts();
}

bool TaskTreeWindow::Create(HWND parent, const RECT& rect, int id)
{
    if (!RegisterTreeClass(&ObjectWindowProcedure<TaskTreeWindow>))
        return false;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP;
    // The returned handle is not used: this travels along as the creation parameter, and window_
    // is filled in by the window procedure while CreateWindowExW runs, since OnCreate already
    // needs it.
    CreateWindowExW(WS_EX_LEFTSCROLLBAR, WindowClassName, L"", style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent, HandleFromNumber<HMENU>(static_cast<std::uint32_t>(id)), nullptr,
                    this);
    return window_ != nullptr;
}

void TaskTreeWindow::AddColumn(std::wstring caption, int width, bool isTreeColumn, COLORREF background,
                               ITaskTreeCellDrawer* drawer)
{
    tree_.Columns().Add(std::move(caption), width, isTreeColumn, background, drawer);
}

void TaskTreeWindow::SetFontFace(const std::wstring& face)
{
    DeleteFonts();
    CreateFonts(face);
}

// Overwrites both handles, so SetFontFace deletes the old fonts first. The rename box only borrows
// the normal font.
void TaskTreeWindow::CreateFonts(const std::wstring& face)
{
    look_.normalFont = CreateRowFont(face, FW_DONTCARE);
    look_.boldFont = CreateRowFont(face, FW_BOLD);
    renameEdit_.SetFont(look_.normalFont);
}

void TaskTreeWindow::DeleteFonts()
{
    for (HFONT* font : {&look_.normalFont, &look_.boldFont}) {
        if (*font != nullptr)
            DeleteObject(*font);
        *font = nullptr;
    }
}

LRESULT TaskTreeWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HandleMouse(message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_CREATE: OnCreate(); return 0;
    case WM_SIZE: OnSize(LOWORD(lParam), HIWORD(lParam)); return 0;
    // Reports the background as erased: PaintTo covers the whole client area, so erasing would
    // only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window_, &paint);
        PaintTo(dc);
        EndPaint(window_, &paint);
        return 0;
    }
    case WM_SETCURSOR:
        if (LOWORD(lParam) != HTCLIENT)
            break;
        SetCursor(tree_.EdgeHover() ? sizeCursor_ : arrowCursor_);
        return TRUE;
    case WM_VSCROLL: tree_.ScrollVertically(LOWORD(wParam), ThumbPosition(SB_VERT, wParam)); return 0;
    case WM_HSCROLL: tree_.ScrollHorizontally(LOWORD(wParam), ThumbPosition(SB_HORZ, wParam)); return 0;
    case WM_KEYDOWN:
        // A real key press has the top bit of lParam clear, so -1 cannot be mistaken for one from
        // the keyboard.
        if (tree_.KeyDown(static_cast<UINT>(wParam), KeyState(), lParam == -1))
            return 0;
        break;
    case WM_CHAR:
        // The character typed on a row right after the key that started renaming replaces the name.
        if (tree_.TakeTypeToRename()) {
            SendMessageW(renameEdit_.Window(), WM_CHAR, wParam, lParam);
            return 0;
        }
        break;
    case WM_PANE_TRACK: tree_.TrackRowAt(static_cast<int>(lParam)); return 0;
    case WM_DESTROY: renameEdit_.Detach(); break;
    case WM_NCDESTROY:
        window_ = nullptr;
        tree_.SetWindow(nullptr);
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// Answers true for the mouse messages it takes, which HandleMessage then ends with 0. Coordinates
// are read as signed values: during a captured drag the pointer may be left of the window, and a
// low word of 0xFFFB must mean -5, not 65531.
bool TaskTreeWindow::HandleMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
        SetFocus(window_);
        if (tree_.LeftPress({(wParam & MK_CONTROL) != 0, (wParam & MK_SHIFT) != 0}, x, y))
            SetCapture(window_);
        return true;
    case WM_LBUTTONUP:
        // The capture is given back only while a column is being resized; it keeps the moves
        // coming when the pointer leaves the window.
        if (tree_.ColumnResizing()) {
            tree_.EndColumnResize();
            ReleaseCapture();
        }
        return true;
    case WM_LBUTTONDBLCLK:
        SetFocus(window_);
        tree_.DoubleClick(x, y);
        return true;
    case WM_RBUTTONDOWN: OnRightButtonDown(); return true;
    case WM_MOUSEMOVE:
        if (tree_.ColumnResizing())
            tree_.DragColumnEdge(x);
        else
            tree_.HoverHeader(x, y);
        return true;
    case WM_MOUSEWHEEL: tree_.ScrollByWheel(GET_WHEEL_DELTA_WPARAM(wParam)); return true;
    default: return false;
    }
}

// The model learns its window before anything else, the fonts are made only when SetFontFace has
// not run yet, and the scroll bars are set last.
void TaskTreeWindow::OnCreate()
{
    tree_.SetWindow(window_);
    if (look_.normalFont == nullptr)
        CreateFonts(L"");
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    desktopWidth_ = desktop.right - desktop.left;
    desktopHeight_ = desktop.bottom - desktop.top;
    EnsureOffscreen(desktopWidth_, desktopHeight_);
    HINSTANCE chart = ModuleInstance("chart");
    collapsedGlyph_ = LoadBitmapW(chart, MAKEINTRESOURCEW(CollapsedGlyphId));
    expandedGlyph_ = LoadBitmapW(chart, MAKEINTRESOURCEW(ExpandedGlyphId));
    look_.collapsedGlyph = SelectGlyph(collapsedGlyph_, collapsedOld_);
    look_.expandedGlyph = SelectGlyph(expandedGlyph_, expandedOld_);
    renameEdit_.Create(window_);
    tree_.SyncScrollBars();
}

// Reads the pointer from the system rather than from lParam and hands the model the same point in
// client and in screen coordinates.
void TaskTreeWindow::OnRightButtonDown()
{
    POINT screen{};
    GetCursorPos(&screen);
    POINT client = screen;
    ScreenToClient(window_, &client);
    tree_.RightPress(client.x, client.y, screen.x, screen.y);
}

void TaskTreeWindow::OnSize(int width, int height)
{
    // The new size comes first, because the scroll ranges and what counts as visible depend on it.
    tree_.SetClientSize(width, height);
    tree_.SyncScrollBars();
    tree_.EnsureFocusVisible();
    InvalidateRect(window_, nullptr, TRUE);
}

int TaskTreeWindow::ThumbPosition(int bar, WPARAM wParam) const
{
    // The message carries 16 bits of the thumb; a long tree scrolls further, so the bar's own track position is
    // taken when it agrees with them.
    const int thumb = HIWORD(wParam);
    SCROLLINFO info{};
    info.fMask = SIF_TRACKPOS;
    if (GetScrollInfo(window_, bar, &info) && (info.nTrackPos & 0xFFFF) == thumb)
        return info.nTrackPos;
    return thumb;
}

TaskTreeKeys TaskTreeWindow::KeyState() const
{
    // Bit 0x8000 means the key is down at this moment, not when the message was queued.
    return {(GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0, (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0};
}

void TaskTreeWindow::Invalidate()
{
    if (window_ != nullptr)
        InvalidateRect(window_, nullptr, FALSE);
}

// Draws at once through the client device context. This does not validate the window, so a pending
// WM_PAINT still comes.
void TaskTreeWindow::RepaintNow()
{
    if (window_ == nullptr || !tree_.RedrawOn())
        return;
    HDC dc = GetDC(window_);
    PaintTo(dc);
    ReleaseDC(window_, dc);
}

void TaskTreeWindow::SetVerticalScroll(int position, int maximum)
{
    SetScroll(SB_VERT, position, maximum);
}

void TaskTreeWindow::SetHorizontalScroll(int position, int maximum)
{
    SetScroll(SB_HORZ, position, maximum);
}

void TaskTreeWindow::SetScroll(int bar, int position, int maximum)
{
    if (window_ == nullptr)
        return;
    SCROLLINFO info{};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = maximum;
    info.nPos = position;
    SetScrollInfo(window_, bar, &info, TRUE);
}

void TaskTreeWindow::PaintTo(HDC dc)
{
    if (window_ == nullptr)
        return;
    RECT client{};
    GetClientRect(window_, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    HDC offscreen = EnsureOffscreen(width, height);
    if (offscreen == nullptr)
        return;
    painter_.Paint(offscreen, tree_, look_, width, height);
    BitBlt(dc, 0, 0, width, height, offscreen, 0, 0, SRCCOPY);
}

// Width is read after Ensure, which may have enlarged the bitmap. With a desktop 1920 wide and a
// bitmap grown to 2500 the selection bars become 2500 wide.
HDC TaskTreeWindow::EnsureOffscreen(int width, int height)
{
    // Made at the desktop's size; a window grown larger (a bigger display) grows it instead of painting past it.
    HDC dc = offscreen_.Ensure(width, height);
    // Selection bars span the desktop, and the whole window when it is wider.
    look_.selectionWidth = std::max(desktopWidth_, offscreen_.Width());
    return dc;
}

} // namespace rux::control

/*
 * Turns mouse messages on the bar's window into moves of its host window and lets a container take
 * part through events. A press stores the grab point; each later move goes through SplitterDrag,
 * which fires event 1 with a distance the container may change, moves the host and then fires
 * event 2. Painting depends only on the border flag.
 */
#include "chart/control/splitter/RuxSplitter.h"

#include "platform/base/HandleTable.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/windows/PaintApi.h"

namespace rux::control {

namespace {

// The static runs the registration once per process; later calls return that first result, a
// failure included.
bool RegisterSplitterClass(WNDPROC procedure)
{
    static const bool registered = [procedure] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = RuxSplitter::WindowClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

} // namespace

RuxSplitter::RuxSplitter()
    : sizeCursor_(LoadCursorW(nullptr, IDC_SIZEWE)), events_(AddConnectionPoint(uuidof<_ISplitterEvents>()))
{
}

RuxSplitter::~RuxSplitter()
{
    if (window_ != nullptr && IsWindow(window_)) {
        // DestroyWindow sends messages before it returns, so the user data is zeroed first, as
        // this object is already being torn down.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

HWND RuxSplitter::CreateSplitterWindow(HWND host)
{
    if (!RegisterSplitterClass(&ObjectWindowProcedure<RuxSplitter>))
        return nullptr;
    RECT client{};
    GetClientRect(host, &client);
    // The object goes along as creation data because WM_CREATE arrives before this call returns.
    window_ = CreateWindowExW(0, WindowClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom, host,
                              nullptr, nullptr, this);
    return window_;
}

// A window that already exists is handed back as it is, and the parent is then not used.
HRESULT RuxSplitter::CreateControlWindow(HWND parent, const RECT&, HWND* window)
{
    if (window == nullptr)
        return E_POINTER;
    *window = window_ != nullptr ? window_ : CreateSplitterWindow(parent);
    return *window != nullptr ? S_OK : E_FAIL;
}

LRESULT RuxSplitter::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // The class cursor would fight WM_SETCURSOR.
        SetClassLongPtrW(window_, GCLP_HCURSOR, 0);
        return 0;
    case WM_SETCURSOR: SetCursor(sizeCursor_); return TRUE;
    case WM_LBUTTONDOWN:
        drag_.Press(GET_X_LPARAM(lParam));
        // Keeps the moves coming when the pointer leaves the narrow bar; x may then be negative,
        // which GET_X_LPARAM preserves.
        SetCapture(window_);
        return 0;
    case WM_MOUSEMOVE:
        drag_.MoveTo(GET_X_LPARAM(lParam),
                     {[this](LONG& delta) { FireBeforeMove(delta); }, [this](LONG delta) { MoveHost(delta); },
                      [this] {
                          DISPPARAMS none{};
                          events_.FireDispatch(2, &none);
                      }});
        return 0;
    case WM_LBUTTONUP:
        drag_.Release();
        ReleaseCapture();
        return 0;
    case WM_PAINT: Paint(); return 0;
    case WM_NCDESTROY: window_ = nullptr; break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void RuxSplitter::FireBeforeMove(LONG& delta)
{
    VARIANT argument{};
    argument.vt = VT_I4 | VT_BYREF;
    // Passed by reference, so the container writes the distance it grants straight into the
    // caller's delta.
    argument.plVal = &delta;
    DISPPARAMS params{};
    params.rgvarg = &argument;
    params.cArgs = 1;
    events_.FireDispatch(1, &params);
}

void RuxSplitter::MoveHost(LONG delta)
{
    HWND host = GetParent(window_);
    RECT rect{};
    GetWindowRect(host, &rect);
    // GetWindowRect answers in screen coordinates but MoveWindow expects the parent's. A host at
    // 200 in its parent with a delta of 30 goes to 230, its size unchanged.
    MapWindowPoints(nullptr, GetParent(host), reinterpret_cast<POINT*>(&rect), 2);
    MoveWindow(host, rect.left + delta, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void RuxSplitter::Paint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window_, &paint);
    RECT client{};
    GetClientRect(window_, &client);
    if (borderVisible_ != VARIANT_FALSE) {
        DrawFrameControl(dc, &client, DFC_BUTTON, DFCS_BUTTONPUSH);
    } else {
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(dc, &client, face);
        DeleteObject(face);
    }
    EndPaint(window_, &paint);
}

HRESULT RuxSplitter::get_Hwnd(LONG* window)
{
    if (window == nullptr)
        return E_POINTER;
    *window = HandleToLong(window_);
    return S_OK;
}

HRESULT RuxSplitter::put_BorderVisible(VARIANT_BOOL visible)
{
    // Any nonzero input, such as 1, is stored as VARIANT_TRUE, which is -1.
    borderVisible_ = visible != VARIANT_FALSE ? VARIANT_TRUE : VARIANT_FALSE;
    if (window_ != nullptr)
        InvalidateRect(window_, nullptr, TRUE);
    return S_OK;
}

HRESULT RuxSplitter::get_BorderVisible(VARIANT_BOOL* visible)
{
    if (visible == nullptr)
        return E_POINTER;
    *visible = borderVisible_;
    return S_OK;
}

} // namespace rux::control

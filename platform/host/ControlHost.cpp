/*
 * Runs a window that holds one COM control and ties the control's reference to the window's life.
 * Create makes the host, creates the object by name and passes it to Attach, which has it build
 * its window inside the host and stores a counted pointer in the host's GWLP_USERDATA. From then
 * on HostProcedure sizes the child window, sends notifications up to the container, and releases
 * the control when the host is destroyed.
 */
#include "platform/host/ControlHost.h"

#include "platform/com/activation/Activation.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/win/windows/Window.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QWidget>

namespace {

// A host that is a child passes a context menu request on to its parent as
// any window does. A host without a parent window sits in a Qt widget of its
// container: the request goes to that widget, which passes it up its parents
// to the one that offers a menu.
LRESULT PassContextMenuOn(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (GetParent(window) != nullptr)
        return DefWindowProcW(window, WM_CONTEXTMENU, wParam, lParam);
    const auto object = rux::win::FindWindowObject(window);
    QWidget* container = object && object->frame ? object->frame->parentWidget() : nullptr;
    if (container == nullptr)
        return 0;
    // These macros keep the sign, which matters because screen coordinates are negative on a
    // monitor left of or above the primary one.
    const QPoint at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // Windows sends -1, -1 when the menu was asked for by keyboard. There is no pointer position
    // then, so the middle of the container is used.
    const bool keyboard = at == QPoint(-1, -1);
    const QPoint global = keyboard ? container->mapToGlobal(container->rect().center()) : at;
    QContextMenuEvent event(keyboard ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse,
                            container->mapFromGlobal(global), global);
    QCoreApplication::sendEvent(container, &event);
    return 0;
}

LRESULT HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // For WM_SIZE the low and high words of lParam are the new client width and height. An
        // empty host has no child and nothing to move.
        if (HWND child = GetWindow(window, GW_CHILD); child != nullptr)
            MoveWindow(child, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_DRAWITEM:
        // The container hears its hosted controls' notifications as its own children's.
        return SendMessageW(GetParent(window), message, wParam, lParam);
    case WM_CONTEXTMENU: return PassContextMenuOn(window, wParam, lParam);
    case WM_NCDESTROY:
        // This message arrives after the child windows are gone, so the control's window is
        // destroyed before the host gives up its reference. The slot is cleared before Release so
        // that code run by the release finds no control through HostedControl.
        if (auto* control = reinterpret_cast<IUnknown*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            control->Release();
        }
        return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool RegisterHostClass()
{
    // Once per process: every container, and every second chart control, shares the class.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = HostProcedure;
        windowClass.lpszClassName = ControlHost::WindowClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

} // namespace

HRESULT ControlHost::CreateControl(const wchar_t* name, REFIID riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (name == nullptr || *name == L'\0')
        return E_INVALIDARG;
    CLSID clsid{};
    // A leading brace selects the class id form; any other text is looked up as a ProgID.
    const HRESULT found = name[0] == L'{' ? CLSIDFromString(name, &clsid) : CLSIDFromProgID(name, &clsid);
    if (FAILED(found))
        return found;
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, riid, object);
}

HRESULT ControlHost::Create(HWND parent, const RECT& rect, DWORD style, DWORD exStyle, int id, const wchar_t* name,
                            REFIID riid, void** control, HWND* host)
{
    if (control == nullptr || host == nullptr)
        return E_POINTER;
    *control = nullptr;
    *host = nullptr;
    HWND window = CreateHostWindow(parent, rect, style, exStyle, id);
    if (window == nullptr)
        return E_FAIL;
    *host = window;
    // Holds the creation reference for the length of this call. After a successful Attach the host
    // has a reference of its own, so the control survives when this one is dropped; after a
    // failure the control loses this one, while the window stays with the caller through *host.
    CComPtr<IUnknown> created;
    HRESULT hr = CreateControl(name, IID_IUnknown, reinterpret_cast<void**>(&created));
    if (FAILED(hr))
        return hr;
    hr = Attach(window, created);
    if (FAILED(hr))
        return hr;
    return created->QueryInterface(riid, control);
}

HWND ControlHost::CreateHostWindow(HWND parent, const RECT& rect, DWORD style, DWORD exStyle, int id)
{
    if (!RegisterHostClass())
        return nullptr;
    // The rectangle becomes a position and a size: left 10 and right 110 give a width of 100. For
    // a child window the menu parameter carries the child id.
    return CreateWindowExW(exStyle, WindowClassName, L"", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                           nullptr);
}

HRESULT ControlHost::Attach(HWND host, IUnknown* control)
{
    if (control == nullptr)
        return E_POINTER;
    // A host takes one control; a second would overwrite the stored pointer, and the first
    // reference would never be released.
    if (!IsWindow(host) || HostedControl(host) != nullptr)
        return E_INVALIDARG;
    CComPtr<IHostedControl> hosted;
    if (FAILED(control->QueryInterface(IHostedControl::iid, reinterpret_cast<void**>(&hosted))))
        return E_NOINTERFACE;
    RECT client{};
    GetClientRect(host, &client);
    HWND window = nullptr;
    const HRESULT hr = hosted->CreateControlWindow(host, client, &window);
    if (FAILED(hr))
        return hr;
    if (window == nullptr)
        return E_FAIL;
    // The reference is taken only once the control's window exists, so the failure returns above
    // leave the slot empty and nothing to undo. WM_NCDESTROY releases it.
    control->AddRef();
    SetWindowLongPtrW(host, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
    return S_OK;
}

IUnknown* ControlHost::HostedControl(HWND host)
{
    if (!IsWindow(host))
        return nullptr;
    // The pointer is borrowed from the host: a caller that keeps it beyond the host's life needs
    // an AddRef of its own.
    return reinterpret_cast<IUnknown*>(GetWindowLongPtrW(host, GWLP_USERDATA));
}

HWND ControlHost::ControlWindow(HWND host)
{
    return IsWindow(host) ? GetWindow(host, GW_CHILD) : nullptr;
}

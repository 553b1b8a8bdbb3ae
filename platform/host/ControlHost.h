#pragma once
// Hosting a control in a window: the host window is a child of its container
// with the style and child id the container gives, it holds one reference to
// the control for its own life and keeps the control's window filling it.
// The main program's views, dialogs and the chart control build on it.

#include "platform/host/IHostedControl.h"

#include "platform/win/windows/WindowApi.h"

class ControlHost {
public:
    ControlHost() = delete;

    static constexpr const wchar_t* WindowClassName = L"RuxControlHost";

    // Creates the object named by a ProgID (its current version followed) or by
    // a class id in braces and asks it for riid.
    static HRESULT CreateControl(const wchar_t* name, REFIID riid, void** object);

    // Creates a host window at rect as child of parent (style, extended style
    // and child id as given), creates the control named by name in it and asks
    // it for riid. *host gets the host window even when the control fails, so
    // that the caller can see how far it came; a failed control leaves the
    // host empty.
    static HRESULT Create(HWND parent, const RECT& rect, DWORD style, DWORD exStyle, int id, const wchar_t* name,
                          REFIID riid, void** control, HWND* host);

    // An empty host window at rect as child of parent; null when it cannot be made.
    static HWND CreateHostWindow(HWND parent, const RECT& rect, DWORD style, DWORD exStyle, int id);

    // Puts an existing control into a host window: its window is made to fill it.
    static HRESULT Attach(HWND host, IUnknown* control);

    // The control the host window holds, not counted; null for none.
    static IUnknown* HostedControl(HWND host);
    // The control's own window inside the host, or null.
    static HWND ControlWindow(HWND host);
};

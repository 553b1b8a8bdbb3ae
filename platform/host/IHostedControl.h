#pragma once
// What a control offers the window that hosts it: it makes its own window as a
// child of the host's window. Controls created by ProgID answer it through
// QueryInterface.

#include "platform/base/WinGeometry.h"
#include "platform/base/WinHandles.h"
#include "platform/com/interfaces/Guid.h"
#include "platform/com/interfaces/Unknown.h"

struct IHostedControl : IUnknown {
    static constexpr IID iid = MakeGuid("5B0D7C61-2E4A-4F0B-9C58-7D1E6A3F2B90");

    // Creates the control's window as a child of parent over rect and writes it
    // to *window; a control whose window exists moves it there. E_FAIL when the
    // window cannot be made.
    virtual HRESULT CreateControlWindow(HWND parent, const RECT& rect, HWND* window) = 0;
};

#pragma once
// The window procedure of a class whose windows each belong to one C++ object.
// The object passes itself as CreateWindowExW's creation parameter; from
// WM_NCCREATE on it is kept in GWLP_USERDATA, its `window_` member holds the
// handle and every message goes to its HandleMessage. Messages that come
// before, or after the object cleared GWLP_USERDATA, get default processing.
// The owner befriends the procedure: friend LRESULT ObjectWindowProcedure<Owner>(HWND, UINT, WPARAM, LPARAM);

#include "platform/win/windows/WindowApi.h"

template <class Owner>
LRESULT ObjectWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
        if (owner != nullptr)
            owner->window_ = window;
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (owner == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    return owner->HandleMessage(message, wParam, lParam);
}

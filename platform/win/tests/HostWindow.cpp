/*
 * Makes windows of one shared, default-handled class for tests to use as hosts or parents.
 */
#include "platform/win/tests/HostWindow.h"

#include "platform/win/windows/WindowApi.h"

#include <gtest/gtest.h>

namespace rux::win::testing {

HWND CreateHostWindow(int width, int height, HWND parent, int x)
{
    // The static initialiser registers the class on the first call only; later calls reuse the
    // remembered result.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = L"RuxTest.Host";
        return RegisterClassW(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    const DWORD style = (parent != nullptr ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
    return CreateWindowExW(0, L"RuxTest.Host", L"", style, x, 0, width, height, parent, nullptr, nullptr, nullptr);
}

} // namespace rux::win::testing

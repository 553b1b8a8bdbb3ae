#pragma once
// A plain window for a window under test to live in: top-level (a popup at
// x, 0) or, with a parent, a child of it. Its procedure is the default one.

#include "platform/base/WinHandles.h"

namespace rux::win::testing {

HWND CreateHostWindow(int width, int height, HWND parent = nullptr, int x = 0);

} // namespace rux::win::testing

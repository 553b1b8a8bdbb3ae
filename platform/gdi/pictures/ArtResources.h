#pragma once
// The program's own pictures, which modules name by resource number. Each
// module has a set of its own (the chart library's is "chart"), drawn for this
// program and built into the platform library.

#include "platform/base/WinHandles.h"

#include <string_view>

namespace rux::gdi {

// A new bitmap of a module's picture; null when the module has no picture of that number.
HBITMAP LoadBitmapResource(std::string_view module, int id);

} // namespace rux::gdi

// The same through the module's instance handle (ModuleInstance) and a number
// made with MAKEINTRESOURCEW; pictures named by text do not exist here, so give null.
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);

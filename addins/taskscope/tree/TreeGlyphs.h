#pragma once
// Draws one glyph of the tree columns into a cell given in twips.

#include "platform/base/WinHandles.h"
#include "platform/base/WinTypes.h"

#include <string>

namespace rux::taskscope {

// "plus", "minus", "across_line", "end_line" or "dot"; any other text draws nothing.
void DrawTreeGlyph(HDC dc, const std::wstring& glyph, LONG left, LONG top, LONG right, LONG bottom);

} // namespace rux::taskscope

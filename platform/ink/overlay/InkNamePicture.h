#pragma once
// The picture of a name written by pen, shared by the chart's task tree and the
// project view: the ink loaded into an ink overlay made by CLSID_InkOverlay,
// drawn over white into a bitmap that spans the ink's pixels plus a 4-pixel
// border on every side, all at the given scale.

#include "platform/ink/overlay/IInkNameOverlay.h"

#include <string>

namespace rux::ink {

// Empties the overlay's ink and loads the base64 ink text; the load's result.
HRESULT LoadInkName(IInkNameOverlay& overlay, const std::wstring& inkText);
// A bitmap of the ink for the window's device context at the scale, or null when the ink layer cannot draw it.
HBITMAP RenderInkName(HWND window, const std::wstring& inkText, double scale);

} // namespace rux::ink

#pragma once
// Draws a task name written by pen into a bitmap through the ink layer's overlay
// (the ink layer's one ink name picture).

#include "chart/control/tasktree/IInkNameOverlay.h"

#include <string>

namespace rux::control {

class TaskTreeInkName {
public:
    // Empties the overlay's ink and loads the base64 ink text; the load's result.
    static HRESULT LoadInk(IInkNameOverlay& overlay, const std::wstring& inkText);
    // A bitmap of the ink for the window's device context at the scale, or null when the ink layer cannot draw it.
    static HBITMAP Render(HWND window, const std::wstring& inkText, double scale);
};

} // namespace rux::control

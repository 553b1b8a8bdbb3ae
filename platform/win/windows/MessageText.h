#pragma once
// What a control says to the user in its top-level window's message pane: a
// refused value, named with the field and the text typed. The text stays until
// another replaces it; an empty text clears it.

#include "platform/base/WinHandles.h"

#include <string>

class QWidget;

namespace rux::win {

// The word about a refused value: the field, the text as typed, and why it was refused.
std::wstring RefusedValueText(const std::wstring& field, const std::wstring& typed, const std::wstring& reason);

// Sends the text to the top-level window that holds the window given; does
// nothing for a window that is gone or has no frame above it.
void ShowMessageText(HWND window, const std::wstring& text);
// The same from a widget: the outermost window of the window layer that holds it, or the frame of the
// main window it is docked in.
void ShowMessageText(const QWidget* widget, const std::wstring& text);

} // namespace rux::win

#pragma once
// Keeps the window layer's keyboard focus and Qt's focus widget in step.
//
// Qt moves its focus by itself: to the first control of a window that becomes
// active, and on to the next control when the focused widget is hidden. The
// window of this layer that holds the focus takes it back then, so keys keep
// reaching it. A widget outside the windows that the user chooses (a click, a
// shortcut) takes the focus from the window, which hears WM_KILLFOCUS, so the
// window's next SetFocus moves Qt's focus back to it.

namespace rux::win {

// Starts following Qt's focus once a widget application exists; later calls do nothing.
void FollowQtFocus();

} // namespace rux::win

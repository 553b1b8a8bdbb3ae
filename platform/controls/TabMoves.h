#pragma once
// The tab control's own addition for page tabs: the user may drag the tabs from
// a first movable one on among themselves, while the tabs before it stay put.

#include "platform/win/windows/WindowApi.h"

#include <functional>

namespace rux::win {

// Lets the tabs from firstMovable on be dragged; after a drop that changed the
// order, moved reports the tab's index before and after the drag. A tab choice
// made by the drag itself is not reported as TCN_SELCHANGE. False when tabs is
// not a tab control.
bool AllowTabMoves(HWND tabs, int firstMovable, std::function<void(int from, int to)> moved);

} // namespace rux::win

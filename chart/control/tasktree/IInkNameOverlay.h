#pragma once
// The ink layer's overlay as the task tree uses it to draw a task name written
// by pen; the interface and its class id belong to the ink layer.

#include "platform/ink/overlay/IInkNameOverlay.h"

namespace rux::control {

using rux::ink::CLSID_InkOverlay;
using rux::ink::IInkNameOverlay;
using rux::ink::InkStroke;

} // namespace rux::control

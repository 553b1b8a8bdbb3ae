#pragma once
// A hosted control as a widget of a dialog: the control made by ProgID or class
// id in a host window whose frame the widget holds and keeps filling it. The
// control is loaded from stored property bytes (IPersistStreamInit::Load) or
// made new (InitNew) before its window exists. The host window, and with it the
// host's reference to the control, goes with the widget.

#include "platform/base/WinHandles.h"
#include "platform/com/interfaces/Unknown.h"

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace rux::host {

// The control inside a new widget in parent; null when it cannot be made or
// refuses the stored bytes.
QWidget* MakeHostedControlWidget(const std::wstring& name, const std::vector<std::uint8_t>& storedData,
                                 QWidget* parent);

// A control made already (and set up as its caller needs before its window
// exists) inside a new widget in parent; null when its window cannot be made.
QWidget* MakeHostWidget(IUnknown* control, QWidget* parent);

// The control a widget made by MakeHostedControlWidget or MakeHostWidget holds, not counted; null for any other widget.
IUnknown* HostedControlOfWidget(const QWidget* widget);
// That control's own window; null for any other widget.
HWND HostedControlWindowOfWidget(const QWidget* widget);

} // namespace rux::host

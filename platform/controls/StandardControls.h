#pragma once
// The class procedures of the standard controls and what their Qt widgets share.

#include "platform/win/windows/WindowApi.h"

class QWidget;

namespace rux::win {

class Window;

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TooltipProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

QWidget* MakeEditWidget(Window& window, QWidget* frame);
QWidget* MakeComboBoxWidget(Window& window, QWidget* frame);
QWidget* MakeTabControlWidget(Window& window, QWidget* frame);
QWidget* MakeTooltipWidget(Window& window, QWidget* frame);

// Sends WM_NOTIFY with the header filled in from the control to its parent.
LRESULT NotifyParent(HWND control, NMHDR& header, UINT code);

} // namespace rux::win

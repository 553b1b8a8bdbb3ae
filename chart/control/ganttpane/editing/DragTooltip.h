#pragma once
// The tooltip that follows the cursor while a bar is dragged: a tracking tool
// of the pane window that asks the pane for its text each time it is shown.

#include "platform/win/windows/WindowApi.h"

namespace rux::control {

class DragTooltip {
public:
    DragTooltip() = default;
    ~DragTooltip();
    DragTooltip(const DragTooltip&) = delete;
    DragTooltip& operator=(const DragTooltip&) = delete;

    // Creates the popup with one tool for owner; false on failure.
    bool Create(HWND owner);
    void Destroy();
    // Shows the tip at the cursor.
    void Show();
    // Puts the tip 15 pixels right of the cursor.
    void Move();
    void Hide();
    // Asks the owner for the text again.
    void Update();
    HWND Window() const noexcept { return tooltip_; }
    bool IsShown() const noexcept { return shown_; }

private:
    HWND owner_ = nullptr;
    HWND tooltip_ = nullptr;
    bool shown_ = false;
};

} // namespace rux::control

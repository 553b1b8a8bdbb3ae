#pragma once
// The process-wide input state of the window layer: which window has the
// keyboard focus, which holds the mouse capture, which the mouse is over, and
// which keys are down as the input seen so far tells.

#include "platform/base/WinHandles.h"

#include <Qt>

#include <array>
#include <cstdint>

namespace rux::win {

class InputState {
public:
    static InputState& Instance();

    HWND focus = nullptr;
    HWND capture = nullptr;
    // The window the mouse was last over, or the capture holder: SetCursor acts on it.
    HWND cursorWindow = nullptr;
    HCURSOR cursor = nullptr;

    void SetKeyDown(int virtualKey, bool down);
    bool IsKeyDown(int virtualKey) const;
    bool IsKeyToggled(int virtualKey) const;
    // Takes Shift, Ctrl and Alt and the mouse buttons from an input event.
    void SyncModifiers(Qt::KeyboardModifiers modifiers);
    void SyncMouseButtons(Qt::MouseButtons buttons);

private:
    static constexpr std::uint8_t kDown = 0x80;
    static constexpr std::uint8_t kToggled = 0x01;
    std::array<std::uint8_t, 256> keys_{};
};

} // namespace rux::win

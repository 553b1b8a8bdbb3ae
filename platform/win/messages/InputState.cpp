/*
 * Keeps one byte per virtual key, with a down bit and a toggle bit, in a single shared object.
 * Input events feed it through the Sync methods and SetKeyDown, and the key state queries read it
 * back.
 */
#include "platform/win/messages/InputState.h"

#include "platform/win/messages/VirtualKeys.h"

namespace rux::win {

InputState& InputState::Instance()
{
    static InputState state;
    return state;
}

void InputState::SetKeyDown(int virtualKey, bool down)
{
    if (virtualKey <= 0 || virtualKey > 0xFF)
        return;
    std::uint8_t& key = keys_[std::size_t(virtualKey)];
    // Only the change from up to down flips the toggle, so auto-repeat and repeated syncing leave
    // it alone. From 0x00, a press gives 0x81, the release 0x01, the next press 0x80.
    if (down && !(key & kDown))
        key ^= kToggled;
    key = std::uint8_t(down ? (key | kDown) : (key & ~kDown));
}

bool InputState::IsKeyDown(int virtualKey) const
{
    return virtualKey > 0 && virtualKey <= 0xFF && (keys_[std::size_t(virtualKey)] & kDown);
}

bool InputState::IsKeyToggled(int virtualKey) const
{
    return virtualKey > 0 && virtualKey <= 0xFF && (keys_[std::size_t(virtualKey)] & kToggled);
}

void InputState::SyncModifiers(Qt::KeyboardModifiers modifiers)
{
    SetKeyDown(VK_SHIFT, modifiers & Qt::ShiftModifier);
    SetKeyDown(VK_CONTROL, modifiers & Qt::ControlModifier);
    SetKeyDown(VK_MENU, modifiers & Qt::AltModifier);
}

void InputState::SyncMouseButtons(Qt::MouseButtons buttons)
{
    SetKeyDown(VK_LBUTTON, buttons & Qt::LeftButton);
    SetKeyDown(VK_RBUTTON, buttons & Qt::RightButton);
    SetKeyDown(VK_MBUTTON, buttons & Qt::MiddleButton);
}

} // namespace rux::win

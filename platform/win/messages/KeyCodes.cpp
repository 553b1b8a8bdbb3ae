/*
 * Translates key codes between Qt and Win32 in both directions and tells which virtual keys are
 * extended. The translations use arithmetic for contiguous runs (letters, digits, function keys,
 * keypad digits) and linear searches of two constant tables for the rest. Both directions read the
 * same tables and stop at the first match, so the order of the entries decides which Qt key a
 * shared virtual key maps back to. No state is kept between calls.
 */
#include "platform/win/messages/KeyCodes.h"

#include "platform/win/messages/VirtualKeys.h"

#include <array>
#include <utility>

namespace rux::win {

namespace {

// Keys whose code does not follow from a range.
constexpr std::array<std::pair<int, int>, 39> kNamedKeys{{
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_Plus, VK_OEM_PLUS},
}};

// Keys of the numeric pad, which Qt marks with the keypad modifier.
constexpr std::array<std::pair<int, int>, 6> kKeypadKeys{{
    {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_ADD},
    {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},
    {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Comma, VK_SEPARATOR},
}};

} // namespace

int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // The keypad is tested first because its digits and signs share their Qt codes with the main
    // keys: Key_1 gives 0x61 with the modifier and 0x31 without. A key missing from the pad table,
    // such as Enter, falls through to the general lookup below.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return VK_NUMPAD0 + (qtKey - Qt::Key_0);
        for (const auto& [qt, virtualKey] : kKeypadKeys) {
            if (qt == qtKey)
                return virtualKey;
        }
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // the same codes as the upper-case characters
    // Both sides number F1 to F24 without gaps, so F5 gives 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    for (const auto& [qt, virtualKey] : kNamedKeys) {
        if (qt == qtKey)
            return virtualKey;
    }
    return 0;
}

int QtKeyFromVirtualKey(int virtualKey)
{
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return virtualKey;
    // The result does not say that the key was on the keypad: 0x61 comes back as plain Key_1,
    // without the modifier.
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
        return Qt::Key_0 + (virtualKey - VK_NUMPAD0);
    if (virtualKey >= VK_F1 && virtualKey <= VK_F24)
        return Qt::Key_F1 + (virtualKey - VK_F1);
    for (const auto& [qt, key] : kKeypadKeys) {
        if (key == virtualKey)
            return qt;
    }
    // Several Qt keys share one virtual key and the earlier entry wins: VK_TAB gives Key_Tab, not
    // Key_Backtab, and VK_OEM_PLUS gives Key_Equal because Key_Plus stands last in the table.
    for (const auto& [qt, key] : kNamedKeys) {
        if (key == virtualKey)
            return qt;
    }
    return Qt::Key_unknown;
}

bool IsExtendedKey(int virtualKey)
{
    // Of the keypad operators only the division key belongs to this set; the others take the
    // default.
    switch (virtualKey) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_DIVIDE:
    case VK_NUMLOCK: return true;
    default: return false;
    }
}

} // namespace rux::win

#pragma once
// Qt key codes and virtual-key codes, both ways.

#include <Qt>

namespace rux::win {

// 0 for a key without a virtual-key code.
int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
// Qt::Key_unknown for a virtual key without a Qt key.
int QtKeyFromVirtualKey(int virtualKey);
// Keys of the extended set (cursor block, Insert, Delete...), flagged in bit 24 of key messages.
bool IsExtendedKey(int virtualKey);

} // namespace rux::win

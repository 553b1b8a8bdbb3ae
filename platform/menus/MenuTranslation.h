#pragma once
// Translation of a menu's texts by their keys: each item's whole text is looked
// up, and a non-empty translation replaces it in place, keeping the item's
// command and sub-menu; sub-menus are translated depth first. Separators and
// empty texts stay. The translation itself comes from the caller's translator.

#include "platform/base/WinHandles.h"

#include <functional>
#include <string>
#include <string_view>

namespace rux::menus {

using TranslateText = std::function<std::wstring(std::wstring_view key)>;

// FALSE for a bad handle.
BOOL TranslateMenu(HMENU menu, const TranslateText& translate);

} // namespace rux::menus

#pragma once
// Menus described once as data: each module registers its menus by resource
// number, and LoadMenuW builds a fresh menu of handles from the description
// every time it is asked, as a menu resource is loaded.

#include "platform/base/WinHandles.h"
#include "platform/base/WinTypes.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace rux::menus {

struct MenuTemplateItem {
    enum class Kind { Command, Separator, Popup };

    Kind kind = Kind::Command;
    UINT id = 0;
    std::wstring text;                   // a translation key or the text itself
    UINT state = 0;                      // MF_CHECKED, MF_GRAYED
    std::vector<MenuTemplateItem> items; // of a pop-up

    static MenuTemplateItem Command(UINT id, std::wstring text, UINT state = 0);
    static MenuTemplateItem Separator();
    static MenuTemplateItem Popup(std::wstring text, std::vector<MenuTemplateItem> items);
};

using MenuTemplate = std::vector<MenuTemplateItem>;

// Registers (or replaces) the module's menu of that number.
void RegisterMenuTemplate(std::string_view module, int number, MenuTemplate menu);
// The registered description, or null.
const MenuTemplate* FindMenuTemplate(std::string_view module, int number);

// A new menu bar (CreateMenu) holding the template's items; popup builds a
// pop-up menu instead. Null when an item cannot be made.
HMENU BuildMenu(const MenuTemplate& menu, bool popup = false);

} // namespace rux::menus

// The module's menu of that number (MAKEINTRESOURCEW), freshly built; null when
// the module has no such menu or the name is a text.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);

#pragma once
// A menu behind its handle: an ordered list of items, each a command, a
// separator or a pop-up that opens a sub-menu of its own handle. A sub-menu
// belongs to its item: destroying the menu destroys its sub-menus too.

#include "platform/base/HandleTable.h"
#include "platform/base/WinHandles.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rux::menus {

struct MenuItem {
    UINT flags = 0;    // MF_SEPARATOR, MF_POPUP, MF_CHECKED, MF_GRAYED, MF_DISABLED
    UINT id = 0;       // the command; 0 for separators and pop-ups
    std::wstring text; // "&Open\tCtrl+O": the part after a tab is the key shown
    HMENU subMenu = nullptr;

    bool IsSeparator() const;
    bool IsPopup() const;
};

class MenuObject : public win::HandleObject {
public:
    win::HandleKind Kind() const override { return win::HandleKind::Menu; }

    std::vector<MenuItem> items;
    bool isPopup = false;
    // Grows with every change of this menu's items, so views can tell they are stale.
    std::uint64_t revision = 0;

    void Touch() { ++revision; }
};

// The menu behind a handle, or null for a null, stale or unknown handle.
std::shared_ptr<MenuObject> FindMenu(HMENU menu);

// Where an item is: its menu and its position there.
struct ItemPlace {
    std::shared_ptr<MenuObject> menu;
    std::size_t position = 0;
    MenuItem& Item() const { return menu->items[position]; }
};

// The item by position (MF_BYPOSITION) or by command, searched depth first
// through the sub-menus, as the menu calls look items up.
std::optional<ItemPlace> FindItem(HMENU menu, UINT item, bool byPosition);

} // namespace rux::menus

/*
 * Resolves handles to menus and finds items in them, by index in one menu or by command through
 * the whole tree. Both ways yield an ItemPlace, whose shared pointer keeps the menu alive while
 * the caller works on it; its position holds only until that list changes.
 */
#include "platform/menus/MenuObject.h"

#include "platform/base/TypedHandles.h"
#include "platform/menus/MenuApi.h"

namespace rux::menus {

bool MenuItem::IsSeparator() const
{
    return (flags & MF_SEPARATOR) != 0;
}

bool MenuItem::IsPopup() const
{
    return (flags & MF_POPUP) != 0;
}

std::shared_ptr<MenuObject> FindMenu(HMENU menu)
{
    return win::FindHandle<MenuObject>(menu);
}

namespace {

std::optional<ItemPlace> FindByCommand(const std::shared_ptr<MenuObject>& menu, UINT id, int depth)
{
    // Sub-menus cannot contain their parents, but a damaged tree must not recurse forever.
    if (depth > 32)
        return std::nullopt;
    for (std::size_t position = 0; position < menu->items.size(); ++position) {
        const MenuItem& item = menu->items[position];
        if (item.IsPopup()) {
            // A sub-menu is searched where it stands, before the items after it, so with duplicate
            // ids the first in reading order wins. The pop-up item itself never matches, and a
            // dead sub-menu handle is passed over.
            if (auto sub = FindMenu(item.subMenu))
                if (auto found = FindByCommand(sub, id, depth + 1))
                    return found;
        } else if (!item.IsSeparator() && item.id == id) {
            return ItemPlace{menu, position};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<ItemPlace> FindItem(HMENU handle, UINT item, bool byPosition)
{
    auto menu = FindMenu(handle);
    if (!menu)
        return std::nullopt;
    if (byPosition) {
        // The position counts separators and pop-ups too, and looks only in this menu, not in its
        // sub-menus.
        if (item >= menu->items.size())
            return std::nullopt;
        return ItemPlace{menu, item};
    }
    return FindByCommand(menu, item, 0);
}

} // namespace rux::menus

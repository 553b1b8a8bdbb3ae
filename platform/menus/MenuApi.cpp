/*
 * Backs the handle-based menu calls with MenuObject item lists. Each call resolves its handle or
 * item afresh through FindMenu or FindItem and works on the object behind it. A call that names an
 * item by command may therefore end up editing a sub-menu rather than the menu it was given.
 * Append, insert and modify turn their raw arguments into a MenuItem through one shared step.
 * Edits to a list or an item finish with Touch, which moves the revision of the menu that holds
 * the item.
 */
#include "platform/menus/MenuApi.h"

#include "platform/base/TypedHandles.h"
#include "platform/menus/MenuObject.h"

#include <algorithm>
#include <cwchar>

using namespace rux::menus;

namespace {

constexpr UINT kStateBits = MF_CHECKED | MF_GRAYED | MF_DISABLED;
constexpr DWORD kNoItem = DWORD(-1);

// The handle table is given the only reference, so the menu lives until its handle is removed, or
// a little longer while a running call still holds the pointer.
HMENU NewMenu(bool popup)
{
    auto menu = std::make_shared<MenuObject>();
    menu->isPopup = popup;
    return rux::win::AddHandle<HMENU>(std::move(menu));
}

bool ByPosition(UINT flags)
{
    // MF_BYCOMMAND is 0 and cannot be tested for, so lookup is by command whenever the position
    // bit is absent.
    return (flags & MF_BYPOSITION) != 0;
}

// The item an append, insert or modify call describes; nullopt when a pop-up names no menu.
std::optional<MenuItem> DescribedItem(UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text)
{
    MenuItem item;
    // Keeps only the bits that belong to an item; MF_BYPOSITION speaks of the call and must not be
    // stored.
    item.flags = flags & (MF_SEPARATOR | MF_POPUP | kStateBits);
    if (item.IsSeparator()) {
        // A separator wins over the other kinds and drops state, id and text: MF_SEPARATOR |
        // MF_POPUP | MF_GRAYED (0x0811) is stored as 0x0800.
        item.flags = MF_SEPARATOR;
        return item;
    }
    if (item.IsPopup()) {
        // The sub-menu arrives as the number HandleNumber gives, and is looked up before it is
        // stored, so an item is not created around a dead handle.
        item.subMenu = HandleFromNumber<HMENU>(static_cast<std::uint32_t>(idOrSubMenu));
        if (!FindMenu(item.subMenu))
            return std::nullopt;
    } else {
        item.id = static_cast<UINT>(idOrSubMenu);
    }
    // A null text becomes an empty one, since a std::wstring cannot be assigned from a null
    // pointer.
    item.text = text ? text : L"";
    return item;
}

void DestroyTree(HMENU handle, int depth)
{
    auto menu = FindMenu(handle);
    if (!menu || depth > 32)
        return;
    // The handle goes before the descent, so a menu met again further down is no longer found and
    // the recursion stops there. The local shared pointer keeps the items alive for the loop.
    rux::win::RemoveHandle(handle);
    for (const MenuItem& item : menu->items)
        if (item.IsPopup())
            DestroyTree(item.subMenu, depth + 1);
    menu->items.clear();
}

BOOL TakeOut(HMENU menu, UINT position, UINT flags, bool destroySubMenu)
{
    auto place = FindItem(menu, position, ByPosition(flags));
    if (!place)
        return FALSE;
    // Copied because the erase below destroys the element, while the sub-menu handle is still
    // needed afterwards.
    const MenuItem item = place->Item();
    place->menu->items.erase(place->menu->items.begin() + static_cast<std::ptrdiff_t>(place->position));
    place->menu->Touch();
    if (destroySubMenu && item.IsPopup())
        DestroyTree(item.subMenu, 0);
    return TRUE;
}

} // namespace

HMENU CreateMenu()
{
    return NewMenu(false);
}

HMENU CreatePopupMenu()
{
    return NewMenu(true);
}

BOOL DestroyMenu(HMENU menu)
{
    if (!FindMenu(menu))
        return FALSE;
    DestroyTree(menu, 0);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    return FindMenu(menu) != nullptr;
}

BOOL AppendMenuW(HMENU handle, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text)
{
    auto menu = FindMenu(handle);
    auto item = DescribedItem(flags, idOrSubMenu, text);
    if (!menu || !item)
        return FALSE;
    menu->items.push_back(std::move(*item));
    menu->Touch();
    return TRUE;
}

BOOL InsertMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text)
{
    auto item = DescribedItem(flags, idOrSubMenu, text);
    if (!item)
        return FALSE;
    if (ByPosition(flags)) {
        auto menu = FindMenu(handle);
        if (!menu)
            return FALSE;
        // Clamped to the end: position 9 in a list of 3 items becomes 3, which appends.
        const std::size_t at = std::min<std::size_t>(position, menu->items.size());
        menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(*item));
        menu->Touch();
        return TRUE;
    }
    auto place = FindItem(handle, position, false);
    if (!place)
        return FALSE;
    // Inserts into the menu where the command was found, which may be a sub-menu of the handle
    // passed in.
    place->menu->items.insert(place->menu->items.begin() + static_cast<std::ptrdiff_t>(place->position),
                              std::move(*item));
    place->menu->Touch();
    return TRUE;
}

BOOL ModifyMenuW(HMENU handle, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text)
{
    auto place = FindItem(handle, position, ByPosition(flags));
    auto item = DescribedItem(flags, idOrSubMenu, text);
    if (!place || !item)
        return FALSE;
    MenuItem& old = place->Item();
    // A pop-up whose sub-menu is replaced loses the old one, as the item owned it.
    if (old.IsPopup() && old.subMenu != item->subMenu)
        DestroyTree(old.subMenu, 0);
    // The flags are replaced as a whole, so a caller that wants to keep a check mark or greying
    // has to pass those bits again, as TranslateItems does.
    old = std::move(*item);
    place->menu->Touch();
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    return TakeOut(menu, position, flags, true);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    return TakeOut(menu, position, flags, false);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    auto place = FindItem(menu, item, ByPosition(flags));
    if (!place)
        return kNoItem;
    MenuItem& target = place->Item();
    const DWORD previous = target.flags & MF_CHECKED;
    // Only the check bit changes: a checked, greyed item (0x0009) given MF_UNCHECKED becomes
    // 0x0001 and the call returns 0x0008. Touch is skipped when the bit was already as asked, so
    // the revision stays put.
    target.flags = (target.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    if (previous != (target.flags & MF_CHECKED))
        place->menu->Touch();
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    auto place = FindItem(menu, item, ByPosition(flags));
    if (!place)
        return -1;
    MenuItem& target = place->Item();
    const UINT previous = target.flags & (MF_GRAYED | MF_DISABLED);
    // MF_ENABLED is 0, so passing neither bit clears both; a checked, greyed item (0x0009) becomes
    // 0x0008 and the call returns 1.
    target.flags = (target.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    if (previous != (target.flags & (MF_GRAYED | MF_DISABLED)))
        place->menu->Touch();
    return static_cast<BOOL>(previous);
}

int GetMenuItemCount(HMENU handle)
{
    auto menu = FindMenu(handle);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    if (position < 0)
        return UINT(-1);
    auto place = FindItem(menu, static_cast<UINT>(position), true);
    if (!place || place->Item().IsPopup())
        return UINT(-1);
    return place->Item().IsSeparator() ? 0 : place->Item().id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    if (position < 0)
        return nullptr;
    auto place = FindItem(menu, static_cast<UINT>(position), true);
    if (!place || !place->Item().IsPopup())
        return nullptr;
    return place->Item().subMenu;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    auto place = FindItem(menu, item, ByPosition(flags));
    if (!place)
        return UINT(-1);
    const MenuItem& target = place->Item();
    if (target.IsPopup()) {
        // A sub-menu whose handle is already gone counts as -1, raised here to 0 so that it cannot
        // spill into the flag bits.
        const int count = std::max(GetMenuItemCount(target.subMenu), 0);
        // The count is capped at 255 to fit its byte. A greyed pop-up with 3 items gives 0x0311: 3
        // in the high byte, then MF_POPUP and MF_GRAYED.
        return (UINT(std::min(count, 255)) << 8) | (target.flags & (kStateBits | MF_POPUP));
    }
    return target.flags & (kStateBits | MF_SEPARATOR);
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int capacity, UINT flags)
{
    auto place = FindItem(menu, item, ByPosition(flags));
    if (!place)
        return 0;
    const std::wstring& value = place->Item().text;
    if (!text)
        return static_cast<int>(value.size());
    // Must come before the subtraction below, where a capacity of 0 would turn into a huge
    // unsigned limit.
    if (capacity <= 0)
        return 0;
    // One place is kept for the terminator: a text of 10 characters with capacity 5 copies 4 and
    // returns 4.
    const std::size_t count = std::min<std::size_t>(value.size(), static_cast<std::size_t>(capacity - 1));
    std::wmemcpy(text, value.data(), count);
    text[count] = L'\0';
    return static_cast<int>(count);
}

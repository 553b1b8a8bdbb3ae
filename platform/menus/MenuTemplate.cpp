/*
 * Keeps menu descriptions in a process-wide registry keyed by module name and number, and turns
 * them into live menus. LoadMenuW finds a description and BuildMenu walks it through the ordinary
 * menu calls, so each load yields handles of its own. A build that fails part way takes down what
 * it has made and returns null.
 */
#include "platform/menus/MenuTemplate.h"

#include "platform/base/ModuleInstance.h"
#include "platform/menus/MenuApi.h"

#include <map>
#include <mutex>
#include <utility>

namespace rux::menus {

MenuTemplateItem MenuTemplateItem::Command(UINT id, std::wstring text, UINT state)
{
    MenuTemplateItem item;
    item.id = id;
    item.text = std::move(text);
    item.state = state;
    return item;
}

MenuTemplateItem MenuTemplateItem::Separator()
{
    MenuTemplateItem item;
    item.kind = Kind::Separator;
    return item;
}

MenuTemplateItem MenuTemplateItem::Popup(std::wstring text, std::vector<MenuTemplateItem> items)
{
    MenuTemplateItem item;
    item.kind = Kind::Popup;
    item.text = std::move(text);
    item.items = std::move(items);
    return item;
}

namespace {

// The mutex guards the map itself; building from a found template happens after it is released.
struct TemplateRegistry {
    std::mutex mutex;
    std::map<std::pair<std::string, int>, MenuTemplate, std::less<>> menus;
};

TemplateRegistry& Registry()
{
    // Constructed on first use, so a registration made from another file's static initialiser
    // finds it ready.
    static TemplateRegistry registry;
    return registry;
}

// Appends the items in order and stops at the first failure, leaving a partly filled menu for the
// caller to destroy.
bool Fill(HMENU menu, const MenuTemplate& items)
{
    for (const MenuTemplateItem& item : items) {
        switch (item.kind) {
        case MenuTemplateItem::Kind::Separator:
            if (!AppendMenuW(menu, MF_SEPARATOR, 0, nullptr))
                return false;
            break;
        case MenuTemplateItem::Kind::Popup: {
            HMENU sub = CreatePopupMenu();
            // The sub-menu is filled before it is attached. Until the append succeeds no item owns
            // it, so a failure has to destroy it here; afterwards it goes with its parent. A check
            // mark in the state is not passed on for a pop-up.
            if (!sub || !Fill(sub, item.items) ||
                !AppendMenuW(menu, MF_POPUP | (item.state & (MF_GRAYED | MF_DISABLED)), HandleNumber(sub),
                             item.text.c_str())) {
                DestroyMenu(sub);
                return false;
            }
            break;
        }
        case MenuTemplateItem::Kind::Command:
            if (!AppendMenuW(menu, MF_STRING | (item.state & (MF_CHECKED | MF_GRAYED | MF_DISABLED)), item.id,
                             item.text.c_str()))
                return false;
            break;
        }
    }
    return true;
}

} // namespace

void RegisterMenuTemplate(std::string_view module, int number, MenuTemplate menu)
{
    TemplateRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.menus[{std::string(module), number}] = std::move(menu);
}

const MenuTemplate* FindMenuTemplate(std::string_view module, int number)
{
    TemplateRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.menus.find(std::pair<std::string, int>(std::string(module), number));
    // Map nodes do not move, so the pointer stays good after the lock is released, even as other
    // templates are added. Registering the same key again assigns into this very object, so that
    // must not happen while a caller is reading it.
    return found == registry.menus.end() ? nullptr : &found->second;
}

HMENU BuildMenu(const MenuTemplate& items, bool popup)
{
    HMENU menu = popup ? CreatePopupMenu() : CreateMenu();
    if (menu && !Fill(menu, items)) {
        // Also destroys the sub-menus attached before the failure, since their items are already
        // in this menu.
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

} // namespace rux::menus

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name)
{
    if (!IS_INTRESOURCE(name))
        return nullptr;
    // The name is no real pointer here but a number carried in one: MAKEINTRESOURCEW(128) comes
    // back as 128.
    const auto number = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
    const rux::menus::MenuTemplate* menu = rux::menus::FindMenuTemplate(ModuleNameOf(instance), number);
    return menu ? rux::menus::BuildMenu(*menu) : nullptr;
}

/*
 * Walks a menu tree through the public menu calls, reading each text, asking the translator for it
 * and writing the answer back with ModifyMenuW. An item is rebuilt from its own state, command and
 * sub-menu, because ModifyMenuW keeps nothing by itself.
 */
#include "platform/menus/MenuTranslation.h"

#include "platform/menus/MenuApi.h"

#include <vector>

namespace rux::menus {

namespace {

void TranslateItems(HMENU menu, const TranslateText& translate, int depth)
{
    if (depth > 32)
        return;
    // Read once, as replacing items in place never changes the count.
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const auto at = static_cast<UINT>(position);
        const int length = GetMenuStringW(menu, at, nullptr, 0, MF_BYPOSITION);
        std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
        GetMenuStringW(menu, at, buffer.data(), length + 1, MF_BYPOSITION);
        const std::wstring text(buffer.data());
        HMENU sub = GetSubMenu(menu, position);
        if (!text.empty()) {
            const std::wstring translated = translate(text);
            if (!translated.empty()) {
                // The mask matters for pop-ups, whose item count sits in the high byte: 4 items
                // would read as MF_BYPOSITION (0x0400) and 8 as MF_SEPARATOR (0x0800).
                const UINT state = GetMenuState(menu, at, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
                // Handing back the same sub-menu keeps ModifyMenuW from destroying it.
                if (sub)
                    ModifyMenuW(menu, at, MF_BYPOSITION | MF_POPUP | state, HandleNumber(sub), translated.c_str());
                else
                    ModifyMenuW(menu, at, MF_BYPOSITION | MF_STRING | state, GetMenuItemID(menu, position),
                                translated.c_str());
            }
        }
        if (sub)
            TranslateItems(sub, translate, depth + 1);
    }
}

} // namespace

BOOL TranslateMenu(HMENU menu, const TranslateText& translate)
{
    if (!IsMenu(menu) || !translate)
        return FALSE;
    TranslateItems(menu, translate, 0);
    return TRUE;
}

} // namespace rux::menus

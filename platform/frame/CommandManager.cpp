/*
 * Keeps the texts of commands in a map ordered by id and answers tooltip and status requests from
 * it. Menu texts and prompts create entries as they arrive; translation then rewrites the texts in
 * place, so texts taken later stay untranslated until it runs again. The map's order is what lets
 * removal and translation work on id ranges.
 */
#include "platform/frame/CommandManager.h"

#include "platform/menus/MenuApi.h"

namespace rux::frame {

CommandEntry* CommandManager::Find(UINT id)
{
    auto found = entries_.find(id);
    return found == entries_.end() ? nullptr : &found->second;
}

const CommandEntry* CommandManager::Find(UINT id) const
{
    auto found = entries_.find(id);
    return found == entries_.end() ? nullptr : &found->second;
}

// A new id gets an empty entry. The reference stays valid while other entries come and go, as map
// nodes do not move.
CommandEntry& CommandManager::FindOrCreate(UINT id)
{
    return entries_[id];
}

bool CommandManager::Remove(UINT id)
{
    return entries_.erase(id) != 0;
}

// first must not exceed last, because the two bounds form one iterator range.
void CommandManager::RemoveRange(UINT first, UINT last)
{
    entries_.erase(entries_.lower_bound(first), entries_.upper_bound(last));
}

std::vector<UINT> CommandManager::Ids() const
{
    std::vector<UINT> ids;
    ids.reserve(entries_.size());
    for (const auto& [id, entry] : entries_)
        ids.push_back(id);
    return ids;
}

namespace {

void TakeTexts(CommandManager& manager, HMENU menu, int depth)
{
    // Bounds the recursion: the top menu is depth 0, and anything nested deeper than 32 is
    // skipped.
    if (depth > 32)
        return;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        // An item that opens a sub-menu has no command id of its own; only its contents are taken.
        if (HMENU sub = GetSubMenu(menu, position)) {
            TakeTexts(manager, sub, depth + 1);
            continue;
        }
        const UINT id = GetMenuItemID(menu, position);
        // Separators report id 0, and -1 means there is no command id.
        if (id == 0 || id == UINT(-1))
            continue;
        // The first call only returns the length; one more character makes room for the
        // terminator. The second call's result then trims the string to the text.
        std::wstring text(std::size_t(GetMenuStringW(menu, UINT(position), nullptr, 0, MF_BYPOSITION)) + 1, L'\0');
        text.resize(std::size_t(GetMenuStringW(menu, UINT(position), text.data(), int(text.size()), MF_BYPOSITION)));
        // "&Open\tCtrl+O" is stored as "&Open"; the mnemonic mark stays until PlainMenuText drops
        // it.
        manager.FindOrCreate(id).menuText = text.substr(0, text.find(L'\t'));
    }
}

} // namespace

void CommandManager::TakeMenuTexts(HMENU menu)
{
    TakeTexts(*this, menu, 0);
}

void CommandManager::SetPrompt(UINT id, std::wstring_view prompt)
{
    CommandEntry& entry = FindOrCreate(id);
    const std::size_t newline = prompt.find(L'\n');
    // Without a newline the position is npos, and substr then takes the whole prompt.
    entry.statusText = std::wstring(prompt.substr(0, newline));
    entry.tooltipText = std::wstring(newline == std::wstring_view::npos ? prompt : prompt.substr(newline + 1));
}

void CommandManager::TranslateTexts(const std::vector<std::pair<UINT, UINT>>& ranges,
                                    const std::function<std::wstring(std::wstring_view)>& translate)
{
    for (const auto& [first, last] : ranges) {
        // Starts at the first id not below the range, so gaps cost nothing and a reversed range
        // does nothing.
        for (auto it = entries_.lower_bound(first); it != entries_.end() && it->first <= last; ++it) {
            CommandEntry& entry = it->second;
            // Empty texts are skipped, so translate is never called with one.
            for (std::wstring* text : {&entry.menuText, &entry.tooltipText, &entry.statusText})
                if (!text->empty())
                    *text = translate(*text);
        }
    }
}

QString CommandManager::TooltipOf(UINT id) const
{
    const CommandEntry* entry = Find(id);
    if (!entry)
        return {};
    if (!entry->tooltipText.empty())
        return QString::fromStdWString(entry->tooltipText);
    // Without a tooltip the menu text serves; the status text is not used.
    return PlainMenuText(entry->menuText);
}

QString CommandManager::StatusOf(UINT id) const
{
    const CommandEntry* entry = Find(id);
    return entry ? QString::fromStdWString(entry->statusText) : QString();
}

QString PlainMenuText(const std::wstring& text)
{
    const QString whole = QString::fromStdWString(text.substr(0, text.find(L'\t')));
    QString plain;
    // A mark is skipped and the character after it kept, whatever it is: "&Save && E&xit" becomes
    // "Save & Exit". A lone mark at the end is dropped.
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (whole[i] == QLatin1Char('&') && i + 1 < whole.size())
            ++i;
        else if (whole[i] == QLatin1Char('&'))
            continue;
        plain += whole[i];
    }
    return plain;
}

} // namespace rux::frame

#pragma once
// The texts and icon of every command the frame shows, by command id: the menu
// text, the tooltip of its tool button and the status-bar text shown while the
// pointer rests on it. Filled from menus and tool bars, translated by key, and
// changed by the program as commands come and go.

#include "platform/base/WinHandles.h"
#include "platform/base/WinTypes.h"

#include <QIcon>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rux::frame {

struct CommandEntry {
    std::wstring menuText;
    std::wstring tooltipText;
    std::wstring statusText;
    QIcon icon;
};

class CommandManager {
public:
    // The entry, or null.
    CommandEntry* Find(UINT id);
    const CommandEntry* Find(UINT id) const;
    CommandEntry& FindOrCreate(UINT id);
    bool Remove(UINT id);
    // Removes the entries first..last, both included.
    void RemoveRange(UINT first, UINT last);
    std::vector<UINT> Ids() const;

    // Takes the menu text of every command item of the menu and its sub-menus
    // (the part before a tab), creating entries as needed.
    void TakeMenuTexts(HMENU menu);
    // Sets the status text and the tooltip from a prompt "status\ntooltip"
    // (a prompt without a second line serves as both).
    void SetPrompt(UINT id, std::wstring_view prompt);
    // Replaces each text of the entries whose ids lie in one of the ranges by its translation.
    void TranslateTexts(const std::vector<std::pair<UINT, UINT>>& ranges,
                        const std::function<std::wstring(std::wstring_view)>& translate);

    // The tooltip, the status text or else the menu text without its mnemonic mark.
    QString TooltipOf(UINT id) const;
    QString StatusOf(UINT id) const;

private:
    std::map<UINT, CommandEntry> entries_;
};

// A menu text as a user reads it: "&" marks dropped ("&&" kept as one "&"), the key part after a tab cut off.
QString PlainMenuText(const std::wstring& text);

} // namespace rux::frame

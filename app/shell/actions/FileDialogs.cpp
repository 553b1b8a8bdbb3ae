/*
 * Runs the file dialogs and settles the extension of the name that comes back. AskForFile turns
 * the filter text into the form the dialog wants, runs the open or save dialog and hands back the
 * path and the filter row in use. WithTypeExtension is separate from the dialog, so a caller can
 * pass no default extension, complete the typed name itself and then ask about the name that is
 * really written.
 */
#include "app/shell/actions/FileDialogs.h"

#include <algorithm>
#include <cwctype>

namespace rux::shell {

std::wstring AskForFile(bool save, HWND owner, const std::wstring& filter, const std::wstring& defaultExtension,
                        const std::wstring& initialName, DWORD flags, DWORD* filterIndex, DWORD initialRow)
{
    // The dialog wants description and pattern strings each ended by a null and the list ended by
    // an empty string, so "Plan|*.x||" becomes "Plan", "*.x" and an empty string. The extra null
    // closes the list even when the text lacks its last bar.
    std::wstring pairs = filter;
    for (wchar_t& c : pairs)
        if (c == L'|')
            c = L'\0';
    pairs.push_back(L'\0');
    std::vector<wchar_t> file(4096, L'\0');
    // At most 4095 characters are copied, so the buffer the dialog reads and overwrites keeps a
    // terminating null.
    initialName.copy(file.data(), std::min(initialName.size(), file.size() - 1));
    OPENFILENAMEW request;
    request.hwndOwner = owner;
    request.lpstrFilter = pairs.c_str();
    request.nFilterIndex = initialRow;
    request.lpstrFile = file.data();
    request.nMaxFile = static_cast<DWORD>(file.size());
    request.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
    request.Flags = flags | OFN_NOCHANGEDIR;
    const BOOL chosen = save ? GetSaveFileNameW(&request) : GetOpenFileNameW(&request);
    if (!chosen)
        return {};
    // Only a confirmed dialog stores the row; after a cancel the caller's value is unchanged.
    if (filterIndex)
        *filterIndex = request.nFilterIndex;
    return file.data();
}

std::wstring WithTypeExtension(const std::wstring& path, const std::wstring& chosen,
                               const std::vector<std::wstring>& offered)
{
    if (chosen.empty())
        return path;
    const std::size_t slash = path.find_last_of(L'/');
    const std::size_t dot = path.rfind(L'.');
    // A dot counts only inside the last path part and not as its first character. In "/a.b/plan"
    // the dot at 2 lies before the slash at 4, and in "/a/.plan" the dot at 3 directly follows the
    // slash at 2, so both names get the extension appended.
    const bool hasExtension = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash + 1);
    if (hasExtension) {
        const std::wstring extension = path.substr(dot + 1);
        const auto same = [&extension](const std::wstring& other) {
            return other.size() == extension.size() &&
                   std::equal(other.begin(), other.end(), extension.begin(),
                              [](wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); });
        };
        if (std::any_of(offered.begin(), offered.end(), same) || same(chosen))
            return path.substr(0, dot + 1) + chosen;
    }
    return path + L"." + chosen;
}

std::wstring AskForSaveFile(HWND owner, const std::wstring& filter, const std::wstring& defaultExtension,
                            const std::wstring& initialName)
{
    return AskForFile(true, owner, filter, defaultExtension, initialName, kSaveFlags);
}

} // namespace rux::shell

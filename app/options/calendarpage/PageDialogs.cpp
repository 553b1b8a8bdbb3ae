/*
 * Shows the message boxes and file dialogs of the options pages, turning translation keys into
 * text just before use. The boxes have no owner window, and the file dialog gives back a plain
 * path.
 */
#include "app/options/calendarpage/PageDialogs.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/win/services/DialogServices.h"

#include <algorithm>
#include <vector>

namespace rux::optionspages {

void ShowErrorText(const std::wstring& text)
{
    const std::wstring caption = dialogs::TranslateText(L"sGanttChart");
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

void ShowErrorKey(const wchar_t* key)
{
    ShowErrorText(dialogs::TranslateText(key));
}

int AskKey(const wchar_t* key, UINT type)
{
    const std::wstring text = dialogs::TranslateText(key);
    const std::wstring caption = dialogs::TranslateText(L"sGanttChart");
    return MessageBoxW(nullptr, text.c_str(), caption.c_str(), type);
}

std::wstring AskForFile(const FileRequest& request)
{
    std::wstring pairs = dialogs::TranslateText(request.filterKey);
    // The dialog wants strings that each end in a null, and one more null after the last:
    // "XML|*.xml|" becomes two such strings, and the push below adds the closing null.
    std::replace(pairs.begin(), pairs.end(), L'|', L'\0');
    pairs.push_back(L'\0');
    std::vector<wchar_t> file(4096, L'\0');
    // Copies at most 4095 characters; the zero-filled buffer supplies the terminator that copy
    // does not write.
    request.initialName.copy(file.data(), std::min(request.initialName.size(), file.size() - 1));
    OPENFILENAMEW dialog;
    dialog.lpstrFilter = pairs.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = DWORD(file.size());
    dialog.lpstrDefExt = request.defaultExtension.c_str();
    dialog.Flags = request.flags | OFN_NOCHANGEDIR;
    const BOOL chosen = request.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    return chosen ? std::wstring(file.data()) : std::wstring();
}

} // namespace rux::optionspages

#pragma once
// The message boxes and file dialogs of the parameters sheet's pages: texts are
// translation keys, the caption is the program's name, and the file dialogs
// take a "description|patterns|...|" filter text.

#include "platform/base/WinTypes.h"

#include <string>

namespace rux::optionspages {

// The translation of the key in an error box.
void ShowErrorKey(const wchar_t* key);
// A text as it is (a message of the data model) in an error box.
void ShowErrorText(const std::wstring& text);
// The translation of the key with the icon and buttons of the type; the button chosen.
int AskKey(const wchar_t* key, UINT type);

struct FileRequest {
    bool save = false;
    std::wstring filterKey;        // translated, "description|patterns|...|"
    std::wstring defaultExtension; // without the dot
    std::wstring initialName;
    DWORD flags = 0;
};

// The chosen path; empty when the user cancelled.
std::wstring AskForFile(const FileRequest& request);

} // namespace rux::optionspages

#include "platform/win/windows/MessageText.h"

#include "platform/win/windows/WinMessages.h"
#include "platform/win/windows/WindowApi.h"
#include "platform/win/windows/WindowStyles.h"

namespace rux::win {

void ShowMessageText(HWND window, const std::wstring& text)
{
    if (!window || !IsWindow(window))
        return;
    HWND root = GetAncestor(window, GA_ROOT);
    if (root)
        SendMessageW(root, WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace rux::win

#include "platform/win/windows/MessageText.h"

#include "platform/win/windows/WinMessages.h"
#include "platform/win/windows/Window.h"
#include "platform/win/windows/WindowApi.h"
#include "platform/win/windows/WindowStyles.h"

#include <QWidget>

namespace rux::win {

void ShowMessageText(HWND window, const std::wstring& text)
{
    if (!window || !IsWindow(window))
        return;
    HWND root = GetAncestor(window, GA_ROOT);
    if (root)
        SendMessageW(root, WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void ShowMessageText(const QWidget* widget, const std::wstring& text)
{
    for (const QWidget* at = widget; at != nullptr; at = at->parentWidget())
        if (HWND window = WindowOfWidget(at)) {
            ShowMessageText(window, text);
            return;
        }
}

} // namespace rux::win

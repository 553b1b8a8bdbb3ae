#include "platform/win/windows/MessageText.h"

#include "platform/win/windows/WinMessages.h"
#include "platform/win/windows/Window.h"
#include "platform/win/windows/WindowApi.h"
#include "platform/win/windows/WindowStyles.h"

#include <QMainWindow>
#include <QWidget>

namespace rux::win {

std::wstring RefusedValueText(const std::wstring& field, const std::wstring& typed, const std::wstring& reason)
{
    return field + L": \"" + typed + L"\" \u2013 " + reason;
}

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
    // The outermost window of the window layer that holds the widget; a pane docked beside a main window's
    // frame is no child of the frame, whose window is the main window's central widget.
    HWND outermost = nullptr;
    for (const QWidget* at = widget; at != nullptr; at = at->parentWidget())
        if (HWND window = WindowOfWidget(at))
            outermost = window;
    if (const auto* main = widget ? qobject_cast<const QMainWindow*>(widget->window()) : nullptr)
        if (HWND frame = WindowOfWidget(main->centralWidget()))
            outermost = frame;
    ShowMessageText(outermost, text);
}

} // namespace rux::win

#include "app/shell/addins/AddinWindowHost.h"

#include "common/settings/Translator.h"
#include "platform/win/windows/Window.h"

#include <QWidget>

#include <string>

using rux::common::Translator;

namespace rux::shell {

namespace {

constexpr const wchar_t* kHostClass = L"RuxAddinWindowHost";

void FillClientArea(HWND host)
{
    RECT client{};
    const HWND content = GetWindow(host, GW_CHILD);
    if (content && GetClientRect(host, &client))
        MoveWindow(content, 0, 0, client.right, client.bottom, TRUE);
}

void TranslateText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return;
    std::wstring text(size_t(length) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(window, text.data(), length + 1)));
    const std::wstring translated = Translator::Translate(text);
    if (translated != text)
        SetWindowTextW(window, translated.c_str());
}

} // namespace

AddinWindowHost::AddinWindowHost()
{
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &AddinWindowHost::Procedure;
        windowClass.lpszClassName = kHostClass;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    window_ = CreateWindowExW(0, kHostClass, L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 200, nullptr,
                              nullptr, nullptr, nullptr);
}

AddinWindowHost::~AddinWindowHost()
{
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
}

LRESULT AddinWindowHost::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE) {
        FillClientArea(window);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

QWidget* AddinWindowHost::Widget() const
{
    auto window = win::FindWindowObject(window_);
    return window ? window->frame.data() : nullptr;
}

HWND AddinWindowHost::Content() const
{
    return window_ ? GetWindow(window_, GW_CHILD) : nullptr;
}

bool AddinWindowHost::SetContent(HWND content)
{
    if (!window_ || !content || !IsWindow(content) || Content())
        return false;
    // A handle that is the host itself or holds it cannot become its child.
    SetParent(content, window_);
    if (GetParent(content) != window_)
        return false;
    FillClientArea(window_);
    ShowWindow(content, SW_SHOW);
    return true;
}

void AddinWindowHost::ReleaseContent()
{
    const HWND content = Content();
    if (!content)
        return;
    ShowWindow(content, SW_HIDE);
    SetParent(content, nullptr);
}

void TranslateWindowTexts(HWND window)
{
    if (!IsWindow(window))
        return;
    TranslateText(window);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        TranslateText(child);
}

} // namespace rux::shell

#pragma once
// A window that shows one window of an add-in over its whole client area. It
// stands in a Qt container (a docking pane, a page of a sheet) through its
// widget; the add-in's window becomes its only child and follows its size.

#include "platform/win/windows/WindowApi.h"

class QWidget;

namespace rux::shell {

class AddinWindowHost {
public:
    AddinWindowHost();
    // Destroys the window, with the add-in's window when that is still its child.
    ~AddinWindowHost();
    AddinWindowHost(const AddinWindowHost&) = delete;
    AddinWindowHost& operator=(const AddinWindowHost&) = delete;

    // Null when the window could not be made.
    HWND Handle() const { return window_; }
    QWidget* Widget() const;
    // The shown window, or null.
    HWND Content() const;
    // Makes the window the shown one, sized to the client area; false for a
    // bad handle or when a window is shown already.
    bool SetContent(HWND content);
    // Hides the shown window and gives it back to its owner without a parent.
    void ReleaseContent();

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_ = nullptr;
};

// Sets the window's text and the texts of its direct children to their translations.
void TranslateWindowTexts(HWND window);

} // namespace rux::shell

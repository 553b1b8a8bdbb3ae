/*
 * Shows a menu of handles as a temporary QMenu and reports the command chosen. TrackPopupMenu
 * deals with the owner window's messages, while TrackPopup builds the view and lets the current
 * driver run it.
 */
#include "platform/menus/PopupMenu.h"

#include <QMenu>

namespace rux::menus {

namespace {

class UserPopupMenuDriver : public IPopupMenuDriver {
public:
    QAction* Run(QMenu& menu, const QPoint& at) override { return menu.exec(at); }
};

// Returns a reference to the pointer itself, so ScopedPopupMenuDriver can swap it; nested scopes
// must end in reverse order to restore it properly.
IPopupMenuDriver*& CurrentDriver()
{
    static UserPopupMenuDriver user;
    static IPopupMenuDriver* current = &user;
    return current;
}

} // namespace

ScopedPopupMenuDriver::ScopedPopupMenuDriver(IPopupMenuDriver& driver) : previous_(CurrentDriver())
{
    CurrentDriver() = &driver;
}

ScopedPopupMenuDriver::~ScopedPopupMenuDriver()
{
    CurrentDriver() = previous_;
}

UINT TrackPopup(const PopupRequest& request)
{
    if (!IsMenu(request.menu))
        return 0;
    QMenu view(request.parent);
    QtMenuView::Fill(view, request.menu, request.shortcuts);
    QAction* chosen = CurrentDriver()->Run(view, request.at);
    // The command is read while the view, which owns the action, still exists.
    return chosen && chosen->isEnabled() ? QtMenuView::CommandOf(chosen) : 0;
}

} // namespace rux::menus

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!IsMenu(menu))
        return FALSE;
    // Sent, not posted, so the owner can update the items before the view is built from them.
    if (IsWindow(owner) && !(flags & TPM_NONOTIFY))
        SendMessageW(owner, WM_INITMENUPOPUP, HandleNumber(menu), 0);
    rux::menus::PopupRequest request;
    request.menu = menu;
    request.at = QPoint(x, y);
    const UINT command = rux::menus::TrackPopup(request);
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(command);
    // The owner is checked again because it may have been destroyed while the menu was open.
    if (command != 0 && IsWindow(owner))
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(WORD(command), 0), 0);
    return command != 0;
}

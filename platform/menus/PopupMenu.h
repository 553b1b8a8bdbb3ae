#pragma once
// Pop-up menus tracked at a point. The menu of handles is shown as a QMenu and
// the chosen item's command comes back; who shows the QMenu is a driver, the
// user's own by default, or one a test puts in place to choose without a screen.

#include "platform/menus/MenuApi.h"
#include "platform/menus/QtMenuView.h"
#include "platform/win/windows/WindowApi.h"

#include <QPoint>

class QAction;
class QMenu;
class QWidget;

inline constexpr UINT WM_INITMENUPOPUP = 0x0117;

inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// Shows the menu at the screen point. The owner first gets WM_INITMENUPOPUP;
// with TPM_RETURNCMD the chosen command is returned (0 when none), otherwise
// the owner is posted WM_COMMAND with it and the result is TRUE when one was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* reserved2);

namespace rux::menus {

class IPopupMenuDriver {
public:
    virtual ~IPopupMenuDriver() = default;
    // Runs the menu to its end; the action chosen, or null.
    virtual QAction* Run(QMenu& menu, const QPoint& at) = 0;
};

// Puts a driver in place for its lifetime and the previous one back after.
class ScopedPopupMenuDriver {
public:
    explicit ScopedPopupMenuDriver(IPopupMenuDriver& driver);
    ~ScopedPopupMenuDriver();
    ScopedPopupMenuDriver(const ScopedPopupMenuDriver&) = delete;
    ScopedPopupMenuDriver& operator=(const ScopedPopupMenuDriver&) = delete;

private:
    IPopupMenuDriver* previous_;
};

struct PopupRequest {
    HMENU menu = nullptr;
    QPoint at;                 // screen point
    QWidget* parent = nullptr; // for the style and the palette; may be null
    ShortcutText shortcuts;
};

// Shows the menu through the driver in use and returns the chosen command, 0 for none.
UINT TrackPopup(const PopupRequest& request);

} // namespace rux::menus

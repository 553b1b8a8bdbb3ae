#pragma once
// Shows a menu of handles as Qt menus: a QMenu or a QMenuBar gets one action
// per item, whose data is the item's command. Checked items show a check mark,
// greyed or disabled ones are disabled, a text's part after a tab is shown in
// the key column, and the key names of a shortcut source fill that column for
// items that carry none. The view is a copy: Fill it again after the menu changed.

#include "platform/base/WinHandles.h"
#include "platform/base/WinTypes.h"

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace rux::menus {

// The key shown beside a command ("Ctrl+O"), empty for none.
using ShortcutText = std::function<QString(UINT command)>;
// Called with a pop-up's handle just before it opens, so its owner can bring
// the items' states up to date first.
using BeforePopup = std::function<void(HMENU popup)>;

class QtMenuView {
public:
    // Replaces the menu's actions by the items of the handle and their sub-menus.
    static void Fill(QMenu& view, HMENU menu, const ShortcutText& shortcuts = {});
    // One top-level menu per pop-up item of the bar, filled again each time it opens.
    static void Fill(QMenuBar& view, HMENU menu, const ShortcutText& shortcuts = {},
                     const BeforePopup& beforePopup = {});

    // The command of an action made here; 0 for others.
    static UINT CommandOf(const QAction* action);
    // The handle and position of the item an action shows.
    static HMENU MenuOf(const QAction* action);
    static int PositionOf(const QAction* action);
};

} // namespace rux::menus

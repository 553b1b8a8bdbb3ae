/*
 * Mirrors menus of handles into Qt menus and menu bars, and maps a Qt action back to its command,
 * menu and position. The link is kept in dynamic properties that MarkAction writes and the lookup
 * methods read. Filling clears the view first, so it can be repeated on the same widget. Sub-menus
 * of a menu bar are also rebuilt each time they open, while those inside a QMenu are filled once
 * with it.
 */
#include "platform/menus/QtMenuView.h"

#include "platform/menus/MenuApi.h"
#include "platform/menus/MenuObject.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace rux::menus {

namespace {

const char* const kCommand = "rux.command";
const char* const kMenu = "rux.menu";
const char* const kPosition = "rux.position";

QString ItemText(const MenuItem& item, const ShortcutText& shortcuts)
{
    QString text = QString::fromStdWString(item.text);
    // Keys already written after a tab take precedence. Otherwise "Save" with the shortcut text
    // "Ctrl+S" becomes "Save\tCtrl+S", and Qt shows the part after the tab as the shortcut.
    if (!item.IsPopup() && !text.contains(QLatin1Char('\t')) && shortcuts) {
        const QString keys = shortcuts(item.id);
        if (!keys.isEmpty())
            text += QLatin1Char('\t') + keys;
    }
    return text;
}

void MarkAction(QAction* action, HMENU menu, std::size_t position, const MenuItem& item)
{
    action->setProperty(kMenu, HandleNumber(menu));
    action->setProperty(kPosition, static_cast<int>(position));
    action->setEnabled((item.flags & (MF_GRAYED | MF_DISABLED)) == 0);
    // A pop-up gets no command property, so CommandOf reads 0 for it, the same as for no choice.
    if (!item.IsPopup()) {
        action->setProperty(kCommand, item.id);
        // Qt shows a check mark only on a checkable action, so this comes before setChecked.
        // Unchecked items stay plain and gain no tick when clicked.
        action->setCheckable((item.flags & MF_CHECKED) != 0);
        action->setChecked((item.flags & MF_CHECKED) != 0);
    }
}

void FillItems(QMenu& view, HMENU handle, const ShortcutText& shortcuts, int depth)
{
    auto menu = FindMenu(handle);
    if (!menu || depth > 32)
        return;
    for (std::size_t position = 0; position < menu->items.size(); ++position) {
        const MenuItem& item = menu->items[position];
        if (item.IsSeparator()) {
            view.addSeparator();
            continue;
        }
        if (item.IsPopup()) {
            QMenu* sub = view.addMenu(ItemText(item, shortcuts));
            FillItems(*sub, item.subMenu, shortcuts, depth + 1);
            MarkAction(sub->menuAction(), handle, position, item);
            continue;
        }
        QAction* action = view.addAction(ItemText(item, shortcuts));
        MarkAction(action, handle, position, item);
    }
}

void Clear(QWidget& view)
{
    // Works on a copy of the list, as removeAction changes the original during the loop.
    const auto actions = view.actions();
    for (QAction* action : actions) {
        view.removeAction(action);
        // A sub-menu is deleted as a whole, along with the action it owns; other actions are
        // deleted only when this view is their parent. Removal takes effect at once so a refill
        // starts empty, but deletion waits for the event loop, since this can run inside a signal
        // from the menu.
        if (QMenu* sub = action->menu())
            sub->deleteLater();
        else if (action->parent() == &view)
            action->deleteLater();
    }
}

} // namespace

void QtMenuView::Fill(QMenu& view, HMENU menu, const ShortcutText& shortcuts)
{
    Clear(view);
    FillItems(view, menu, shortcuts, 0);
}

void QtMenuView::Fill(QMenuBar& view, HMENU handle, const ShortcutText& shortcuts, const BeforePopup& beforePopup)
{
    Clear(view);
    auto menu = FindMenu(handle);
    if (!menu)
        return;
    for (std::size_t position = 0; position < menu->items.size(); ++position) {
        const MenuItem& item = menu->items[position];
        // The bar shows no separators, yet the position still counts them: in a list of command,
        // separator, pop-up, the pop-up is marked with position 2, matching calls made by
        // position.
        if (item.IsSeparator())
            continue;
        if (!item.IsPopup()) {
            QAction* action = view.addAction(ItemText(item, shortcuts));
            MarkAction(action, handle, position, item);
            continue;
        }
        QMenu* sub = view.addMenu(ItemText(item, shortcuts));
        MarkAction(sub->menuAction(), handle, position, item);
        // Starts at depth 1 because the bar's own menu is level 0.
        FillItems(*sub, item.subMenu, shortcuts, 1);
        // The sub-menu may change between openings (items added by position or
        // command): it is shown afresh from its handle every time it opens.
        HMENU subHandle = item.subMenu;
        // Everything is captured by value because the handler outlives this call and the item list
        // may change meanwhile. Using the sub-menu as context ends the connection when it is
        // deleted.
        QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, subHandle, shortcuts, beforePopup] {
            // Runs before the refill, so changes the callback makes to the menu appear in this
            // same opening.
            if (beforePopup)
                beforePopup(subHandle);
            Clear(*sub);
            FillItems(*sub, subHandle, shortcuts, 1);
        });
    }
}

UINT QtMenuView::CommandOf(const QAction* action)
{
    return action ? action->property(kCommand).toUInt() : 0;
}

HMENU QtMenuView::MenuOf(const QAction* action)
{
    return action ? HandleFromNumber<HMENU>(action->property(kMenu).toUInt()) : nullptr;
}

int QtMenuView::PositionOf(const QAction* action)
{
    return action ? action->property(kPosition).toInt() : -1;
}

} // namespace rux::menus

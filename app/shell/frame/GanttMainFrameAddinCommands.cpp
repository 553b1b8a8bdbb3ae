// Add-in commands and menus in the main frame: the commands' places in the
// menus and on the add-ins bar, and the pop-up menus add-ins show.

#include "app/shell/frame/GanttMainFrame.h"

#include "app/shell/commands/ShellCommandIds.h"

#include "platform/frame/KitToolBar.h"
#include "platform/menus/MenuApi.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace rux::shell {

namespace {

// A tool-tip, which is also the status-line text, and a picture file as the
// icon; an empty text or a file that does not load as a picture leaves the
// entry's own.
void DescribeCommand(frame::CommandEntry& entry, const std::wstring& toolTip, const std::wstring& imagePath)
{
    if (!toolTip.empty())
        entry.tooltipText = entry.statusText = toolTip;
    if (imagePath.empty())
        return;
    const QPixmap picture(QString::fromStdWString(imagePath));
    if (!picture.isNull())
        entry.icon = QIcon(picture);
}

} // namespace

// Finds the submenu by its position in menu_, so the menu resources and any code that inserts
// items must keep these positions. The result is null while no menu is set, for gpToolBar and for
// unknown places; callers test for that.
HMENU GanttMainFrame::MenuOfPlace(long place) const
{
    if (!menu_)
        return nullptr;
    const int count = GetMenuItemCount(menu_);
    switch (place) {
    case gpFileMenu: return GetSubMenu(menu_, 0);
    case gpTaskMenu: return GetSubMenu(menu_, 2);
    case gpHelpMenu: return GetSubMenu(menu_, count - 1);
    // The import/export submenu sits inside the first menu: entry 6 in the standalone menu, entry
    // 0 in the host menu.
    case gpImportExportMenu: return GetSubMenu(GetSubMenu(menu_, 0), standalone_ ? 6 : 0);
    default: return nullptr;
    }
}

void GanttMainFrame::AddCommandToFrame(UINT id, long place, const std::wstring& name, const std::wstring& toolTip,
                                       const std::wstring& imagePath)
{
    // The entry is filled first because AppendButton is handed the command table. It also stays
    // when the place turns out to have no menu.
    frame::CommandEntry& entry = frame_->Commands().FindOrCreate(id);
    entry.menuText = name;
    DescribeCommand(entry, toolTip, imagePath);
    if (place == gpToolBar) {
        // CreateBars leaves this bar empty and hidden, so an add-in button has to bring it up.
        frame_->ShowBar(kAddinsBar, true);
        if (frame::KitToolBar* bar = frame_->ToolBar(kAddinsBar))
            bar->AppendButton(id, frame_->Commands());
        return;
    }
    HMENU menu = MenuOfPlace(place);
    if (!menu)
        return;
    // A flag records that its menu already has the line that sets add-in commands apart, so a
    // second command goes under the same separator. The file menu has no flag.
    bool* separator = place == gpTaskMenu           ? &taskSeparator_
                      : place == gpHelpMenu         ? &helpSeparator_
                      : place == gpImportExportMenu ? &importSeparator_
                                                    : nullptr;
    if (place == gpFileMenu) {
        // Position 7 is behind entry 6, so MenuOfPlace still finds the standalone import/export
        // submenu there. A later command also goes in at 7 and so stands above the earlier ones.
        InsertMenuW(menu, 7, MF_BYPOSITION | MF_STRING, id, name.c_str());
    } else {
        if (separator && !*separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            *separator = true;
        }
        AppendMenuW(menu, MF_STRING, id, name.c_str());
    }
    frame_->RefreshMenuBar();
}

void GanttMainFrame::SetCommandDescription(UINT id, const std::wstring& toolTip, const std::wstring& imagePath)
{
    frame::CommandEntry* entry = frame_->Commands().Find(id);
    // Unlike AddCommandToFrame, this creates no entry: an unknown id is ignored.
    if (!entry)
        return;
    DescribeCommand(*entry, toolTip, imagePath);
    frame_->RefreshCommandTexts();
}

void GanttMainFrame::RemoveCommandFromFrame(UINT id, long place)
{
    if (place == gpToolBar) {
        if (frame::KitToolBar* bar = frame_->ToolBar(kAddinsBar))
            bar->RemoveButton(id);
        return;
    }
    if (HMENU menu = MenuOfPlace(place)) {
        // Deleted by id because positions shift as commands come and go. The separator and the
        // command entry stay.
        DeleteMenu(menu, id, MF_BYCOMMAND);
        frame_->RefreshMenuBar();
    }
}

void GanttMainFrame::AppendAddinMenuItems(HMENU target, IMenu* menu)
{
    LONG count = 0;
    menu->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<IMenuItem> item;
        if (FAILED(menu->Item(index, &item)) || !item)
            continue;
        RuxMenuItemState state = MenuItemString;
        ULONG commandId = 0;
        CComBSTR caption;
        item->get_State(&state);
        item->get_CommandID(&commandId);
        item->get_Caption(&caption);
        const std::wstring text = caption ? std::wstring(caption) : std::wstring();
        if (state == MenuItemSeparator) {
            AppendMenuW(target, MF_SEPARATOR, 0, nullptr);
        } else if (state == MenuItemPopup) {
            CComPtr<IMenu> sub;
            if (SUCCEEDED(item->get_SubMenu(&sub)) && sub) {
                HMENU popup = CreatePopupMenu();
                // The submenu is filled by this same method, so menus may nest. Once appended, the
                // pop-up belongs to target and is destroyed with it.
                AppendAddinMenuItems(popup, sub);
                AppendMenuW(target, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text.c_str());
            }
        } else if (commandId <= kAddinMenuLast - kAddinMenuFirst) {
            // Item numbers beyond the menu range would fall into other command ranges.
            const UINT id = kAddinMenuFirst + static_cast<UINT>(commandId);
            AppendMenuW(target, MF_STRING, id, text.c_str());
            frame::CommandEntry& entry = frame_->Commands().FindOrCreate(id);
            entry.menuText = text;
            CComBSTR tip;
            item->get_ToolTip(&tip);
            entry.tooltipText = entry.statusText = tip ? std::wstring(tip) : std::wstring();
        }
    }
}

void GanttMainFrame::ShowAddinMenu(IMenu* menu)
{
    // Kept after the pop-up closes, until the next call replaces it; a null menu just clears it.
    shownMenu_ = menu;
    if (!menu)
        return;
    // Add-in menus share one id range, so the entries of the menu shown before are dropped before
    // new ones take the same ids.
    frame_->Commands().RemoveRange(kAddinMenuFirst, kAddinMenuLast);
    HMENU popup = CreatePopupMenu();
    AppendAddinMenuItems(popup, menu);
    frame_->TrackPopupMenu(popup, QCursor::pos());
    // This also destroys the nested pop-ups, which AppendAddinMenuItems attached to this one.
    DestroyMenu(popup);
}

} // namespace rux::shell

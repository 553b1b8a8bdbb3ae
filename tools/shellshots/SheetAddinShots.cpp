/*
 * Drives three add-ins by command id, as a click on their tool bar would, and pictures the main
 * window after each. SaveSheetAddinShots looks up all the ids before sending the first, so a
 * missing add-in leaves the document untouched. While it runs, a scoped driver answers pop-up
 * menus in place of a user, and FillUserSheet types into whichever sheet the first command left
 * active.
 */
#include "tools/shellshots/SheetAddinShots.h"
#include "tools/pictures/Pictures.h"

#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/addins/AddinCommand.h"
#include "app/shell/frame/GanttMainFrame.h"

#include "platform/menus/PopupMenu.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <QMenu>

using rux::shell::AddinCommand;
using rux::shell::GanttMainFrame;
using rux::shell::RuxGanttDisplayApplication;

namespace {

// Chooses the first item of every pop-up menu: the add-ins' "add" item.
class FirstItemDriver : public rux::menus::IPopupMenuDriver {
public:
    // An empty menu gives a null action, so nothing is chosen.
    QAction* Run(QMenu& menu, const QPoint&) override { return menu.actions().value(0); }
};

// The command of the add-in whose tool-bar text is the translation of the key; 0 when none.
UINT CommandOf(RuxGanttDisplayApplication& central, const wchar_t* key)
{
    CComBSTR text;
    central.TranslateString(CComBSTR(key), &text);
    // Ids are found by visible name because the text depends on the language in use; a key without
    // a translation matches no command.
    for (const CComPtr<AddinCommand>& command : central.Commands())
        if (text.m_str != nullptr && command->Name() == text.m_str)
            return static_cast<UINT>(command->Id());
    return 0;
}

// Values and formulas typed into the active sheet's cells.
void FillUserSheet(RuxGanttDisplayApplication& central)
{
    CComPtr<IGrids> grids;
    CComPtr<IGrid> sheet;
    if (FAILED(central.get_Grids(&grids)) || FAILED(grids->get_ActiveGrid(&sheet)) || !sheet)
        return;
    // SetText takes the column before the row. A1 holds 2 and A2 holds 3, so the formula in A3
    // comes to 5; row 4 stays empty, and column 2 gets labels beside the two formulas.
    const std::pair<LONG, const wchar_t*> cells[] = {{1, L"2"}, {2, L"3"}, {3, L"=A1+A2"}, {5, L"=PROJECTCOST()"}};
    for (const auto& [row, text] : cells)
        sheet->SetText(1, row, CComVariant(text));
    sheet->SetText(2, 3, CComVariant(L"A1 + A2"));
    sheet->SetText(2, 5, CComVariant(L"Project cost"));
}

} // namespace

bool SaveSheetAddinShots(GanttMainFrame& frame, RuxGanttDisplayApplication& central, const QDir& folder)
{
    const UINT userSheets = CommandOf(central, L"sUserListView");
    const UINT snapshots = CommandOf(central, L"sSnapshotView");
    const UINT totalCost = CommandOf(central, L"sTallyupGridView");
    if (userSheets == 0 || snapshots == 0 || totalCost == 0)
        return false;
    // Declared before the scoped driver that refers to it, so it is destroyed after it.
    FirstItemDriver first;
    rux::menus::ScopedPopupMenuDriver driver(first);
    frame.SendCommand(userSheets);
    Settle();
    FillUserSheet(central);
    Settle();
    bool ok = Save(Shot(frame.Window()), folder, "user-sheet.png");
    frame.SendCommand(snapshots);
    Settle();
    ok = Save(Shot(frame.Window()), folder, "snapshot-sheet.png") && ok;
    frame.SendCommand(totalCost);
    Settle();
    return Save(Shot(frame.Window()), folder, "total-cost-sheet.png") && ok;
}

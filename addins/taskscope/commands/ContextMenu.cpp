/*
 * Builds a menu for each right click and answers the host's state queries and clicks by command
 * id. Ids in kHostCommands go to the main program's IActionHandler, ids of the column range show
 * or hide a sheet column, and kMenuInputFromList works on the active cell. RightClick drops the
 * former menu, builds the new one, connects its events and shows it; Click and UpdateState then
 * serve that menu. The ids and the two tables depend on each other and have to be changed
 * together.
 */
#include "addins/taskscope/commands/ContextMenu.h"

#include "addins/skeleton/HostCommands.h"
#include "addins/taskscope/commands/ColumnCommands.h"
#include "addins/taskscope/commands/HostActions.h"
#include "addins/taskscope/commands/InputFromList.h"

using rux::addin::TranslateKey;

namespace rux::taskscope {

namespace {

// Ties a menu id to the handler's pair of methods, so that Click and UpdateState find both through
// one lookup.
struct HostCommand {
    LONG id;
    const wchar_t* key;
    HRESULT (IActionHandler::*run)();
    HRESULT (IActionHandler::*update)(VARIANT_BOOL*, RuxCheckState*);
};

// Build takes the keys of ids 0 to 3 from here but spells out the key of kMenuEditNames itself, so
// a change to that key belongs in both places.
constexpr HostCommand kHostCommands[] = {
    {kMenuCopy, L"miCopy", &IActionHandler::OnEditCopy, &IActionHandler::OnUpdateEditCopy},
    {kMenuInsertTask, L"miInsertTask", &IActionHandler::OnTaskNew, &IActionHandler::OnUpdateTaskNew},
    {kMenuDeleteTask, L"miDeleteTask", &IActionHandler::OnTaskDelete, &IActionHandler::OnUpdateTaskDelete},
    {kMenuProperties, L"miProperties", &IActionHandler::OnTaskProperties, &IActionHandler::OnUpdateTaskProperties},
    {kMenuEditNames, L"miEditNames", &IActionHandler::OnProjectGridEditNames,
     &IActionHandler::OnUpdateProjectGridEditNames},
};

// The caption key and the sheet's column identifier are separate because they differ: miDueDate
// goes with End Date, miNotes with Note.
struct ColumnItem {
    const wchar_t* key;
    const wchar_t* column;
};

// Ids 4 to 15 in order.
constexpr ColumnItem kColumnItems[] = {
    {L"miTaskName", L"Task Name"},   {L"miDuration", L"Duration"},
    {L"miNotes", L"Note"},           {L"miAttachments", L"Attachments"},
    {L"miPriority", L"Priority"},    {L"miPercent", L"Percent Done"},
    {L"miStartDate", L"Start Date"}, {L"miDueDate", L"End Date"},
    {L"miResources", L"Resources"},  {L"miCost", L"Cost"},
    {L"miDepend", L"Depend"},        {L"miLink", L"Link"},
};

const HostCommand* FindHostCommand(LONG id)
{
    for (const HostCommand& command : kHostCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

// Stops at the first failing call. The item is handed out only after every property was set, so on
// failure the caller's pointer is untouched.
HRESULT AddItem(IMenu* menu, RuxMenuItemState state, BSTR caption, ULONG id, IMenuItem** added = nullptr)
{
    CComPtr<IMenuItem> item;
    HRESULT hr = menu->Add(&item);
    if (SUCCEEDED(hr))
        hr = item ? item->put_State(state) : E_FAIL;
    if (SUCCEEDED(hr))
        hr = item->put_Caption(caption);
    if (SUCCEEDED(hr))
        hr = item->put_ToolTip(CComBSTR(L""));
    if (SUCCEEDED(hr))
        hr = item->put_CommandID(id);
    // Detach passes the reference on without releasing it; the caller then owns it.
    if (SUCCEEDED(hr) && added != nullptr)
        *added = item.Detach();
    return hr;
}

HRESULT AddMenuItem(IMenu* menu, IDocumentData* document, const wchar_t* key, LONG id)
{
    return AddItem(menu, MenuItemString, TranslateKey(document, key), static_cast<ULONG>(id));
}

HRESULT AddMenuSeparator(IMenu* menu)
{
    return AddItem(menu, MenuItemSeparator, CComBSTR(L""), 0);
}

} // namespace

const wchar_t* MenuItemColumn(LONG itemId)
{
    // The range check guards the table index: id 9 gives index 5, Percent Done, while 3 or 16
    // gives null.
    if (itemId < kMenuFirstColumn || itemId > kMenuLastColumn)
        return nullptr;
    return kColumnItems[itemId - kMenuFirstColumn].column;
}

HRESULT ContextMenu::RightClick(VARIANT_BOOL* handled)
{
    if (handled == nullptr)
        return E_POINTER;
    *handled = VARIANT_FALSE;
    // There is one event sink for the current menu, so the old connection has to end before the
    // new menu is advised.
    if (HRESULT hr = Release(); FAILED(hr))
        return hr;
    if (!context_.shared.application)
        return E_FAIL;
    CComPtr<IMenu> menu;
    HRESULT hr = context_.shared.application->CreateMenu(&menu);
    if (SUCCEEDED(hr))
        hr = menu ? Build(menu) : E_FAIL;
    if (FAILED(hr))
        return hr;
    // Held before connecting and showing, because Release does nothing without a menu: if Show
    // fails, the next Release still ends the connection.
    menu_ = menu;
    if (FAILED(hr = events_.Advise(menu_, *this)) || FAILED(hr = menu_->Show()))
        return hr;
    *handled = VARIANT_TRUE;
    return S_OK;
}

HRESULT ContextMenu::Build(IMenu* menu)
{
    IDocumentData* document = context_.document;
    HRESULT hr = S_OK;
    // The lookup is used without a null check, so each id from kMenuCopy to kMenuProperties needs
    // its entry in kHostCommands.
    for (LONG id = kMenuCopy; id <= kMenuProperties && SUCCEEDED(hr); ++id)
        hr = AddMenuItem(menu, document, FindHostCommand(id)->key, id);
    if (SUCCEEDED(hr))
        hr = AddMenuSeparator(menu);
    CComPtr<IMenuItem> popupItem;
    CComPtr<IMenu> columns;
    if (SUCCEEDED(hr))
        hr = AddItem(menu, MenuItemPopup, TranslateKey(document, L"miHideShow"), 0, &popupItem);
    if (SUCCEEDED(hr))
        hr = popupItem->get_SubMenu(&columns);
    if (SUCCEEDED(hr) && !columns)
        hr = E_FAIL;
    // The column items go into the sub-menu, not the main menu; their ids run on from
    // kMenuFirstColumn in table order.
    for (LONG id = kMenuFirstColumn; id <= kMenuLastColumn && SUCCEEDED(hr); ++id)
        hr = AddMenuItem(columns, document, kColumnItems[id - kMenuFirstColumn].key, id);
    if (SUCCEEDED(hr))
        hr = AddMenuItem(menu, document, L"miInputFromList", kMenuInputFromList);
    if (SUCCEEDED(hr))
        hr = AddMenuSeparator(menu);
    if (SUCCEEDED(hr))
        hr = AddMenuItem(menu, document, L"miEditNames", kMenuEditNames);
    return hr;
}

HRESULT ContextMenu::Release()
{
    if (!menu_)
        return S_OK;
    // The menu is let go even when ending the connection fails; the failure is still returned, and
    // a later call finds nothing left to release.
    const HRESULT hr = events_.Unadvise();
    menu_.Release();
    return hr;
}

HRESULT ContextMenu::UpdateState(LONG itemId, VARIANT_BOOL* enabled, VARIANT_BOOL* checked)
{
    if (enabled == nullptr || checked == nullptr)
        return E_POINTER;
    // A host command starts out disabled and unchecked, and stays so when there is no action
    // handler or its update call fails.
    if (const HostCommand* command = FindHostCommand(itemId)) {
        *enabled = VARIANT_FALSE;
        *checked = VARIANT_FALSE;
        if (CComPtr<IActionHandler> handler = ActionHandlerOf(context_.shared.application)) {
            VARIANT_BOOL enable = VARIANT_FALSE;
            RuxCheckState check = csUnchecked;
            if (SUCCEEDED((handler.p->*command->update)(&enable, &check))) {
                *enabled = enable == VARIANT_TRUE ? VARIANT_TRUE : VARIANT_FALSE;
                *checked = check == csChecked ? VARIANT_TRUE : VARIANT_FALSE;
            }
        }
        return S_OK;
    }
    if (const wchar_t* column = MenuItemColumn(itemId)) {
        *enabled = VARIANT_TRUE;
        bool shown = false;
        if (context_.sheet && SUCCEEDED(IsColumnShown(context_.sheet, column, &shown)))
            *checked = shown ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    // Enabled by the state of the active cell at the moment the host asks. For an id that matches
    // none of the cases both outputs stay untouched.
    if (itemId == kMenuInputFromList) {
        *enabled = IsActiveCellEditable(context_) ? VARIANT_TRUE : VARIANT_FALSE;
        *checked = VARIANT_FALSE;
    }
    return S_OK;
}

HRESULT ContextMenu::Click(LONG itemId)
{
    // The result of a host command is dropped and S_OK returned, whereas a column toggle or input
    // from list reports its own result.
    if (const HostCommand* command = FindHostCommand(itemId)) {
        if (CComPtr<IActionHandler> handler = ActionHandlerOf(context_.shared.application))
            (handler.p->*command->run)();
        return S_OK;
    }
    if (const wchar_t* column = MenuItemColumn(itemId))
        return context_.sheet ? ToggleColumn(context_.sheet, column) : S_OK;
    if (itemId == kMenuInputFromList)
        return InputFromList(context_);
    return S_OK;
}

} // namespace rux::taskscope

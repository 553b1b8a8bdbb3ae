/*
 * Connects a document's tagged sheets with an add-in's pop-up menu. Opening a document runs
 * BindOwnSheets, which fills ownSheets and advises each sheet; closing it runs UnbindOwnSheets. A
 * click on the command builds a fresh menu from ownSheets, and the menu's own events come back
 * through MenuUpdateState and MenuClick. The order of ownSheets decides which item stands for
 * which sheet, and currentSheetId names the sheet that DeleteCurrentSheet removes.
 */
#include "addins/sheets/frame/SheetListFrame.h"

#include "addins/sheets/frame/SheetAttributes.h"
#include "platform/win/services/DialogServices.h"

#include <algorithm>

namespace rux::sheets {

namespace {

constexpr LONG kAddItem = 0;
constexpr LONG kDeleteItem = 1;
// Sheet items count up from here: ownSheets[0] gets id 2, ownSheets[1] gets id 3.
constexpr LONG kFirstSheetItem = 2;

} // namespace

SheetListFrame::SheetListFrame(const SheetListTexts& texts, SheetListOwner& owner) : texts_(texts), owner_(owner) {}

SheetListFrame::~SheetListFrame()
{
    // A host that releases the add-in without disconnecting it: stop every event first.
    menuSink_.Unadvise();
    connections_.UnadviseAll();
    host.Forget();
}

HRESULT SheetListFrame::AddCommand(const wchar_t* textKey, const wchar_t* imageName)
{
    return host.AddCommand(textKey, imageName, *this);
}

HRESULT SheetListFrame::BindOwnSheets()
{
    ownSheets.clear();
    owner_.OnSheetsUnbound();
    LONG count = 0;
    if (!host.sheets || FAILED(host.sheets->get_Count(&count)))
        return S_OK;
    // This collection counts from 1. A sheet that cannot be fetched or bears another tag is
    // skipped, and the rest are still bound.
    for (LONG index = 1; index <= count; ++index) {
        CComPtr<IGrid> sheet;
        if (FAILED(host.sheets->Item(index, &sheet)) || !sheet || !IsTaggedSheet(sheet, texts_.tag))
            continue;
        AdviseSheet(sheet);
        ownSheets.push_back(sheet);
        sheet->put_EnableEdit(VARIANT_TRUE);
        sheet->put_EnableFormatingBar(VARIANT_TRUE);
        VARIANT_BOOL active = VARIANT_FALSE;
        LONG id = -1;
        // If several own sheets report themselves active, the last one in the collection ends up
        // as currentSheetId.
        if (SUCCEEDED(sheet->get_Active(&active)) && active == VARIANT_TRUE && SUCCEEDED(sheet->get_ID(&id))) {
            currentSheetId = id;
            owner_.OnSelectSheet(id);
        }
    }
    return S_OK;
}

HRESULT SheetListFrame::UnbindOwnSheets()
{
    for (const CComPtr<IGrid>& sheet : ownSheets)
        UnadviseSheet(sheet);
    ownSheets.clear();
    owner_.OnSheetsUnbound();
    return S_OK;
}

HRESULT SheetListFrame::ShowSheetMenu()
{
    // The menu of the previous click goes first, so that at most one is held and advised.
    ReleaseMenu();
    if (!host.application)
        return S_OK;
    if (FAILED(host.application->CreateMenu(&menu)) || !menu)
        return S_OK;
    if (FAILED(AddMenuItem(host.Translate(texts_.addCaption), host.Translate(texts_.addTip), kAddItem)) ||
        FAILED(AddMenuItem(host.Translate(texts_.deleteCaption), host.Translate(texts_.deleteTip), kDeleteItem)))
        return S_OK;
    ULONG commandId = kFirstSheetItem;
    for (const CComPtr<IGrid>& sheet : ownSheets) {
        CComBSTR name;
        sheet->get_SheetName(&name);
        if (FAILED(AddMenuItem(name, name, commandId++)))
            return S_OK;
    }
    // The events are advised before the menu is shown, as a click could otherwise reach no
    // handler.
    if (FAILED(menuSink_.Advise(menu, menuEvents_)))
        return S_OK;
    menu->Show();
    return S_OK;
}

HRESULT SheetListFrame::AddMenuItem(const CComBSTR& caption, const CComBSTR& tip, ULONG commandId)
{
    CComPtr<IMenuItem> item;
    // A call that succeeds without giving an item is turned into E_FAIL, since the item is used
    // right below.
    if (HRESULT hr = menu->Add(&item); FAILED(hr) || !item)
        return FAILED(hr) ? hr : E_FAIL;
    HRESULT hr = item->put_Caption(caption);
    if (SUCCEEDED(hr))
        hr = item->put_ToolTip(tip);
    if (SUCCEEDED(hr))
        hr = item->put_State(MenuItemString);
    if (SUCCEEDED(hr))
        hr = item->put_CommandID(commandId);
    return hr;
}

void SheetListFrame::ReleaseMenu()
{
    menuSink_.Unadvise();
    menu.Release();
}

HRESULT SheetListFrame::MenuClick(LONG itemId)
{
    if (itemId == kAddItem)
        return owner_.AddSheet();
    if (itemId == kDeleteItem)
        return AskToDelete();
    // With three own sheets, id 4 gives index 2, the last sheet, and id 5 gives index 3, which is
    // out of range. A negative id wraps to a large index here, and the test on itemId below keeps
    // it out as well.
    const auto index = static_cast<size_t>(itemId - kFirstSheetItem);
    if (itemId > kDeleteItem && index < ownSheets.size())
        ownSheets[index]->put_Active(VARIANT_TRUE);
    return S_OK;
}

HRESULT SheetListFrame::AskToDelete()
{
    const CComBSTR question = host.Translate(texts_.deleteQuestion);
    // No is the default button, so pressing Enter at once keeps the sheet.
    const int answer = MessageBoxW(host.Window(), question.m_str != nullptr ? question.m_str : L"", kSheetAddinCaption,
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    return answer == IDYES ? DeleteCurrentSheet() : S_OK;
}

HRESULT SheetListFrame::MenuUpdateState(LONG itemId, VARIANT_BOOL* enabled, VARIANT_BOOL* checked)
{
    bool enable = host.DocumentOpen();
    if (itemId == kDeleteItem && !owner_.SheetSelected())
        enable = false;
    if (enabled != nullptr)
        *enabled = enable ? VARIANT_TRUE : VARIANT_FALSE;
    if (checked != nullptr)
        *checked = VARIANT_FALSE;
    return S_OK;
}

HRESULT SheetListFrame::UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked)
{
    if (enabled != nullptr)
        *enabled = VARIANT_TRUE;
    if (checked != nullptr)
        *checked = VARIANT_FALSE;
    return S_OK;
}

HRESULT SheetListFrame::DeleteCurrentSheet()
{
    // This local reference keeps the sheet alive after it leaves ownSheets and the collection, so
    // its connection can still be found and unadvised.
    CComPtr<IGrid> sheet;
    if (host.sheets && SUCCEEDED(host.sheets->ItemByID(currentSheetId, &sheet)) && sheet) {
        const auto found = std::find(ownSheets.begin(), ownSheets.end(), sheet);
        if (found != ownSheets.end()) {
            ownSheets.erase(found);
            host.sheets->Delete(currentSheetId);
            UnadviseSheet(sheet);
            owner_.OnDeselectSheet();
        }
    }
    host.MarkModified();
    return S_OK;
}

} // namespace rux::sheets

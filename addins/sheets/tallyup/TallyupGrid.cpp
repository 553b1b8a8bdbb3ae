/*
 * Keeps one cost sheet bound to the open document and hands it to a CostSheetFiller when it has to
 * be rebuilt. Connecting takes hold of the host, task tree, command and texts before it looks for
 * the sheet, since binding may already fill it. Later work arrives as events: document events
 * create, find or delete the sheet, while the command and the sheet's selection both lead to
 * FillCostSheet. The bound sheet, its ID and its event connection are set and dropped together,
 * and refillRequested_ tells a fill whether to show the help page.
 */
#include "addins/sheets/tallyup/TallyupGrid.h"

#include "addins/sheets/frame/HelpPage.h"
#include "addins/sheets/frame/SheetAttributes.h"
#include "addins/skeleton/HostCommands.h"

using rux::addin::CommandUpdateState;

namespace rux::sheets {

TallyupGrid::TallyupGrid() = default;

TallyupGrid::~TallyupGrid()
{
    // A host that releases the add-in without disconnecting it: stop every event first.
    sheetEvents_.Unadvise();
    host_.Forget();
}

HRESULT TallyupGrid::OnConnection(IDispatch* application, ext_ConnectMode, IDispatch*, SAFEARRAY**)
{
    // A failure takes back what the connection made, so the host, which keeps
    // the add-in unconnected, finds no command or sheet of it.
    const HRESULT hr = Connect(application);
    // RemoveCostSheet does nothing if Connect stopped before a sheet was bound. The result of this
    // call is dropped, so the host gets Connect's own error.
    if (FAILED(hr))
        OnDisconnection(ext_dm_HostShutdown, nullptr);
    return hr;
}

HRESULT TallyupGrid::Connect(IDispatch* application)
{
    refillRequested_ = false;
    if (HRESULT hr = host_.Hold(application); FAILED(hr))
        return hr;
    if (HRESULT hr = host_.document->get_TaskTree(&tree_); FAILED(hr))
        return hr;
    if (HRESULT hr = host_.AddCommand(L"sTallyupGridView", L"Tallyup", commandHandler_); FAILED(hr))
        return hr;
    texts_ = LoadCostSheetTexts(host_.document);
    sheetName_ = texts_.title;
    if (HRESULT hr = host_.HoldSheets(); FAILED(hr))
        return hr;
    if (HRESULT hr = BindCostSheet(); FAILED(hr))
        return hr;
    return host_.AdviseDocument(*this);
}

HRESULT TallyupGrid::OnDisconnection(ext_DisconnectMode, SAFEARRAY**)
{
    // The delete goes through host_.sheets, so it comes before the host is let go.
    RemoveCostSheet();
    const HRESULT hr = host_.RemoveCommand();
    host_.UnadviseDocument();
    tree_.Release();
    host_.Forget();
    return hr;
}

HRESULT TallyupGrid::RemoveCostSheet()
{
    if (!costSheet_)
        return S_OK;
    // The ID is needed here, before UnbindCostSheet sets it to -1.
    if (host_.sheets)
        host_.sheets->Delete(costSheetId_);
    UnbindCostSheet();
    return S_OK;
}

void TallyupGrid::UnbindCostSheet()
{
    sheetEvents_.Unadvise();
    costSheet_.Release();
    costSheetId_ = -1;
}

HRESULT TallyupGrid::BindSheet(IGrid* sheet)
{
    costSheet_ = sheet;
    sheetEvents_.Advise(sheet, sheetHandler_);
    return sheet->get_ID(&costSheetId_);
}

HRESULT TallyupGrid::CreateCostSheet()
{
    UnbindCostSheet();
    if (!host_.sheets)
        return E_FAIL;
    CComPtr<IGrid> sheet;
    if (HRESULT hr = host_.sheets->Add(sheetName_, &sheet); FAILED(hr))
        return hr;
    if (!sheet)
        return E_FAIL;
    // The tag, not the name, is how BindCostSheet finds this sheet again.
    WriteSheetAttribute(sheet, kProgIdAttribute, kTallyupTag);
    return BindSheet(sheet);
}

HRESULT TallyupGrid::BindCostSheet()
{
    LONG count = 0;
    if (host_.sheets)
        host_.sheets->get_Count(&count);
    for (LONG index = 1; index <= count; ++index) {
        CComPtr<IGrid> sheet;
        if (FAILED(host_.sheets->Item(index, &sheet)) || !sheet || !IsTaggedSheet(sheet, kTallyupTag))
            continue;
        UnbindCostSheet();
        BindSheet(sheet);
        sheet->ClearRange(-1, -1, -1, -1, VARIANT_FALSE);
        sheet->put_SheetName(sheetName_);
        VARIANT_BOOL active = VARIANT_FALSE;
        // A sheet in the background stays empty until its selection fills it.
        if (SUCCEEDED(sheet->get_Active(&active)) && active == VARIANT_TRUE)
            FillCostSheet();
        return S_OK;
    }
    if (HRESULT hr = CreateCostSheet(); FAILED(hr))
        return hr;
    refillRequested_ = true;
    FillCostSheet();
    return S_OK;
}

HRESULT TallyupGrid::CommandClick()
{
    if (!costSheet_)
        return S_OK;
    VARIANT_BOOL active = VARIANT_FALSE;
    costSheet_->get_Active(&active);
    if (active == VARIANT_TRUE) {
        refillRequested_ = true;
        return FillCostSheet();
    }
    // Activation raises SelectSheet, which does the fill; refillRequested_ is false here, so the
    // help page appears.
    return costSheet_->put_Active(VARIANT_TRUE);
}

HRESULT TallyupGrid::CommandEvents::UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked)
{
    return CommandUpdateState(addin_.host_.application, enabled, checked);
}

HRESULT TallyupGrid::FillCostSheet()
{
    // Taken and cleared before the early return, so a request that finds no sheet or tree can't
    // suppress the help page of a later fill.
    const bool ownRefill = refillRequested_;
    refillRequested_ = false;
    if (!costSheet_ || !tree_)
        return S_OK;
    if (!ownRefill)
        ShowHelpPage(host_.document, L"TallyupPage.html");
    CostSheetFiller filler(tree_, costSheet_, texts_);
    filler.Fill();
    // Task rows start at row 3, so two visible roots without subtasks give 5.
    nextRow_ = filler.NextRow();
    return S_OK;
}

} // namespace rux::sheets

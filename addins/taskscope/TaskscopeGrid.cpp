#include "addins/taskscope/TaskscopeGrid.h"

#include "addins/skeleton/HostCommands.h"

using rux::addin::AddPlacedCommand;
using rux::addin::CommandImagePath;
using rux::addin::CommandUpdateState;
using rux::addin::DeletePlacedCommand;
using rux::addin::TranslateKey;

namespace rux::taskscope {

TaskscopeGrid::TaskscopeGrid() = default;

TaskscopeGrid::~TaskscopeGrid()
{
    // A host that releases the add-in without disconnecting it: stop every event first.
    commandEvents_.Unadvise();
    documentEvents_.Unadvise();
    context_.sheetEvents.Unadvise();
}

HRESULT TaskscopeGrid::OnConnection(IDispatch* application, ext_ConnectMode, IDispatch*, SAFEARRAY**)
{
    if (HRESULT hr = HoldHost(application); FAILED(hr)) {
        ForgetHost();
        return hr;
    }
    // From here on a failure takes back what the connection made, so the host,
    // which keeps the add-in unconnected, finds no command or sheet of it.
    HRESULT hr = AddCommandAndHoldSheets();
    if (SUCCEEDED(hr))
        hr = context_.sheets.p != nullptr ? S_OK : E_FAIL;
    if (SUCCEEDED(hr))
        hr = sheet_->DocumentEvents().FileOpen(CComBSTR(L""));
    if (SUCCEEDED(hr))
        hr = documentEvents_.Advise(context_.document, sheet_->DocumentEvents());
    // The page after the sheet: binding the sheet reads the options stored in
    // the document, and the page starts from those.
    if (SUCCEEDED(hr))
        hr = sheet_->AddOptionsPage();
    if (FAILED(hr))
        OnDisconnection(ext_dm_HostShutdown, nullptr);
    return hr;
}

HRESULT TaskscopeGrid::HoldHost(IDispatch* application)
{
    CComQIPtr<IApplication> host(application);
    if (!host)
        return E_FAIL;
    context_.application = host;
    if (HRESULT hr = host->get_DocumentData(&context_.document); FAILED(hr))
        return hr;
    if (!context_.document)
        return E_FAIL;
    if (HRESULT hr = context_.document->get_TaskTree(&context_.taskTree); FAILED(hr))
        return hr;
    if (context_.sheet) { // still bound from an earlier connection
        context_.sheetEvents.Unadvise();
        context_.sheet.Release();
        context_.sheetId = -1;
    }
    if (!sheet_)
        sheet_ = CreateTaskscopeSheet(context_);
    return sheet_ ? S_OK : E_OUTOFMEMORY;
}

// The command's text and the sheet's name; the tool-bar command with its
// picture beside the module and its events; then the document's sheets and
// field names.
HRESULT TaskscopeGrid::AddCommandAndHoldSheets()
{
    const CComBSTR text = TranslateKey(context_.document, L"sProjectGridView");
    context_.sheetName = TranslateKey(context_.document, L"sProjectPage");
    HRESULT hr = AddPlacedCommand(context_.application, text, gpToolBar, CommandImagePath(L"Taskscope"), command_);
    if (FAILED(hr))
        return hr;
    if (command_)
        commandEvents_.Advise(command_, *this);
    hr = context_.document->get_Grids(&context_.sheets);
    if (SUCCEEDED(hr) && context_.sheets)
        hr = context_.sheets->get_Fields(&context_.fields);
    return hr;
}

HRESULT TaskscopeGrid::OnDisconnection(ext_DisconnectMode, SAFEARRAY**)
{
    if (HRESULT hr = RemoveCommand(); FAILED(hr))
        return hr;
    if (sheet_)
        sheet_->RemoveCommands();
    ReleasePercentAndPriorityPictures(context_.pictures);
    if (HRESULT hr = documentEvents_.Unadvise(); FAILED(hr))
        return hr;
    if (HRESULT hr = UnbindSheet(true); FAILED(hr))
        return hr;
    sheet_.reset(); // with it the sheet half's own pictures and state
    ForgetHost();
    return S_OK;
}

HRESULT TaskscopeGrid::RemoveCommand()
{
    if (!command_)
        return S_OK;
    DeletePlacedCommand(context_.application, command_);
    const HRESULT hr = commandEvents_.Unadvise();
    command_.Release();
    return hr;
}

HRESULT TaskscopeGrid::UnbindSheet(bool deleteSheet)
{
    if (!context_.sheet)
        return S_OK;
    if (HRESULT hr = context_.sheetEvents.Unadvise(); FAILED(hr))
        return hr;
    if (deleteSheet && context_.sheets)
        context_.sheets->Delete(context_.sheetId);
    context_.sheet.Release();
    context_.sheetId = -1;
    return S_OK;
}

void TaskscopeGrid::ForgetHost()
{
    context_.fields.Release();
    context_.sheets.Release();
    context_.taskTree.Release();
    context_.document.Release();
    context_.application.Release();
    context_.nextRow = -1;
    context_.rows.Clear();
    context_.documentOpen = false;
}

HRESULT TaskscopeGrid::Click()
{
    if (!context_.sheet)
        return S_OK;
    VARIANT_BOOL active = VARIANT_FALSE;
    if (HRESULT hr = context_.sheet->get_Active(&active); FAILED(hr))
        return hr;
    return active ? S_OK : context_.sheet->put_Active(VARIANT_TRUE);
}

HRESULT TaskscopeGrid::UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked)
{
    return CommandUpdateState(context_.application, enabled, checked);
}

} // namespace rux::taskscope

/*
 * Puts the export behind a command in the main program's menu. On connection it adds the command,
 * listens for its events and looks up the project program's class; UpdateState and Click then work
 * from the application, document and class it holds. A click runs ExportToProject, which starts
 * the program, hands it to a ProjectExport and turns a failure into text for a message box. On
 * disconnection the command has to go while the application is still held.
 */
#include "addins/exchange/planferry/RuxPlanferry.h"

#include "addins/exchange/planferry/ProjectExport.h"
#include "addins/skeleton/HostCommands.h"
#include "platform/base/WinHandles.h"
#include "platform/com/activation/Activation.h"
#include "platform/shell/WaitCursor.h"
#include "platform/win/services/DialogServices.h"

using rux::addin::CommandUpdateState;
using rux::addin::DeletePlacedCommand;
using rux::addin::TranslateKey;
using rux::shell::WaitCursor;

namespace rux::planferry {

namespace {

// Falls back to the key itself when the translation is empty, so the user is not shown a blank
// text.
std::wstring TextOrKey(IDocumentData* document, const wchar_t* key)
{
    const CComBSTR text = TranslateKey(document, key);
    return text.Length() > 0 ? std::wstring(text.m_str, text.Length()) : std::wstring(key);
}

// The message for an export that ended early, with the program's reason put in for "%c".
std::wstring EndedEarlyMessage(IDocumentData* document, const ProjectExport& exported)
{
    std::wstring text = TextOrKey(document, L"sProjectExportEnded");
    const std::wstring why = exported.Why().empty() ? L"?" : exported.Why();
    // Only the first "%c" is replaced, and a text without one gets the reason after a colon, so
    // the reason is shown either way.
    if (const std::size_t at = text.find(L"%c"); at != std::wstring::npos)
        text.replace(at, 2, why);
    else
        text += L": " + why;
    return text;
}

} // namespace

bool FindProjectClass(CLSID& found)
{
    found = CLSID{};
    for (const wchar_t* progId : {L"MSProject.Application.10", L"MSProject.Application.11"})
        if (SUCCEEDED(CLSIDFromProgID(progId, &found)) && found != CLSID{})
            return true;
    // Cleared again so that the caller sees zeros whatever the lookups left behind.
    found = CLSID{};
    return false;
}

RuxPlanferry::RuxPlanferry() = default;

RuxPlanferry::~RuxPlanferry()
{
    // A host that releases the add-in without disconnecting it: stop the command's events first.
    commandSink_.Unadvise();
}

HRESULT RuxPlanferry::OnConnection(IDispatch* application, ext_ConnectMode, IDispatch*, SAFEARRAY**)
{
    CComQIPtr<IApplication> host(application);
    if (!host)
        return E_FAIL;
    CComPtr<IDocumentData> document;
    if (FAILED(host->get_DocumentData(&document)) || !document)
        return E_FAIL;
    // Both interfaces were fetched into locals first, so a failure above leaves the old connection
    // as it was. The old command has to go before application_ is replaced, because it is deleted
    // through that pointer.
    RemoveCommand(); // from an earlier connection of the same object
    application_ = host;
    document_ = document;
    const CComBSTR text = TranslateKey(document_, L"sExportToMOProject");
    const CComBSTR tip = TranslateKey(document_, L"sExportToMOProjectTip");
    // The results of the command's puts and of the advise do not fail the connection.
    if (SUCCEEDED(application_->AddCommand(text, &command_)) && command_) {
        command_->put_GUIPlace(gpImportExportMenu);
        command_->put_ToolTip(tip);
        commandSink_.Advise(command_, *this);
    }
    // Finding no class does not fail the connection; UpdateState then keeps the command disabled.
    projectAvailable_ = FindProjectClass(projectClass_);
    return S_OK;
}

void RuxPlanferry::RemoveCommand()
{
    if (!command_)
        return;
    DeletePlacedCommand(application_, command_);
    commandSink_.Unadvise();
    command_.Release();
}

HRESULT RuxPlanferry::OnDisconnection(ext_DisconnectMode, SAFEARRAY**)
{
    RemoveCommand();
    document_.Release();
    application_.Release();
    return S_OK;
}

HRESULT RuxPlanferry::UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked)
{
    const HRESULT hr = CommandUpdateState(application_, enabled, checked);
    // This can only switch the command off, never on, so the state worked out above still counts
    // when the program is there.
    if (enabled != nullptr && !projectAvailable_)
        *enabled = VARIANT_FALSE;
    return hr;
}

HRESULT RuxPlanferry::Click()
{
    WaitCursor wait;
    std::wstring message;
    // S_FALSE is a success code, so an export that never started shows no message.
    if (FAILED(ExportToProject(message)) && !message.empty()) {
        LONG window = 0;
        if (application_)
            application_->get_hWnd(&window);
        const std::wstring caption = TextOrKey(document_, L"sProjectExportTitle");
        MessageBoxW(HandleFromLong<HWND>(window), message.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
    }
    return S_FALSE;
}

HRESULT RuxPlanferry::ExportToProject(std::wstring& message)
{
    message.clear();
    CComPtr<IDispatch> program;
    if (FAILED(CoCreateInstance(projectClass_, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(&program))) ||
        !program || !document_)
        return S_FALSE;
    // Uninstalled since the connection: the command goes disabled.
    projectAvailable_ = FindProjectClass(projectClass_);
    if (!projectAvailable_)
        return S_FALSE;
    // ProjectExport keeps a bare pointer, and document_ holds the reference behind it during the
    // run.
    ProjectExport exported(document_);
    const HRESULT hr = exported.Run(program);
    if (FAILED(hr))
        message = EndedEarlyMessage(document_, exported);
    return hr;
}

} // namespace rux::planferry

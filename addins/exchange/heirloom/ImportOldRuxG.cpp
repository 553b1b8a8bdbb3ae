/*
 * Puts the import command on the host's menu and runs the import when it is clicked. OnConnection
 * takes the application and its document, and AddCommand uses both to create the command and
 * listen to its events. A click asks for a file and passes it to the version-one import.
 * OnDisconnection undoes this while the application is still held.
 */
#include "addins/exchange/heirloom/ImportOldRuxG.h"

#include "addins/exchange/heirloom/VersionOneImport.h"

#include "addins/skeleton/HostCommands.h"
#include "platform/win/services/DialogServices.h"

#include <vector>

using rux::addin::CommandUpdateState;
using rux::addin::DeletePlacedCommand;
using rux::addin::TranslateKey;

namespace rux::heirloom {

ImportOldRuxG::ImportOldRuxG() = default;

ImportOldRuxG::~ImportOldRuxG()
{
    // A host that releases the add-in without disconnecting it: stop the events first.
    commandEvents_.Unadvise();
}

HRESULT ImportOldRuxG::OnConnection(IDispatch* application, ext_ConnectMode, IDispatch*, SAFEARRAY**)
{
    CComQIPtr<IApplication> host(application);
    if (!host)
        return E_FAIL;
    CComPtr<IDocumentData> document;
    if (FAILED(host->get_DocumentData(&document)) || !document)
        return E_FAIL;
    // Both members are set before AddCommand, which reads them, and only once both were obtained,
    // so an earlier failure leaves nothing held.
    application_ = host;
    document_ = document;
    if (HRESULT hr = AddCommand(); FAILED(hr)) {
        Forget();
        return hr;
    }
    return S_OK;
}

HRESULT ImportOldRuxG::AddCommand()
{
    commandText_ = TranslateKey(document_, L"sImportFromRuxG");
    const CComBSTR toolTip = TranslateKey(document_, L"sImportFromRuxGTip");
    if (HRESULT hr = application_->AddCommand(commandText_, &command_); FAILED(hr))
        return hr;
    // A host may succeed without giving a command; the add-in then stays connected with no menu
    // entry.
    if (command_) {
        command_->put_GUIPlace(gpImportExportMenu);
        command_->put_ToolTip(toolTip);
        commandEvents_.Advise(command_, *this);
    }
    return S_OK;
}

HRESULT ImportOldRuxG::OnDisconnection(ext_DisconnectMode, SAFEARRAY**)
{
    // The command is deleted through the application, so this has to come before Forget releases
    // it.
    if (command_) {
        DeletePlacedCommand(application_, command_);
        commandEvents_.Unadvise();
        command_.Release();
    }
    Forget();
    return S_OK;
}

void ImportOldRuxG::Forget()
{
    command_.Release();
    document_.Release();
    application_.Release();
}

HRESULT ImportOldRuxG::Click()
{
    const std::wstring file = AskForFile();
    return file.empty() ? S_OK : ImportOldDocument(file);
}

HRESULT ImportOldRuxG::UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked)
{
    return CommandUpdateState(application_, enabled, checked);
}

// The open-file dialog, without a parent window; empty when the user cancels.
std::wstring ImportOldRuxG::AskForFile()
{
    // The dialog expects name and pattern each ended by a zero, and one more zero after the last.
    // Bars stand in for them, because a zero inside the literal would cut the text short when it
    // is appended.
    std::wstring filter = std::wstring(TranslateKey(document_, L"RuxG document (*.ruxg)")) + L"|*.ruxg||";
    for (wchar_t& c : filter)
        if (c == L'|')
            c = L'\0';
    std::vector<wchar_t> file(4096, L'\0');
    OPENFILENAMEW request;
    request.lpstrFilter = filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = file.data();
    request.nMaxFile = static_cast<DWORD>(file.size());
    request.lpstrDefExt = L"ruxg";
    request.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    return GetOpenFileNameW(&request) ? std::wstring(file.data()) : std::wstring();
}

HRESULT ImportOldRuxG::ImportOldDocument(const std::filesystem::path& file)
{
    return ImportVersionOneFile(document_, file, commandText_);
}

} // namespace rux::heirloom

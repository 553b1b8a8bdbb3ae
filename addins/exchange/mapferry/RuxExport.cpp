/*
 * Ties the host's connection to two menu commands and runs a map export or import when one is
 * clicked. OnConnection has to come first, since it sets the application_ and document_ that the
 * commands and handlers use; OnDisconnection undoes it. A click leads to a file dialog, and the
 * chosen path goes on to ExportMap or ImportMap, which share the working_ folder. Document events
 * keep fileName_ current for the export dialog.
 */
#include "addins/exchange/mapferry/RuxExport.h"

#include "addins/exchange/mapferry/MapExport.h"
#include "addins/exchange/mapferry/MapFileDialogs.h"
#include "addins/exchange/mapferry/MapImporter.h"
#include "addins/skeleton/HostCommands.h"
#include "common/files/WidePath.h"
#include "platform/base/WinHandles.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/shell/WaitCursor.h"
#include "platform/win/services/DialogServices.h"

using rux::addin::CommandUpdateState;
using rux::addin::DeletePlacedCommand;
using rux::addin::TranslateKey;
using rux::common::PathFromWide;
using rux::shell::WaitCursor;

namespace rux::mapferry {

RuxExport::RuxExport() : oids_(NewGuidSource()), working_(L"Export")
{
    // owner is a plain pointer to this object, so the sinks must be unadvised before it is
    // destroyed. importEvents_ keeps export_ false, which sends its clicks to the import.
    exportEvents_.owner = this;
    exportEvents_.export_ = true;
    importEvents_.owner = this;
}

RuxExport::~RuxExport()
{
    // A host that releases the add-in without disconnecting it: stop every event first.
    exportSink_.Unadvise();
    importSink_.Unadvise();
    documentSink_.Unadvise();
}

HRESULT RuxExport::OnConnection(IDispatch* application, ext_ConnectMode, IDispatch*, SAFEARRAY**)
{
    CComQIPtr<IApplication> host(application);
    if (!host)
        return E_FAIL;
    CComPtr<IDocumentData> document;
    if (FAILED(host->get_DocumentData(&document)) || !document)
        return E_FAIL;
    // The members change only once both interfaces are in hand, so a failed connection leaves the
    // earlier state as it was.
    application_ = host;
    document_ = document;
    fileName_.clear();
    // The results of the commands and of the advises do not fail the connection.
    AddCommand(L"sExportToMM5", L"sExportToMM5Tip", exportCommand_, exportSink_, exportEvents_);
    AddCommand(L"sImportFromMM5", L"sImportFromMM5Tip", importCommand_, importSink_, importEvents_);
    documentSink_.Advise(document_, *this);
    return S_OK;
}

HRESULT RuxExport::AddCommand(const wchar_t* textKey, const wchar_t* tipKey, CComPtr<ICommand>& command,
                              rux::addin::EventSink<_ICommandEvents>& sink, CommandEvents& events)
{
    RemoveCommand(command, sink); // from an earlier connection of the same object
    const CComBSTR text = TranslateKey(document_, textKey);
    const CComBSTR tip = TranslateKey(document_, tipKey);
    // Without a command there is nothing to place or advise; RemoveCommand later sees the null
    // pointer and does nothing.
    if (HRESULT hr = application_->AddCommand(text, &command); FAILED(hr) || !command)
        return hr;
    command->put_GUIPlace(gpImportExportMenu);
    command->put_ToolTip(tip);
    return sink.Advise(command, events);
}

void RuxExport::RemoveCommand(CComPtr<ICommand>& command, rux::addin::EventSink<_ICommandEvents>& sink)
{
    if (!command)
        return;
    DeletePlacedCommand(application_, command);
    sink.Unadvise();
    command.Release();
}

HRESULT RuxExport::OnDisconnection(ext_DisconnectMode, SAFEARRAY**)
{
    // The commands go while application_ is still held, because RemoveCommand passes it to
    // DeletePlacedCommand.
    RemoveCommand(exportCommand_, exportSink_);
    RemoveCommand(importCommand_, importSink_);
    documentSink_.Unadvise();
    document_.Release();
    application_.Release();
    return S_OK;
}

HRESULT RuxExport::TrackFileName(BSTR fileName)
{
    fileName_ = fileName == nullptr ? std::wstring() : std::wstring(fileName);
    return S_OK;
}

HRESULT RuxExport::TrackSavedFileName(BSTR fileName)
{
    // Every save and autosave is announced with an empty name before it: the name known stays.
    return SysStringLen(fileName) > 0 ? TrackFileName(fileName) : S_OK;
}

HRESULT RuxExport::CommandEvents::UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked)
{
    return CommandUpdateState(owner->application_, enabled, checked);
}

HRESULT RuxExport::OnExportClick()
{
    WaitCursor wait;
    const std::optional<std::wstring> path = ChooseMapToWrite(document_, fileName_);
    // A dialog that gives no path is not an error: the click ends with S_OK and nothing is
    // written.
    return path ? ExportMap(PathFromWide(*path)) : S_OK;
}

HRESULT RuxExport::OnImportClick()
{
    WaitCursor wait;
    const std::optional<std::wstring> path = ChooseMapToRead(document_);
    return path ? ImportMap(PathFromWide(*path)) : S_OK;
}

HRESULT RuxExport::ExportMap(const std::filesystem::path& path)
{
    return rux::mapferry::ExportMap(document_, path, working_, oids_);
}

HRESULT RuxExport::ImportMap(const std::filesystem::path& path)
{
    // Before a connection or after a disconnection there is no document to read into.
    if (!document_)
        return S_FALSE;
    MapImporter importer(document_, working_);
    std::wstring message;
    const HRESULT hr = importer.Import(path, message);
    // The box's text and caption are both the translated message that names the map and the cause.
    if (!message.empty()) {
        // The handle stays zero when no application is connected, and the box then has no owner
        // window.
        LONG window = 0;
        if (application_)
            application_->get_hWnd(&window);
        MessageBoxW(HandleFromLong<HWND>(window), message.c_str(), message.c_str(), MB_OK | MB_ICONERROR);
    }
    return hr;
}

} // namespace rux::mapferry

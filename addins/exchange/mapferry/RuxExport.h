#pragma once
// The map add-in: connected by the main program, it puts two commands into the
// Import/Export menu, one that writes the open project as a map file and one
// that reads a map file into it, and follows the document's file name to
// propose the map's name. Attached files pass through a working folder of this
// instance's own below the per-user attachments folder's "Export".

#include "addins/exchange/mapferry/MapMarkup.h"
#include "addins/skeleton/AddinObject.h"
#include "addins/skeleton/EventSink.h"
#include "common/files/InstanceFolder.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/oleaut/text/ComBstr.h"

#include <filesystem>
#include <string>

namespace rux::mapferry {

class RuxExport final : public rux::addin::AddinObject, private _IDocumentEventsHandler {
public:
    RuxExport();
    ~RuxExport() override;

    HRESULT OnConnection(IDispatch* application, ext_ConnectMode mode, IDispatch* addInInst,
                         SAFEARRAY** custom) override;
    HRESULT OnDisconnection(ext_DisconnectMode mode, SAFEARRAY** custom) override;

    // The commands' work after their dialogs, for the commands and for tests.
    HRESULT ExportMap(const std::filesystem::path& path);
    HRESULT ImportMap(const std::filesystem::path& path);

    // For tests: the document's file name as last reported, and the identifiers' source.
    const std::wstring& FileName() const { return fileName_; }
    void SetOIdSource(OIdSource oids) { oids_ = std::move(oids); }
    std::filesystem::path WorkingFolder() { return working_.Path(); }

private:
    // One command's events, handed to the add-in's handlers.
    struct CommandEvents : _ICommandEventsHandler {
        RuxExport* owner = nullptr;
        bool export_ = false;
        HRESULT Click() override { return export_ ? owner->OnExportClick() : owner->OnImportClick(); }
        HRESULT UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked) override;
    };

    HRESULT OnExportClick();
    HRESULT OnImportClick();
    // The document's file events: the file name follows them.
    HRESULT FileOpen(BSTR fileName) override { return TrackFileName(fileName); }
    HRESULT FileSave(BSTR fileName) override { return TrackSavedFileName(fileName); }
    HRESULT FileClose(BSTR fileName) override { return TrackFileName(fileName); }
    HRESULT TrackFileName(BSTR fileName);
    HRESULT TrackSavedFileName(BSTR fileName);

    HRESULT AddCommand(const wchar_t* textKey, const wchar_t* tipKey, CComPtr<ICommand>& command,
                       rux::addin::EventSink<_ICommandEvents>& sink, CommandEvents& events);
    void RemoveCommand(CComPtr<ICommand>& command, rux::addin::EventSink<_ICommandEvents>& sink);

    CComPtr<IApplication> application_;
    CComPtr<IDocumentData> document_;
    std::wstring fileName_;
    OIdSource oids_;
    rux::common::InstanceFolder working_;
    CComPtr<ICommand> exportCommand_;
    CComPtr<ICommand> importCommand_;
    CommandEvents exportEvents_;
    CommandEvents importEvents_;
    rux::addin::EventSink<_ICommandEvents> exportSink_;
    rux::addin::EventSink<_ICommandEvents> importSink_;
    rux::addin::EventSink<_IDocumentEvents> documentSink_;
};

} // namespace rux::mapferry

#pragma once
// The version-1 import add-in: connected by the main program, it puts one
// command on the Import/Export menu that reads a first-version document
// (".ruxg") into the open document, in one undo step.

#include "addins/skeleton/AddinObject.h"
#include "addins/skeleton/EventSink.h"

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/oleaut/text/ComBstr.h"

#include <filesystem>

namespace rux::heirloom {

class ImportOldRuxG final : public rux::addin::AddinObject, private _ICommandEventsHandler {
public:
    ImportOldRuxG();
    ~ImportOldRuxG() override;

    HRESULT OnConnection(IDispatch* application, ext_ConnectMode mode, IDispatch* addInInst,
                         SAFEARRAY** custom) override;
    HRESULT OnDisconnection(ext_DisconnectMode mode, SAFEARRAY** custom) override;

    // Reads the file into the connected document. The file is only read, so a
    // read-only file imports too. E_FAIL with the document untouched when it
    // cannot be opened; a parse failure is left as the thread's error
    // information and returned, with what was read before it kept.
    HRESULT ImportOldDocument(const std::filesystem::path& file);

private:
    // The command's events.
    HRESULT Click() override;
    HRESULT UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked) override;

    HRESULT AddCommand();
    std::wstring AskForFile();
    void Forget();

    CComPtr<IApplication> application_;
    CComPtr<IDocumentData> document_;
    CComPtr<ICommand> command_;
    CComBSTR commandText_;
    rux::addin::EventSink<_ICommandEvents> commandEvents_;
};

} // namespace rux::heirloom

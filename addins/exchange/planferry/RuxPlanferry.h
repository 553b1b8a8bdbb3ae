#pragma once
// The project export add-in: connected by the main program, it puts one
// command into the Import/Export menu that copies the open project into a new
// project of the project program, started by its ProgID. The command is
// enabled while a document is open and a project program is registered.

#include "addins/skeleton/AddinObject.h"
#include "addins/skeleton/EventSink.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"

#include <string>

namespace rux::planferry {

// The project program's class by its ProgIDs, the older one first; false and
// all zero when neither is registered.
bool FindProjectClass(CLSID& found);

class RuxPlanferry final : public rux::addin::AddinObject, private _ICommandEventsHandler {
public:
    RuxPlanferry();
    ~RuxPlanferry() override;

    HRESULT OnConnection(IDispatch* application, ext_ConnectMode mode, IDispatch* addInInst,
                         SAFEARRAY** custom) override;
    HRESULT OnDisconnection(ext_DisconnectMode mode, SAFEARRAY** custom) override;

    // The command's work: S_OK when the export went through, S_FALSE when
    // nothing was started, else the failure that ended it with the text the
    // user is shown in `message`.
    HRESULT ExportToProject(std::wstring& message);
    bool ProjectAvailable() const { return projectAvailable_; }

private:
    HRESULT Click() override;
    HRESULT UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked) override;
    void RemoveCommand();

    CComPtr<IApplication> application_;
    CComPtr<IDocumentData> document_;
    CComPtr<ICommand> command_;
    rux::addin::EventSink<_ICommandEvents> commandSink_;
    CLSID projectClass_{};
    bool projectAvailable_ = false;
};

} // namespace rux::planferry

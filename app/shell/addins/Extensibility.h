#pragma once
// The standard add-in connection interface: the host connects an add-in with
// its application object and disconnects it again.

#include "platform/oleaut/variant/Dispatch.h"
#include "platform/oleaut/variant/SafeArray.h"

namespace rux::shell {

enum ext_ConnectMode : LONG { ext_cm_AfterStartup = 0, ext_cm_Startup = 1 };
enum ext_DisconnectMode : LONG { ext_dm_HostShutdown = 0, ext_dm_UserClosed = 1 };

struct _IDTExtensibility2 : IDispatch {
    static constexpr IID iid = MakeGuid("B65AD801-ABAF-11D0-BB8B-00A0C90F2744");
    virtual HRESULT OnConnection(IDispatch* application, ext_ConnectMode mode, IDispatch* addInInst,
                                 SAFEARRAY** custom) = 0;
    virtual HRESULT OnDisconnection(ext_DisconnectMode mode, SAFEARRAY** custom) = 0;
    virtual HRESULT OnAddInsUpdate(SAFEARRAY** custom) = 0;
    virtual HRESULT OnStartupComplete(SAFEARRAY** custom) = 0;
    virtual HRESULT OnBeginShutdown(SAFEARRAY** custom) = 0;
};

} // namespace rux::shell

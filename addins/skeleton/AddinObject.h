#pragma once
// The base of an add-in object: the connection interface with its type
// information, and the three notifications every add-in leaves empty.

#include "interfaces/RuxExtensibility/RuxExtensibilityDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

namespace rux::addin {

class AddinObject : public ComObject<DispatchImpl<_IDTExtensibility2>> {
public:
    HRESULT OnAddInsUpdate(SAFEARRAY**) override { return S_OK; }
    HRESULT OnStartupComplete(SAFEARRAY**) override { return S_OK; }
    HRESULT OnBeginShutdown(SAFEARRAY**) override { return S_OK; }
};

} // namespace rux::addin

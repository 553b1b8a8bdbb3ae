#pragma once
// The class objects this process offers on the bus, each under the bus name
// of its class. A single-use class object serves one client: its name is
// given up once it has made that client's object, so the next client starts
// a process of its own.

#include "platform/com/activation/Activation.h"
#include "platform/com/activation/ComPtr.h"

#include <QtCore/QString>

#include <vector>

namespace bridge {

class BridgeEndpoint;

// The bus name under which the class object of clsid is offered.
QString ClassBusName(REFCLSID clsid);

class PublishedClasses {
public:
    explicit PublishedClasses(BridgeEndpoint& endpoint) : endpoint_(endpoint) {}

    HRESULT Publish(REFCLSID clsid, IUnknown* classObject, REGCLS flags, DWORD cookie);
    void Withdraw(DWORD cookie);
    // A new object of clsid for one client; CO_E_OBJNOTREG when the class is
    // not offered (any more).
    HRESULT CreateInstance(REFCLSID clsid, REFIID riid, IUnknown** object);

private:
    struct Entry {
        CLSID clsid;
        CComPtr<IUnknown> classObject;
        REGCLS flags;
        DWORD cookie;
        bool used = false;
    };

    BridgeEndpoint& endpoint_;
    std::vector<Entry> entries_;
};

} // namespace bridge

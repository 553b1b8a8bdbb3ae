/*
 * Offers class objects by owning a bus name for each class, and makes instances from them on
 * request. Publish takes the name first and records an entry only when that worked; CreateInstance
 * finds entries by class id, Withdraw by cookie. The used flag links those two: it marks an entry
 * whose name was already given up.
 */
#include "platform/bridge/PublishedClasses.h"

#include "platform/bridge/BridgeEndpoint.h"

#include <QtDBus/QDBusConnectionInterface>

#include <cstdio>

namespace bridge {

QString ClassBusName(REFCLSID clsid)
{
    // The format gives 8 + 4 + 4 + 8 x 2 = 32 digits, which fit with the closing zero.
    char text[40];
    std::snprintf(text, sizeof text, "%08X%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X", unsigned(clsid.Data1),
                  unsigned(clsid.Data2), unsigned(clsid.Data3), clsid.Data4[0], clsid.Data4[1], clsid.Data4[2],
                  clsid.Data4[3], clsid.Data4[4], clsid.Data4[5], clsid.Data4[6], clsid.Data4[7]);
    // D-Bus forbids a part of a well-known name to start with a digit, hence the C: a Data1 of
    // 0x00020400 gives C00020400 and so on.
    return QStringLiteral("org.ruxgantt.Bridge1.C") + QLatin1String(text);
}

HRESULT PublishedClasses::Publish(REFCLSID clsid, IUnknown* classObject, REGCLS flags, DWORD cookie)
{
    const QString name = ClassBusName(clsid);
    QDBusConnectionInterface* bus = endpoint_.Connection().interface();
    // Without queueing, a name held elsewhere fails at once instead of being granted later, when
    // no entry would stand behind it.
    const auto answer = bus->registerService(name, QDBusConnectionInterface::DontQueueService,
                                             QDBusConnectionInterface::DontAllowReplacement);
    if (!answer.isValid() || answer.value() != QDBusConnectionInterface::ServiceRegistered) {
        std::fprintf(stderr, "RuxGantt bridge: could not take the bus name %s: %s\n", name.toUtf8().constData(),
                     answer.isValid() ? "another process holds it" : answer.error().message().toUtf8().constData());
        return CO_E_SERVER_EXEC_FAILURE;
    }
    entries_.push_back({clsid, classObject, flags, cookie});
    return S_OK;
}

void PublishedClasses::Withdraw(DWORD cookie)
{
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (entry->cookie != cookie)
            continue;
        // A used entry's name may belong to another process by now.
        if (!entry->used)
            endpoint_.Connection().interface()->unregisterService(ClassBusName(entry->clsid));
        entries_.erase(entry);
        return;
    }
}

HRESULT PublishedClasses::CreateInstance(REFCLSID clsid, REFIID riid, IUnknown** object)
{
    *object = nullptr;
    for (Entry& entry : entries_) {
        // Skipping used entries lets the search end in CO_E_OBJNOTREG, which makes a
        // RemoteClassFactory that may still restart start a new server.
        if (entry.clsid != clsid || entry.used)
            continue;
        CComPtr<IClassFactory> factory;
        HRESULT hr = entry.classObject->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&factory));
        if (FAILED(hr))
            return hr;
        hr = factory->CreateInstance(nullptr, riid, reinterpret_cast<void**>(object));
        // Only a success uses the entry up; after a failed creation the next client can try again.
        // REGCLS_SINGLEUSE is 0, so it takes a comparison, not a bit test.
        if (SUCCEEDED(hr) && entry.flags == REGCLS_SINGLEUSE) {
            entry.used = true;
            endpoint_.Connection().interface()->unregisterService(ClassBusName(entry.clsid));
        }
        return hr;
    }
    return CO_E_OBJNOTREG;
}

} // namespace bridge

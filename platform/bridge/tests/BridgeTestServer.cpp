// The test server: started by activation with its mode and "-Embedding",
// offers the class of its mode on the bus and ends with its last client.
// "silent" never offers anything. "client {CLSID}" is a client instead: it
// creates an object of the class, prints "ready" and the server's bus name,
// and holds the object until killed.

#include "platform/bridge/tests/BridgeTestTarget.h"

#include "platform/bridge/RemoteObject.h"
#include "platform/com/activation/Activation.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "silent") == 0) {
        // Gone a while after the client stopped waiting.
        QTimer::singleShot(5000, &application, &QCoreApplication::quit);
        return application.exec();
    }
    if (std::strcmp(mode, "client") == 0 && argc > 2) {
        CLSID clsid{};
        const std::wstring text(argv[2], argv[2] + std::strlen(argv[2]));
        CComPtr<IDispatch> object;
        if (FAILED(CLSIDFromString(text.c_str(), &clsid)) ||
            FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                    reinterpret_cast<void**>(&object))))
            return 1;
        bridge::RemoteObject* remote = nullptr;
        if (FAILED(object->QueryInterface(bridge::IID_IRemoteObject, reinterpret_cast<void**>(&remote))))
            return 1;
        std::printf("ready %s\n", remote->Peer().c_str());
        remote->Release();
        std::fflush(stdout);
        return application.exec();
    }
    const bool single = std::strcmp(mode, "single") == 0;
    CComPtr<IUnknown> classObject = MakeBridgeTestClassObject();
    DWORD cookie = 0;
    if (FAILED(CoRegisterClassObject(single ? CLSID_BridgeTestSingle : CLSID_BridgeTestShared, classObject,
                                     CLSCTX_LOCAL_SERVER, single ? REGCLS_SINGLEUSE : REGCLS_MULTIPLEUSE, &cookie)))
        return 1;
    // Gives up its class before it ends, so no client finds it going.
    BridgeTestTarget::OnLastConnection([&cookie] {
        CoRevokeClassObject(cookie);
        cookie = 0;
        QCoreApplication::quit();
    });
    const int code = application.exec();
    if (cookie != 0)
        CoRevokeClassObject(cookie);
    return code;
}

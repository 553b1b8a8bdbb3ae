#pragma once
// The automation bridge: objects of this process reached from others over the
// D-Bus session bus, and theirs reached from here. Programs use it through
// the ordinary activation calls:
// - a server registers its class objects with CoRegisterClassObject and
//   CLSCTX_LOCAL_SERVER (REGCLS_MULTIPLEUSE: every client shares the process;
//   REGCLS_SINGLEUSE: one client, then the next client starts a new process);
// - a client calls CoCreateInstance or CoGetClassObject with CLSCTX_LOCAL_SERVER:
//   a class object on the bus is used, else the class's LocalServer32 program
//   is started with "-Embedding" and awaited.
// Objects that cross come out as proxies answering IUnknown and IDispatch, and
// the dual interfaces whose proxies are registered (RegisterInterfaceProxy).

#include "platform/com/interfaces/DispatchInterface.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// Calls to objects of other processes: the peer is gone, or its answer was not well formed.
inline constexpr HRESULT RPC_E_DISCONNECTED = MakeHResult(0x80010108);
inline constexpr HRESULT RPC_E_INVALID_DATA = MakeHResult(0x8001000F);

namespace bridge {

// Makes a typed proxy for one dual interface over the IDispatch of a remote
// object; the generated proxies of a type library register themselves here.
// The returned interface holds a reference on `remote`.
using InterfaceProxyFactory = IUnknown* (*)(IDispatch* remote);
void RegisterInterfaceProxy(REFIID iid, InterfaceProxyFactory factory);

// The bus address the bridge connects to: "" for the session bus. Only before
// the first use (tests point it at a bus of their own).
void UseBusAddress(const std::string& address);
// Whether the bridge has its connection to the bus (connecting when it has none).
bool Connected();
// This process's unique name on the bus, "" when not connected.
std::string UniqueName();

// How long an activation waits for a started server to offer its class object.
void SetServerStartTimeout(std::chrono::milliseconds timeout);

// Objects of this process that other processes hold references to.
size_t ExportedObjectCount();

// Requests this process sent to others so far (calls, and releases nobody waits for).
uint64_t CallsSent();
// Of those, the ones whose answer was waited for.
uint64_t CallsWaitedFor();

// While one lives, a call on an object of another process that asks for
// nothing back (no result, no by-reference argument) is sent without waiting
// for its answer and reports S_OK: its failure goes unseen. Such calls keep
// their order with the calls that wait. For callers whose object model lets
// them ignore those answers, as the project export does its puts. Calls
// served meanwhile from other processes wait as always.
class UnansweredCalls {
public:
    UnansweredCalls();
    ~UnansweredCalls();
    UnansweredCalls(const UnansweredCalls&) = delete;
    UnansweredCalls& operator=(const UnansweredCalls&) = delete;
};

} // namespace bridge

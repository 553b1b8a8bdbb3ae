#pragma once
// The object the bridge's tests call across processes: a hand-written
// IDispatch whose members echo values, fill by-reference arguments, fail with
// error information, call back, keep and call other objects, and hang. The
// test server makes its class objects; the test process makes them too, as
// callback targets.

#include "platform/com/activation/ExternalConnection.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/com/objects/ComObject.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <functional>

inline constexpr CLSID CLSID_BridgeTestShared = MakeGuid("3E4C8A61-0D2B-4F17-B6A9-71C2E5D08F31");
inline constexpr CLSID CLSID_BridgeTestSingle = MakeGuid("3E4C8A61-0D2B-4F17-B6A9-71C2E5D08F32");
inline constexpr CLSID CLSID_BridgeTestSilent = MakeGuid("3E4C8A61-0D2B-4F17-B6A9-71C2E5D08F33");
// The dispatch interface of the target's events: DISPID 1 (value).
inline constexpr IID IID_BridgeTestEvents = MakeGuid("3E4C8A61-0D2B-4F17-B6A9-71C2E5D08F40");

enum BridgeTestMember : DISPID {
    kEcho = 1,         // (value) -> value
    kFillOut = 2,      // (arguments...) -> how many were by reference; fills those
    kFail = 3,         // () -> DISP_E_EXCEPTION, E_INVALIDARG with source and description
    kCallBack = 4,     // (target, value) -> target.Echo(value)
    kKeep = 5,         // (object)
    kCallKept = 6,     // () -> kept.Pid()
    kPid = 7,          // () -> this process's id
    kNewChild = 8,     // () -> a new object
    kIsSame = 9,       // (a, b) -> whether a and b are one object here
    kHang = 10,        // () -> never answers
    kSelf = 11,        // () -> this object
    kDropKept = 12,    // ()
    kExportCount = 13, // () -> objects this process exports
    kRaise = 14        // (value) -> raises event 1 (value) on the sinks of the events point
};

class BridgeTestTarget final : public UnlockedComObject<IDispatch, IExternalConnection, ConnectionPointContainerImpl> {
public:
    BridgeTestTarget() : events_(AddConnectionPoint(IID_BridgeTestEvents)) {}

    // Called when the last process holding any target lets go.
    static void OnLastConnection(std::function<void()> done);

    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                   UINT* argError) override;

    DWORD AddConnection(DWORD kind, DWORD) override;
    DWORD ReleaseConnection(DWORD kind, DWORD, BOOL) override;

private:
    CComPtr<IDispatch> kept_;
    ConnectionPoint& events_;
};

// A class object making BridgeTestTargets.
CComPtr<IUnknown> MakeBridgeTestClassObject();

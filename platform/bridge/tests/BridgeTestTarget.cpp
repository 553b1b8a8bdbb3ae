/*
 * Answers IDispatch calls with small scripted behaviours that a caller can check from another
 * process. GetIDsOfNames maps names to DISPIDs through one table, and Invoke switches on the
 * DISPID, reading arguments last first as IDispatch passes them. The kept object and the event
 * sinks belong to one target, while the strong connection count and its callback are shared by all
 * targets in the process. A class factory at the end makes a new target for each CreateInstance.
 */
#include "platform/bridge/tests/BridgeTestTarget.h"

#include "platform/bridge/Bridge.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/SafeArray.h"

#include <QtCore/QEventLoop>

#include <cstring>
#include <cwchar>
#include <unistd.h>

namespace {

std::function<void()> lastConnectionGone;
DWORD connections = 0;

struct NamedMember {
    const wchar_t* name;
    DISPID id;
};

// kExportCount and kRaise have no entry, so a caller reaches them by DISPID only.
constexpr NamedMember kMembers[] = {{L"Echo", kEcho},         {L"FillOut", kFillOut},   {L"Fail", kFail},
                                    {L"CallBack", kCallBack}, {L"Keep", kKeep},         {L"CallKept", kCallKept},
                                    {L"Pid", kPid},           {L"NewChild", kNewChild}, {L"IsSame", kIsSame},
                                    {L"Hang", kHang},         {L"Self", kSelf},         {L"DropKept", kDropKept}};

// Writes a recognisable value of the argument's own type where it points.
void Fill(VARIANT& argument)
{
    // A plain value has no caller storage behind it, so it is left alone.
    if ((argument.vt & VT_BYREF) == 0)
        return;
    switch (argument.vt & ~VT_BYREF) {
    case VT_I2: *argument.piVal = -12; break;
    case VT_I4: *argument.plVal = 42; break;
    case VT_R8: *argument.pdblVal = 2.5; break;
    case VT_BOOL: *argument.pboolVal = VARIANT_TRUE; break;
    case VT_DATE: *argument.pdate = 45000.25; break;
    case VT_BSTR:
        // The slot owns the string it holds, so the old one is freed before the new pointer
        // overwrites it, or it would leak.
        SysFreeString(*argument.pbstrVal);
        *argument.pbstrVal = SysAllocString(L"filled");
        break;
    case VT_VARIANT:
        // Clearing first releases whatever the caller's VARIANT held; only then may its type and
        // value be overwritten.
        VariantClear(argument.pvarVal);
        argument.pvarVal->vt = VT_BSTR;
        argument.pvarVal->bstrVal = SysAllocString(L"filled variant");
        break;
    default: break;
    }
}

// COM guarantees that an object gives the same IUnknown pointer on each query, so two results can
// be compared. The reference is dropped on return, which makes the pointer good for comparison
// only, not for calls.
IUnknown* IdentityOf(const VARIANT& v)
{
    if ((v.vt != VT_DISPATCH && v.vt != VT_UNKNOWN) || v.punkVal == nullptr)
        return nullptr;
    CComPtr<IUnknown> identity;
    v.punkVal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    return identity.p;
}

HRESULT ReturnInt(VARIANT* result, LONG value)
{
    if (result != nullptr) {
        result->vt = VT_I4;
        result->lVal = value;
    }
    return S_OK;
}

} // namespace

void BridgeTestTarget::OnLastConnection(std::function<void()> done)
{
    lastConnectionGone = std::move(done);
}

HRESULT BridgeTestTarget::GetTypeInfoCount(UINT* count)
{
    *count = 0;
    return S_OK;
}

HRESULT BridgeTestTarget::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    *info = nullptr;
    return E_NOTIMPL;
}

HRESULT BridgeTestTarget::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
        // An unknown name keeps DISPID_UNKNOWN and the loop goes on, so the other names still get
        // their ids although the call as a whole fails.
        ids[i] = DISPID_UNKNOWN;
        for (const NamedMember& member : kMembers)
            if (std::wcscmp(member.name, names[i]) == 0)
                ids[i] = member.id;
        if (ids[i] == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT BridgeTestTarget::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                 EXCEPINFO* exception, UINT*)
{
    VARIANT* args = params->rgvarg;
    const UINT count = params->cArgs;
    switch (id) {
    // VariantCopyInd follows a by-reference argument, so the answer holds the value itself and not
    // a pointer into the caller's storage.
    case kEcho: return count == 1 && result ? VariantCopyInd(result, &args[0]) : DISP_E_BADPARAMCOUNT;
    case kFillOut: {
        LONG filled = 0;
        for (UINT i = 0; i < count; ++i) {
            // Each by-reference argument counts, even one whose type Fill leaves unchanged.
            filled += (args[i].vt & VT_BYREF) != 0 ? 1 : 0;
            Fill(args[i]);
        }
        return ReturnInt(result, filled);
    }
    case kFail:
        // Without an EXCEPINFO to fill, the error goes back as the plain result code. With one,
        // the caller takes over both strings and must free them.
        if (exception == nullptr)
            return E_INVALIDARG;
        std::memset(exception, 0, sizeof *exception);
        exception->scode = E_INVALIDARG;
        exception->bstrSource = SysAllocString(L"BridgeTest");
        exception->bstrDescription = SysAllocString(L"told to fail");
        return DISP_E_EXCEPTION;
    case kCallBack: {
        // Arguments arrive reversed: for (target, value), args[1] is the target and args[0] the
        // value.
        if (count != 2 || args[1].vt != VT_DISPATCH)
            return DISP_E_TYPEMISMATCH;
        CComVariant value(args[0]);
        return DispatchCall(args[1].pdispVal, kEcho, DISPATCH_METHOD, &value, 1, result);
    }
    // The smart pointer holds its own reference after the call ends. Any argument list other than
    // a single VT_DISPATCH empties it.
    case kKeep: kept_ = count == 1 && args[0].vt == VT_DISPATCH ? args[0].pdispVal : nullptr; return S_OK;
    case kCallKept: return DispatchCall(kept_, kPid, DISPATCH_METHOD, nullptr, 0, result);
    case kPid: return ReturnInt(result, LONG(getpid()));
    case kNewChild:
    case kSelf: {
        // The smart pointer adds a reference of its own. A new child already carries the one from
        // Detach, so that extra one is released below; for this object the added reference is the
        // one the caller receives.
        CComPtr<IDispatch> object(
            static_cast<IDispatch*>(id == kSelf ? this : MakeComObject<BridgeTestTarget>().Detach()));
        if (id != kSelf)
            object->Release();
        result->vt = VT_DISPATCH;
        result->pdispVal = object.Detach();
        return S_OK;
    }
    case kIsSame:
        result->vt = VT_BOOL;
        // The null check stops two empty or non-object arguments from comparing equal.
        result->boolVal = count == 2 && IdentityOf(args[0]) == IdentityOf(args[1]) && IdentityOf(args[0]) != nullptr
                              ? VARIANT_TRUE
                              : VARIANT_FALSE;
        return S_OK;
    case kHang: {
        QEventLoop never;
        never.exec();
        return S_OK;
    }
    case kDropKept: kept_.Release(); return S_OK;
    case kExportCount: return ReturnInt(result, LONG(bridge::ExportedObjectCount()));
    case kRaise: {
        if (count != 1)
            return DISP_E_BADPARAMCOUNT;
        DISPPARAMS event{args, nullptr, 1, 0};
        return events_.FireDispatch(1, &event);
    }
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

DWORD BridgeTestTarget::AddConnection(DWORD kind, DWORD)
{
    return (kind & EXTCONN_STRONG) ? ++connections : connections;
}

DWORD BridgeTestTarget::ReleaseConnection(DWORD kind, DWORD, BOOL)
{
    // Testing for zero first keeps the unsigned count from wrapping. The callback runs only on the
    // step from 1 to 0: after two strong adds, the first release leaves 1 and the second calls it.
    if ((kind & EXTCONN_STRONG) && connections > 0 && --connections == 0 && lastConnectionGone)
        lastConnectionGone();
    return connections;
}

namespace {

class TargetFactory final : public UnlockedComObject<IClassFactory> {
public:
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        // The temporary pointer keeps the target alive during the query. If riid is not supported,
        // dropping that pointer destroys the target.
        return MakeComObject<BridgeTestTarget>()->QueryInterface(riid, object);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

} // namespace

CComPtr<IUnknown> MakeBridgeTestClassObject()
{
    CComPtr<TargetFactory> factory = MakeComObject<TargetFactory>();
    return CComPtr<IUnknown>(static_cast<IClassFactory*>(factory.p));
}

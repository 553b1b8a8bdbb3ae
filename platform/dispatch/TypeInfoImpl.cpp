/*
 * Presents one generated interface description as an ITypeInfo. CreateTypeInfo makes the
 * reference-counted object, which reads the description by reference and keeps no copy.
 * GetTypeAttr derives counts, flags and vtable size from the member table, while GetNames and
 * GetDocumentation find a member by DISPID and return its texts as new BSTRs. The attributes stay
 * allocated until the caller gives them back through ReleaseTypeAttr.
 */
#include "platform/dispatch/TypeInfoImpl.h"

#include "platform/oleaut/text/Bstr.h"

#include <new>

namespace {

// Tests for both bits at once: an entry with only the get or only the put bit is an accessor and
// counts as a function.
bool IsDataProperty(const DispatchMemberDescription& member)
{
    return member.invokeKind == (DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT);
}

// Names GetNames reports for a member: the retval and a put's value are not named.
UINT NamedParameterCount(const DispatchMemberDescription& member)
{
    // The order matters, as a retval is looked for at the very end first. A put with parameters
    // (index, value) yields 1, and so does a get with (index, retval); a data property loses no
    // put value.
    UINT count = member.paramCount;
    if (count > 0 && (member.params[count - 1].flags & PARAMFLAG_FRETVAL))
        --count;
    if (count > 0 && (member.invokeKind & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && !IsDataProperty(member))
        --count;
    return count;
}

HRESULT CopyText(const OLECHAR* text, BSTR* target)
{
    // A null target means the caller does not want this text, and a null text gives a null BSTR;
    // both succeed.
    if (target == nullptr)
        return S_OK;
    *target = nullptr;
    if (text == nullptr)
        return S_OK;
    *target = SysAllocString(text);
    return *target ? S_OK : E_OUTOFMEMORY;
}

// Members inherited from IUnknown (3) and IDispatch (4) come before the generated ones in the vtable.
UINT InheritedSlots(InterfaceKind kind)
{
    return kind == InterfaceKind::OnUnknown ? 3 : 7;
}

} // namespace

HRESULT CreateTypeInfo(const DispatchInterfaceDescription& description, ITypeInfo** typeInfo)
{
    if (typeInfo == nullptr)
        return E_POINTER;
    *typeInfo = new (std::nothrow) TypeInfoImpl(description);
    // The object starts with one reference, which passes to the caller without an AddRef.
    return *typeInfo ? S_OK : E_OUTOFMEMORY;
}

TypeInfoImpl::TypeInfoImpl(const DispatchInterfaceDescription& description) : description(description) {}

HRESULT TypeInfoImpl::QueryInterface(REFIID riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ITypeInfo) {
        *object = static_cast<ITypeInfo*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG TypeInfoImpl::AddRef()
{
    return ++references;
}

ULONG TypeInfoImpl::Release()
{
    // The count is kept in a local because the object may no longer exist when it is returned.
    const ULONG left = --references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT TypeInfoImpl::GetTypeAttr(TYPEATTR** attributes)
{
    if (attributes == nullptr)
        return E_POINTER;
    auto* result = new (std::nothrow) TYPEATTR{};
    if (result == nullptr)
        return E_OUTOFMEMORY;
    result->guid = description.iid;
    result->lcid = 0;
    // An OnDispatch interface is reported as TKIND_INTERFACE, though it still gets
    // TYPEFLAG_FDISPATCHABLE below.
    const bool dispatchView = description.kind == InterfaceKind::Dual ||
                              description.kind == InterfaceKind::Dispinterface;
    result->typekind = dispatchView ? TKIND_DISPATCH : TKIND_INTERFACE;
    for (UINT i = 0; i < description.memberCount; ++i) {
        if (IsDataProperty(description.members[i]))
            ++result->cVars;
        else
            ++result->cFuncs;
    }
    result->cImplTypes = 1;
    // The member table includes inherited members, so those beyond the interface's own vtable
    // members and data properties come from its bases. A dual interface with 10 members, 4 of its
    // own and no data properties, has 6 inherited and 7 + 6 + 4 = 17 slots, or 136 bytes with
    // 8-byte pointers. A dispinterface has only the 7 slots of IDispatch.
    const UINT inherited = description.memberCount - description.vtableMemberCount - result->cVars;
    const UINT slots = description.kind == InterfaceKind::Dispinterface
                           ? 7
                           : InheritedSlots(description.kind) + inherited + description.vtableMemberCount;
    result->cbSizeVft = static_cast<WORD>(slots * sizeof(void*));
    if (description.kind == InterfaceKind::Dual)
        result->wTypeFlags = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
    else if (description.kind != InterfaceKind::OnUnknown)
        result->wTypeFlags = TYPEFLAG_FDISPATCHABLE;
    // Dual interfaces already carry this flag; here the others gain it when the description marks
    // them.
    if (description.oleAutomation)
        result->wTypeFlags |= TYPEFLAG_FOLEAUTOMATION;
    *attributes = result;
    return S_OK;
}

void TypeInfoImpl::ReleaseTypeAttr(TYPEATTR* attributes)
{
    // Pairs with the new in GetTypeAttr, so only pointers obtained there belong here; null is
    // harmless.
    delete attributes;
}

HRESULT TypeInfoImpl::GetNames(MEMBERID memid, BSTR* names, UINT maxNames, UINT* nameCount)
{
    if (names == nullptr || nameCount == nullptr)
        return E_POINTER;
    *nameCount = 0;
    // Where several entries share a DISPID, the first in the table supplies the names.
    const DispatchMemberDescription* member = description.FindMember(memid);
    if (member == nullptr)
        return TYPE_E_ELEMENTNOTFOUND;
    const UINT wanted = 1 + NamedParameterCount(*member);
    // A member with two named parameters wants 3 names; with maxNames 2 the caller gets the member
    // and its first parameter, and still S_OK.
    const UINT count = wanted < maxNames ? wanted : maxNames;
    for (UINT i = 0; i < count; ++i) {
        const OLECHAR* text = i == 0 ? member->name : member->params[i - 1].name;
        names[i] = SysAllocString(text);
        if (names[i] == nullptr) {
            // On failure the caller gets no strings to free: earlier ones are released and nulled,
            // and nameCount is still 0.
            for (UINT j = 0; j < i; ++j) {
                SysFreeString(names[j]);
                names[j] = nullptr;
            }
            return E_OUTOFMEMORY;
        }
    }
    *nameCount = count;
    return S_OK;
}

HRESULT TypeInfoImpl::GetIDsOfNames(LPOLESTR* names, UINT nameCount, MEMBERID* memids)
{
    return description.IdsOfNames(names, nameCount, memids);
}

HRESULT TypeInfoImpl::GetDocumentation(MEMBERID memid, BSTR* name, BSTR* docString, DWORD* helpContext, BSTR* helpFile)
{
    const OLECHAR* itemName = description.name;
    const OLECHAR* itemHelp = description.helpString;
    // An unknown memid returns before any out parameter is written.
    if (memid != MEMBERID_NIL) {
        const DispatchMemberDescription* member = description.FindMember(memid);
        if (member == nullptr)
            return TYPE_E_ELEMENTNOTFOUND;
        itemName = member->name;
        itemHelp = member->helpString;
    }
    if (helpContext)
        *helpContext = 0;
    if (helpFile)
        *helpFile = nullptr;
    // Cleared up front because the second CopyText is skipped when the first one fails.
    if (docString)
        *docString = nullptr;
    HRESULT hr = CopyText(itemName, name);
    if (SUCCEEDED(hr))
        hr = CopyText(itemHelp, docString);
    // Reached with a name only when the help text failed, so the caller receives both texts or
    // neither.
    if (FAILED(hr) && name && *name) {
        SysFreeString(*name);
        *name = nullptr;
    }
    return hr;
}

/*
 * Answers lookups in the generated description tables: members by DISPID or name, parameters by
 * name, interfaces by IID. Lookups by id scan linearly, while lookups of a member by name run a
 * binary search through nameOrder, which must therefore be sorted by the same folding that
 * CompareFolded applies. The pointers returned lead into the tables themselves, so callers free
 * nothing.
 */
#include "platform/dispatch/DispatchDescription.h"

#include <cwctype>

namespace {

// Names are identifiers; folding each character keeps the generator's order.
int CompareFolded(const OLECHAR* a, const OLECHAR* b)
{
    // The terminator is compared too, so a prefix sorts first: "Item" against "Items" ends with 0
    // against 's' and gives -1.
    for (;; ++a, ++b) {
        const wint_t ca = std::towlower(static_cast<wint_t>(*a));
        const wint_t cb = std::towlower(static_cast<wint_t>(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

} // namespace

const DispatchMemberDescription* DispatchInterfaceDescription::FindMember(DISPID dispid, WORD invokeKinds) const
{
    // invokeKinds is a mask. Where a property has separate get and put entries under one DISPID,
    // DISPATCH_PROPERTYPUT passes over the get entry.
    for (UINT i = 0; i < memberCount; ++i)
        if (members[i].dispid == dispid && (members[i].invokeKind & invokeKinds))
            return &members[i];
    return nullptr;
}

const DispatchMemberDescription* DispatchInterfaceDescription::FindMember(DISPID dispid) const
{
    return FindMember(dispid, DISPATCH_METHOD | DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
}

const DispatchMemberDescription* DispatchInterfaceDescription::FindMemberByName(const OLECHAR* name) const
{
    if (name == nullptr)
        return nullptr;
    UINT low = 0;
    UINT high = memberCount;
    // Narrows to the first position whose name is not less than the wanted one, so among equal
    // names the earliest in nameOrder wins. low ends at memberCount when all names are smaller,
    // hence the bound check below.
    while (low < high) {
        const UINT middle = low + (high - low) / 2;
        const int order = CompareFolded(members[nameOrder[middle]].name, name);
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < memberCount && CompareFolded(members[nameOrder[low]].name, name) == 0)
        return &members[nameOrder[low]];
    return nullptr;
}

DISPID DispatchInterfaceDescription::IdOfName(const OLECHAR* name) const
{
    const DispatchMemberDescription* member = FindMemberByName(name);
    return member ? member->dispid : DISPID_UNKNOWN;
}

HRESULT DispatchInterfaceDescription::IdsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const
{
    if (count == 0)
        return S_OK;
    if (names == nullptr || ids == nullptr)
        return E_INVALIDARG;
    HRESULT result = S_OK;
    const DispatchMemberDescription* member = FindMemberByName(names[0]);
    ids[0] = member ? member->dispid : DISPID_UNKNOWN;
    for (UINT i = 1; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        // With names {"Move", "y"} and Move's parameters x and y, ids[1] becomes 1. An unknown
        // member or a null name leaves DISPID_UNKNOWN, and the loop goes on so that each id is
        // filled in even on failure.
        for (UINT p = 0; member && p < member->paramCount && names[i]; ++p)
            if (CompareFolded(member->params[p].name, names[i]) == 0) {
                ids[i] = static_cast<DISPID>(p);
                break;
            }
    }
    for (UINT i = 0; i < count; ++i)
        if (ids[i] == DISPID_UNKNOWN)
            result = DISP_E_UNKNOWNNAME;
    return result;
}

const DispatchInterfaceDescription* TypeLibraryDescription::FindInterface(REFIID iid) const
{
    for (UINT i = 0; i < interfaceCount; ++i)
        if (interfaces[i]->iid == iid)
            return interfaces[i];
    return nullptr;
}

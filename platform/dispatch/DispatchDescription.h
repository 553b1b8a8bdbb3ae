#pragma once
// What the type library generator records about each interface: its identity,
// kind and members with their DISPIDs and parameters. Late binding
// (GetIDsOfNames, type information) and registration read these tables.

#include "platform/oleaut/variant/Dispatch.h"

// Flags of a parameter, with the values automation uses.
inline constexpr WORD PARAMFLAG_NONE = 0x00;
inline constexpr WORD PARAMFLAG_FIN = 0x01;
inline constexpr WORD PARAMFLAG_FOUT = 0x02;
inline constexpr WORD PARAMFLAG_FLCID = 0x04;
inline constexpr WORD PARAMFLAG_FRETVAL = 0x08;
inline constexpr WORD PARAMFLAG_FOPT = 0x10;
inline constexpr WORD PARAMFLAG_FHASDEFAULT = 0x20;

// How an interface is reached.
enum class InterfaceKind : WORD {
    Dual,          // vtable and dispatch, derived from IDispatch
    OnDispatch,    // vtable interface derived from IDispatch, not dual; also late bound
    OnUnknown,     // vtable only
    Dispinterface, // dispatch only: outgoing (event) interfaces
};

struct DispatchParamDescription {
    const OLECHAR* name;
    VARTYPE type; // VT_BYREF set for pointers to the value; VT_USERDEFINED never appears (enumerations are VT_I4)
    WORD flags;   // PARAMFLAG_*
};

struct DispatchMemberDescription {
    const OLECHAR* name;
    DISPID dispid;
    WORD invokeKind;    // DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT or DISPATCH_PROPERTYPUTREF
    VARTYPE returnType; // VT_HRESULT, VT_VOID, or the type of a value returned directly
    const DispatchParamDescription* params;
    UINT paramCount;
    const OLECHAR* helpString;
};

struct DispatchInterfaceDescription {
    const OLECHAR* name;
    IID iid;
    InterfaceKind kind;
    bool oleAutomation; // dual, dispinterface, or marked oleautomation: registered for the automation marshaler
    const OLECHAR* helpString;
    // Every member reachable through the interface, inherited ones first
    // (for a dispinterface, its properties then its methods).
    const DispatchMemberDescription* members;
    UINT memberCount;
    // Members the interface itself adds to the vtable (IUnknown/IDispatch and bases not counted).
    UINT vtableMemberCount;
    // Indexes of `members` ordered by name, case folded, for lookups by name.
    const UINT* nameOrder;

    // The member with that DISPID whose invoke kind is in `invokeKinds`, or null.
    const DispatchMemberDescription* FindMember(DISPID dispid, WORD invokeKinds) const;
    // The first member with that DISPID, or null.
    const DispatchMemberDescription* FindMember(DISPID dispid) const;
    // The DISPID of a member named so (letter case ignored), DISPID_UNKNOWN when there is none.
    DISPID IdOfName(const OLECHAR* name) const;
    // The first member named so (letter case ignored), or null.
    const DispatchMemberDescription* FindMemberByName(const OLECHAR* name) const;
    // names[0] is a member, the others its parameters: ids gets the member's
    // DISPID and each parameter's position. Unknown names get DISPID_UNKNOWN
    // and the result is DISP_E_UNKNOWNNAME.
    HRESULT IdsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const;
};

struct CoclassInterfaceDescription {
    const OLECHAR* name;
    IID iid;
    bool isDefault;
    bool isSource;
};

struct CoclassDescription {
    const OLECHAR* name;
    CLSID clsid;
    const OLECHAR* helpString;
    const CoclassInterfaceDescription* interfaces;
    UINT interfaceCount;
};

struct TypeLibraryDescription {
    const OLECHAR* name;
    GUID libid;
    WORD majorVersion;
    WORD minorVersion;
    const OLECHAR* helpString;
    // The interfaces of the library block, in its order; interfaces generated
    // from fragments but not listed there are not part of the library.
    const DispatchInterfaceDescription* const* interfaces;
    UINT interfaceCount;
    const CoclassDescription* coclasses;
    UINT coclassCount;

    // The listed interface with that IID, or null.
    const DispatchInterfaceDescription* FindInterface(REFIID iid) const;
};

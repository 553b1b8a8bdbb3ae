#pragma once
// Type information: what late-bound clients ask an object about one of its
// interfaces. A small subset of the automation interface, with its IID.

#include "platform/oleaut/variant/Dispatch.h"

struct DispatchInterfaceDescription;

enum TYPEKIND {
    TKIND_ENUM = 0,
    TKIND_RECORD = 1,
    TKIND_MODULE = 2,
    TKIND_INTERFACE = 3,
    TKIND_DISPATCH = 4,
    TKIND_COCLASS = 5,
    TKIND_ALIAS = 6,
    TKIND_UNION = 7,
};

inline constexpr WORD TYPEFLAG_FHIDDEN = 0x10;
inline constexpr WORD TYPEFLAG_FDUAL = 0x40;
inline constexpr WORD TYPEFLAG_FNONEXTENSIBLE = 0x80;
inline constexpr WORD TYPEFLAG_FOLEAUTOMATION = 0x100;
inline constexpr WORD TYPEFLAG_FDISPATCHABLE = 0x1000;

inline constexpr MEMBERID MEMBERID_NIL = DISPID_UNKNOWN;

struct TYPEATTR {
    GUID guid;
    LCID lcid;
    TYPEKIND typekind;
    WORD cFuncs;     // members reached by DISPID (methods and property accessors)
    WORD cVars;      // data properties of a dispinterface
    WORD cImplTypes; // 1: the base interface (IDispatch for dispatch views)
    WORD cbSizeVft;  // bytes of the vtable, IUnknown's members included
    WORD wTypeFlags; // TYPEFLAG_*
    WORD wMajorVerNum;
    WORD wMinorVerNum;
};

struct ITypeInfo : IUnknown {
    static constexpr IID iid = MakeGuid("00020401-0000-0000-C000-000000000046");
    // A new TYPEATTR; give it back with ReleaseTypeAttr.
    virtual HRESULT GetTypeAttr(TYPEATTR** attributes) = 0;
    // The member's name then its parameters' names (not the retval, nor a
    // put's value) as new BSTRs, at most maxNames; TYPE_E_ELEMENTNOTFOUND for an unknown memid.
    virtual HRESULT GetNames(MEMBERID memid, BSTR* names, UINT maxNames, UINT* nameCount) = 0;
    // As IDispatch::GetIDsOfNames: names[0] a member, the others its parameters.
    virtual HRESULT GetIDsOfNames(LPOLESTR* names, UINT nameCount, MEMBERID* memids) = 0;
    // Name and help text of a member, or of the interface for MEMBERID_NIL; any out pointer may be null.
    virtual HRESULT GetDocumentation(MEMBERID memid, BSTR* name, BSTR* docString, DWORD* helpContext,
                                     BSTR* helpFile) = 0;
    virtual void ReleaseTypeAttr(TYPEATTR* attributes) = 0;
};

inline constexpr const IID& IID_ITypeInfo = ITypeInfo::iid;

// Type information over a generated description, which must outlive it (they are static).
HRESULT CreateTypeInfo(const DispatchInterfaceDescription& description, ITypeInfo** typeInfo);

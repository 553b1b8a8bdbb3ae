#pragma once
// Rich error information: a failing method leaves an IErrorInfo (source,
// description, ...) for its thread, and the caller takes it with GetErrorInfo.
// Each thread has its own; reading it clears it.

#include "platform/com/interfaces/Unknown.h"

struct IErrorInfo : IUnknown {
    static constexpr IID iid = MakeGuid("1CF2B120-547D-101B-8E65-08002B2BD119");
    virtual HRESULT GetGUID(GUID* guid) = 0;
    // Texts are new BSTRs the caller frees.
    virtual HRESULT GetSource(BSTR* source) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetHelpFile(BSTR* helpFile) = 0;
    virtual HRESULT GetHelpContext(DWORD* helpContext) = 0;
};

struct ICreateErrorInfo : IUnknown {
    static constexpr IID iid = MakeGuid("22F03340-547D-101B-8E65-08002B2BD119");
    virtual HRESULT SetGUID(REFGUID guid) = 0;
    virtual HRESULT SetSource(LPOLESTR source) = 0;
    virtual HRESULT SetDescription(LPOLESTR description) = 0;
    virtual HRESULT SetHelpFile(LPOLESTR helpFile) = 0;
    virtual HRESULT SetHelpContext(DWORD helpContext) = 0;
};

struct ISupportErrorInfo : IUnknown {
    static constexpr IID iid = MakeGuid("DF0B3D60-548F-101B-8E65-08002B2BD119");
    // S_OK when the object's methods of riid leave error information on failure.
    virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;
};

inline constexpr const IID& IID_IErrorInfo = IErrorInfo::iid;
inline constexpr const IID& IID_ICreateErrorInfo = ICreateErrorInfo::iid;
inline constexpr const IID& IID_ISupportErrorInfo = ISupportErrorInfo::iid;

// A new, empty error object; query it for IErrorInfo to hand it to SetErrorInfo.
HRESULT CreateErrorInfo(ICreateErrorInfo** errorInfo);
// Replaces the thread's error object (null clears it).
HRESULT SetErrorInfo(DWORD reserved, IErrorInfo* errorInfo);
// Hands the thread's error object to the caller and clears it; S_FALSE and null when there is none.
HRESULT GetErrorInfo(DWORD reserved, IErrorInfo** errorInfo);

// Leaves an error object with source and description (and the interface, when
// given) for the thread and returns result, for `return ReportError(...)`.
HRESULT ReportError(HRESULT result, LPCOLESTR source, LPCOLESTR description, REFIID riid = GUID_NULL);

#pragma once
// What the map's automation objects share: handing out texts, switches and
// objects the automation way, and the failure a stale object gives.

#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/Bstr.h"

#include <string>
#include <string_view>

namespace rux::mindmap {

inline HRESULT PutText(BSTR* out, std::wstring_view text)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.data(), UINT(text.size()));
    return S_OK;
}

inline HRESULT PutBool(VARIANT_BOOL* out, bool value)
{
    if (!out)
        return E_POINTER;
    *out = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

template <class T>
HRESULT PutValue(T* out, T value)
{
    if (!out)
        return E_POINTER;
    *out = value;
    return S_OK;
}

// Hands out an object's interface (a new reference), null allowed.
template <class I, class P>
HRESULT PutObject(I** out, const P& object)
{
    if (!out)
        return E_POINTER;
    *out = object ? static_cast<I*>(object.p) : nullptr;
    if (*out)
        (*out)->AddRef();
    return S_OK;
}

inline std::wstring TextOf(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

// The text of a BSTR without copying it; valid while the BSTR is.
inline std::wstring_view ViewOf(BSTR text)
{
    return text ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view();
}

// An object whose topic, relationship or map is gone.
inline HRESULT Gone()
{
    return ReportError(E_FAIL, L"RuxMindMap", L"The object is no longer part of an open map.");
}

inline HRESULT Failed(std::wstring_view why)
{
    return ReportError(E_FAIL, L"RuxMindMap", std::wstring(why).c_str());
}

} // namespace rux::mindmap

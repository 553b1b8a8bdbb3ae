#pragma once
// CComBSTR: owns one BSTR and frees it. Copies keep the byte length, so a
// byte string stays a byte string. Equality is exact (null equals empty);
// operator< follows VarBstrCmp, so the class orders map keys by locale.

#include "platform/base/HResult.h"

#include <string_view>

class CComBSTR {
public:
    BSTR m_str = nullptr;

    CComBSTR() = default;
    CComBSTR(LPCOLESTR text);             // null text gives a null BSTR
    CComBSTR(int length, LPCOLESTR text); // length characters; zeros when text is null
    explicit CComBSTR(std::wstring_view text);
    CComBSTR(const CComBSTR& other);
    CComBSTR(CComBSTR&& other) noexcept;
    ~CComBSTR();

    CComBSTR& operator=(const CComBSTR& other);
    CComBSTR& operator=(CComBSTR&& other) noexcept;
    CComBSTR& operator=(LPCOLESTR text);

    operator BSTR() const { return m_str; }
    // For out parameters: the string must be empty, as the callee overwrites it.
    BSTR* operator&() { return &m_str; }
    bool operator!() const { return m_str == nullptr; }

    unsigned int Length() const;
    unsigned int ByteLength() const;

    // Takes ownership of text, freeing what was held.
    void Attach(BSTR text);
    // Gives up ownership; the object is null afterwards.
    BSTR Detach();
    // A new copy for the caller to free; null when null or out of memory.
    BSTR Copy() const;
    HRESULT CopyTo(BSTR* target) const;
    void Empty();

    // E_OUTOFMEMORY leaves the text unchanged.
    HRESULT Append(LPCOLESTR text);
    HRESULT Append(LPCOLESTR text, int length);
    HRESULT Append(const CComBSTR& other);
    CComBSTR& operator+=(LPCOLESTR text);
    CComBSTR& operator+=(const CComBSTR& other);

    bool operator==(const CComBSTR& other) const;
    bool operator==(LPCOLESTR text) const;
    bool operator<(const CComBSTR& other) const;

private:
    std::wstring_view View() const;
};

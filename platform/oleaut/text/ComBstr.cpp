/*
 * Implements an owning wrapper around one BSTR, built on the Sys string functions. The assignments
 * and Append make the new string first and hand it to Attach, which frees the old one, while moves
 * and Detach pass the pointer on and leave null behind. Copies go by byte length, comparisons by
 * characters.
 */
#include "platform/oleaut/text/ComBstr.h"

#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/VarCompare.h"

#include <cstring>
#include <cwchar>
#include <memory>
#include <utility>

CComBSTR::CComBSTR(LPCOLESTR text) : m_str(SysAllocString(text)) {}

// A negative length gives a null string; null text with a valid length gives that many zero
// characters.
CComBSTR::CComBSTR(int length, LPCOLESTR text) : m_str(length < 0 ? nullptr : SysAllocStringLen(text, UINT(length))) {}

CComBSTR::CComBSTR(std::wstring_view text) : m_str(SysAllocStringLen(text.data(), UINT(text.size()))) {}

CComBSTR::CComBSTR(const CComBSTR& other) : m_str(other.Copy()) {}

CComBSTR::CComBSTR(CComBSTR&& other) noexcept : m_str(std::exchange(other.m_str, nullptr)) {}

CComBSTR::~CComBSTR()
{
    SysFreeString(m_str);
}

CComBSTR& CComBSTR::operator=(const CComBSTR& other)
{
    if (this != std::addressof(other))
        Attach(other.Copy());
    return *this;
}

CComBSTR& CComBSTR::operator=(CComBSTR&& other) noexcept
{
    if (this != std::addressof(other))
        Attach(std::exchange(other.m_str, nullptr));
    return *this;
}

CComBSTR& CComBSTR::operator=(LPCOLESTR text)
{
    // The copy is made before Attach frees the old string, so text may also point into the middle
    // of this one.
    if (text != m_str)
        Attach(SysAllocString(text));
    return *this;
}

unsigned int CComBSTR::Length() const
{
    return SysStringLen(m_str);
}

unsigned int CComBSTR::ByteLength() const
{
    return SysStringByteLen(m_str);
}

void CComBSTR::Attach(BSTR text)
{
    // Takes ownership of text. Attaching the string already held must do nothing, or it would be
    // freed while still in use.
    if (text != m_str) {
        SysFreeString(m_str);
        m_str = text;
    }
}

BSTR CComBSTR::Detach()
{
    // The caller now owns the string and has to free it.
    return std::exchange(m_str, nullptr);
}

BSTR CComBSTR::Copy() const
{
    if (!m_str)
        return nullptr;
    // Copying bytes rather than characters keeps embedded zeros and odd byte counts.
    return SysAllocStringByteLen(reinterpret_cast<const char*>(m_str), SysStringByteLen(m_str));
}

HRESULT CComBSTR::CopyTo(BSTR* target) const
{
    if (!target)
        return E_POINTER;
    *target = Copy();
    // Copying a null string succeeds with a null target; only a lost copy of a real string is an
    // error.
    return m_str && !*target ? E_OUTOFMEMORY : S_OK;
}

void CComBSTR::Empty()
{
    Attach(nullptr);
}

HRESULT CComBSTR::Append(LPCOLESTR text)
{
    return text ? Append(text, int(std::wcslen(text))) : S_OK;
}

HRESULT CComBSTR::Append(const CComBSTR& other)
{
    // Passes the stored length, so characters after an embedded zero are appended too.
    return Append(other.m_str, int(other.Length()));
}

HRESULT CComBSTR::Append(LPCOLESTR text, int length)
{
    if (length < 0)
        return E_INVALIDARG;
    if (length == 0 || !text)
        return S_OK;
    const UINT current = Length();
    // The joined text gets its own block while the old one still exists, so a string can be
    // appended to itself: "ab" has current 2 and length 2, and the 4 characters become "abab".
    BSTR joined = SysAllocStringLen(nullptr, current + UINT(length));
    if (!joined)
        return E_OUTOFMEMORY;
    if (current)
        std::memcpy(joined, m_str, current * sizeof(OLECHAR));
    std::memcpy(joined + current, text, std::size_t(length) * sizeof(OLECHAR));
    Attach(joined);
    return S_OK;
}

CComBSTR& CComBSTR::operator+=(LPCOLESTR text)
{
    Append(text);
    return *this;
}

CComBSTR& CComBSTR::operator+=(const CComBSTR& other)
{
    Append(other);
    return *this;
}

bool CComBSTR::operator==(const CComBSTR& other) const
{
    return View() == other.View();
}

bool CComBSTR::operator==(LPCOLESTR text) const
{
    // Null text compares as empty, so it equals both a null and an empty string.
    return View() == (text ? std::wstring_view(text) : std::wstring_view());
}

bool CComBSTR::operator<(const CComBSTR& other) const
{
    // The order follows the user's locale, unlike the equality above, which compares character by
    // character.
    return VarBstrCmp(m_str, other.m_str, LOCALE_USER_DEFAULT, 0) == VARCMP_LT;
}

std::wstring_view CComBSTR::View() const
{
    return m_str ? std::wstring_view(m_str, Length()) : std::wstring_view();
}

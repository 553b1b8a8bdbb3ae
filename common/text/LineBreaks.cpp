#include "common/text/LineBreaks.h"

#include "common/text/NewBstr.h"

#include "platform/oleaut/text/Bstr.h"

#include <string>

namespace rux::common {

namespace {

// The text with each occurrence of what replaced, left to right. The result is
// built anew rather than replaced in place, which would move the rest of the
// text at every occurrence: a note of many short lines took minutes.
std::wstring ReplaceAll(std::wstring_view text, std::wstring_view what, std::wstring_view with)
{
    std::wstring result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(what); at != std::wstring_view::npos; at = text.find(what, from)) {
        result.append(text.substr(from, at - from));
        result.append(with);
        from = at + what.size();
    }
    result.append(text.substr(from));
    return result;
}

} // namespace

CComBSTR TextToBstrCrLf(LPCWSTR text)
{
    if (text == nullptr)
        return CComBSTR();
    return NewBstr(ReplaceAll(text, L"\n", L"\r\n"));
}

CComBSTR StripCarriageReturns(LPCWSTR text)
{
    if (text == nullptr)
        return CComBSTR();
    return NewBstr(ReplaceAll(text, L"\r", L""));
}

CComBSTR CrLfFromLineFeeds(std::wstring_view text)
{
    std::size_t length = 0;
    for (wchar_t c : text)
        length += c == L'\r' ? 0 : c == L'\n' ? 2 : 1;
    CComBSTR result;
    result.Attach(SysAllocStringLen(nullptr, UINT(length)));
    if (!result)
        throw std::bad_alloc();
    wchar_t* out = result.m_str;
    for (wchar_t c : text) {
        if (c == L'\r')
            continue;
        if (c == L'\n')
            *out++ = L'\r';
        *out++ = c;
    }
    return result;
}

CComBSTR FlattenLineBreaks(LPCWSTR text)
{
    if (text == nullptr)
        return CComBSTR();
    return NewBstr(ReplaceAll(ReplaceAll(text, L"\r\n", L" "), L"\n", L" "));
}

} // namespace rux::common

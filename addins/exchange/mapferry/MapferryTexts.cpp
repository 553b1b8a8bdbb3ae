/*
 * Builds a message by translating the key, adding a place for the file or the reason where the
 * text has none, and filling the places. An untranslated key stands in for its own text.
 * ReportMapError hands the result on as error information.
 */
#include "addins/exchange/mapferry/MapferryTexts.h"

#include "addins/skeleton/HostCommands.h"
#include "platform/base/TextEncoding.h"
#include "platform/dispatch/ErrorInfo.h"

using rux::addin::TranslateKey;

namespace rux::mapferry {

namespace {

void ReplaceFirst(std::wstring& text, std::wstring_view mark, const std::wstring& by)
{
    if (const std::size_t at = text.find(mark); at != std::wstring::npos)
        text.replace(at, mark.size(), by);
}

} // namespace

std::wstring MapMessage(IDocumentData* document, const wchar_t* key, const std::wstring& file, const std::string& why)
{
    const CComBSTR translated = TranslateKey(document, key);
    std::wstring text = translated.Length() > 0 ? std::wstring(translated.m_str) : std::wstring(key);
    // Bytes that are not UTF-8 are widened one by one, so some reason is still shown.
    const std::wstring reason = rux::WideFromUtf8(why).value_or(std::wstring(why.begin(), why.end()));
    // A text without its places (a missing translation shows the key) still names the file and the reason.
    if (text.find(L"%s") == std::wstring::npos)
        text += L" \"%s\"";
    if (text.find(L"%c") == std::wstring::npos && !reason.empty())
        text += L": %c";
    // The bare key sErrorZip with file a.mmap and reason "bad" gives: sErrorZip "a.mmap": bad.
    ReplaceFirst(text, L"%s", file);
    ReplaceFirst(text, L"%c", reason);
    return text;
}

HRESULT ReportMapError(HRESULT result, IDocumentData* document, const wchar_t* key, const std::wstring& file,
                       const std::string& why)
{
    const std::wstring text = MapMessage(document, key, file, why);
    return ReportError(result, kMapferrySource, text.c_str());
}

} // namespace rux::mapferry

/*
 * Reads and writes named text attributes on a sheet, and tests the one that marks its owner.
 */
#include "addins/sheets/frame/SheetAttributes.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::sheets {

std::wstring ReadSheetAttribute(IGrid* sheet, const wchar_t* name)
{
    CComPtr<IAttributes> attributes;
    CComBSTR value;
    // A null sheet, a failed call and a missing value all end in the same empty string, so the
    // caller cannot tell them apart.
    if (sheet == nullptr || FAILED(sheet->get_Attributes(&attributes)) || !attributes ||
        FAILED(attributes->GetAttribute(CComBSTR(name), &value)) || value.m_str == nullptr)
        return {};
    return std::wstring(value.m_str, value.Length());
}

HRESULT WriteSheetAttribute(IGrid* sheet, const wchar_t* name, const std::wstring& value)
{
    if (sheet == nullptr)
        return E_POINTER;
    CComPtr<IAttributes> attributes;
    if (HRESULT hr = sheet->get_Attributes(&attributes); FAILED(hr))
        return hr;
    if (!attributes)
        return E_FAIL;
    return attributes->SetAttribute(CComBSTR(name), CComBSTR(static_cast<int>(value.size()), value.data()));
}

bool IsTaggedSheet(IGrid* sheet, const wchar_t* tag)
{
    // An unreadable attribute compares as empty text and so fails to match a tag that has
    // characters.
    return ReadSheetAttribute(sheet, kProgIdAttribute) == tag;
}

} // namespace rux::sheets

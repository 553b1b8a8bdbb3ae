#pragma once
// A sheet's attributes, kept with the sheet in the document: "ProgID" tells
// which add-in owns the sheet, compared exactly (case and all).

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <string>

namespace rux::sheets {

inline constexpr const wchar_t* kProgIdAttribute = L"ProgID";

// The attribute's value; empty when the sheet has none or it cannot be read.
std::wstring ReadSheetAttribute(IGrid* sheet, const wchar_t* name);
HRESULT WriteSheetAttribute(IGrid* sheet, const wchar_t* name, const std::wstring& value);

// The sheet's "ProgID" is exactly the tag.
bool IsTaggedSheet(IGrid* sheet, const wchar_t* tag);

} // namespace rux::sheets

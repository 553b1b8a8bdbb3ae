#pragma once
// The add-in's messages: a translated text with the file ("%s") and the
// reason ("%c") put in, handed to the host as error information or shown.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <string>

namespace rux::mapferry {

// The source the add-in's error information carries.
inline constexpr const wchar_t* kMapferrySource = L"Mapferry";

// The translation of the key with "%s" replaced by the file and "%c" by the reason.
std::wstring MapMessage(IDocumentData* document, const wchar_t* key, const std::wstring& file, const std::string& why);

// Leaves the message as the thread's error information and returns result.
HRESULT ReportMapError(HRESULT result, IDocumentData* document, const wchar_t* key, const std::wstring& file,
                       const std::string& why);

} // namespace rux::mapferry

#pragma once
// The file dialogs of the two commands: the map file to write, proposed from
// the document's file name, and the map file to read.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <optional>
#include <string>

namespace rux::mapferry {

// "Default" for a document without a file name; otherwise the file name
// without its extension ("/plans/plan.final.rux3" gives "/plans/plan.final").
std::wstring DefaultMapName(const std::wstring& documentFile);

// The chosen path; none when the user cancelled.
std::optional<std::wstring> ChooseMapToWrite(IDocumentData* document, const std::wstring& documentFile);
std::optional<std::wstring> ChooseMapToRead(IDocumentData* document);

} // namespace rux::mapferry

#pragma once
// The help page a sheet add-in shows when its sheet is selected: a file of the
// "HelpBar" folder beside the main program.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <string>

namespace rux::sheets {

// The folder of the running program followed by "HelpBar" and a separator.
std::wstring HelpBarFolder();

// IDocumentData::ShowSubHelp with that folder and the file; its result.
HRESULT ShowHelpPage(IDocumentData* document, const wchar_t* file);

} // namespace rux::sheets

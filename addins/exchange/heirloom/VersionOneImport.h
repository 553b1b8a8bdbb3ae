#pragma once
// Reading a version-1 document into a document, as the import command does:
// the file only read, the tree laid out once at the end, the whole read one
// undo step, and a refusal left as the thread's error information.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <filesystem>

namespace rux::heirloom {

// E_FAIL with the document untouched when the file cannot be opened; else the
// parse's result, with what was read before a failure kept.
HRESULT ImportVersionOneFile(IDocumentData* document, const std::filesystem::path& file, BSTR undoCaption);

} // namespace rux::heirloom

#pragma once
// Reading a version-1 document into a document, as the import command does:
// the file only read, the tree laid out once at the end, the whole read one
// undo step, and a refusal left as the thread's error information.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <filesystem>

namespace rux::heirloom {

// E_FAIL with the document untouched when the file cannot be opened or is
// larger than a document may be; else the parse's result (E_ABORT when the
// user stopped it on the progress window), with what was read before kept.
HRESULT ImportVersionOneFile(IDocumentData* document, const std::filesystem::path& file, BSTR undoCaption);

} // namespace rux::heirloom

#pragma once
// Writes the open project as a map file: a zip package whose entries
// "bin/<attachment>.bin" hold the attached files, in the order the topics
// reach them, and whose last entry "Document.xml" holds the map. The package
// is built beside the chosen file and replaces it only when complete.

#include "addins/exchange/mapferry/MapMarkup.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <filesystem>

namespace rux::common {
class InstanceFolder;
}

namespace rux::mapferry {

// S_OK after writing; S_FALSE without a document. A file that cannot be
// written gives a failure, with error information that names the file and why.
// Attached files pass one at a time through the working folder.
HRESULT ExportMap(IDocumentData* document, const std::filesystem::path& path, rux::common::InstanceFolder& working,
                  const OIdSource& oids);

} // namespace rux::mapferry

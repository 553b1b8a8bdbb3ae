// Bytes opened as a document package: a zip archive with Document.xml, the
// workbook and attachment entries. Whatever the bytes, the open ends with a
// result, the model stays usable, and the attachments restored stay within
// what the package may inflate to for its size.

#include "adapters/xml/ReadBounds.h"
#include "fuzz/adapter/FuzzDocument.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzSetting setting;
    setting.OpenBytes({data, size}, "input.rux3");
    if (rux::xmladapter::FolderFilesBytes(setting.attachments.Folder()) > rux::xmladapter::PackageBudget(size))
        std::abort();
    setting.Clear();
    return 0;
}

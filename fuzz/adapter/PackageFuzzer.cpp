// Bytes opened as a document package: a zip archive with Document.xml, the
// workbook and attachment entries. Whatever the bytes, the open ends with a
// result, the model stays usable, and the attachments restored stay within
// what the package may inflate to for its size.

#include "adapters/xml/ReadBounds.h"
#include "fuzz/adapter/FuzzDocument.h"

#include <cstdlib>
#include <filesystem>

namespace {

std::uintmax_t FilesBytes(const std::filesystem::path& folder)
{
    std::uintmax_t bytes = 0;
    std::error_code error;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder, error))
        if (item.is_regular_file(error))
            bytes += item.file_size(error);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzSetting setting;
    setting.OpenBytes({data, size}, "input.rux3");
    if (FilesBytes(setting.attachments.Folder()) > rux::xmladapter::PackageBudget(size))
        std::abort();
    setting.Clear();
    return 0;
}

// Bytes imported as a map: a whole package, or (RUX_FUZZ_MAP_TEXT) the text of
// its "Document.xml", read with a package of two attachment entries. Whatever the
// bytes, the import ends with a result, the model stays usable, the working
// folder is empty again and no file appears outside the per-user data folder.

#include "addins/exchange/mapferry/MapImporter.h"
#include "common/files/InstanceFolder.h"
#include "fuzz/adapter/FuzzDocument.h"
#include "platform/zip/ZipWriter.h"

#include <cstdlib>
#include <fstream>

namespace {

// Files below the folder, leaving out the per-user data folder, where the model keeps attached files.
std::size_t FilesOutsideData(const std::filesystem::path& folder)
{
    std::size_t count = 0;
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->path() == folder / "data") {
            it.disable_recursion_pending();
            continue;
        }
        count += it->is_regular_file(ignored) ? 1 : 0;
    }
    return count;
}

// The package the map texts are read with: two attached files, no map of its own.
std::filesystem::path AttachmentPackage(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / "attachments.mmap";
    rux::zip::ZipWriter zip;
    const std::string one = "first attached file", two(300, 'x');
    if (!zip.Create(file) ||
        !zip.AddEntry("bin/one.bin", std::span(reinterpret_cast<const std::uint8_t*>(one.data()), one.size())) ||
        !zip.AddEntry("bin/two.bin", std::span(reinterpret_cast<const std::uint8_t*>(two.data()), two.size())) ||
        !zip.Commit())
        std::abort();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzSetting setting;
    static rux::common::InstanceFolder working(L"Export");
    rux::mapferry::MapImporter importer(setting.Document(), working);
    std::wstring message;
#ifdef RUX_FUZZ_MAP_TEXT
    static const std::filesystem::path package = AttachmentPackage(setting.folder);
    const std::size_t before = FilesOutsideData(setting.folder);
    importer.ImportText(std::span(data, size), package, message);
#else
    const std::filesystem::path package = setting.folder / "input.mmap";
    std::ofstream(package, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    const std::size_t before = FilesOutsideData(setting.folder);
    importer.Import(package, message);
#endif
    if (!std::filesystem::is_empty(working.Path()) || FilesOutsideData(setting.folder) != before)
        std::abort();
    setting.Clear();
    return 0;
}

// A template package's name: the input is taken both as a package file (zip,
// "Document.xml" read within its bound) and as the document's bytes themselves.

#include "app/taskui/templates/TemplateName.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path& PackageFile()
{
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("rux-fuzz-template-" + std::to_string(::getpid()) + ".rux3");
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::wstring name;
    (void)rux::templates::ReadTemplateNameFromDocument(std::span<const std::uint8_t>(data, size), &name);
    if (std::FILE* file = std::fopen(PackageFile().c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
        name.clear();
        (void)rux::templates::ReadTemplateName(PackageFile(), &name);
    }
    return 0;
}

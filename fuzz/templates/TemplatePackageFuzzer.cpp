// A template package's name read from the package file: the archive opened,
// "Document.xml" found and read within its bound, then parsed.

#include "app/taskui/templates/TemplateName.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// In memory-backed storage where there is one: a file is written for every input.
const std::filesystem::path& PackageFile()
{
    static const std::filesystem::path file = (std::filesystem::is_directory("/dev/shm")
                                                   ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
                                              ("rux-fuzz-template-" + std::to_string(::getpid()) + ".rux3");
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(PackageFile().c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::wstring name;
    (void)rux::templates::ReadTemplateName(PackageFile(), &name);
    return 0;
}

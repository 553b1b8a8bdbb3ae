/*
 * Makes an empty file with a unique name in the temporary folder and deletes it on destruction;
 * when making it fails, the path stays empty and nothing is deleted.
 */
#include "platform/files/ScratchFile.h"

#include <string>
#include <system_error>

#include <unistd.h>

namespace rux::files {

ScratchFile::ScratchFile(std::string_view prefix)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        return;
    std::string pattern = (folder / (std::string(prefix) + "-XXXXXX")).string();
    // mkstemp replaces the X letters in place, so pattern then holds the real name.
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
        return;
    ::close(descriptor);
    path_ = pattern;
}

ScratchFile::~ScratchFile()
{
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove(path_, ignored);
}

} // namespace rux::files

#include "common/files/ModuleFolder.h"

#include <dlfcn.h>

namespace rux::common {

namespace {

// An address inside this module, for the loader to name its file.
void ModuleAnchor() {}

} // namespace

std::filesystem::path ModuleFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&ModuleAnchor), &info) == 0 || info.dli_fname == nullptr)
        return {};
    std::error_code error;
    std::filesystem::path file = info.dli_fname;
    // The program itself may be named as it was started, relative to a folder left since.
    if (!file.is_absolute())
        file = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || file.empty())
        return {};
    return file.parent_path();
}

} // namespace rux::common

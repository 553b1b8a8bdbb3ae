/*
 * Finds a built module through an environment variable, loads it and calls its registration
 * export, passing that result on.
 */
#include "platform/win/tests/BuiltModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace rux::win::testing {

HRESULT RegisterBuiltModule(const char* file, void** module)
{
    const char* folder = std::getenv("RUX_BINARY_DIR");
    if (folder == nullptr)
        return E_FAIL;
    const std::string path = std::string(folder) + "/" + file;
    void* loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (loaded == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return E_FAIL;
    }
    // Handed over before registration runs, so the caller has the handle even if registering
    // fails; earlier failures leave *module untouched.
    if (module != nullptr)
        *module = loaded;
    auto registerServer = reinterpret_cast<DllRegisterServerFunction>(dlsym(loaded, "DllRegisterServer"));
    return registerServer != nullptr ? registerServer() : E_FAIL;
}

} // namespace rux::win::testing

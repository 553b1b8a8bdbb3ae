// Registers in-process server libraries: loads each one and calls its
// DllRegisterServer, or DllUnregisterServer with -u. Stops at the first failure.

#include "platform/com/activation/ModuleExports.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void PrintUsage()
{
    std::fprintf(stderr, "usage: ruxregsvr [-u] <module.so>...\n"
                         "  registers each module's classes (-u: removes them)\n");
}

bool RunEntryPoint(const char* modulePath, bool unregister)
{
    const char* entryPoint = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    // A bare file name means the file here, not a library on the search path.
    std::string fileName = std::strchr(modulePath, '/') ? modulePath : std::string("./") + modulePath;
    void* module = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "ruxregsvr: cannot load %s: %s\n", modulePath, dlerror());
        return false;
    }
    auto function = reinterpret_cast<DllRegisterServerFunction>(dlsym(module, entryPoint));
    if (function == nullptr) {
        std::fprintf(stderr, "ruxregsvr: %s does not export %s\n", modulePath, entryPoint);
        return false;
    }
    HRESULT hr = function();
    if (FAILED(hr)) {
        std::fprintf(stderr, "ruxregsvr: %s of %s failed with 0x%08X\n", entryPoint, modulePath, unsigned(hr));
        return false;
    }
    // The module stays loaded: objects it made at registration may still be alive.
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bool unregister = false;
    std::vector<const char*> modules;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "-u") == 0) {
            unregister = true;
        } else if (argv[index][0] == '-') {
            std::fprintf(stderr, "ruxregsvr: unknown option %s\n", argv[index]);
            PrintUsage();
            return 2;
        } else {
            modules.push_back(argv[index]);
        }
    }
    if (modules.empty()) {
        PrintUsage();
        return 2;
    }
    for (const char* module : modules)
        if (!RunEntryPoint(module, unregister))
            return 1;
    return 0;
}

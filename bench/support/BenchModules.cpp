#include "bench/support/BenchModules.h"

#include "platform/com/activation/ModuleExports.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

void RegisterModuleBeside(const char* program, const char* file)
{
    const std::string path = (std::filesystem::path(program).parent_path() / file).string();
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto registerServer =
        module != nullptr ? reinterpret_cast<DllRegisterServerFunction>(dlsym(module, "DllRegisterServer")) : nullptr;
    if (registerServer == nullptr || FAILED(registerServer())) {
        std::fprintf(stderr, "%s cannot be registered\n", path.c_str());
        std::exit(1);
    }
}

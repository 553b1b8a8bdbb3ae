#include "bench/support/BenchModules.h"

#include "platform/com/activation/ModuleExports.h"

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Registers the module file beside the program; false, with a message, when it cannot.
bool TryRegisterModuleBeside(const char* program, const char* file)
{
    const std::string path = (std::filesystem::path(program).parent_path() / file).string();
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto registerServer =
        module != nullptr ? reinterpret_cast<DllRegisterServerFunction>(dlsym(module, "DllRegisterServer")) : nullptr;
    if (registerServer == nullptr || FAILED(registerServer())) {
        std::fprintf(stderr, "%s cannot be registered\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

void RegisterModuleBeside(const char* program, const char* file)
{
    if (!TryRegisterModuleBeside(program, file))
        std::exit(1);
}

void RegisterModulesBeside(const char* program, std::initializer_list<const char*> files)
{
    for (const char* file : files)
        RegisterModuleBeside(program, file);
}

void RegisterModulesBesideInChild(const char* program, std::initializer_list<const char*> files)
{
    std::fflush(nullptr); // nothing buffered is written twice
    const pid_t child = fork();
    if (child == 0) {
        bool registered = true;
        for (const char* file : files)
            registered = registered && TryRegisterModuleBeside(program, file);
        // The modules' static objects are left as they are: the child only wrote the registry.
        std::fflush(nullptr);
        _exit(registered ? 0 : 1);
    }
    int status = 0;
    while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the modules could not be registered\n");
        std::exit(1);
    }
}

void UseRunFolder(const std::filesystem::path& folder, bool withUserData)
{
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "registry");
    setenv("RUX_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    if (withUserData)
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void UseOwnRegistry(const char* program)
{
    std::string folder = std::string("/tmp/") + program + "_registry_XXXXXX";
    if (std::getenv("RUX_REGISTRY_DIR") == nullptr && mkdtemp(folder.data()) != nullptr)
        setenv("RUX_REGISTRY_DIR", folder.c_str(), 1);
}

/*
 * Loads shared libraries that lie beside the program and calls their DllRegisterServer, in this
 * process or in a second run of the same executable. For the second run the parent puts a switch
 * and the file names on the command line, RegisterModulesIfAsked acts on them, and the exit status
 * carries the result back. The folder functions set environment variables, which the child
 * inherits, so they belong before the registration.
 */
#include "bench/support/BenchModules.h"

#include "platform/com/activation/ModuleExports.h"

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kRegisterSwitch = "--register-modules";

// Registers the module file beside the program; false, with a message, when it cannot.
bool TryRegisterModuleBeside(const char* program, const char* file)
{
    const std::string path = (std::filesystem::path(program).parent_path() / file).string();
    // The handle is not closed, so a module stays loaded in the process that registered it.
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
    RegisterModulesBesideInChild(program, std::vector<const char*>(files));
}

void RegisterModulesBesideInChild(const char* program, const std::vector<const char*>& files)
{
    // For the single file a.so the child sees argc 3, with a.so at index 2. It gets the parent's
    // program path as argv[0], so both look in the same folder.
    std::vector<char*> arguments{const_cast<char*>(program), const_cast<char*>(kRegisterSwitch)};
    for (const char* file : files)
        arguments.push_back(const_cast<char*>(file));
    arguments.push_back(nullptr);
    std::fflush(nullptr);
    pid_t child = 0;
    int status = 0;
    bool registered = posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, arguments.data(), environ) == 0;
    // A signal can interrupt the wait, which is then repeated; any other error counts as a
    // failure, and status is not read.
    while (registered && waitpid(child, &status, 0) < 0)
        registered = errno == EINTR;
    if (!registered || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the modules could not be registered\n");
        std::exit(1);
    }
}

void RegisterModulesIfAsked(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], kRegisterSwitch) != 0)
        return;
    bool registered = true;
    // After the first failure && skips the call, so no further module is loaded.
    for (int index = 2; index < argc; ++index)
        registered = registered && TryRegisterModuleBeside(argv[0], argv[index]);
    // _exit does not flush stdio, so buffered messages must go out here.
    std::fflush(nullptr);
    // The modules' static objects are left as they are: this process only wrote the registry.
    _exit(registered ? 0 : 1);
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
    // mkdtemp replaces the six X in place, hence a writable string.
    std::string folder = std::string("/tmp/") + program + "_registry_XXXXXX";
    if (std::getenv("RUX_REGISTRY_DIR") == nullptr && mkdtemp(folder.data()) != nullptr)
        setenv("RUX_REGISTRY_DIR", folder.c_str(), 1);
}

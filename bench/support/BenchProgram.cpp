#include "bench/support/BenchProgram.h"

#include "bench/support/BenchModules.h"

#include <unistd.h>

#include <string>
#include <system_error>

namespace {

// The run's folder, made empty and in use before the Qt application starts. The
// process number keeps two runs at the same time out of each other's folder.
std::filesystem::path RunFolder(const char* name)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    UseRunFolder(folder);
    return folder;
}

} // namespace

BenchProgram::BenchProgram(char** argv, const char* folderName, std::initializer_list<const char*> modules,
                           int messageAnswer)
    : folder_(RunFolder(folderName)), qt_(qtArgc_, argv), user_(messageAnswer), scoped_(user_)
{
    RegisterModulesBeside(argv[0], modules);
}

BenchProgram::~BenchProgram()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

/*
 * Sets up a benchmark's surroundings in a fixed order: the run folder and its environment
 * variables first, then the Qt application and the user who answers dialogs, and the module
 * registration last. Destruction removes the folder.
 */
#include "bench/support/BenchProgram.h"

#include "bench/support/BenchModules.h"

#include <unistd.h>

#include <string>
#include <system_error>
#include <utility>

// The process number keeps two runs at the same time out of each other's folder.
std::filesystem::path BenchProgram::MakeRunFolder(const char* folderName)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (std::string(folderName) + "-" + std::to_string(getpid()));
    UseRunFolder(folder);
    return folder;
}

BenchProgram::BenchProgram(char** argv, const char* folderName, std::initializer_list<const char*> modules,
                           int messageAnswer)
    : BenchProgram(argv, MakeRunFolder(folderName), modules, messageAnswer)
{
}

BenchProgram::BenchProgram(char** argv, std::filesystem::path folder, std::initializer_list<const char*> modules,
                           int messageAnswer)
    : folder_(std::move(folder)), qt_(qtArgc_, argv), user_(messageAnswer), scoped_(user_)
{
    RegisterModulesBeside(argv[0], modules);
}

BenchProgram::~BenchProgram()
{
    // With an error code passed in, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

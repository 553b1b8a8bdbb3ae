#pragma once
// The program a benchmark runs in: a folder of the run's own for the registry
// and the per-user data, the Qt application, the modules beside the program
// registered, and a stand-in user answering the dialogs.

#include "bench/support/BenchUser.h"

#include <QApplication>

#include <filesystem>
#include <initializer_list>

class BenchProgram {
public:
    // folderName with the process number names the run's folder in the temporary folder; messageAnswer
    // is what the user answers every message box with.
    BenchProgram(char** argv, const char* folderName, std::initializer_list<const char*> modules, int messageAnswer);
    // Runs in a folder made by MakeRunFolder, which the program removes when it ends.
    BenchProgram(char** argv, std::filesystem::path folder, std::initializer_list<const char*> modules,
                 int messageAnswer);
    // Removes the run's folder.
    ~BenchProgram();
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    // The run's folder, made empty and in use (registry and per-user data), for
    // work that must be done before the Qt application starts.
    static std::filesystem::path MakeRunFolder(const char* folderName);

    const std::filesystem::path& Folder() const { return folder_; }
    BenchUser& User() { return user_; }

private:
    std::filesystem::path folder_;
    int qtArgc_ = 1;
    QApplication qt_;
    BenchUser user_;
    rux::win::ScopedDialogProvider scoped_;
};

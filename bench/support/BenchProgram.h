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
    // Removes the run's folder.
    ~BenchProgram();
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    BenchUser& User() { return user_; }

private:
    std::filesystem::path folder_;
    int qtArgc_ = 1;
    QApplication qt_;
    BenchUser user_;
    rux::win::ScopedDialogProvider scoped_;
};

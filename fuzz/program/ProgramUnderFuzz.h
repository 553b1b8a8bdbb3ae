#pragma once
// The whole program, started once per fuzzing process as a user starts it:
// registered as an install registers it, in a home, per-user folders and a
// registry of its own, with its dialogs answered as a careful user would
// (no, cancel, and no file to save to; every other dialog cancelled). The inputs are files the user chose
// in a working folder; after each input the folders are checked for files
// the program wrote that no one chose, and the process aborts on the first.

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "fuzz/program/WriteWatch.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/win/services/DialogServices.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace rux::fuzzing {

// Answers every question with no or cancel, picks the queued file in an open
// dialog (with the filter row of its extension) and never chooses a file to save to.
class CarefulUser : public win::IDialogProvider {
public:
    std::deque<std::wstring> filesToOpen;
    int fileDialogs = 0;

    int ShowMessageBox(const win::MessageBoxRequest& request) override;
    win::FileDialogAnswer ShowFileDialog(const win::FileDialogRequest& request) override;
};

class ProgramUnderFuzz {
public:
    // Starts the program on the first call; later calls return the same one.
    static ProgramUnderFuzz& Start(int* argc, char*** argv);
    static ProgramUnderFuzz& Instance();

    shell::RuxGanttDisplayApplication& Central() { return *application_->Central(); }
    IGanttChartControl* Chart() { return Central().ChartControl(); }
    // A command as the menu gives it; false when it is disabled or unknown.
    bool Execute(UINT command);

    // Writes the bytes as a file of that name in the user's working folder; with asDocumentXml,
    // a package of our own writing that holds them as its "Document.xml".
    std::filesystem::path WriteUserFile(const std::string& name, std::span<const std::uint8_t> bytes,
                                        bool asDocumentXml = false);
    // One input: the file opened through File > Open and closed again, writing nothing no one chose.
    void OpenAndClose(const std::filesystem::path& file, const char* what);
    // File > Open with the file chosen in the dialog.
    void OpenThroughFileMenu(const std::filesystem::path& file);
    // File > Close, the document's changes discarded.
    void CloseDocument();

    // The open document without tasks, resources or history, as after File > New.
    void EmptyProject();
    ITaskTree& Tasks();

    // Brackets one input: what happens in between may write only the program's own files.
    void BeginInput();
    void EndInput(const char* what);

private:
    ProgramUnderFuzz(int* argc, char*** argv);
    void MakeFolders();
    void StartProgram();
    void WarmUp();
    void TrimOwnFiles();
    // Ends the program as File > Exit does and removes its folders.
    void Stop();

    std::filesystem::path root_, home_, work_;
    CarefulUser user_;
    std::unique_ptr<win::ScopedDialogProvider> dialogs_;
    std::unique_ptr<dialogs::ScopedModalRunner> modals_;
    std::unique_ptr<shell::GanttApplication> application_;
    std::unique_ptr<WriteWatch> watch_;
    std::filesystem::path traceLog_, attachments_;
    CComPtr<ITaskTree> tasks_;
};

} // namespace rux::fuzzing

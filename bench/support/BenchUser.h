#pragma once
// What a benchmark does in place of the user: it answers the program's
// message boxes and file dialogs, and lets pending events run.

#include "platform/win/services/DialogServices.h"

#include <string>

// Answers every message box with messageAnswer and every file dialog with file
// (cancelled while file is empty).
class BenchUser : public rux::win::IDialogProvider {
public:
    explicit BenchUser(int messageAnswer) : messageAnswer_(messageAnswer) {}
    std::wstring file;
    int ShowMessageBox(const rux::win::MessageBoxRequest&) override;
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest&) override;

private:
    int messageAnswer_;
};

// Runs the pending events a few rounds, so that what they post runs too.
void Settle();

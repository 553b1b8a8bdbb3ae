/*
 * Answers message boxes with a fixed number and file dialogs with a preset path, and runs pending
 * Qt events in five rounds.
 */
#include "bench/support/BenchUser.h"

#include <QCoreApplication>

int BenchUser::ShowMessageBox(const rux::win::MessageBoxRequest&)
{
    return messageAnswer_;
}

rux::win::FileDialogAnswer BenchUser::ShowFileDialog(const rux::win::FileDialogRequest&)
{
    rux::win::FileDialogAnswer answer;
    answer.accepted = !file.empty();
    answer.path = file;
    return answer;
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

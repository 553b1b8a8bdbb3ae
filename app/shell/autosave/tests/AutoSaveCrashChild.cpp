// A program instance for the crash tests. It starts as a user's start does,
// adds a task named by its argument, lets autosave copy the document and
// reports "saved <instance id>" on its output. Then it waits: killed, it
// leaves its copy behind; when its input closes it exits as File > Exit
// does, answering No to saving, and reports "exited".

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/autosave/AutoSaveDialog.h"
#include "app/shell/autosave/AutoSaveService.h"

#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/services/DialogServices.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

// The same sanitizer setting as the test programs: the leak check's thread-local hook crashes at exit.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0:detect_leaks=0";
}

namespace {

using namespace rux::shell;

class AnswerNo : public rux::win::IDialogProvider {
public:
    int ShowMessageBox(const rux::win::MessageBoxRequest&) override { return IDNO; }
    rux::win::FileDialogAnswer ShowFileDialog(const rux::win::FileDialogRequest&) override { return {}; }
};

void Report(const char* format, const std::wstring& text = {})
{
    std::printf(format, text.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    AnswerNo answers;
    rux::win::ScopedDialogProvider scoped(answers);
    // This instance is not the one under test: copies offered to it end the run.
    AutoSaveDialog::SetAnswerForTesting([](const std::vector<RecoveryEntry>& entries) -> std::vector<bool> {
        std::printf("offered %zu\n", entries.size());
        std::fflush(stdout);
        std::_Exit(3);
    });
    {
        GanttApplication application;
        if (!application.InitInstance(CommandLine{}))
            return 1;
        RuxGanttDisplayApplication& central = *application.Central();
        CComPtr<ITaskTree> tree;
        CComPtr<ITask> task;
        const QString name = QString::fromLocal8Bit(argv[1]);
        if (FAILED(central.get_TaskTree(&tree)) ||
            FAILED(tree->AddTask(0, -1, CComBSTR(name.toStdWString().c_str()), &task)))
            return 1;
        AutoSaveService::Current()->Tick(true);
        Report("saved %ls\n", AutoSaveService::Current()->InstanceId());
        while (std::fgetc(stdin) != EOF) {
        }
        application.OnAppExit();
        application.ExitInstance();
    }
    Report("exited\n");
    return 0;
}

#include "app/shell/ProgramMain.h"

#include "app/shell/GanttApplication.h"

#include "platform/win/services/PlatformNotices.h"

#include <QApplication>
#include <QSessionManager>

#include <string>
#include <vector>

namespace rux::shell {

int RunProgram(int argc, char** argv)
{
    std::vector<std::wstring> arguments;
    for (int index = 1; index < argc; ++index)
        arguments.push_back(QString::fromLocal8Bit(argv[index]).toStdWString());
    const CommandLine line = ParseCommandLine(arguments);
    win::FilterUnsupportedCallNotices();
    if (line.registerServer || line.unregisterServer) {
        GanttApplication application;
        application.InitInstance(line);
        return 0;
    }
    QApplication qt(argc, argv);
    // The program ends through its own exit sequence, never because a window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("RuxGanttPro 2"));
    GanttApplication application;
    QObject::connect(&qt, &QGuiApplication::commitDataRequest, &qt, [&application](QSessionManager& manager) {
        // The session asks once; the exit that follows finds nothing left to save.
        if (manager.allowsInteraction() && !application.SaveAllModified())
            manager.cancel();
    });
    if (!application.InitInstance(line)) {
        application.ExitInstance();
        return 1;
    }
    if (!application.QuitPosted())
        QApplication::exec();
    return application.ExitInstance();
}

} // namespace rux::shell

/*
 * Exports the open document into a project program hosted in this same process and pictures what
 * arrived. ServeProjectProgram has to run first, since it registers the class objects an
 * activation needs; SaveProjectProgramShots then finds the command in the frame's first menu,
 * triggers it and checks the process-wide session for rows. Both work on the same
 * ProjectProgramClasses object, and the second ends by revoking the class objects the first
 * registered.
 */
#include "tools/shellshots/ProjectProgramShots.h"

#include "app/shell/frame/GanttMainFrame.h"
#include "peers/msproject/objects/ProjectApplication.h"
#include "peers/msproject/objects/ProjectSession.h"
#include "peers/msproject/window/ProjectWindow.h"
#include "platform/com/activation/Activation.h"
#include "tools/pictures/Pictures.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include <cstdio>

using rux::msproject::ProjectApplication;
using rux::msproject::ProjectProgramClasses;
using rux::msproject::ProjectWindow;
using rux::shell::GanttMainFrame;

namespace {

// Matches by prefix with the mnemonic ampersands taken out, so a trailing ellipsis in the menu
// text does not matter; null when nothing matches.
QAction* ActionNamed(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text().remove(QLatin1Char('&')).startsWith(text))
            return action;
    return nullptr;
}

} // namespace

void ServeProjectProgram()
{
    const std::wstring program =
        (QCoreApplication::applicationDirPath() + QStringLiteral("/ruxproject")).toStdWString();
    // The registered path is the ruxproject beside this executable, but the class objects
    // registered here let activations reach this process. If the first step fails the second is
    // skipped; either failure is only printed.
    if (FAILED(ProjectProgramClasses().RegisterLocalServer(program)) ||
        FAILED(ProjectProgramClasses().RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE)))
        std::fprintf(stderr, "ruxgantt_shots: the project program could not be served\n");
}

bool SaveProjectProgramShots(GanttMainFrame& frame, const QDir& folder)
{
    QMenu* fileMenu = frame.Window().menuBar()->actions().value(0) ? frame.Window().menuBar()->actions()[0]->menu()
                                                                   : nullptr;
    QAction* exchange = fileMenu ? ActionNamed(*fileMenu, QStringLiteral("Import/Export")) : nullptr;
    QMenu* exchangeMenu = exchange ? exchange->menu() : nullptr;
    if (exchangeMenu)
        emit exchangeMenu->aboutToShow(); // the commands' states are asked for as the menu opens
    QAction* command = exchangeMenu ? ActionNamed(*exchangeMenu, QStringLiteral("Export to Project Program")) : nullptr;
    if (command == nullptr || !command->isEnabled()) {
        std::fprintf(stderr, "ruxgantt_shots: the project export command is %s\n",
                     command ? "disabled" : "not in the Import/Export menu");
        return false;
    }
    command->trigger();
    Settle();
    const auto& session = ProjectApplication::ProcessSession();
    // An empty session does not stop the picture: the window is still saved to look at, and the
    // result is false.
    const bool filled = session->Active() && session->Active()->Count() > 0 && session->Visible();
    if (!filled)
        std::fprintf(stderr, "ruxgantt_shots: the project program got no rows\n");
    ProjectWindow window(session);
    window.resize(1100, 420);
    window.show();
    Settle();
    const bool saved = Save(Shot(window), folder, "project-program.png");
    ProjectProgramClasses().RevokeClassObjects();
    return filled && saved;
}

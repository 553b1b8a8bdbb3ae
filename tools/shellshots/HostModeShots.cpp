#include "tools/shellshots/HostModeShots.h"

#include "app/shell/GanttApplication.h"
#include "app/shell/RuxGanttDisplayApplication.h"
#include "app/shell/frame/GanttMainFrame.h"
#include "peers/mindmanager/objects/MindMapApplication.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "tools/pictures/Pictures.h"

#include <QMenu>
#include <QMenuBar>

#include <cstdio>

using rux::mindmap::MindMapApplication;
using rux::shell::GanttApplication;
using rux::shell::GanttMainFrame;

bool SaveHostModeShot(GanttApplication& application, const QDir& folder)
{
    GanttMainFrame& frame = *application.MainFrame();
    CComPtr<MindMapApplication> host = MakeComObject<MindMapApplication>();
    if (FAILED(application.Central()->Connect(static_cast<IMindMapApplication5*>(host.p),
                                              CComBSTR(L"MindManager.Application.5"), 0, CComVariant()))) {
        std::fprintf(stderr, "ruxgantt_shots: the host did not connect\n");
        return false;
    }
    // This frame was shown before the host came, so it kept its menus; a frame
    // the host's connection makes has the host-mode ones.
    frame.SetMainMenuMode(false);
    Settle();
    QMenuBar* bar = frame.Window().menuBar();
    QAction* file = bar->actions().value(0);
    bool ok = file != nullptr && file->menu() != nullptr;
    if (ok) {
        bar->setActiveAction(file);
        Settle();
        ok = Save(Shot(frame.Window(), {file->menu()}), folder, "host-mode.png");
        file->menu()->close();
    }
    // Back to standalone without the disconnection's new document: the shots go on with this one.
    application.Central()->SetStandaloneMode(true);
    Settle();
    return ok;
}

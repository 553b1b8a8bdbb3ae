/*
 * Builds a small map in an in-process mind-map application, connects the version-5 add-in object
 * to it by direct calls, and pictures the window with the add-in's commands. The synchronisation
 * options dialog is pictured second, once the add-in has been disconnected and the translator is
 * in place again.
 */
#include "tools/shellshots/Mm5AddinShots.h"

#include "common/settings/Translator.h"
#include "peers/mindmanager/driver/MapDriver.h"
#include "peers/mindmanager/objects/MindMapApplication.h"
#include "peers/mindmanager/window/CommandBars.h"
#include "peers/mindmanager/window/MapWindow.h"
#include "peers/mm5addin/HideFromGantt.h"
#include "peers/mm5addin/RuxMm5GanttDisplayAddIn.h"
#include "peers/mm5addin/SyncOptionsDialog.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/oleaut/variant/SafeArray.h"
#include "tools/pictures/Pictures.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <cstdio>

using rux::common::InitTranslator;
using rux::common::Translator;
using rux::mindmap::CommandBars;
using rux::mindmap::MapDriver;
using rux::mindmap::MapWindow;
using rux::mindmap::MindMapApplication;
using rux::mm5addin::RuxMm5GanttDisplayAddIn;
using rux::mm5addin::SyncOptionsDialog;

namespace {

bool SaveOptionsShot(const QDir& folder)
{
    bool saved = false;
    // The runner has to be there before Run: it is handed the modal dialog's window, takes the
    // picture and ends the dialog with Escape. If it is not called, saved stays false.
    rux::dialogs::ScopedModalRunner runner([&](QWidget& window) {
        window.show();
        Settle();
        saved = Save(window.grab(), folder, "sync-options.png");
        rux::dialogs::DialogOf(&window)->PressEscape();
    });
    SyncOptionsDialog dialog;
    dialog.Run();
    return saved;
}

bool SaveToolbarShot(const QDir& folder)
{
    CComPtr<MindMapApplication> application = MakeComObject<MindMapApplication>();
    MapDriver user(application->Session());
    user.NewMap();
    const std::wstring central = user.Map()->Guid(user.Map()->CentralTopic());
    const std::wstring move = user.AddTopic(central, L"Move the office");
    user.AddTopic(move, L"Pack the archive");
    user.AddTopic(move, L"Order furniture");
    user.AddTopic(central, L"Tell the customers");

    // The add-in connected as the map program connects it at start, asked for its tool-bar button.
    CComPtr<RuxMm5GanttDisplayAddIn> addin = MakeComObject<RuxMm5GanttDisplayAddIn>();
    // A vector of one VARIANT with lower bound 0, so index 0 is its one element and holds true.
    // SafeArrayPutElement stores a copy, which SafeArrayDestroy frees after the connection;
    // onToolBar still cleans up its own value.
    SAFEARRAY* custom = SafeArrayCreateVector(VT_VARIANT, 0, 1);
    CComVariant onToolBar(true);
    const LONG index = 0;
    SafeArrayPutElement(custom, &index, &onToolBar);
    addin->OnConnection(static_cast<IMindMapApplication5*>(application.p), ext_cm_Startup, nullptr, &custom);
    SafeArrayDestroy(custom);

    MapWindow window(application->Session());
    auto* bars = new CommandBars(application->Session(), &window);
    window.show();
    // Selected before the click, so that the command finds this topic as the selection. It is
    // selected again after ShowActiveMap and before UpdateStates, so that the states in the open
    // menu are those for this topic.
    window.SelectTopic(QString::fromStdWString(move));
    user.ClickCommand(L"RuxCommandFilter");
    window.ShowActiveMap();
    window.SelectTopic(QString::fromStdWString(move));
    bars->UpdateStates();
    Settle();
    QMenu* topicMenu = bars->TopicMenu();
    window.menuBar()->setActiveAction(topicMenu->menuAction());
    Settle();
    // Having the bar and the menu is not enough: both must hold entries. The picture is taken even
    // when they do not, and shows what was missing.
    bool ok = !bars->AddinBar()->actions().isEmpty() && !topicMenu->actions().isEmpty();
    if (!ok)
        std::fprintf(stderr, "ruxgantt_shots: the version-5 add-in's commands are not shown\n");
    ok = Save(Shot(window, {topicMenu}), folder, "map-v5-toolbar.png") && ok;
    topicMenu->close();
    window.close();
    addin->OnDisconnection(ext_dm_HostShutdown, nullptr);
    return ok;
}

} // namespace

bool SaveMm5AddinShots(const QDir& folder)
{
    // Kept in a variable so that the options dialog is pictured even when the tool-bar picture
    // failed.
    const bool ok = SaveToolbarShot(folder);
    // Linked into this program instead of loaded as a module of its own, the add-in shares the program's
    // translator and takes it away when it goes: the program's texts get theirs back.
    if (!Translator::Current())
        InitTranslator();
    return SaveOptionsShot(folder) && ok;
}

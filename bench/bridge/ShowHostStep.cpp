// show_host: the version-5 map add-in's Show click, in this process as the
// map program, to RuxGantt's host-mode window shown in a process of its own.
// RuxGantt registers itself into the benchmark's registry first.

#include "peers/mindmanager/driver/MapDriver.h"
#include "peers/mindmanager/objects/MindMapApplication.h"
#include "peers/mm5addin/RuxMm5GanttDisplayAddIn.h"
#include "peers/mm5addin/ShowGanttCommand.h"
#include "platform/bridge/RemoteObject.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using rux::mindmap::MapDriver;
using rux::mindmap::MindMapApplication;
using rux::mm5addin::RuxMm5GanttDisplayAddIn;

namespace {

// Times how long a click on the map add-in takes until RuxGantt answers that it is visible. The
// program is first run once to register itself, since the click relies on that registration. The
// add-in is then connected to a map application living in this process, and the click and the
// visibility check go through it. A step that fails reports to stderr and ends the run without a
// timing line.
bool RegisterRuxGantt()
{
    const std::string program = (std::filesystem::canonical("/proc/self/exe").parent_path() / "RuxGantt").string();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), "-RegServer", nullptr);
        // Reached only when execl fails; 127 then makes the parent's exit status check fail.
        _exit(127);
    }
    int status = 0;
    // A failed fork gives -1, which waitpid would take as any child, so pid is tested first.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

extern "C" void RuxBenchShowHost()
{
    if (!RegisterRuxGantt()) {
        std::fprintf(stderr, "bridge_bench: RuxGantt did not register\n");
        return;
    }
    CComPtr<MindMapApplication> application = MakeComObject<MindMapApplication>();
    MapDriver user(application->Session());
    CComPtr<RuxMm5GanttDisplayAddIn> addin = MakeComObject<RuxMm5GanttDisplayAddIn>();
    if (!user.NewMap() || FAILED(addin->OnConnection(static_cast<IMindMapApplication5*>(application.p), ext_cm_Startup,
                                                     nullptr, nullptr))) {
        std::fprintf(stderr, "bridge_bench: the map add-in did not connect\n");
        return;
    }
    // Registration, the new map and the connection stay outside the measured time.
    const auto start = std::chrono::steady_clock::now();
    user.ClickCommand(L"ShowGanttDisplayCommand");
    CComPtr<IApplication> gantt = addin->ShowCommand()->Gantt();
    VARIANT_BOOL visible = VARIANT_FALSE;
    if (!gantt || FAILED(gantt->get_Visible(&visible)) || visible != VARIANT_TRUE) {
        std::fprintf(stderr, "bridge_bench: RuxGantt did not show\n");
        return;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("show_host 1 %.1f\n", ms);
    std::fflush(stdout);
    // gantt holds its own reference, so Quit can still be called after the add-in has
    // disconnected.
    addin->OnDisconnection(ext_dm_HostShutdown, nullptr);
    gantt->Quit();
}

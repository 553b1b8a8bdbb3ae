#pragma once
// The Show command: starts RuxGantt as an automation server in its own process
// (or brings the running one forward) and connects it with the map program
// under the version-5 host id. RuxGantt has no adapter for that id, so the
// connection changes only its menus. A click while connected only shows the
// window; when that fails (RuxGantt is gone) the same click starts a new one.
// Enabled while the map program has a map open.

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "peers/mm5addin/MmAddInCommand.h"

namespace rux::mm5addin {

class ShowGanttCommand final : public MmAddInCommand {
public:
    explicit ShowGanttCommand(IMindMapApplication5* application);
    // Disconnects a connected RuxGantt.
    ~ShowGanttCommand() override;

    bool IsConnected() const { return gantt_ != nullptr; }
    // The connected RuxGantt, null when none.
    IApplication* Gantt() const { return gantt_; }
    void LaunchGanttApplication();

private:
    void OnClick() override { LaunchGanttApplication(); }
    void RefreshState() override;

    CComPtr<IApplication> gantt_;
};

} // namespace rux::mm5addin

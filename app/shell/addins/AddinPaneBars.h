#pragma once
// The main frame's side of the pane objects: the built-in panes by their ids
// and the panes made for add-ins, each holding the add-in's window in a host
// window. The frame owns this and deletes it, with the add-in panes left,
// before its window goes.

#include "app/shell/addins/AddinWindowHost.h"
#include "app/shell/host/PaneHost.h"

#include <map>
#include <memory>

namespace rux::frame {
class MainFrame;
}

namespace rux::shell {

class AddinPaneBars final : public IPaneHost {
public:
    explicit AddinPaneBars(frame::MainFrame& frame);
    ~AddinPaneBars() override;

    bool CreateAddinPane(const std::wstring& name, UINT& id) override;
    void RemoveAddinPane(UINT id) override;
    bool HasPane(UINT id) const override;
    bool IsPaneShown(UINT id) const override;
    void ShowPane(UINT id, bool show) override;
    std::wstring PaneTitle(UINT id) const override;
    void SetPaneTitle(UINT id, const std::wstring& title) override;
    HWND PaneContent(UINT id) const override;
    bool SetPaneContent(UINT id, HWND window) override;
    void SetPaneImage(UINT id, const std::wstring& path) override;
    void ActivatePane(UINT id) override;

private:
    frame::MainFrame& frame_;
    std::map<UINT, std::unique_ptr<AddinWindowHost>> hosts_; // the add-in panes by id
};

} // namespace rux::shell

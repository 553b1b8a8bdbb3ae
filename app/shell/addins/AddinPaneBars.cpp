#include "app/shell/addins/AddinPaneBars.h"

#include "app/shell/commands/ShellCommandIds.h"

#include "platform/frame/AutoHideStrip.h"
#include "platform/frame/DockPane.h"
#include "platform/frame/MainFrame.h"
#include "platform/frame/PaneDocking.h"
#include "platform/win/windows/Window.h"

#include <QPixmap>

namespace rux::shell {

namespace {

// Pane ids are never used twice in a process, so a stale toggle cannot reach a newer pane.
UINT g_nextPaneId = kAddinPaneFirst;

constexpr int kDockedPaneWidth = 250;

} // namespace

AddinPaneBars::AddinPaneBars(frame::MainFrame& frame) : frame_(frame) {}

AddinPaneBars::~AddinPaneBars()
{
    while (!hosts_.empty())
        RemoveAddinPane(hosts_.begin()->first);
}

bool AddinPaneBars::CreateAddinPane(const std::wstring& name, UINT& id)
{
    id = g_nextPaneId++;
    auto host = std::make_unique<AddinWindowHost>();
    if (!host->Widget())
        return false;
    frame::PaneDocking& panes = frame_.Panes();
    frame::DockPane* pane = panes.AddPane(id, QString::fromStdWString(name), host->Widget(), Qt::RightDockWidgetArea);
    if (!pane)
        return false;
    pane->setAllowedAreas(Qt::AllDockWidgetAreas);
    hosts_[id] = std::move(host);
    // A new pane starts as a tab on the right edge, not slid open, and opens
    // as wide as the program's own panes.
    panes.SetAutoHide(id, true);
    panes.CancelSlide();
    panes.SetDockedExtent(id, kDockedPaneWidth);
    return true;
}

void AddinPaneBars::RemoveAddinPane(UINT id)
{
    auto found = hosts_.find(id);
    if (found == hosts_.end())
        return;
    frame::PaneDocking& panes = frame_.Panes();
    if (panes.SlidingPane() == id)
        panes.CancelSlide();
    // The host window goes first, and the add-in's window with it, as the pane's child.
    std::unique_ptr<AddinWindowHost> host = std::move(found->second);
    hosts_.erase(found);
    host.reset();
    panes.RemovePane(id);
}

bool AddinPaneBars::HasPane(UINT id) const
{
    return frame_.Panes().Pane(id) != nullptr;
}

bool AddinPaneBars::IsPaneShown(UINT id) const
{
    return frame_.Panes().IsPaneShown(id);
}

void AddinPaneBars::ShowPane(UINT id, bool show)
{
    frame::PaneDocking& panes = frame_.Panes();
    if (!show && panes.SlidingPane() == id)
        panes.CancelSlide();
    panes.ShowPane(id, show);
}

std::wstring AddinPaneBars::PaneTitle(UINT id) const
{
    frame::DockPane* pane = frame_.Panes().Pane(id);
    return pane ? pane->windowTitle().toStdWString() : std::wstring();
}

void AddinPaneBars::SetPaneTitle(UINT id, const std::wstring& title)
{
    frame::PaneDocking& panes = frame_.Panes();
    frame::DockPane* pane = panes.Pane(id);
    if (!pane)
        return;
    const QString text = QString::fromStdWString(title);
    pane->SetTitle(text);
    if (frame::SideTab* tab = panes.Strip(pane->HomeArea())->Tab(id)) {
        tab->setText(text);
        tab->setToolTip(text);
    }
}

HWND AddinPaneBars::PaneContent(UINT id) const
{
    if (auto found = hosts_.find(id); found != hosts_.end())
        return found->second->Content();
    frame::DockPane* pane = frame_.Panes().Pane(id);
    return pane ? win::WindowOfWidget(pane->widget()) : nullptr;
}

bool AddinPaneBars::SetPaneContent(UINT id, HWND window)
{
    // A built-in pane always shows its own content.
    auto found = hosts_.find(id);
    return found != hosts_.end() && found->second->SetContent(window);
}

void AddinPaneBars::SetPaneImage(UINT id, const std::wstring& path)
{
    frame::CommandEntry& entry = frame_.Commands().FindOrCreate(id);
    const QPixmap picture(QString::fromStdWString(path));
    if (path.empty() || picture.isNull())
        return;
    entry.icon = QIcon(picture);
    frame::PaneDocking& panes = frame_.Panes();
    if (frame::DockPane* pane = panes.Pane(id)) {
        pane->setWindowIcon(entry.icon);
        if (frame::SideTab* tab = panes.Strip(pane->HomeArea())->Tab(id))
            tab->setIcon(entry.icon);
    }
}

void AddinPaneBars::ActivatePane(UINT id)
{
    frame::PaneDocking& panes = frame_.Panes();
    frame::DockPane* pane = panes.Pane(id);
    if (!pane)
        return;
    panes.ShowPane(id, true);
    if (pane->IsAutoHidden())
        panes.SetAutoHide(id, false);
}

} // namespace rux::shell

/*
 * Creates and activates projects, and passes their changes and its own to one optional listener.
 */
#include "peers/msproject/objects/ProjectSession.h"

namespace rux::msproject {

const std::shared_ptr<ProjectModel>& ProjectSession::AddNew()
{
    // The counter starts at 0, so the first name is Project1.
    auto project = std::make_shared<ProjectModel>(L"Project" + std::to_wstring(++made_));
    project->SetChanged([this] { Changed(); });
    projects_.push_back(project);
    active_ = project;
    // Called last, so the listener already finds the project active.
    Changed();
    return projects_.back();
}

void ProjectSession::SetVisible(bool visible)
{
    visible_ = visible;
    Changed();
}

void ProjectSession::Changed() const
{
    if (changed_)
        changed_();
}

} // namespace rux::msproject

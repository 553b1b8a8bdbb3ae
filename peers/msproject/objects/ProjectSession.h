#pragma once
// What the project program holds open: its projects, the active one and
// whether its window is shown. The window listens for changes.

#include "peers/msproject/model/ProjectModel.h"

#include <functional>
#include <memory>
#include <vector>

namespace rux::msproject {

class ProjectSession {
public:
    // A new empty project named "Project<n>", made the active one.
    const std::shared_ptr<ProjectModel>& AddNew();
    const std::vector<std::shared_ptr<ProjectModel>>& Projects() const { return projects_; }
    std::shared_ptr<ProjectModel> Active() const { return active_; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    // Called when a project was added or changed, or the program was shown or hidden.
    void SetChanged(std::function<void()> changed) { changed_ = std::move(changed); }

private:
    void Changed() const;

    std::vector<std::shared_ptr<ProjectModel>> projects_;
    std::shared_ptr<ProjectModel> active_;
    bool visible_ = false;
    int made_ = 0;
    std::function<void()> changed_;
};

} // namespace rux::msproject

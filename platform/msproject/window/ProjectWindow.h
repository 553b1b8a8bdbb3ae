#pragma once
// The project program's window: the active project as a tree table, one row
// per task indented by its outline, with its dates, duration, completion,
// priority, predecessors and resources. It follows the session: changes are
// gathered and shown once the event loop runs again.

#include <QMainWindow>

#include <memory>

class QTreeWidget;

namespace rux::msproject {

class ProjectSession;

class ProjectWindow : public QMainWindow {
public:
    explicit ProjectWindow(std::shared_ptr<ProjectSession> session);
    ~ProjectWindow() override;

    // Rebuilds the table from the active project now.
    void Refresh();
    QTreeWidget* Table() const { return table_; }

private:
    void ScheduleRefresh();
    void SaveAs();

    std::shared_ptr<ProjectSession> session_;
    QTreeWidget* table_ = nullptr;
    bool refreshPending_ = false;
};

} // namespace rux::msproject

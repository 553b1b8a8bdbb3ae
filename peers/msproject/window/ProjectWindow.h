#pragma once
// The project program's window: the active project as a tree table, one row
// per task indented by its outline, with its dates, duration, completion,
// priority, predecessors and resources. It follows the session: changes are
// gathered and shown once the event loop runs again; while calls keep changing
// a large project, the table is rebuilt at most once in four times as long as
// its last rebuild took, so rebuilding takes at most a fifth of the time.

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
    void Rebuild();
    void SaveAs();

    std::shared_ptr<ProjectSession> session_;
    QTreeWidget* table_ = nullptr;
    bool refreshPending_ = false;
    qint64 lastRefreshMilliseconds_ = 0;
};

} // namespace rux::msproject

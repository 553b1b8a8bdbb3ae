/*
 * Draws the session's active project as a tree and saves it as XML on request. A change in the
 * session runs the callback set in the constructor, which starts at most one timer; when that
 * fires, the tree is thrown away and built again from the model. The time each timed rebuild took
 * sets the wait before the next. No item outlives a rebuild, so nothing may keep a pointer to one.
 */
#include "peers/msproject/window/ProjectWindow.h"

#include "peers/msproject/model/ProjectXml.h"
#include "peers/msproject/objects/ProjectSession.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace rux::msproject {

namespace {

// A rebuild waits this many times as long as the last one took, up to the most.
constexpr qint64 kRefreshSpacingFactor = 4;
constexpr qint64 kMostRefreshSpacingMilliseconds = 2000;

QString DayText(double oleDate)
{
    if (oleDate == 0 || !std::isfinite(oleDate))
        return {};
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(oleDate))).toString(Qt::ISODate);
}

QString DaysText(double minutes)
{
    return QString::number(minutes / 1440.0, 'g', 6) + QStringLiteral(" d");
}

// The order must match the header labels set in the constructor. The row must exist, as its task
// is read unchecked.
QStringList RowTexts(const ProjectModel& project, long row, const std::wstring& predecessors)
{
    const ProjectTask& task = *project.TaskAt(row);
    return {QString::number(row),
            QString::fromStdWString(task.name),
            DaysText(task.durationMinutes),
            DayText(task.startDay),
            DayText(task.finishDay),
            QString::number(task.percentComplete) + QLatin1Char('%'),
            QString::number(task.priority),
            QString::fromStdWString(predecessors),
            QString::fromStdWString(task.resourceNames)};
}

} // namespace

ProjectWindow::ProjectWindow(std::shared_ptr<ProjectSession> session) : session_(std::move(session))
{
    table_ = new QTreeWidget(this);
    table_->setHeaderLabels({tr("ID"), tr("Task Name"), tr("Duration"), tr("Start"), tr("Finish"), tr("% Complete"),
                             tr("Priority"), tr("Predecessors"), tr("Resource Names")});
    table_->setRootIsDecorated(true);
    table_->setUniformRowHeights(true);
    table_->setAlternatingRowColors(true);
    setCentralWidget(table_);
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("Save &As XML…"), this, &ProjectWindow::SaveAs);
    file->addAction(tr("&Close"), this, &QWidget::close);
    resize(1000, 560);
    session_->SetChanged([this] { ScheduleRefresh(); });
    // The first build sets no spacing: the first change shows at the event loop's next pass.
    Rebuild();
}

ProjectWindow::~ProjectWindow()
{
    // The callback holds a bare pointer to this window, and the session is shared and may live
    // longer.
    session_->SetChanged(nullptr);
}

void ProjectWindow::ScheduleRefresh()
{
    if (refreshPending_)
        return;
    refreshPending_ = true;
    // After a rebuild of 30 ms the wait is 120 ms; after 800 ms it would be 3200 and is cut to
    // 2000.
    const qint64 spacing = std::min(kRefreshSpacingFactor * lastRefreshMilliseconds_, kMostRefreshSpacingMilliseconds);
    QTimer::singleShot(std::chrono::milliseconds(spacing), this, [this] { Refresh(); });
}

void ProjectWindow::Refresh()
{
    // Cleared before the rebuild, so that a change reported during it schedules another.
    refreshPending_ = false;
    QElapsedTimer took;
    took.start();
    Rebuild();
    lastRefreshMilliseconds_ = took.elapsed();
}

void ProjectWindow::Rebuild()
{
    setVisible(session_->Visible() || isVisible());
    table_->clear();
    const std::shared_ptr<ProjectModel> project = session_->Active();
    setWindowTitle(project ? tr("RuxProject - %1").arg(QString::fromStdWString(project->Name())) : tr("RuxProject"));
    if (!project)
        return;
    std::unordered_map<long, std::wstring> predecessors; // successor uid -> rows
    for (const ProjectLink& link : project->Links()) {
        std::wstring& rows = predecessors[link.successorUid];
        rows += (rows.empty() ? L"" : L";") + std::to_wstring(project->RowOf(link.predecessorUid));
    }
    std::vector<QTreeWidgetItem*> parents; // parents[k]: the last item at level k + 1
    for (long row = 1; row <= project->Count(); ++row) {
        const ProjectTask& task = *project->TaskAt(row);
        const auto level = static_cast<std::size_t>(std::max(task.level, 1));
        // Drops items at this level or deeper, leaving the parent last. For levels 1, 2, 3, 2 the
        // fourth row keeps only the first item. Taking the minimum also keeps a skipped level from
        // adding null parents.
        parents.resize(std::min(parents.size(), level - 1));
        const QStringList texts = RowTexts(*project, row, predecessors[task.uid]);
        auto* item = parents.empty() ? new QTreeWidgetItem(table_, texts) : new QTreeWidgetItem(parents.back(), texts);
        parents.push_back(item);
    }
    table_->expandAll();
    table_->header()->resizeSections(QHeaderView::ResizeToContents);
}

void ProjectWindow::SaveAs()
{
    // Holding the project keeps it alive while the dialog runs its own event loop, even if another
    // becomes active.
    const std::shared_ptr<ProjectModel> project = session_->Active();
    if (!project)
        return;
    const QString file = QFileDialog::getSaveFileName(this, tr("Save As XML"),
                                                      QString::fromStdWString(project->Name()) + QStringLiteral(".xml"),
                                                      tr("XML files (*.xml)"));
    if (file.isEmpty())
        return;
    std::string error;
    if (!SaveProjectXml(*project, file.toStdString(), error))
        QMessageBox::warning(
            this, tr("RuxProject"),
            tr("The project could not be saved to \"%1\": %2").arg(file, QString::fromStdString(error)));
}

} // namespace rux::msproject

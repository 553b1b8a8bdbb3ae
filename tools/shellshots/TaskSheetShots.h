#pragma once
// Pictures of the task properties sheet on a task of the open project.

#include <QDir>

struct IGanttChartControl;

namespace rux::shell {
class RuxGanttDisplayApplication;
}

// Opens Task > Properties on the task of that name and saves task-properties.png
// (the General page) and task-predecessors.png (the Predecessors page with the
// task list of its new row open) into folder; false when one could not be saved.
bool SaveTaskSheetShots(rux::shell::RuxGanttDisplayApplication& central, const wchar_t* taskName, const QDir& folder);

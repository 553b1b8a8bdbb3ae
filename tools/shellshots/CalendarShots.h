#pragma once
// Pictures of the calendar and resource pool pages of the parameters sheet and
// of the week template editor, on the open document's chart control.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"

#include <QDir>
#include <QWidget>

// Saves parameters-calendar.png, week-template.png and resource-pool.png into
// folder; false when one could not be saved. The document is left as it was.
bool SaveCalendarShots(QWidget& owner, IGanttChartControl& chart, const QDir& folder);

#pragma once
// Pictures of the Excel task import and of the cell type dialog, as a user meets them.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"

#include <QDir>
#include <QWidget>

// Saves excel-task-import.png (a workbook's tasks with the column of predecessors
// chosen) and cell-type.png (a date cell's type and format) into folder; false when one could not be saved.
bool SaveExcelShots(IGanttChartControl& chart, QWidget& owner, const QDir& folder);

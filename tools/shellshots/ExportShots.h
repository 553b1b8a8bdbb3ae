#pragma once
// Pictures of what the export commands write: the chart's page of picture
// tiles and the workbook as a web page, each drawn as a browser would lay out
// the page, from the files written into the folder's "export" folder.

#include <QDir>

struct IGanttChartControl;

// Saves export-image.png and export-book.png into folder and leaves the files
// the chart control wrote in folder/export; false when one could not be made.
bool SaveExportShots(IGanttChartControl& chart, const QDir& folder);

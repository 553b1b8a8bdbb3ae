#pragma once
// What the template bar needs of the program around it: the chart control of
// the open document, whether a document is open, what a template export
// writes through, the ink note's background and the main window. The shell
// implements it; tests put a small stand-in in its place.

#include "app/taskui/templates/TemplateExport.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/base/WinHandles.h"

#include <string>

namespace rux::templates {

class TemplateBarHost {
public:
    virtual ~TemplateBarHost() = default;
    // The chart control, or null; not owned.
    virtual IGanttChartControl* ChartControl() = 0;
    // Whether the current adapter has a document open.
    virtual bool DocumentOpen() = 0;
    // The adapters, the document and the save notice of an export.
    virtual ExportSite SiteOfExport() = 0;
    // Hands a picture to the task note's ink control; nothing happens without a main window or note pane.
    virtual void SetNotesBackground(const std::wstring& path) = 0;
    // The main window in the window layer (where the timeline pane is looked for), or null.
    virtual HWND MainWindow() = 0;
};

} // namespace rux::templates

#pragma once
// What the parameters sheet shares with its pages: the open document's chart
// control and the central object behind it, and the flags the calendar page
// raises so that the sheet reschedules every task and marks the document
// modified. The sheet owns one for its whole life and hands every page a
// reference at construction; the chart control is filled in before the
// sheet's window shows.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

namespace rux::options {

struct ParametersSheetContext {
    // The document's chart control: parameters, fonts, calendars and the pool.
    CComPtr<IGanttChartControl> chart;
    // The central object: GetIsDocOpen and the add-ins' parameter panes.
    CComPtr<IApplication> application;
    // The central object's document: RefreshTasks, the pool link, IsModified.
    CComPtr<IDocumentData> document;
    // The current adapter (FileIsNew, FileName: the document's path); null without one.
    CComPtr<IGanttAdapter> adapter;
    // True while the program runs on its own, not connected to a host application.
    bool standalone = true;
    // Set by the calendar page whenever it changes a calendar, a working day or
    // the default calendar; cleared when the sheet is made, read by its apply step.
    bool calendarChanged = false;
    // Set by the calendar page only when it has really changed the calendars or
    // the default calendar (calendarChanged also rises when the page fills its
    // boxes); whichever way the sheet closes, the document is then marked
    // modified, so that a close asks before the change is lost.
    bool documentChanged = false;
};

} // namespace rux::options

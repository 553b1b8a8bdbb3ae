/*
 * Keeps one table that ties each class id and its ProgIDs to the factory that builds the class,
 * and registers that table for the running process on request.
 */
#include "chart/control/module/ChartClasses.h"

#include "chart/control/chartcontrol/RuxGanttChartControl.h"
#include "chart/control/ganttpane/RuxGanttChartPane.h"
#include "chart/control/splitter/RuxSplitter.h"
#include "chart/control/timeline/RuxTimelinePane.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/objects/ClassFactory.h"

namespace rux::control {

ClassObjectTable& ChartClasses()
{
    // Built on the first call; returning a reference keeps registration and lookup on this one
    // object.
    static ClassObjectTable table{
        {{CLSID_GanttChartControl, L"GanttChartControl Class", L"RuxGanttChart2.Control.1", L"RuxGanttChart2.Control"},
         &CreateClassObject<ClassFactory<RuxGanttChartControl>>},
        {{CLSID_GanttChartPane, L"GanttChartPane Class", L"RuxGanttChart2.GanttChartPane.1",
          L"RuxGanttChart2.GanttChartPane"},
         &CreateClassObject<ClassFactory<RuxGanttChartPane>>},
        {{CLSID_TimelinePane, L"TimelinePane Class", L"RuxGanttChart2.TimelinePane.1", L"RuxGanttChart2.TimelinePane"},
         &CreateClassObject<ClassFactory<RuxTimelinePane>>},
        {{CLSID_Splitter, L"Splitter Class", L"RuxGanttChart2.Splitter.1", L"RuxGanttChart2.Splitter"},
         &CreateClassObject<ClassFactory<RuxSplitter>>},
    };
    return table;
}

HRESULT RegisterChartClassesInProcess()
{
    // The static initialiser runs once even with concurrent callers, and later calls get the first
    // result again, a failure included. Class objects are registered only if RegisterInprocServer
    // succeeded.
    static const HRESULT result = [] {
        const HRESULT registered = ChartClasses().RegisterInprocServer();
        return FAILED(registered) ? registered
                                  : ChartClasses().RegisterClassObjects(CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE);
    }();
    return result;
}

} // namespace rux::control

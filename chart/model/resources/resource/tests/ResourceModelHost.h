#pragma once
// A stand-in for the chart control in resource tests: the task tree host of
// the model's test support, plus a resource collection and two calendars,
// wired as the control wires them (the tree's recording sinks also receive
// the resource notifications; "Standard" is the default calendar).

#include "chart/model/calendars/RuxCalendars.h"
#include "chart/model/core/tests/TaskTreeHost.h"
#include "chart/model/resources/resource/RuxResources.h"
#include "chart/model/tasks/task/RuxTask.h"

#include <string>

namespace rux::model {

class ResourceModelHost : public ComObject<IUnknown> {
public:
    static CComPtr<ResourceModelHost> Create();
    ~ResourceModelHost() override;

    CComPtr<TaskTreeHost> treeHost = TaskTreeHost::Create();
    RuxResources resources{static_cast<IUnknown*>(this)};
    CComPtr<RuxCalendars> calendars = MakeComObject<RuxCalendars>();
    CComPtr<ICalendar> standard, night;

    RecordingModelSinks& Sinks() { return treeHost->sinks; }
    RuxTaskTree& Tree() { return treeHost->tree; }
    // A new task appended in the tree (under parent when given), made as ITasks::Add makes it but
    // without undo or events; it holds the resources and is entered as unassigned work.
    CComPtr<RuxTask> AddTask(const wchar_t* name, RuxTask* parent = nullptr);
    // A resource added through IResources::Add; fails the test when the add fails.
    CComPtr<IResource> AddResource(const wchar_t* name);
    CComPtr<ITaskResource> Assign(ITask* task, IResource* resource);

private:
    ResourceModelHost();
};

inline CComBSTR Bstr(const wchar_t* text)
{
    return CComBSTR(text);
}

LONG IdOf(IResource* resource);
LONG IdOf(ITask* task);
std::wstring TextOf(BSTR text);

} // namespace rux::model

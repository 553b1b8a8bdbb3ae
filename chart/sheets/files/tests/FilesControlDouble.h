/*
 * Joins three roles in one object: the chart control that file code queries, the owner that the
 * calendars call, and the owner that the resource pool calls. All three work on the same model and
 * pool, so a test can check what a load changed directly through the public members.
 */
#pragma once
// A chart control for the file tests: a real model (tasks, resources, two
// calendars "Standard" and "Night", the resource pool) whose calendar and
// pool members reach the real files through the owner interfaces, as the
// control wires them.

#include "chart/control/ganttpane/tests/ChartControlStubs.h"
#include "chart/model/calendars/CalendarsOwner.h"
#include "chart/model/pool/RuxResourcesPool.h"
#include "chart/model/resources/resource/tests/ResourceModelHost.h"

namespace rux::sheets {

class FilesControlDouble : public ComObject<rux::control::ChartControlStubs>,
                           public rux::model::CalendarsOwner,
                           public rux::model::ResourcesPoolOwner {
public:
    FilesControlDouble();
    ~FilesControlDouble() override;

    // Created by its initializer, so it exists before the constructor body reads the standard
    // calendar from it and sets the owner.
    CComPtr<rux::model::ResourceModelHost> model = rux::model::ResourceModelHost::Create();
    CComPtr<rux::model::RuxResourcesPool> pool = MakeComObject<rux::model::RuxResourcesPool>();
    CComPtr<ICalendar> defaultCalendar;
    // Starts null, which the getter reports as S_OK with no task.
    CComPtr<ITask> selectedTask;

    HRESULT get_Calendars(ICalendars** calendars) override;
    HRESULT get_DefaultCalendar(ICalendar** calendar) override;
    HRESULT put_DefaultCalendar(ICalendar* calendar) override;
    HRESULT get_ResourcesPool(IResourcesPool** pool) override;
    HRESULT get_TaskTree(ITaskTree** tree) override;
    HRESULT get_Resources(IResources** resources) override;
    HRESULT get_SelectedTask(ITask** task) override;
    // This and the next member return a failure code and leave their out-parameters untouched, so
    // a caller must not read them.
    HRESULT get_ViewAsResourceCost(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT GetTaskTreeItemBounds(ITask*, LONG*, LONG*) override { return E_NOTIMPL; }

    void GetDefaultWorkingPeriod(int index, double* start, double* end) override;
    HRESULT ImportCalendarXml(BSTR calendarName, BSTR fileName, BSTR* errorText, ICalendars* calendars) override;
    HRESULT ExportCalendarXml(BSTR fileName, ICalendar* calendar) override;
    HRESULT ReadCalendarNameXml(BSTR fileName, BSTR* errorText, BSTR* calendarName) override;

    // Borrowed pointer: unlike get_Resources, no reference is added, so the caller must not
    // release it and may use it only while the model lives.
    IResources* PoolResources() override { return &model->resources; }
    HRESULT LoadResourcesPoolXml(BSTR fileName, IResources* resources) override;
    HRESULT MergeResourcesPoolXml(BSTR fileName, IResources* resources) override;
    HRESULT SaveResourcesPoolXml(BSTR fileName, IResources* resources) override;
};

} // namespace rux::sheets

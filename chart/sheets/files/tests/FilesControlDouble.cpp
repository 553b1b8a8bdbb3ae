/*
 * Answers the chart's property getters from one in-memory model and passes the calendar and pool
 * file calls on to the real readers and writers. The constructor registers the object as owner of
 * the model's calendars and of the pool, so their file requests come back here and go on to the
 * free function of the same name. The destructor takes both registrations back.
 */
#include "chart/sheets/files/tests/FilesControlDouble.h"

#include "chart/sheets/files/CalendarFiles.h"
#include "chart/sheets/files/PoolFiles.h"

namespace rux::sheets {

namespace {

// Hands out a pointer by the COM rule: the caller gets a reference of its own and must release it.
// A null value still gives S_OK, with a null result.
template <class T>
HRESULT Give(T* value, T** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = value;
    if (value != nullptr)
        value->AddRef();
    return S_OK;
}

} // namespace

FilesControlDouble::FilesControlDouble()
{
    defaultCalendar = model->standard;
    model->calendars->SetOwner(this);
    pool->SetOwner(this);
}

FilesControlDouble::~FilesControlDouble()
{
    // The model and the pool are reference-counted and may outlive this object, so their pointers
    // back to it are cleared first.
    model->calendars->SetOwner(nullptr);
    pool->SetOwner(nullptr);
}

HRESULT FilesControlDouble::get_Calendars(ICalendars** calendars)
{
    return Give<ICalendars>(model->calendars, calendars);
}
HRESULT FilesControlDouble::get_DefaultCalendar(ICalendar** calendar)
{
    return Give<ICalendar>(defaultCalendar, calendar);
}
HRESULT FilesControlDouble::put_DefaultCalendar(ICalendar* calendar)
{
    defaultCalendar = calendar;
    return S_OK;
}
HRESULT FilesControlDouble::get_ResourcesPool(IResourcesPool** out)
{
    return Give<IResourcesPool>(pool, out);
}
HRESULT FilesControlDouble::get_TaskTree(ITaskTree** tree)
{
    return Give<ITaskTree>(&model->Tree(), tree);
}
HRESULT FilesControlDouble::get_Resources(IResources** resources)
{
    return Give<IResources>(&model->resources, resources);
}
HRESULT FilesControlDouble::get_SelectedTask(ITask** task)
{
    return Give<ITask>(selectedTask, task);
}

// Times are fractions of a day: index 0 is 8:00 to 12:00, index 1 is 14:00 to 18:00, and another
// index gives an empty period from 0 to 0.
void FilesControlDouble::GetDefaultWorkingPeriod(int index, double* start, double* end)
{
    *start = index == 0 ? 8.0 / 24 : index == 1 ? 14.0 / 24 : 0;
    *end = index == 0 ? 12.0 / 24 : index == 1 ? 18.0 / 24 : 0;
}

HRESULT FilesControlDouble::ImportCalendarXml(BSTR calendarName, BSTR fileName, BSTR* errorText, ICalendars* calendars)
{
    // The sheets:: qualifier picks the free function; the bare name would find this member, which
    // would then call itself.
    return sheets::ImportCalendarXml(calendarName, fileName, errorText, calendars);
}
HRESULT FilesControlDouble::ExportCalendarXml(BSTR fileName, ICalendar* calendar)
{
    return sheets::ExportCalendarXml(fileName, calendar);
}
HRESULT FilesControlDouble::ReadCalendarNameXml(BSTR fileName, BSTR* errorText, BSTR* calendarName)
{
    return sheets::ReadCalendarNameXml(fileName, errorText, calendarName);
}
HRESULT FilesControlDouble::LoadResourcesPoolXml(BSTR fileName, IResources* resources)
{
    return sheets::LoadResourcesPoolXml(this, fileName, resources);
}
HRESULT FilesControlDouble::MergeResourcesPoolXml(BSTR fileName, IResources* resources)
{
    return sheets::MergeResourcesPoolXml(this, fileName, resources);
}
HRESULT FilesControlDouble::SaveResourcesPoolXml(BSTR fileName, IResources* resources)
{
    return sheets::SaveResourcesPoolXml(this, fileName, resources);
}

} // namespace rux::sheets

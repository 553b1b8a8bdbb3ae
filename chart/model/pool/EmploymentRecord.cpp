/*
 * Copies the values of a record from and to an IEmployment. Both directions chain their calls with
 * ||, so the first failure skips the remaining calls and its HRESULT is returned. Nothing is
 * rolled back: after a failure the receiving side holds a mix of new and old values.
 */
#include "chart/model/pool/EmploymentRecord.h"

namespace rux::model {

// If get_TaskName fails, the six values before it are already new, while the flags and the unit
// are still the old ones.
HRESULT EmploymentRecord::ReadFrom(IEmployment* employment)
{
    // The getters write over the texts' pointers.
    documentGuid.Empty();
    taskName.Empty();
    taskTabletData.Empty();
    HRESULT hr = S_OK;
    if (FAILED(hr = employment->get_ID(&id)) || FAILED(hr = employment->get_DocumentGuid(&documentGuid)) ||
        FAILED(hr = employment->get_TaskID(&taskId)) || FAILED(hr = employment->get_StartDate(&startDate)) ||
        FAILED(hr = employment->get_EndDate(&endDate)) || FAILED(hr = employment->get_Duration(&duration)) ||
        FAILED(hr = employment->get_TaskName(&taskName)) ||
        FAILED(hr = employment->get_TaskTabletData(&taskTabletData)) ||
        FAILED(hr = employment->get_BitmappedTask(&bitmappedTask)) ||
        FAILED(hr = employment->get_FilteredTask(&filteredTask)) || FAILED(hr = employment->get_Unit(&unit)))
        return hr;
    return S_OK;
}

// A refused end date leaves the ID, document GUID, task ID and start date already changed in the
// target.
HRESULT EmploymentRecord::WriteTo(IEmployment* employment) const
{
    HRESULT hr = S_OK;
    if (FAILED(hr = employment->put_ID(id)) || FAILED(hr = employment->put_DocumentGuid(documentGuid)) ||
        FAILED(hr = employment->put_TaskID(taskId)) || FAILED(hr = employment->put_StartDate(startDate)) ||
        FAILED(hr = employment->put_EndDate(endDate)) || FAILED(hr = employment->put_Duration(duration)) ||
        FAILED(hr = employment->put_TaskName(taskName)) ||
        FAILED(hr = employment->put_TaskTabletData(taskTabletData)) ||
        FAILED(hr = employment->put_BitmappedTask(bitmappedTask)) ||
        FAILED(hr = employment->put_FilteredTask(filteredTask)) || FAILED(hr = employment->put_Unit(unit)))
        return hr;
    return S_OK;
}

} // namespace rux::model

#pragma once
// The values of one employment record, with the initial values of a new
// record: the record itself holds them, and code that takes records out and
// puts them back (the undo of a resource deletion, the pool file) copies them.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::model {

struct EmploymentRecord {
    LONG id = 0;
    LONG taskId = 0;
    DATE startDate = 0;
    DATE endDate = 0;
    DOUBLE duration = 0;
    CComBSTR documentGuid{L""};
    CComBSTR taskName;
    CComBSTR taskTabletData;
    // The two flags side by side: a large project holds a record per task.
    VARIANT_BOOL bitmappedTask = VARIANT_FALSE;
    VARIANT_BOOL filteredTask = VARIANT_FALSE;
    LONG unit = 100;

    // Reads the eleven values through the getters; stops at the first failure and returns it.
    HRESULT ReadFrom(IEmployment* employment);
    // Writes them through the puts in the order ID, DocumentGuid, TaskID, StartDate, EndDate,
    // Duration, TaskName, TaskTabletData, BitmappedTask, FilteredTask, Unit; stops at the first failure.
    HRESULT WriteTo(IEmployment* employment) const;
};

} // namespace rux::model

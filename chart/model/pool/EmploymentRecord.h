#pragma once
// The values of one employment record held apart from any collection, for
// code that takes records out and puts them back (the undo of a resource
// deletion, the pool file).

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/oleaut/ComBstr.h"

struct EmploymentRecord {
    LONG id = 0;
    LONG taskId = 0;
    DATE startDate = 0;
    DATE endDate = 0;
    DOUBLE duration = 0;
    CComBSTR documentGuid;
    CComBSTR taskName;
    VARIANT_BOOL bitmappedTask = VARIANT_FALSE;
    CComBSTR taskTabletData;
    VARIANT_BOOL filteredTask = VARIANT_FALSE;
    LONG unit = 0;

    // Reads the eleven values through the getters; stops at the first failure and returns it.
    HRESULT ReadFrom(IEmployment* employment);
    // Writes them through the puts in the order ID, DocumentGuid, TaskID, StartDate, EndDate,
    // Duration, TaskName, TaskTabletData, BitmappedTask, FilteredTask, Unit; stops at the first failure.
    HRESULT WriteTo(IEmployment* employment) const;
};

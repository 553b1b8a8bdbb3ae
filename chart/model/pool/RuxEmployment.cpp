/*
 * Keeps the values of one employment record and tells the collection that holds it, owner_, when a
 * value it searches by changes. Puts of the task ID and document GUID report to the collection;
 * the other puts only store, dates and duration after a range check. The GUID lives either in
 * values_ or in a text shared with other records, and the shared one wins while it is set.
 * Constructors and Renew draw IDs from one counter.
 */
#include "chart/model/pool/RuxEmployment.h"

#include "chart/model/core/BstrCopy.h"
#include "chart/model/core/OutParameters.h"
#include "chart/model/pool/RuxEmployments.h"
#include "platform/oleaut/text/OleDate.h"

#include <new>

namespace rux::model {

namespace {

// The employment counter of the process: every new record takes the next number.
LONG highestEmploymentId = 0;

// The counter wraps instead of overflowing once an ID of LONG_MAX was put.
LONG NextEmploymentId() noexcept
{
    // The sum is unsigned because signed overflow is undefined: after 2147483647 comes
    // -2147483648.
    highestEmploymentId = static_cast<LONG>(static_cast<ULONG>(highestEmploymentId) + 1u);
    return highestEmploymentId;
}

// The values of a new record for that document and task, with the texts given;
// the rest as EmploymentRecord starts them.
EmploymentRecord NewValues(LONG taskId, CComBSTR documentGuid, CComBSTR taskName, CComBSTR taskTabletData) noexcept
{
    return EmploymentRecord{.id = NextEmploymentId(),
                            .taskId = taskId,
                            .documentGuid = std::move(documentGuid),
                            .taskName = std::move(taskName),
                            .taskTabletData = std::move(taskTabletData)};
}

HRESULT CopyText(const CComBSTR& text, BSTR* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = CopyOfBstr(text).Detach();
    return S_OK;
}

} // namespace

RuxEmployment::RuxEmployment()
{
    values_.id = NextEmploymentId();
    // Even the empty initial GUID needs an allocation, so null here means that memory ran out;
    // RuxEmployments::Add turns the exception into E_OUTOFMEMORY.
    if (!values_.documentGuid)
        throw std::bad_alloc();
}

RuxEmployment::RuxEmployment(SharedGuid documentGuid, LONG taskId) noexcept
    : values_(NewValues(taskId, CComBSTR(), CComBSTR(), CComBSTR())), sharedGuid_(std::move(documentGuid))
{
}

LONG RuxEmployment::HighestId() noexcept
{
    return highestEmploymentId;
}

// Reference counts are not read anywhere else; this is the one question that needs one.
bool RuxEmployment::IsHeldOnce()
{
    // Release returns the count that remains, so a single holder gives 1, 2, then 1 again.
    AddRef();
    return Release() == 1;
}

void RuxEmployment::Renew(SharedGuid documentGuid, LONG taskId)
{
    // The new values are complete before the assignment, so moving the old texts out of values_ is
    // sound. The owner and slot are left to Append.
    values_ = NewValues(taskId, CComBSTR(), std::move(values_.taskName), std::move(values_.taskTabletData));
    sharedGuid_ = std::move(documentGuid);
    rekeyed_ = 0;
}

HRESULT RuxEmployment::get_ID(LONG* id)
{
    return WriteOut(values_.id, id);
}

HRESULT RuxEmployment::put_ID(LONG id)
{
    values_.id = id;
    // With the counter at 12, putting 50 makes the next new record 51; putting 7 changes nothing.
    if (id > highestEmploymentId)
        highestEmploymentId = id;
    return S_OK;
}

HRESULT RuxEmployment::get_DocumentGuid(BSTR* guid)
{
    if (guid == nullptr)
        return E_POINTER;
    *guid = CopyOfBstr(DocumentGuid()).Detach();
    return S_OK;
}

HRESULT RuxEmployment::put_DocumentGuid(BSTR guid)
{
    // Compared first, since the next lines replace the text that DocumentGuid() returns.
    const bool same = SameBytes(DocumentGuid(), guid);
    values_.documentGuid = CopyOfBstr(guid);
    // DocumentGuid() prefers the shared text and would hide the new one. Only this record's hold
    // is dropped.
    sharedGuid_.reset();
    // The index is keyed by task ID alone, so a new GUID only needs the note: after a change in
    // slot 3, kept records from slot 3 on are looked up again.
    if (owner_ != nullptr && !same)
        owner_->NoteRekeyed(this);
    return S_OK;
}

HRESULT RuxEmployment::get_TaskID(LONG* taskId)
{
    return WriteOut(values_.taskId, taskId);
}

// The collection finds records by task ID, so it hears of the change.
HRESULT RuxEmployment::put_TaskID(LONG taskId)
{
    if (taskId == values_.taskId)
        return S_OK;
    // Unindex finds the entry by the old task ID, so it must run before the store, and Index after
    // it.
    if (owner_ != nullptr)
        owner_->Unindex(this);
    values_.taskId = taskId;
    if (owner_ != nullptr) {
        owner_->Index(this);
        owner_->NoteRekeyed(this);
    }
    return S_OK;
}

HRESULT RuxEmployment::get_StartDate(DATE* date)
{
    return WriteOut(values_.startDate, date);
}

HRESULT RuxEmployment::put_StartDate(DATE date)
{
    // A refused date leaves the earlier one in place; CopyDates ignores the result, so a refresh
    // then goes on with the other values.
    if (!IsOleDateInRange(date))
        return E_INVALIDARG;
    values_.startDate = date;
    return S_OK;
}

HRESULT RuxEmployment::get_EndDate(DATE* date)
{
    return WriteOut(values_.endDate, date);
}

HRESULT RuxEmployment::put_EndDate(DATE date)
{
    if (!IsOleDateInRange(date))
        return E_INVALIDARG;
    values_.endDate = date;
    return S_OK;
}

HRESULT RuxEmployment::get_Duration(DOUBLE* days)
{
    return WriteOut(values_.duration, days);
}

HRESULT RuxEmployment::put_Duration(DOUBLE days)
{
    if (!IsOleSpanInRange(days))
        return E_INVALIDARG;
    values_.duration = days;
    return S_OK;
}

HRESULT RuxEmployment::get_TaskName(BSTR* name)
{
    return CopyText(values_.taskName, name);
}

HRESULT RuxEmployment::put_TaskName(BSTR name)
{
    values_.taskName = CopyOfBstr(name);
    return S_OK;
}

HRESULT RuxEmployment::get_TaskTabletData(BSTR* data)
{
    return data == nullptr ? S_OK : CopyText(values_.taskTabletData, data);
}

HRESULT RuxEmployment::put_TaskTabletData(BSTR data)
{
    values_.taskTabletData = CopyOfBstr(data);
    return S_OK;
}

HRESULT RuxEmployment::get_BitmappedTask(VARIANT_BOOL* bitmapped)
{
    return WriteOut(values_.bitmappedTask, bitmapped);
}

HRESULT RuxEmployment::put_BitmappedTask(VARIANT_BOOL bitmapped)
{
    values_.bitmappedTask = bitmapped;
    return S_OK;
}

HRESULT RuxEmployment::get_FilteredTask(VARIANT_BOOL* filtered)
{
    return WriteOut(values_.filteredTask, filtered);
}

HRESULT RuxEmployment::put_FilteredTask(VARIANT_BOOL filtered)
{
    values_.filteredTask = filtered;
    return S_OK;
}

HRESULT RuxEmployment::get_Unit(LONG* unit)
{
    return WriteOut(values_.unit, unit);
}

HRESULT RuxEmployment::put_Unit(LONG unit)
{
    // Stored without a range check.
    values_.unit = unit;
    return S_OK;
}

} // namespace rux::model

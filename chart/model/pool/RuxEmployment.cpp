#include "RuxEmployment.h"

#include "RuxEmployments.h"
#include "chart/model/core/BstrCopy.h"
#include "chart/model/core/OutParameters.h"

#include <new>

namespace {

// The employment counter of the process: every new record takes the next number.
LONG highestEmploymentId = 0;

// The counter wraps instead of overflowing once an ID of LONG_MAX was put.
LONG NextEmploymentId() noexcept
{
    highestEmploymentId = static_cast<LONG>(static_cast<ULONG>(highestEmploymentId) + 1u);
    return highestEmploymentId;
}

HRESULT CopyText(const CComBSTR& text, BSTR* out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = CopyOfBstr(text).Detach();
    return S_OK;
}

} // namespace

RuxEmployment::RuxEmployment() : id_(NextEmploymentId()), documentGuid_(L"")
{
    if (!documentGuid_)
        throw std::bad_alloc();
}

LONG RuxEmployment::HighestId() noexcept { return highestEmploymentId; }

HRESULT RuxEmployment::get_ID(LONG* id) { return WriteOut(id_, id); }

HRESULT RuxEmployment::put_ID(LONG id)
{
    id_ = id;
    if (id > highestEmploymentId)
        highestEmploymentId = id;
    return S_OK;
}

HRESULT RuxEmployment::get_DocumentGuid(BSTR* guid) { return CopyText(documentGuid_, guid); }

HRESULT RuxEmployment::put_DocumentGuid(BSTR guid)
{
    documentGuid_ = CopyOfBstr(guid);
    return S_OK;
}

HRESULT RuxEmployment::get_TaskID(LONG* taskId) { return WriteOut(taskId_, taskId); }

// The collection finds records by task ID, so it hears of the change.
HRESULT RuxEmployment::put_TaskID(LONG taskId)
{
    if (taskId == taskId_)
        return S_OK;
    if (owner_ != nullptr)
        owner_->Unindex(this);
    taskId_ = taskId;
    if (owner_ != nullptr)
        owner_->Index(this);
    return S_OK;
}

HRESULT RuxEmployment::get_StartDate(DATE* date) { return WriteOut(startDate_, date); }

HRESULT RuxEmployment::put_StartDate(DATE date)
{
    startDate_ = date;
    return S_OK;
}

HRESULT RuxEmployment::get_EndDate(DATE* date) { return WriteOut(endDate_, date); }

HRESULT RuxEmployment::put_EndDate(DATE date)
{
    endDate_ = date;
    return S_OK;
}

HRESULT RuxEmployment::get_Duration(DOUBLE* days) { return WriteOut(duration_, days); }

HRESULT RuxEmployment::put_Duration(DOUBLE days)
{
    duration_ = days;
    return S_OK;
}

HRESULT RuxEmployment::get_TaskName(BSTR* name) { return CopyText(taskName_, name); }

HRESULT RuxEmployment::put_TaskName(BSTR name)
{
    taskName_ = CopyOfBstr(name);
    return S_OK;
}

HRESULT RuxEmployment::get_TaskTabletData(BSTR* data)
{
    return data == nullptr ? S_OK : CopyText(taskTabletData_, data);
}

HRESULT RuxEmployment::put_TaskTabletData(BSTR data)
{
    taskTabletData_ = CopyOfBstr(data);
    return S_OK;
}

HRESULT RuxEmployment::get_BitmappedTask(VARIANT_BOOL* bitmapped) { return WriteOut(bitmappedTask_, bitmapped); }

HRESULT RuxEmployment::put_BitmappedTask(VARIANT_BOOL bitmapped)
{
    bitmappedTask_ = bitmapped;
    return S_OK;
}

HRESULT RuxEmployment::get_FilteredTask(VARIANT_BOOL* filtered) { return WriteOut(filteredTask_, filtered); }

HRESULT RuxEmployment::put_FilteredTask(VARIANT_BOOL filtered)
{
    filteredTask_ = filtered;
    return S_OK;
}

HRESULT RuxEmployment::get_Unit(LONG* unit) { return WriteOut(unit_, unit); }

HRESULT RuxEmployment::put_Unit(LONG unit)
{
    unit_ = unit;
    return S_OK;
}

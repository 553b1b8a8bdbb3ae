/*
 * Sets one property of a task and puts the former value back on request. Do and DoOnce both run
 * Perform, which finds the task, checks the VARIANT's type, reads the old value if it is wanted,
 * writes the new one and then announces the bit. Read and Write are matching switches over that
 * bit, so a new property needs a case in both and in RequiredType. Undo depends on a Do before it,
 * because only Do keeps the old value.
 */
#include "chart/model/tasks/task/ucModifyTask.h"

#include "chart/model/core/VariantValues.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/TaskUnitLookup.h"

namespace rux::model {

namespace {

// The pointer to member lets notes and tabletData share this code. EditTexts can answer null,
// which is reported before either text is touched.
HRESULT StoreText(RuxTaskProperties& stored, CComBSTR RuxTaskRareTexts::*field, BSTR text)
{
    RuxTaskRareTexts* texts = stored.EditTexts();
    if (texts == nullptr)
        return E_OUTOFMEMORY;
    texts->*field = CopyOfBstr(text);
    return S_OK;
}

} // namespace

ucModifyTask::ucModifyTask(LONG taskId, LONG propertyBit, const VARIANT& newValue)
    : RuxUndoUnit(L"ucModifyTask"), taskId_(taskId), bit_(propertyBit)
{
    // A constructor cannot return the HRESULT, so a failed copy is kept as a VT_ERROR value.
    // RequiredType never asks for VT_ERROR, so Perform later refuses it with E_INVALIDARG for
    // every bit that has a required type.
    if (HRESULT hr = newValue_.Copy(&newValue); FAILED(hr)) {
        newValue_.vt = VT_ERROR;
        newValue_.scode = hr;
    }
}

ucModifyTask::ucModifyTask(LONG taskId, LONG propertyBit, CComVariant&& newValue) noexcept
    : RuxUndoUnit(L"ucModifyTask"), taskId_(taskId), bit_(propertyBit), newValue_(std::move(newValue))
{
}

// VT_EMPTY means that no type is demanded: Perform then skips its check and Write stores nothing.
VARTYPE ucModifyTask::RequiredType(LONG bit) noexcept
{
    switch (bit) {
    case tpName:
    case tpNotes:
    case tpTabletData: return VT_BSTR;
    case tpPriority:
    case tpPercentComplete:
    case tpAppearance:
    case tpDurationUnit: return VT_I4;
    case tpStartDate:
    case tpEndDate:
    case tpDuration: return VT_R8;
    case tpBitmappedTask:
    case tpFiltered:
    case tpCollapsed: return VT_BOOL;
    default: return VT_EMPTY;
    }
}

// Numbers are widened to VT_I4, the type Write expects back: a percentComplete of 40 becomes a
// VT_I4 holding 40, which Write takes from lVal. Color and collapsed state are asked of the task,
// not of its stored properties.
HRESULT ucModifyTask::Read(RuxTask& task, CComVariant& value) const
{
    const RuxTaskProperties& stored = task.Properties();
    switch (bit_) {
    case tpName: value = TextVariant(stored.name); break;
    case tpNotes: value = TextVariant(stored.Texts().notes); break;
    case tpTabletData: value = TextVariant(stored.Texts().tabletData); break;
    case tpPriority: value = CComVariant(static_cast<int>(stored.priority), VT_I4); break;
    case tpPercentComplete: value = CComVariant(static_cast<int>(stored.percentComplete), VT_I4); break;
    case tpAppearance: value = CComVariant(static_cast<int>(task.Appearance().Color()), VT_I4); break;
    case tpDurationUnit: value = CComVariant(static_cast<int>(stored.durationUnit), VT_I4); break;
    case tpStartDate: value = CComVariant(stored.startDate); break;
    case tpEndDate: value = CComVariant(stored.endDate); break;
    case tpDuration: value = CComVariant(stored.duration); break;
    case tpBitmappedTask: value = FlagVariant(stored.bitmappedTask); break;
    case tpFiltered: value = FlagVariant(stored.filtered); break;
    case tpCollapsed: value = FlagVariant(task.GetItemCollapsed()); break;
    default: value.Clear(); break;
    }
    return S_OK;
}

// Takes the union member that belongs to the bit without looking at vt, so the caller must have
// made sure of the type. Properties with an Apply method go through the task; the others are
// stored directly.
HRESULT ucModifyTask::Write(RuxTask& task, const CComVariant& value) const
{
    RuxTaskProperties& stored = task.Properties();
    switch (bit_) {
    case tpName: stored.name = CopyOfBstr(value.bstrVal); return S_OK;
    case tpNotes: return StoreText(stored, &RuxTaskRareTexts::notes, value.bstrVal);
    case tpTabletData: return StoreText(stored, &RuxTaskRareTexts::tabletData, value.bstrVal);
    case tpPriority: return task.ApplyPriority(value.lVal);
    case tpPercentComplete: return task.ApplyPercentComplete(value.lVal);
    case tpAppearance: task.Appearance().StoreColor(value.lVal); return S_OK;
    case tpDurationUnit: return task.ApplyDurationUnit(value.lVal);
    case tpStartDate: task.ApplyStartDate(value.dblVal); return S_OK;
    case tpEndDate: stored.endDate = value.dblVal; return S_OK;
    case tpDuration: stored.duration = value.dblVal; return S_OK;
    case tpBitmappedTask: stored.bitmappedTask = value.boolVal; return S_OK;
    case tpFiltered: stored.filtered = value.boolVal; return S_OK;
    case tpCollapsed: task.ApplyCollapsed(value.boolVal); return S_OK;
    default: return S_OK;
    }
}

HRESULT ucModifyTask::Perform(CComVariant* old)
{
    // The unit keeps the ID and no pointer, so the task is looked up again at every run and may be
    // gone by then.
    RuxTask* task = FindTaskForUnit(taskId_);
    if (task == nullptr)
        return E_INVALIDARG;
    VARTYPE required = RequiredType(bit_);
    // Types are compared, not converted: a priority passed as VT_I2 is refused, although its
    // number would fit into VT_I4.
    if (required != VT_EMPTY && newValue_.vt != required)
        return E_INVALIDARG;
    // The old value waits in a local until the write has succeeded, so a failed Do leaves the
    // oldValue_ of an earlier run as it was.
    CComVariant replaced;
    if (old != nullptr) {
        if (HRESULT hr = Read(*task, replaced); FAILED(hr))
            return hr;
    }
    if (HRESULT hr = Write(*task, newValue_); FAILED(hr))
        return hr;
    if (old != nullptr)
        *old = std::move(replaced);
    // Comes after the write, so that whoever is told reads the new value.
    task->NotifyChanged(bit_, true);
    return S_OK;
}

HRESULT ucModifyTask::Do()
{
    return Perform(&oldValue_);
}

// Leaves oldValue_ alone, so a unit run only this way has nothing for Undo to put back.
HRESULT ucModifyTask::DoOnce()
{
    return Perform(nullptr);
}

HRESULT ucModifyTask::Undo()
{
    RuxTask* task = FindTaskForUnit(taskId_);
    if (task == nullptr)
        return E_INVALIDARG;
    // The old start was valid under the calendar of its time; a later step of the
    // same transaction may have changed the task calendar (an assignment) and is
    // undone only after this one, so the start is not snapped again.
    if (bit_ == tpStartDate && oldValue_.vt == VT_R8)
        task->Properties().startDate = oldValue_.dblVal;
    else if (HRESULT hr = Write(*task, oldValue_); FAILED(hr))
        return hr;
    task->NotifyChanged(bit_, true);
    return S_OK;
}

} // namespace rux::model

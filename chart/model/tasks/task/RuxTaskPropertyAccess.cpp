// The ITask members of the task's own properties: getters read the stored
// values; setters record an undo unit, and none for a value that is unchanged.

#include "chart/model/tasks/task/RuxTask.h"

#include "chart/model/core/OutParameters.h"
#include "chart/model/core/VariantValues.h"
#include "chart/model/tasks/task/TaskScheduleEdits.h"
#include "chart/model/tasks/task/ucModifyTask.h"
#include "chart/model/tasks/task/ucModifyTaskLink.h"
#include "chart/model/tasks/task/ucModifyTaskUserProperty.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "common/files/DocumentBounds.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/VarCompare.h"

#include <string>

namespace rux::model {

namespace {

HRESULT CopyText(const CComBSTR& text, BSTR* out)
{
    if (out == nullptr)
        return E_POINTER;
    return text.CopyTo(out);
}

// The link texts and tablet data answer a null output pointer with S_OK.
HRESULT CopyTextIfWanted(const CComBSTR& text, BSTR* out)
{
    return out == nullptr ? S_OK : text.CopyTo(out);
}

VARIANT_BOOL Flag(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// Compares by the user's locale with no ignore flags, so a change of case alone counts as a
// change. Any answer but VARCMP_EQ, a failure included, reads as different, and the setter then
// records the value.
bool SameText(BSTR left, BSTR right)
{
    return VarBstrCmp(left, right, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
}

// A note a document could not hold would be saved but never read back: it is refused.
HRESULT CheckNoteLength(BSTR notes)
{
    // SysStringLen reads the length stored with the BSTR, so characters behind an embedded null
    // are counted too; a null note is measured as an empty text.
    const std::wstring_view text = notes == nullptr ? std::wstring_view()
                                                    : std::wstring_view(notes, SysStringLen(notes));
    if (rux::common::FitsTextBound(text))
        return S_OK;
    const std::wstring description = L"A note may hold at most " + std::to_wstring(rux::common::kMaxTextLength) +
                                     L" characters; this one has " +
                                     std::to_wstring(rux::common::StoredTextLength(text)) + L".";
    return ReportError(E_INVALIDARG, L"RuxGantt", description.c_str(), ITask::iid);
}

} // namespace

HRESULT RuxTask::RecordChange(RuxTaskProperty bit, CComVariant value)
{
    return RuxUndoManager::Instance().ExecuteNew<ucModifyTask>(id_, bit, std::move(value));
}

HRESULT RuxTask::RecordSchedule(RuxTaskProperty bit, double value, bool onWorkingTime)
{
    return RuxUndoManager::Instance().ExecuteEdit<TaskScheduleEdits>(TaskScheduleEdit{id_, bit, value, onWorkingTime});
}

// The test compares raw VARIANT_BOOL values: with VARIANT_TRUE (-1) stored, a request of 1 is
// unequal and is recorded.
HRESULT RuxTask::RecordFlag(RuxTaskProperty bit, VARIANT_BOOL current, VARIANT_BOOL requested)
{
    if (requested == current)
        return S_OK;
    return RecordChange(bit, FlagVariant(requested));
}

HRESULT RuxTask::RecordText(RuxTaskProperty bit, BSTR current, BSTR requested)
{
    if (SameText(current, requested))
        return S_OK;
    return RecordChange(bit, TextVariant(requested));
}

HRESULT RuxTask::get_UserProperty(SHORT index, BSTR* value)
{
    if (value == nullptr)
        return E_POINTER;
    // An index outside 0..3 must not leave the caller reading an unwritten text.
    if (index < 0 || index >= UserPropertyCount) {
        *value = nullptr;
        return E_INVALIDARG;
    }
    return properties_.Texts().userProperties[static_cast<std::size_t>(index)].CopyTo(value);
}

HRESULT RuxTask::put_UserProperty(SHORT index, BSTR value)
{
    // The range test must come first, because the comparison indexes the array. A bad index such
    // as 4 skips the comparison and goes on to the undo manager, whose result the caller gets.
    if (index >= 0 && index < UserPropertyCount &&
        SameText(properties_.Texts().userProperties[static_cast<std::size_t>(index)], value))
        return S_OK;
    return RuxUndoManager::Instance().ExecuteNew<ucModifyTaskUserProperty>(id_, index, value);
}

HRESULT RuxTask::get_Name(BSTR* name)
{
    return CopyText(properties_.name, name);
}

// The stored name is not compared here: setting the same name again still records a tpName change.
HRESULT RuxTask::put_Name(BSTR name)
{
    return RecordChange(tpName, TextVariant(name));
}

HRESULT RuxTask::get_Priority(RuxPriority* priority)
{
    return WriteOut(static_cast<RuxPriority>(properties_.priority), priority);
}

// The range is not checked here; ApplyPriority, the checked store of the undo units, does that.
HRESULT RuxTask::put_Priority(RuxPriority priority)
{
    if (priority == properties_.priority)
        return S_OK;
    return RecordChange(tpPriority, CComVariant(static_cast<int>(priority), VT_I4));
}

HRESULT RuxTask::get_StartDate(DATE* date)
{
    return WriteOut(properties_.startDate, date);
}

HRESULT RuxTask::get_EndDate(DATE* date)
{
    return WriteOut(properties_.endDate, date);
}

// The answer is working time in days of 24 hours whatever the duration unit is: 8 working hours
// read as 8 / 24, about 0.333, even when the unit is not days.
HRESULT RuxTask::get_Duration(DOUBLE* days)
{
    return WriteOut(properties_.duration, days);
}

HRESULT RuxTask::get_DurationUnit(RuxDurationUnit* unit)
{
    return WriteOut(static_cast<RuxDurationUnit>(properties_.durationUnit), unit);
}

HRESULT RuxTask::put_DurationUnit(RuxDurationUnit unit)
{
    if (unit == properties_.durationUnit)
        return S_OK;
    // Schedule edits carry one double for dates, durations and units alike; a 32-bit enum value
    // fits it exactly. Only the unit is recorded, the stored duration is not converted here.
    return RecordSchedule(tpDurationUnit, static_cast<double>(unit));
}

HRESULT RuxTask::get_PercentComplete(LONG* percent)
{
    return WriteOut(properties_.percentComplete, percent);
}

HRESULT RuxTask::put_PercentComplete(LONG percent)
{
    if (percent == properties_.percentComplete)
        return S_OK;
    return RecordChange(tpPercentComplete, CComVariant(static_cast<int>(percent), VT_I4));
}

// No milestone flag is stored: the state is exactly a duration of 0, so a duration of 0.01 already
// answers VARIANT_FALSE.
HRESULT RuxTask::get_IsMilestone(VARIANT_BOOL* isMilestone)
{
    return WriteOut(Flag(properties_.duration == 0), isMilestone);
}

HRESULT RuxTask::get_Notes(BSTR* notes)
{
    return CopyText(properties_.Texts().notes, notes);
}

HRESULT RuxTask::put_Notes(BSTR notes)
{
    // Runs before the comparison and before an undo unit is made, so a refused note changes
    // neither the stored text nor the undo history.
    if (const HRESULT hr = CheckNoteLength(notes); FAILED(hr))
        return hr;
    return RecordText(tpNotes, properties_.Texts().notes, notes);
}

HRESULT RuxTask::get_Filtered(VARIANT_BOOL* filtered)
{
    return WriteOut(properties_.filtered, filtered);
}

// A parent counts as a summary only while some subtask is not filtered, so changing this flag can
// also switch the parent's GetCost between its subtasks' costs and its own assignments.
HRESULT RuxTask::put_Filtered(VARIANT_BOOL filtered)
{
    return RecordFlag(tpFiltered, properties_.filtered, filtered);
}

HRESULT RuxTask::get_BitmappedTask(VARIANT_BOOL* bitmapped)
{
    return WriteOut(properties_.bitmappedTask, bitmapped);
}

HRESULT RuxTask::put_BitmappedTask(VARIANT_BOOL bitmapped)
{
    return RecordFlag(tpBitmappedTask, properties_.bitmappedTask, bitmapped);
}

HRESULT RuxTask::get_TabletData(BSTR* data)
{
    return CopyTextIfWanted(properties_.Texts().tabletData, data);
}

HRESULT RuxTask::put_TabletData(BSTR data)
{
    return RecordText(tpTabletData, properties_.Texts().tabletData, data);
}

// One undo unit carries all three texts, so they are changed and undone together; nothing is
// compared with the stored link first.
HRESULT RuxTask::CreateLink(BSTR linkName, BSTR link, BSTR linkArguments)
{
    return RuxUndoManager::Instance().ExecuteNew<ucModifyTaskLink>(id_, linkName, link, linkArguments);
}

HRESULT RuxTask::DeleteLink()
{
    CComBSTR empty(L"");
    // Deletion goes through CreateLink and so is an undo unit like any other link change. Its
    // result is not passed on: the caller gets S_OK either way.
    CreateLink(empty, empty, empty);
    return S_OK;
}

HRESULT RuxTask::get_LinkName(BSTR* linkName)
{
    return CopyTextIfWanted(properties_.Texts().linkName, linkName);
}

HRESULT RuxTask::get_Link(BSTR* link)
{
    return CopyTextIfWanted(properties_.Texts().link, link);
}

HRESULT RuxTask::get_LinkArguments(BSTR* linkArguments)
{
    return CopyTextIfWanted(properties_.Texts().linkArguments, linkArguments);
}

HRESULT RuxTask::get_Collapsed(VARIANT_BOOL* collapsed)
{
    return WriteOut(GetItemCollapsed(), collapsed);
}

// The collapsed state is not among the stored properties; the comparison reads it through
// GetItemCollapsed, as the getter does, so both see the same current value.
HRESULT RuxTask::put_Collapsed(VARIANT_BOOL collapsed)
{
    return RecordFlag(tpCollapsed, GetItemCollapsed(), collapsed);
}
} // namespace rux::model

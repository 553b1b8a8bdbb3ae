/*
 * Edits the assignments common to the selected tasks through two maps from resource ID to load.
 * FillGrid reads loaded_ and copies it to edited_, the closing cell editors change edited_
 * together with the grid, and ApplyToTask hands over both maps so that their difference can be
 * written. Cell data holds the resource ID in column 0 and the load in column 2, and the ID -1
 * marks the new row. SetTasks has to run before the dialog opens, because OnInitDialog fills the
 * grid from what it stores.
 */
#include "app/taskui/sheet/TaskResourcesPage.h"

#include "app/taskui/sheet/TaskPropertiesSheet.h"
#include "app/taskui/sheet/TaskSheetTemplates.h"
#include "common/text/TextValues.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/services/DialogServices.h"

using rux::common::ParseInteger;

namespace rux::taskui {

TaskResourcesPage::TaskResourcesPage(TaskPropertiesSheet& owner)
    : TaskGridPage(GridPageTemplate(kTemplateId, L"diResources", L"dirName", L"dirDuration", L"dirResources", kGridId),
                   owner, kGridId)
{
}

void TaskResourcesPage::SetTasks(IEnumTasks* tasks, LONG count, IResources* resources)
{
    tasks_ = tasks;
    count_ = count;
    resources_ = resources;
}

// A load of 50 gives "50"; kMixedLoad, which stands for tasks whose loads differ, gives an empty
// cell.
std::wstring TaskResourcesPage::LoadText(LONG load)
{
    return load == kMixedLoad ? std::wstring() : std::to_wstring(load);
}

bool TaskResourcesPage::OnInitDialog()
{
    TaskSheetPage::OnInitDialog();
    if (Bitmapped())
        EnableItem(kNameId, false);
    changed_ = false;
    const bool grid = InitGrid({Column{L"sResID", 40}, Column{L"sResName", 240}, Column{L"sPercent", 100}});
    TranslateDialog();
    DisableSharedBoxes();
    // With a summary task in the selection the grid gets no rows, not even the new row, so nothing
    // can be assigned.
    if (grid && !AnySummary())
        FillGrid();
    return true;
}

// A task counts as a summary when it has at least one subtask; a task that cannot be read does not
// count.
bool TaskResourcesPage::AnySummary() const
{
    for (LONG index = 0; tasks_ && index < count_; ++index) {
        CComPtr<ITask> task;
        CComPtr<ITasks> subtasks;
        LONG count = 0;
        if (SUCCEEDED(tasks_->Item(index, &task)) && task && SUCCEEDED(task->get_Subtasks(&subtasks)) && subtasks &&
            SUCCEEDED(subtasks->get_Count(&count)) && count != 0)
            return true;
    }
    return false;
}

void TaskResourcesPage::FillGrid()
{
    loaded_.clear();
    if (tasks_)
        ReadCommonAssignments(tasks_, count_, loaded_);
    for (const auto& [id, load] : loaded_) {
        CComPtr<IResource> resource;
        CComBSTR name;
        if (!resources_ || FAILED(resources_->ItemByID(id, &resource)) || !resource ||
            FAILED(resource->get_Name(&name)))
            break;
        // The load goes in as cell data besides its text, so a mixed load is still known although
        // its cell is blank.
        AppendRow(id, name.m_str ? name.m_str : L"", LoadText(load), load);
    }
    AppendNewRow();
    // The whole map is copied, including entries that got no row because the loop stopped early.
    // They are equal in both maps and so do not count as removed.
    edited_ = loaded_;
}

// The load cell of the new row has no editor until a resource is picked there. CloseEditEditor
// relies on this: it would otherwise store a load under the ID -1.
HRESULT TaskResourcesPage::QueryCellEditor(LONG row, LONG column, SHORT* kind)
{
    if (kind == nullptr)
        return E_POINTER;
    *kind = column == 1 ? SHORT(etCombo) : column == 2 && !IsLastRow(row) ? SHORT(etEdit) : SHORT(etNone);
    return S_OK;
}

HRESULT TaskResourcesPage::InitComboEditor(LONG row, LONG column, IDispatch* params)
{
    auto combo = ParamOf<ISimpleGridComboParam>(params);
    if (!combo || column != 1)
        return combo ? S_OK : E_INVALIDARG;
    const LONG current = Data(row, 0);
    // The blank entry carries -1; picking it in an assigned row removes that assignment.
    combo->AddItem(-1, CComBSTR(L""));
    LONG count = 0;
    if (resources_)
        resources_->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<IResource> resource;
        LONG id = 0;
        CComBSTR name;
        if (FAILED(resources_->Item(index, &resource)) || !resource || FAILED(resource->get_ID(&id)) ||
            FAILED(resource->get_Name(&name)))
            continue;
        // A resource may appear in one row only, since edited_ is keyed by its ID. With 3 and 5
        // assigned, the row of 3 offers 3 but not 5.
        if (id == current || !edited_.contains(id))
            combo->AddItem(id, name);
    }
    combo->put_Selection(current);
    combo->put_Text(CComBSTR(L""));
    return S_OK;
}

HRESULT TaskResourcesPage::ComboSelChange(LONG row, LONG column, LONG item)
{
    if (column != 1)
        return S_OK;
    // This is a preview, and edited_ waits for CloseComboEditor. In a row holding resource 3 at
    // 60, moving to 5 shows 100 and moving back to 3 shows 60 again.
    ShowKeyAndValue(row, item,
                    item == -1             ? std::wstring()
                    : item == Data(row, 0) ? LoadText(Data(row, 2))
                                           : std::to_wstring(kNewAssignmentLoad));
    changed_ = true;
    return S_OK;
}

HRESULT TaskResourcesPage::CloseComboEditor(LONG row, LONG column, VARIANT_BOOL save, IDispatch* params,
                                            VARIANT_BOOL* close)
{
    if (close)
        *close = VARIANT_TRUE;
    if (column != 1)
        return S_OK;
    auto combo = ParamOf<ISimpleGridComboParam>(params);
    const bool saving = save != VARIANT_FALSE && combo;
    // The old ID is taken before SetData overwrites it, because the replaced assignment is erased
    // by it further down.
    const LONG old = Data(row, 0);
    LONG picked = old;
    if (saving)
        combo->get_Selection(&picked);
    // Cancelling undoes the preview of ComboSelChange, a blank pick deletes the row, and another
    // resource replaces the old one at load 100. Picking the same resource again keeps its load.
    if (!saving) {
        ShowKeyAndValue(row, old, old == -1 ? std::wstring() : LoadText(Data(row, 2)));
    } else if (picked == -1 && old != -1) {
        edited_.erase(old);
        Grid()->DeleteRow(row);
    } else if (picked != old) {
        edited_[picked] = kNewAssignmentLoad;
        SetData(row, 0, picked);
        SetData(row, 2, kNewAssignmentLoad);
        ShowKeyAndValue(row, picked, std::to_wstring(kNewAssignmentLoad));
        // The new row has just been used up, so another one follows it; in an existing row the
        // former resource leaves the map instead.
        if (old == -1)
            AppendNewRow();
        else
            edited_.erase(old);
    }
    // A cancelled editor keeps what earlier editors saved.
    changed_ = changed_ || saving;
    return S_OK;
}

HRESULT TaskResourcesPage::InitEditEditor(LONG, LONG, IDispatch* params)
{
    auto edit = ParamOf<ISimpleGridEditParam>(params);
    if (!edit)
        return E_INVALIDARG;
    edit->put_IsNumber(VARIANT_TRUE);
    // Nine digits fit a 32-bit LONG: 999999999 is below 2147483647. A number that is too large
    // thus reaches the range check without overflowing.
    edit->put_MaxLength(9);
    return S_OK;
}

HRESULT TaskResourcesPage::CloseEditEditor(LONG row, LONG, VARIANT_BOOL save, IDispatch* params, VARIANT_BOOL* close)
{
    if (close)
        *close = VARIANT_TRUE;
    auto edit = ParamOf<ISimpleGridEditParam>(params);
    if (save == VARIANT_FALSE || !edit)
        return S_OK;
    CComBSTR text;
    edit->get_Text(&text);
    LONG value = 0;
    const bool whole = ParseInteger(text.m_str ? text.m_str : L"", value);
    // A typed 150 is a whole number but out of range: the message appears, the editor stays open,
    // and neither the cell data nor edited_ changes.
    if (!whole || value < 0 || value > 100) {
        // The message names the column and the text, so a refused load is not taken for a changed one; a
        // load out of range is refused as well, never stored as another number.
        const std::wstring typed = text.m_str ? text.m_str : L"";
        const std::wstring column = dialogs::TranslateText(L"sPercent");
        const std::wstring message = whole ? dialogs::RefusedTextMessage(L"sBoxOutOfRange", column, typed) + L' ' +
                                                 dialogs::TranslateText(L"sEnterLoadPercent")
                                           : dialogs::RefusedTextMessage(L"sBoxNotWholeNumber", column, typed) + L' ' +
                                                 dialogs::TranslateText(L"sEnterInteger");
        MessageBoxW(nullptr, message.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        if (close)
            *close = VARIANT_FALSE;
        return S_OK;
    }
    SetData(row, 2, value);
    edit->put_Text(CComBSTR(std::to_wstring(value).c_str()));
    // Over a mixed load the typed number replaces kMixedLoad in edited_ only, which makes the row
    // differ from loaded_.
    edited_[Data(row, 0)] = value;
    changed_ = true;
    return S_OK;
}

void TaskResourcesPage::ApplyToTask(ITask* task)
{
    CComPtr<IResources> resources;
    if (IGanttChartControl* chart = Owner().Chart())
        chart->get_Resources(&resources);
    // The chart's own resource list is preferred; the one given to SetTasks serves when the chart
    // yields none.
    ApplyAssignmentEdits(task, resources ? resources.p : resources_.p, loaded_, edited_);
}

} // namespace rux::taskui

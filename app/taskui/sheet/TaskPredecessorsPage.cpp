/*
 * Edits one task's predecessors as a map from task ID to dependency type, shown in a grid. SetTask
 * must come before OnInitDialog, which reads the tasks on offer, fills the grid and keeps the
 * loaded map beside a copy for editing. The grid then asks for an editor, has its list filled,
 * reports selections and closes it; closing is the step that changes the copy. ApplyToTask hands
 * over both maps. Rows and edited_ must stay in step, since the name list uses edited_ to leave
 * out tasks already present.
 */
#include "app/taskui/sheet/TaskPredecessorsPage.h"

#include "app/taskui/sheet/TaskPropertiesSheet.h"
#include "app/taskui/sheet/TaskSheetTemplates.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::taskui {

TaskPredecessorsPage::TaskPredecessorsPage(TaskPropertiesSheet& owner)
    : TaskGridPage(
          GridPageTemplate(kTemplateId, L"diPredecessors", L"dipName", L"dipDuration", L"sPredecessors", kGridId),
          owner, kGridId)
{
}

void TaskPredecessorsPage::SetTask(ITask* task)
{
    task_ = task;
}

bool TaskPredecessorsPage::OnInitDialog()
{
    TaskSheetPage::OnInitDialog();
    if (Bitmapped())
        EnableItem(kNameId, false);
    changed_ = false;
    // The order matters: TypeName uses the dependency type's number as the index into this list.
    typeNames_ = {dialogs::TranslateText(L"sStarttoStart"), dialogs::TranslateText(L"sStarttoFinish"),
                  dialogs::TranslateText(L"sFinishtoStart"), dialogs::TranslateText(L"sFinishtoFinish")};
    if (InitGrid({Column{L"sPredID", 40}, Column{L"sPredName", 240}, Column{L"sDependencyType", 100}})) {
        // With several tasks, or none set, the grid stays without rows and cannot be edited.
        if (Owner().SingleTask() && task_) {
            ReadCandidates(task_, candidates_);
            FillGrid();
        } else {
            Grid()->put_Editable(VARIANT_FALSE);
        }
    }
    TranslateDialog();
    DisableSharedBoxes();
    return true;
}

std::wstring TaskPredecessorsPage::TypeName(LONG type) const
{
    // A number outside the list gives empty text instead of reading past its end.
    return type >= 0 && type < LONG(typeNames_.size()) ? typeNames_[size_t(type)] : std::wstring();
}

void TaskPredecessorsPage::FillGrid()
{
    ReadPredecessors(task_, loaded_);
    for (const auto& [id, type] : loaded_) {
        const auto name = candidates_.find(id);
        // A predecessor that is not among the candidates still gets its row, with a blank name.
        AppendRow(id, name == candidates_.end() ? std::wstring() : name->second, TypeName(type), type);
    }
    AppendNewRow();
    // Both maps start equal, so a grid left alone yields no difference to write.
    edited_ = loaded_;
}

// Names can be picked on any row, types on all but the last, which has no predecessor yet. Column
// 0 has no editor.
HRESULT TaskPredecessorsPage::QueryCellEditor(LONG row, LONG column, SHORT* kind)
{
    if (kind == nullptr)
        return E_POINTER;
    *kind = column == 1 || (column == 2 && !IsLastRow(row)) ? SHORT(etCombo) : SHORT(etNone);
    return S_OK;
}

HRESULT TaskPredecessorsPage::InitComboEditor(LONG row, LONG column, IDispatch* params)
{
    CComPtr<ISimpleGridComboParam> combo = ParamOf<ISimpleGridComboParam>(params);
    if (!combo)
        return E_INVALIDARG;
    if (column == 1) {
        const LONG current = Data(row, 0);
        // The blank entry carries -1: picking it removes an existing row, and on the new row it
        // changes nothing.
        combo->AddItem(-1, CComBSTR(L""));
        // A task is offered once, on its own row.
        for (const auto& [id, name] : candidates_)
            if (id == current || !edited_.contains(id))
                combo->AddItem(id, CComBSTR(name.c_str()));
        combo->put_Selection(current);
        combo->put_Text(CComBSTR(L""));
    } else if (column == 2) {
        VARIANT_BOOL summary = VARIANT_FALSE;
        if (task_)
            task_->get_HasSubtasks(&summary);
        // Counts through the types as consecutive numbers. A task with subtasks is offered only
        // the two that act on its start.
        for (LONG type = dtStartToStart; type <= dtFinishToFinish; ++type)
            if (summary == VARIANT_FALSE || type == dtStartToStart || type == dtFinishToStart)
                combo->AddItem(type, CComBSTR(TypeName(type).c_str()));
        combo->put_Selection(Data(row, 2));
    }
    return S_OK;
}

HRESULT TaskPredecessorsPage::ComboSelChange(LONG row, LONG column, LONG item)
{
    if (column != 1)
        return S_OK;
    // This is a preview: only texts change, while the row's data and edited_ wait for the editor
    // to close. Going back to the row's own task shows its stored type; another task shows
    // finish-to-start, the type it would be saved with.
    ShowKeyAndValue(
        row, item, item == -1 ? std::wstring() : TypeName(item == Data(row, 0) ? Data(row, 2) : LONG(dtFinishToStart)));
    return S_OK;
}

HRESULT TaskPredecessorsPage::CloseComboEditor(LONG row, LONG column, VARIANT_BOOL save, IDispatch* params,
                                               VARIANT_BOOL* close)
{
    CComPtr<ISimpleGridComboParam> combo = ParamOf<ISimpleGridComboParam>(params);
    const bool saving = save != VARIANT_FALSE;
    if (column == 1) {
        CloseNameEditor(row, saving, combo);
    } else if (column == 2 && saving && combo) {
        LONG type = dtFinishToStart;
        combo->get_Selection(&type);
        SetData(row, 2, type);
        // The last row has no type editor, so the key here belongs to a predecessor already in the
        // map and its type is replaced.
        edited_[Data(row, 0)] = RuxDependencyType(type);
    }
    // A cancelled editor keeps what earlier editors saved.
    changed_ = changed_ || saving;
    if (close)
        *close = VARIANT_TRUE;
    return S_OK;
}

void TaskPredecessorsPage::CloseNameEditor(LONG row, bool save, ISimpleGridComboParam* combo)
{
    const LONG old = Data(row, 0);
    if (!save || !combo) {
        // Cancelling has to undo the preview of ComboSelChange; the row's data still holds the old
        // key and type.
        ShowKeyAndValue(row, old, old == -1 ? std::wstring() : TypeName(Data(row, 2)));
        return;
    }
    LONG picked = old;
    combo->get_Selection(&picked);
    // Also covers the blank entry picked on the new row, where both are -1, so that row is not
    // deleted below.
    if (picked == old)
        return;
    if (picked == -1) {
        edited_.erase(old);
        Grid()->DeleteRow(row);
        return;
    }
    // A picked task starts as finish-to-start, even if the one it replaces had another type.
    // Changing 7 to 9 adds 9 here and erases 7 below.
    edited_[picked] = dtFinishToStart;
    SetData(row, 0, picked);
    SetData(row, 2, dtFinishToStart);
    ShowKeyAndValue(row, picked, TypeName(dtFinishToStart));
    // Filling the new row uses it up, so another blank one must follow to keep the last row free
    // for additions.
    if (old == -1)
        AppendNewRow();
    else
        edited_.erase(old);
}

void TaskPredecessorsPage::ApplyToTask(LONG taskId)
{
    IGanttChartControl* chart = Owner().Chart();
    CComPtr<ITaskTree> tree;
    CComPtr<ITask> task;
    CComPtr<ITaskDependencies> predecessors;
    if (!chart || FAILED(chart->get_TaskTree(&tree)) || !tree)
        return;
    // The predecessors stay null if the task is not found, and the edits are still passed on with
    // the tree and the ID.
    if (SUCCEEDED(tree->GetTask(taskId, &task)) && task)
        task->get_Predecessors(&predecessors);
    ApplyPredecessorEdits(tree, taskId, predecessors, loaded_, edited_);
}

} // namespace rux::taskui

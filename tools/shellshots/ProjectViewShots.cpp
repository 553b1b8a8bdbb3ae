/*
 * Pictures the project view in two states, driving it through the application's automation
 * interfaces. SaveProjectViewShots finds the sheet by its attribute, makes it active, then
 * collapses and expands one top-level group, calling Settle after each change. The sheet is left
 * active at the end.
 */
#include "tools/shellshots/ProjectViewShots.h"
#include "tools/pictures/Pictures.h"

#include "app/shell/RuxGanttDisplayApplication.h"

#include "platform/oleaut/text/ComBstr.h"

#include <string>

namespace {

// The sheet whose "ProgID" attribute names the project view.
CComPtr<IGrid> ProjectViewSheet(IGrids& grids)
{
    // Grid positions run from 1 to the count, while the task list in FirstGroup runs from 0 to one
    // below it.
    LONG count = 0;
    grids.get_Count(&count);
    for (LONG position = 1; position <= count; ++position) {
        // Declared inside the loop so each pass starts with empty holders: taking the address of a
        // CComPtr that still holds a pointer asserts or leaks.
        CComPtr<IGrid> sheet;
        CComPtr<IAttributes> attributes;
        CComBSTR tag;
        if (SUCCEEDED(grids.Item(position, &sheet)) && sheet && SUCCEEDED(sheet->get_Attributes(&attributes)) &&
            attributes && SUCCEEDED(attributes->GetAttribute(CComBSTR(L"ProgID"), &tag)) && tag.m_str &&
            std::wstring(tag.m_str) == L"Taskscope")
            return sheet;
    }
    return nullptr;
}

// The first top-level task with subtasks.
CComPtr<ITask> FirstGroup(ITaskTree& tree)
{
    CComPtr<ITasks> roots;
    LONG count = 0;
    if (FAILED(tree.get_RootTasks(&roots)) || !roots)
        return nullptr;
    roots->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        VARIANT_BOOL group = VARIANT_FALSE;
        if (SUCCEEDED(roots->Item(index, &task)) && task && SUCCEEDED(task->get_HasSubtasks(&group)) && group)
            return task;
    }
    return nullptr;
}

} // namespace

bool SaveProjectViewShots(QWidget& window, rux::shell::RuxGanttDisplayApplication& central, const QDir& folder)
{
    CComPtr<IGrids> grids;
    CComPtr<ITaskTree> tree;
    central.get_Grids(&grids);
    central.get_TaskTree(&tree);
    CComPtr<IGrid> sheet = grids ? ProjectViewSheet(*grids) : nullptr;
    if (!sheet || !tree || FAILED(sheet->put_Active(VARIANT_TRUE)))
        return false;
    Settle();
    bool ok = Save(Shot(window), folder, "project-view.png");
    // Without a group the result is false, although the first picture has already been written.
    CComPtr<ITask> group = FirstGroup(*tree);
    if (!group)
        return false;
    // As a click on the group's box does: the collapse state is the task's.
    group->put_Collapsed(VARIANT_TRUE);
    Settle();
    ok = Save(Shot(window), folder, "project-view-collapsed.png") && ok;
    // Undoes the collapse, so pictures taken later in the same run find the group open.
    group->put_Collapsed(VARIANT_FALSE);
    Settle();
    return ok;
}

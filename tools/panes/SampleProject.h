#pragma once
// The small sample project of the preview and print tools: an office move in
// three phases, with a milestone, colours and links, built through the task tree.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/gdi/objects/GdiTypes.h"
#include "platform/oleaut/text/ComBstr.h"

#include <algorithm>
#include <vector>

namespace rux::panes {

constexpr DATE kMonday = 46076; // 23 February 2026

inline LONG Id(ITask* task)
{
    LONG id = 0;
    task->get_ID(&id);
    return id;
}

struct SampleTask {
    int parent; // index into the table, -1 for a root
    const wchar_t* name;
    int startDay;
    int days; // 0: a milestone
    LONG percent;
    COLORREF color; // 0: the default
};

// A small office move: phases, their tasks, a milestone and links between them.
constexpr SampleTask kSample[] = {
    {-1, L"Planning", 0, 0, 0, 0},
    {0, L"Survey the new site", 0, 3, 100, 0},
    {0, L"Floor plan", 3, 4, 60, 0},
    {0, L"Budget approved", 7, 0, 0, 0},
    {-1, L"Preparation", 0, 0, 0, RGB(120, 180, 120)},
    {4, L"Order furniture", 8, 5, 30, 0},
    {4, L"Network cabling", 8, 8, 10, 0},
    {4, L"Pack archives", 10, 4, 0, 0},
    {-1, L"Move", 0, 0, 0, 0},
    {8, L"Moving day", 17, 2, 0, RGB(230, 160, 60)},
    {8, L"Unpack and set up", 19, 3, 0, 0},
    {8, L"Office open", 22, 0, 0, 0},
};

inline void BuildSample(ITaskTree* tree)
{
    std::vector<CComPtr<ITask>> tasks;
    for (const SampleTask& row : kSample) {
        const LONG parentId = row.parent < 0 ? 0 : Id(tasks[static_cast<size_t>(row.parent)]);
        CComPtr<ITask> task;
        tree->AddTask(parentId, -1, CComBSTR(row.name), &task);
        const DATE start = kMonday + row.startDay;
        task->put_StartDate(start);
        task->put_EndDate(start + std::max(row.days - 1, 0));
        if (row.days == 0 && row.parent >= 0)
            task->put_IsMilestone(VARIANT_TRUE);
        if (row.percent != 0)
            task->put_PercentComplete(row.percent);
        if (row.color != 0) {
            CComPtr<ITaskAppearance> appearance;
            task->get_Appearance(&appearance);
            appearance->put_Color(row.color);
        }
        tasks.push_back(task);
    }
    // Icons in the tree's narrow columns: priorities, a hyperlink and notes.
    tasks[3]->put_Priority(pr9);
    tasks[9]->put_Priority(pr7);
    tasks[1]->CreateLink(CComBSTR(L"Site survey"), CComBSTR(L"https://example.org/site-survey"), CComBSTR(L""));
    tasks[2]->put_Notes(CComBSTR(L"Two options for the meeting rooms."));
    const int links[][2] = {{1, 2}, {2, 3}, {3, 5}, {3, 6}, {5, 9}, {7, 9}, {9, 10}, {10, 11}};
    for (const auto& link : links)
        tree->DependencyLink(Id(tasks[static_cast<size_t>(link[0])]), Id(tasks[static_cast<size_t>(link[1])]),
                             dtFinishToStart);
}

} // namespace rux::panes

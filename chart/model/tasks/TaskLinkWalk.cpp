/*
 * Visits a task's predecessor or successor links in list order, passing the pair task's id and the
 * link type. A link with a failing call is skipped, and a list that cannot be read gives no
 * visits.
 */
#include "TaskLinkWalk.h"

#include "RuxTask.h"

void ForEachLink(RuxTask& task, bool successors, const std::function<void(LONG, RuxDependencyType)>& visit)
{
    CComPtr<ITaskDependencies> links;
    HRESULT hr = successors ? task.get_Successors(&links) : task.get_Predecessors(&links);
    LONG count = 0;
    if (FAILED(hr) || !links || FAILED(links->get_Count(&count)))
        return;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITaskDependency> link;
        CComPtr<ITask> pair;
        RuxDependencyType type = dtFinishToStart;
        LONG pairId = -1;
        if (SUCCEEDED(links->Item(i, &link)) && SUCCEEDED(link->get_Type(&type)) &&
            SUCCEEDED(link->get_PairTask(&pair)) && SUCCEEDED(pair->get_ID(&pairId)))
            visit(pairId, type);
    }
}

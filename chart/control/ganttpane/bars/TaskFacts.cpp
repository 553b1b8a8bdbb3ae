/*
 * Reads colours, label text and the critical mark from tasks through their COM interfaces, turning
 * failed calls into fallbacks instead of errors. The functions keep no state of their own: the
 * colour lookup shares results between calls through a map that the caller owns and passes in.
 */
#include "chart/control/ganttpane/bars/TaskFacts.h"

#include "chart/model/tasks/task/RuxTask.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/ShownNumbers.h"

#include <vector>

using rux::model::RuxTask;

namespace rux::control {

namespace TaskFacts {

COLORREF DefaultTaskColor(ITaskTree* tree)
{
    CComPtr<ITaskAppearance> appearance;
    LONG color = 0;
    if (!tree || FAILED(tree->get_DefaultTaskAppearance(&appearance)) || !appearance ||
        FAILED(appearance->get_Color(&color)))
        return kDefaultBarColor;
    return static_cast<COLORREF>(color);
}

// The map's keys are bare pointers without a reference, so its entries hold only while those tasks
// live and their colours and parents stay unchanged.
COLORREF EffectiveTaskColor(ITask* task, KnownColors& known)
{
    std::vector<ITask*> passed;
    COLORREF found = kDefaultColorMarker;
    CComPtr<ITask> current = task;
    while (current) {
        if (const auto entry = known.find(current.p); entry != known.end()) {
            found = entry->second;
            break;
        }
        // Noted before its own colour is read, so a coloured task is remembered too, not just the
        // uncoloured ones below it.
        passed.push_back(current.p);
        CComPtr<ITaskAppearance> appearance;
        LONG color = static_cast<LONG>(kDefaultColorMarker);
        if (SUCCEEDED(current->get_Appearance(&appearance)) && appearance)
            appearance->get_Color(&color);
        if (static_cast<COLORREF>(color) != kDefaultColorMarker) {
            found = static_cast<COLORREF>(color);
            break;
        }
        CComPtr<ITask> parent;
        if (FAILED(current->get_ParentTask(&parent)))
            break;
        current = parent;
    }
    // The marker is remembered as well: a chain without any colour is walked to its root once, not
    // once per row.
    for (ITask* each : passed)
        known.emplace(each, found);
    return found;
}

std::wstring BarLabelText(ITask* task, bool costView)
{
    std::wstring label;
    CComPtr<ITaskResources> resources;
    LONG count = 0;
    if (SUCCEEDED(task->get_Resources(&resources)) && resources)
        resources->get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITaskResource> assignment;
        CComPtr<IResource> resource;
        CComBSTR name;
        // An assignment that cannot be read is left out together with its comma.
        if (FAILED(resources->Item(i, &assignment)) || !assignment || FAILED(assignment->get_Resource(&resource)) ||
            !resource || FAILED(resource->get_Name(&name)))
            continue;
        if (!label.empty())
            label += L',';
        label += name.m_str ? name.m_str : L"";
    }
    double fixed = 0, variable = 0;
    // Names Ann and Bo with costs 100 and 50.5 give "Ann,Bo 150.50" where the decimal mark is a
    // point; a sum of zero adds nothing, not even the space.
    if (costView && SUCCEEDED(task->GetCost(&fixed, &variable)) && fixed + variable != 0) {
        // Two decimals after the user's decimal mark, as the sheets show costs.
        label += L' ';
        label += ShownFixed(fixed + variable, 2);
    }
    return label;
}

bool IsCritical(ITask* task)
{
    // Null, or a task that is not the model's own class, counts as not critical.
    const auto* own = dynamic_cast<RuxTask*>(task);
    return own && own->IsCritical();
}

} // namespace TaskFacts

} // namespace rux::control

// The cost of a task: fixed for resources paid per assignment, variable for
// resources paid per unit of working time, rounded to the cent.

#include "chart/model/tasks/task/RuxTask.h"

#include "chart/model/calendars/CalendarForDates.h"

#include <cmath>
#include <vector>

namespace rux::model {

namespace {

double RoundToCent(double value)
{
    return std::floor(value * 100 + 0.5) * 0.01;
}

} // namespace

HRESULT RuxTask::GetCost(DOUBLE* fixedCost, DOUBLE* variableCost)
{
    if (fixedCost == nullptr || variableCost == nullptr)
        return E_POINTER;
    double fixed = 0, variable = 0;
    if (IsSummary())
        SummaryCost(fixed, variable);
    else if (HRESULT hr = AssignmentCost(fixed, variable); FAILED(hr))
        return hr;
    *fixedCost = RoundToCent(fixed);
    *variableCost = RoundToCent(variable);
    return S_OK;
}

// The sums of the unfiltered subtasks' costs, each summary's rounded as its own
// cost is; a list of the open levels stands for a call per level.
void RuxTask::SummaryCost(double& fixed, double& variable)
{
    struct Level {
        RuxTasks* list;
        LONG next;
        double fixed, variable;
    };
    std::vector<Level> open{{&subtasks_, 0, 0, 0}};
    for (;;) {
        Level& level = open.back();
        if (level.next < level.list->Count()) {
            RuxTask& subtask = *level.list->At(level.next++);
            double subFixed = 0, subVariable = 0;
            if (subtask.IsFiltered())
                continue;
            if (subtask.IsSummary()) {
                open.push_back({&subtask.subtasks_, 0, 0, 0});
            } else if (SUCCEEDED(subtask.GetCost(&subFixed, &subVariable))) {
                level.fixed += subFixed;
                level.variable += subVariable;
            }
            continue;
        }
        if (open.size() == 1) {
            fixed = level.fixed;
            variable = level.variable;
            return;
        }
        const double levelFixed = RoundToCent(level.fixed), levelVariable = RoundToCent(level.variable);
        open.pop_back();
        open.back().fixed += levelFixed;
        open.back().variable += levelVariable;
    }
}

// What the task's own assignments cost, before rounding. Read from the list
// and the resources in place: the view asks it of every row a change moves.
HRESULT RuxTask::AssignmentCost(double& fixed, double& variable)
{
    // A task outside a tree lists no assignments, so it has none to pay.
    if (Tree() == nullptr)
        return S_OK;
    for (LONG i = 0; i < assignments_.Count(); ++i) {
        const RuxTaskResource& assignment = *assignments_.At(i);
        const RuxResource* resource = assignment.Resource();
        if (resource == nullptr)
            return E_FAIL;
        AddAssignmentCost(assignment, *resource, fixed, variable);
    }
    return S_OK;
}

void RuxTask::AddAssignmentCost(const RuxTaskResource& assignment, const RuxResource& resource, double& fixed,
                                double& variable) const
{
    // A resource without a calendar of its own counts on the default one.
    double working = 0;
    if (properties_.duration != 0) {
        // Null only when out of memory: no working time is counted then.
        if (const DatesCalendar dates(resource.Calendar()); dates.Get() != nullptr)
            dates.Get()->GetDurationFromStartEndDate(properties_.startDate, properties_.endDate, &working);
    }
    // The two percentages multiply as reals, exactly as long as they are whole numbers:
    // as integers their product may pass the int range.
    const double percents = double(resource.Load()) * double(assignment.Units());
    const double cost = resource.Cost();
    const double hours = resource.HoursPerCostUnit();
    if (std::fabs(hours) < 0.0001)
        fixed += percents * cost / 10000.0;
    else
        variable += percents * working * cost * 24 / (hours * 10000.0);
}

} // namespace rux::model

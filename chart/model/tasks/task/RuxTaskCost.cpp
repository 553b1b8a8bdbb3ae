// The cost of a task: fixed for resources paid per assignment, variable for
// resources paid per unit of working time, rounded to the cent.

#include "chart/model/tasks/task/RuxTask.h"

#include "chart/model/calendars/CalendarForDates.h"
#include "chart/model/core/ModelContext.h"

#include <cmath>
#include <vector>

namespace rux::model {

namespace {

double RoundToCent(double value)
{
    return std::floor(value * 100 + 0.5) * 0.01;
}

// Working hours in one cost unit of the resource; 0 when the unit is no parameter.
double HoursPerCostUnit(IResource* resource)
{
    IParametersMap* parameters = ModelContext::ParametersMap();
    CComBSTR unit;
    double hours = 0;
    if (parameters == nullptr || FAILED(resource->get_Unit(&unit)) || FAILED(parameters->GetParameter(unit, &hours)))
        return 0;
    return hours;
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

// What the task's own assignments cost, before rounding.
HRESULT RuxTask::AssignmentCost(double& fixed, double& variable)
{
    CComPtr<ITaskResources> assignments;
    LONG count = 0;
    // A task that cannot list assignments has none to pay.
    if (SUCCEEDED(get_Resources(&assignments)) && assignments && FAILED(assignments->get_Count(&count)))
        count = 0;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITaskResource> assignment;
        CComPtr<IResource> resource;
        CComPtr<ICalendar> calendar;
        LONG units = 0, load = 0;
        double cost = 0;
        HRESULT hr = assignments->Item(i, &assignment);
        if (SUCCEEDED(hr))
            hr = assignment->get_Units(&units);
        if (SUCCEEDED(hr))
            hr = assignment->get_Resource(&resource);
        if (SUCCEEDED(hr) && !resource)
            hr = E_FAIL;
        if (SUCCEEDED(hr))
            hr = resource->get_Calendar(&calendar);
        if (SUCCEEDED(hr))
            hr = resource->get_Cost(&cost);
        if (SUCCEEDED(hr))
            hr = resource->get_Load(&load);
        if (FAILED(hr))
            return hr;
        // A resource without a calendar of its own counts on the default one.
        CComPtr<ICalendar> dates = CalendarForDates(calendar);
        double working = 0;
        if (properties_.duration != 0)
            dates->GetDurationFromStartEndDate(properties_.startDate, properties_.endDate, &working);
        const double hours = HoursPerCostUnit(resource);
        // The two percentages multiply as reals, exactly as long as they are whole numbers:
        // as integers their product may pass the int range.
        const double percents = double(load) * double(units);
        if (std::fabs(hours) < 0.0001)
            fixed += percents * cost / 10000.0;
        else
            variable += percents * working * cost * 24 / (hours * 10000.0);
    }
    return S_OK;
}

} // namespace rux::model

/*
 * Checks what a task costs and which calendar it uses, both of which come from its assigned
 * resources. The fixture sets up one task and one assignment, and Price puts known numbers on
 * them, so the expected sums can be worked out by hand. Several tests read the cost, change one of
 * its sources and read again, since values kept from the first read would then show. The broadest
 * of them compares the task with a second calculation made from the assignments, and checks the
 * dates in the resources' employment records.
 */
#include "chart/model/core/ModelContext.h"
#include "chart/model/core/tests/HoursParametersMap.h"
#include "chart/model/resources/resource/tests/ResourceModelHost.h"
#include "chart/model/undo/RuxUndoManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace rux::model {

namespace {

// A DATE counts days, so adding 4 gives the Friday of the same week and an hour is 1/24.
constexpr DATE Monday = 45292;
constexpr DATE Friday = Monday + 4;

// One task from Monday to Friday on the standard calendar with one resource assigned.
class TaskCostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dates are written straight into the stored properties, so no setter runs to adjust
        // one field when another changes.
        RuxTaskProperties& dates = task->Properties();
        dates.startDate = Monday;
        dates.endDate = Friday;
        // Durations are kept in days of 24 hours: five working days of 8 hours are 40 hours, or
        // about 1.67.
        dates.duration = 40.0 / 24;
        ASSERT_EQ(resource->put_Calendar(host->standard), S_OK);
        assignment = host->Assign(task, resource);
    }

    // load and units are percentages, and 100 with 100 means one full resource. The values go
    // through the setters, so whatever a setter must refresh is refreshed.
    void Price(const wchar_t* unit, double cost, LONG load, LONG units)
    {
        ASSERT_EQ(resource->put_Unit(Bstr(unit)), S_OK);
        ASSERT_EQ(resource->put_Cost(cost), S_OK);
        ASSERT_EQ(resource->put_Load(load), S_OK);
        ASSERT_EQ(assignment->put_Units(units), S_OK);
    }

    // The task's calendar and cost worked out from its assignments and their resources as they are now.
    struct Fresh {
        CComPtr<ICalendar> calendar;
        double fixed = 0;
        double variable = 0;
    };
    // Works through the interfaces of the assignments and resources and never asks the task for
    // its cost or calendar, so a stale value kept by the task cannot slip into the expected
    // result.
    Fresh FreshlyWorkedOut()
    {
        Fresh fresh;
        // The default calendar stands unless there is exactly one assignment; with none or with
        // several no resource's calendar is taken.
        fresh.calendar = ModelContext::DefaultCalendar();
        CComPtr<ITaskResources> assignments;
        task->get_Resources(&assignments);
        LONG count = 0;
        assignments->get_Count(&count);
        const RuxTaskProperties& dates = task->Properties();
        for (LONG i = 0; i < count; ++i) {
            CComPtr<ITaskResource> assigned;
            CComPtr<IResource> worker;
            CComPtr<ICalendar> own;
            CComBSTR unit;
            double cost = 0, working = 0;
            LONG load = 0, units = 0;
            assignments->Item(i, &assigned);
            assigned->get_Resource(&worker);
            assigned->get_Units(&units);
            worker->get_Calendar(&own);
            worker->get_Unit(&unit);
            worker->get_Cost(&cost);
            worker->get_Load(&load);
            // A resource without a calendar of its own is counted on the default one, so its
            // working time changes when the default does.
            CComPtr<ICalendar> calendar = own ? own : ModelContext::DefaultCalendar();
            calendar->GetDurationFromStartEndDate(dates.startDate, dates.endDate, &working);
            if (count == 1)
                fresh.calendar = calendar;
            // The factors are made double before they are multiplied; 65536 times 65536 is
            // 4294967296, beyond a 32-bit integer.
            const double percents = double(load) * double(units);
            // The view is built from pointer and length, so an empty unit held as a null string is
            // still valid.
            const double hours = ModelContext::HoursPerCostUnit(std::wstring_view(unit.m_str, unit.Length()));
            // A unit without hours is paid per assignment, and the test also keeps the division
            // below away from zero. Otherwise, at 8 hours a day and 100 a day, the sum is 10000 *
            // (40 / 24) * 100 * 24 / (8 * 10000) = 500.
            if (std::fabs(hours) < 0.0001)
                fresh.fixed += percents * cost / 10000.0;
            else
                fresh.variable += percents * working * cost * 24 / (hours * 10000.0);
        }
        // Rounding is done once, on the sums and not on each assignment. A third gives floor(33.33
        // + 0.5) = 33 and so 0.33. The factor 0.01 matters as well: dividing by 100 can differ in
        // the last bit, and the results are compared exactly.
        fresh.fixed = std::floor(fresh.fixed * 100 + 0.5) * 0.01;
        fresh.variable = std::floor(fresh.variable * 100 + 0.5) * 0.01;
        return fresh;
    }

    // Each resource assigned has the task's dates in its record of the task.
    void ExpectRecordsFollowTheDates()
    {
        CComPtr<ITaskResources> assignments;
        task->get_Resources(&assignments);
        LONG count = 0;
        assignments->get_Count(&count);
        // A task without assignments passes with nothing checked, as happens after the last one is
        // removed.
        for (LONG i = 0; i < count; ++i) {
            CComPtr<ITaskResource> assigned;
            CComPtr<IResource> worker;
            CComPtr<IEmployments> records;
            CComPtr<IEmployment> record;
            assignments->Item(i, &assigned);
            assigned->get_Resource(&worker);
            worker->get_Employments(&records);
            // A record is found by the tree's GUID and the task's ID together. A failed ASSERT
            // leaves only this helper; the calling test goes on.
            ASSERT_EQ(records->Find(host->Tree().Guid(), task->Id(), &record), S_OK);
            DATE start = 0, end = 0;
            record->get_StartDate(&start);
            record->get_EndDate(&end);
            EXPECT_EQ(start, task->Properties().startDate);
            EXPECT_EQ(end, task->Properties().endDate);
        }
    }

    // Members are initialised in this order: the hours are published before the host is created,
    // and the host must exist before it can add the task and the resource.
    CComPtr<HoursParametersMap> parameters = HoursParametersMap::Publish();
    CComPtr<ResourceModelHost> host = ResourceModelHost::Create();
    CComPtr<RuxTask> task = host->AddTask(L"task");
    CComPtr<IResource> resource = host->AddResource(L"worker");
    CComPtr<ITaskResource> assignment;
};

// fixed and variable exclude each other here: a unit with hours pays by working time, another one
// pays once per assignment.
TEST_F(TaskCostTest, CostIsCountedPerUnitOfWorkingTimeOrPerAssignment)
{
    struct Case {
        const char* what;
        const wchar_t* unit;
        double cost;
        LONG load;
        LONG units;
        double fixed;
        double variable;
    };
    // Load and units multiply as shares: 50 and 50 make a quarter, so 500 becomes 125. For the
    // large pair the share is 4294967296 / 10000 = 429496.7296, rounded to 429496.73; five days of
    // it give 2147483.648, rounded to 2147483.65.
    const Case cases[] = {
        {"five days at 100 a day", L"daily", 100, 100, 100, 0, 500},
        {"forty hours at 100 an hour", L"hourly", 100, 100, 100, 0, 4000},
        {"half load and half units pay a quarter", L"daily", 100, 50, 50, 0, 125},
        {"a unit that is no parameter pays per assignment", L"per visit", 100, 100, 100, 100, 0},
        {"a third is rounded to the cent", L"per visit", 1.0 / 3, 100, 100, 0.33, 0},
        // The two percentages' product passes the int range.
        {"large load and units paid per assignment", L"per visit", 1, 65536, 65536, 429496.73, 0},
        {"large load and units paid per day", L"daily", 1, 65536, 65536, 0, 2147483.65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Price(c.unit, c.cost, c.load, c.units);
        // No case expects -1, so an output left unwritten is noticed.
        double fixed = -1, variable = -1;
        ASSERT_EQ(task->GetCost(&fixed, &variable), S_OK);
        EXPECT_NEAR(fixed, c.fixed, 1e-9);
        EXPECT_NEAR(variable, c.variable, 1e-9);
    }
    double fixed = 0;
    // Both outputs are required; asking for just one half of the cost is refused either way round.
    EXPECT_EQ(task->GetCost(&fixed, nullptr), E_POINTER);
    EXPECT_EQ(task->GetCost(nullptr, &fixed), E_POINTER);
}

// The hours per cost unit are kept between reads: each change of the parameter
// map must show in the next cost read.
TEST_F(TaskCostTest, ACostReadAfterAParameterChangeUsesTheNewHours)
{
    struct Step {
        const char* what;
        const wchar_t* unit;
        const wchar_t* parameter; // set to value; null clears the map
        double value;
        double fixed;
        double variable;
    };
    // The map carries over from step to step. The task's 40 hours are divided by the unit's hours:
    // 10 give 4 units and 400, 20 give 2 and 200, 5 give 8 and 800. The weekly step still expects
    // 400 because daily stays at 10.
    const Step steps[] = {
        {"a day of 10 hours: 40 hours are 4 days", L"daily", L"daily", 10, 0, 400},
        {"another unit's hours leave the cost", L"daily", L"weekly", 20, 0, 400},
        {"a unit that was no parameter becomes one", L"per visit", L"per visit", 20, 0, 200},
        {"zero hours pay per assignment", L"per visit", L"per visit", 0, 100, 0},
        {"cleared: paid per assignment", L"daily", nullptr, 0, 100, 0},
        {"set again after the clear", L"daily", L"daily", 5, 0, 800},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Price(step.unit, 100, 100, 100);
        double fixed = -1, variable = -1;
        // This first read makes the task work with the old hours. Without it nothing would have
        // been kept, and the read after the change could not show a stale value.
        ASSERT_EQ(task->GetCost(&fixed, &variable), S_OK);
        if (step.parameter != nullptr) {
            ASSERT_EQ(parameters->SetParameter(Bstr(step.parameter), step.value), S_OK);
        } else {
            ASSERT_EQ(parameters->ClearParametersMap(), S_OK);
        }
        ASSERT_EQ(task->GetCost(&fixed, &variable), S_OK);
        EXPECT_NEAR(fixed, step.fixed, 1e-9);
        EXPECT_NEAR(variable, step.variable, 1e-9);
    }
}

// The hours of a resource's cost unit are kept with the resource: every way its unit changes, an undo
// and a redo included, shows in the next cost read.
TEST_F(TaskCostTest, ACostReadAfterTheResourcesUnitChangedUsesTheNewUnit)
{
    // Pricing comes before the steps, so the unit set by the second step is the latest change when
    // undo runs.
    Price(L"daily", 100, 100, 100);
    struct Step {
        const char* what;
        std::function<void()> change;
        double fixed;
        double variable;
    };
    // The first step changes nothing and only reads, so that the daily hours are already kept when
    // the unit changes. The 40 hours then cost 4000 by the hour and 500 by the day.
    const Step steps[] = {
        {"read once: five days", [] {}, 0, 500},
        {"paid by the hour", [&] { ASSERT_EQ(resource->put_Unit(Bstr(L"hourly")), S_OK); }, 0, 4000},
        {"undone: by the day again", [] { ASSERT_EQ(RuxUndoManager::Instance().Undo(), S_OK); }, 0, 500},
        {"redone: by the hour", [] { ASSERT_EQ(RuxUndoManager::Instance().Redo(), S_OK); }, 0, 4000},
        {"a unit that is no parameter", [&] { ASSERT_EQ(resource->put_Unit(Bstr(L"per visit")), S_OK); }, 100, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        double fixed = -1, variable = -1;
        ASSERT_EQ(task->GetCost(&fixed, &variable), S_OK);
        EXPECT_NEAR(fixed, step.fixed, 1e-9);
        EXPECT_NEAR(variable, step.variable, 1e-9);
    }
}

// What the task reads through its one assignment is kept between reads: after each change of what it
// reads, its calendar and cost are those worked out afresh from its assignments and their resources,
// and a move of its dates reaches the records of the resources assigned then.
TEST_F(TaskCostTest, CalendarAndCostFollowEveryChangeOfWhatTheyAreReadFrom)
{
    Price(L"daily", 100, 100, 100);
    // The helper has another unit and another price and is given no calendar at first, so mixing
    // up the two resources would show in the sums.
    CComPtr<IResource> helper = host->AddResource(L"helper");
    ASSERT_EQ(helper->put_Unit(Bstr(L"hourly")), S_OK);
    ASSERT_EQ(helper->put_Cost(10), S_OK);
    CComPtr<ICalendar> other;
    ASSERT_EQ(host->calendars->Add(Bstr(L"Other"), &other), S_OK);
    CComPtr<ITaskResources> assignments;
    ASSERT_EQ(task->get_Resources(&assignments), S_OK);
    LONG workerId = 0, helperId = 0;
    resource->get_ID(&workerId);
    helper->get_ID(&helperId);
    CComPtr<ITaskResource> helping;
    RuxUndoManager& undo = RuxUndoManager::Instance();
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other and their order counts: the assignments go from one to two,
    // back to one and then to none, which takes the calendar through both the single and the
    // default case.
    const Step steps[] = {
        {"read once", [] {}},
        {"the resource's calendar replaced", [&] { ASSERT_EQ(resource->put_Calendar(host->night), S_OK); }},
        {"undone", [&] { ASSERT_EQ(undo.Undo(), S_OK); }},
        {"the resource left without a calendar", [&] { ASSERT_EQ(resource->put_Calendar(nullptr), S_OK); }},
        {"another default calendar", [&] { ModelContext::SetDefaultCalendar(other); }},
        {"the resource's load changed", [&] { ASSERT_EQ(resource->put_Load(50), S_OK); }},
        {"a second assignment", [&] { helping = host->Assign(task, helper); }},
        {"the first assignment removed", [&] { ASSERT_EQ(assignments->Delete(workerId), S_OK); }},
        {"the remaining assignment's units changed", [&] { ASSERT_EQ(helping->put_Units(25), S_OK); }},
        {"its resource's calendar set", [&] { ASSERT_EQ(helper->put_Calendar(host->night), S_OK); }},
        {"the last assignment removed", [&] { ASSERT_EQ(assignments->Delete(helperId), S_OK); }},
        {"undone", [&] { ASSERT_EQ(undo.Undo(), S_OK); }},
    };
    // start switches between two Mondays a week apart, beginning with Monday + 7, so each pass
    // asks for a date other than the one asked for before.
    DATE start = Monday;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // A move after the change reaches the employment record of each resource assigned.
        start = start == Monday ? Monday + 7 : Monday;
        ASSERT_EQ(task->put_StartDate(start), S_OK);
        // The records are checked before the cost or calendar is read in this pass, so the move
        // alone must have updated them.
        ExpectRecordsFollowTheDates();
        const Fresh fresh = FreshlyWorkedOut();
        CComPtr<ICalendar> calendar;
        ASSERT_EQ(task->get_Calendar(&calendar), S_OK);
        // The pointers are compared: the task must hand out the very same calendar object, not an
        // equal one.
        EXPECT_EQ(calendar.p, fresh.calendar.p);
        double fixed = -1, variable = -1;
        ASSERT_EQ(task->GetCost(&fixed, &variable), S_OK);
        // Exact equality is meant here. It holds only while FreshlyWorkedOut adds, multiplies and
        // rounds in the same way as the task does.
        EXPECT_EQ(fixed, fresh.fixed);
        EXPECT_EQ(variable, fresh.variable);
    }
}

TEST_F(TaskCostTest, AMilestoneHasNoVariableCost)
{
    Price(L"daily", 100, 100, 100);
    // Only the duration is set to zero; the dates still span five days. The cost therefore has to
    // go by the duration, or 500 would come out.
    task->Properties().duration = 0;
    double fixed = -1, variable = -1;
    ASSERT_EQ(task->GetCost(&fixed, &variable), S_OK);
    EXPECT_EQ(fixed, 0);
    EXPECT_EQ(variable, 0);
}

// With neither a calendar of its own nor a default one, the resource's work is
// counted on the standard week instead of through a missing calendar.
TEST_F(TaskCostTest, AResourceWithoutAnyCalendarCountsOnTheStandardWeek)
{
    Price(L"daily", 100, 100, 100);
    ASSERT_EQ(resource->put_Calendar(nullptr), S_OK);
    // Both sources of a calendar are now gone, the resource's own and the default, so whatever
    // reads one must cope with null.
    ModelContext::SetDefaultCalendar(nullptr);
    double fixed = -1, variable = -1;
    ASSERT_EQ(task->GetCost(&fixed, &variable), S_OK);
    EXPECT_EQ(fixed, 0);
    // Five days at 100 a day, the same as on the standard calendar.
    EXPECT_NEAR(variable, 500, 1e-9);
    CComPtr<ICalendar> calendar;
    ASSERT_EQ(task->get_Calendar(&calendar), S_OK);
    DATE realStart = 0;
    ASSERT_EQ(task->get_RealStartDate(&realStart), S_OK);
    // The task starts at midnight, and on the standard week work begins at 8 o'clock, so the real
    // start is Monday + 8/24. The fraction has no exact binary value, hence the tolerance.
    EXPECT_NEAR(realStart, Monday + 8.0 / 24, 1e-9);
}

} // namespace

} // namespace rux::model

// Random edits of a project of a few hundred tasks (dates, milestones, links
// of the four types, assignments to resources of two calendars and their
// units, the resources' calendars, changed calendars, indents, outdents,
// moves, deletions, undo and redo), with the schedule's promises checked
// after every one: every link holds, every summary spans its subtasks, no
// duration is negative, every other task keeps the dates a read of the saved
// project computes again; and undoing every step brings the project back to
// what it was.

#include "chart/model/calendars/TaskDateMath.h"
#include "chart/model/calendars/tests/CalendarTestSupport.h"
#include "chart/model/core/tests/HoursParametersMap.h"
#include "chart/model/core/tests/ModelDump.h"
#include "chart/model/resources/resource/tests/ResourceModelDump.h"
#include "chart/model/resources/resource/tests/ResourceModelHost.h"
#include "chart/model/undo/RuxUndoManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace rux::model {

namespace {

using tests::Mon;

// Dates are compared to about a second, finer than any working-time step.
constexpr double kSlack = 1e-5;

RuxUndoManager& History()
{
    return RuxUndoManager::Instance();
}

struct Dates {
    DATE start = 0;
    DATE end = 0;
    double duration = 0;
};

Dates DatesOf(ITask* task)
{
    Dates dates;
    task->get_StartDate(&dates.start);
    task->get_EndDate(&dates.end);
    task->get_Duration(&dates.duration);
    return dates;
}

LONG CountOf(ITasks* tasks)
{
    LONG count = 0;
    tasks->get_Count(&count);
    return count;
}

// Whether the dependent ends late enough for a finish-side bound, an end
// date: by the end of its last working day up to a whole-day bound, or at a
// bound with a time of day.
bool EndsBy(ITask* dependent, DATE end, DATE bound)
{
    CComPtr<ICalendar> calendar;
    dependent->get_Calendar(&calendar);
    const DATE moment = HasTimePart(bound) ? bound : LastWorkingDay(calendar, bound + 1);
    return ExclusiveEndDate(end) >= moment - kSlack;
}

// What a link of the type asks of its dependent, as a message; empty when it holds.
std::string BrokenLink(ITask* source, ITask* dependent, LONG type)
{
    const Dates from = DatesOf(source), to = DatesOf(dependent);
    bool holds = true;
    switch (type) {
    case dtStartToStart: holds = to.start >= from.start - kSlack; break;
    case dtFinishToStart: holds = to.start >= ExclusiveEndDate(from.end) - kSlack; break;
    case dtStartToFinish:
        holds = EndsBy(dependent, to.end, HasTimePart(from.start) ? from.start : from.start - 1);
        break;
    case dtFinishToFinish: holds = EndsBy(dependent, to.end, from.end); break;
    default: break;
    }
    if (holds)
        return {};
    std::ostringstream text;
    text.precision(10);
    text << "link " << IdOf(source) << "->" << IdOf(dependent) << " type " << type << " broken: " << from.start << ".."
         << from.end << " -> " << to.start << ".." << to.end;
    return text.str();
}

// A project whose edits are drawn from one seed.
class RandomProject {
public:
    explicit RandomProject(unsigned seed) : random_(seed)
    {
        // Ann works by a calendar that also works Saturday mornings and keeps
        // Monday of the first week free; Bob by the default one.
        tests::SetDayType(host_->night, Mon, wdNotWorking);
        for (int week = 0; week < 12; ++week) {
            host_->night->SelectDate(tests::Sat + 7 * week);
            host_->night->put_WorkingDay(wdNotDefault);
            host_->night->put_TimeFrom(0, tests::Hours(8));
            host_->night->put_TimeTo(0, tests::Hours(12));
        }
        EXPECT_EQ(ann_->put_Calendar(host_->night), S_OK);
    }

    ITaskTree* Tree() { return &host_->Tree(); }
    std::string Dump() { return DumpTaskTree(Tree()) + DumpResources(&host_->resources); }

    // The tasks of the tree now, by ID.
    std::vector<CComPtr<ITask>> Tasks()
    {
        std::vector<CComPtr<ITask>> tasks;
        for (LONG id = 1; id <= highestId_; ++id) {
            CComPtr<ITask> task;
            if (Tree()->GetTask(id, &task) == S_OK)
                tasks.push_back(task);
        }
        return tasks;
    }

    void AddTasks(int count)
    {
        for (int i = 0; i < count; ++i) {
            std::vector<CComPtr<ITask>> tasks = Tasks();
            const LONG parent = tasks.empty() || Percent() < 40 ? 0 : IdOf(Pick(tasks));
            CComPtr<ITask> task;
            if (Tree()->AddTask(parent, -1, CComBSTR(L"task"), &task) != S_OK)
                continue;
            highestId_ = std::max(highestId_, IdOf(task));
            // Within the weeks the calendars shape: a project that runs from
            // then to today would make every summary span years.
            task->put_StartDate(Day());
        }
    }

    // One random edit; its result is not looked at (a refused edit changes nothing).
    std::string Edit()
    {
        std::vector<CComPtr<ITask>> tasks = Tasks();
        if (tasks.size() < 2) {
            AddTasks(2);
            return "add";
        }
        ITask* task = Pick(tasks);
        ITask* other = Pick(tasks);
        const int kind = Uniform(0, 22);
        const DATE date = Day() + (Percent() < 50 ? 0 : Uniform(1, 23) / 24.0);
        std::ostringstream what;
        what.precision(10);
        what << "edit " << kind << " on " << IdOf(task) << " and " << IdOf(other) << " date " << date;
        switch (kind) {
        case 0: task->put_StartDate(date); break;
        case 1: task->put_Duration(Uniform(0, 40) / 24.0); break;
        case 2: task->put_EndDate(date); break;
        case 3: task->put_EndDateWithDuration(date); break;
        case 4: task->SetStartEndDate(date); break;
        case 5:
        case 6: Tree()->DependencyLink(IdOf(task), IdOf(other), static_cast<RuxDependencyType>(Uniform(0, 3))); break;
        case 7: Tree()->DependencyUnlink(IdOf(task), IdOf(other)); break;
        case 8:
        case 10: {
            CComPtr<ITaskResources> assignments;
            CComPtr<ITaskResource> assignment;
            if (task->get_Resources(&assignments) == S_OK)
                assignments->Add(Percent() < 50 ? ann_ : bob_, &assignment);
            break;
        }
        case 9: {
            CComPtr<ITaskResources> assignments;
            if (task->get_Resources(&assignments) == S_OK)
                assignments->DeleteAll();
            break;
        }
        case 11: Tree()->MoveTask(IdOf(task), Percent() < 30 ? 0 : IdOf(other), -1); break;
        case 12: Tree()->DeleteTask(IdOf(task)); break;
        case 13: AddTasks(1); break;
        case 14: History().Undo(); break;
        case 15: History().Redo(); break;
        case 16: SetSomeUnits(task); break;
        case 17: Outdent(task); break;
        case 18: Indent(task); break;
        case 19: task->put_EndDateWithDuration(date); break;
        case 20: {
            VARIANT_BOOL milestone = VARIANT_FALSE;
            task->get_IsMilestone(&milestone);
            task->put_IsMilestone(milestone == VARIANT_FALSE ? VARIANT_TRUE : VARIANT_FALSE);
            break;
        }
        case 21: ChangeResourceCalendar(); break;
        case 22:
            if (Percent() < 20)
                ChangeCalendar();
            break;
        }
        return what.str();
    }

    // Every way the schedule breaks a promise now, one line each.
    std::vector<std::string> Faults()
    {
        std::vector<std::string> faults;
        for (const CComPtr<ITask>& task : Tasks()) {
            const Dates dates = DatesOf(task);
            if (dates.duration < 0)
                faults.push_back("task " + std::to_string(IdOf(task)) + " has a negative duration");
            CComPtr<ITaskDependencies> successors;
            task->get_Successors(&successors);
            LONG count = 0;
            successors->get_Count(&count);
            for (LONG i = 0; i < count; ++i) {
                CComPtr<ITaskDependency> link;
                CComPtr<ITask> dependent;
                RuxDependencyType type = dtFinishToStart;
                successors->Item(i, &link);
                link->get_PairTask(&dependent);
                link->get_Type(&type);
                if (std::string broken = BrokenLink(task, dependent, type); !broken.empty())
                    faults.push_back(broken);
            }
            if (std::string dates = DatesFault(task); !dates.empty())
                faults.push_back(dates);
            if (std::string span = SpanFault(task); !span.empty())
                faults.push_back(span);
        }
        return faults;
    }

    // Whether the history was cleared (a calendar changed) since the last call.
    bool TakeHistoryCleared() { return std::exchange(historyCleared_, false); }

private:
    void SetSomeUnits(ITask* task)
    {
        CComPtr<ITaskResources> assignments;
        CComPtr<ITaskResource> assignment;
        if (task->get_Resources(&assignments) == S_OK && assignments->Item(0, &assignment) == S_OK)
            assignment->put_Units(Uniform(1, 8) * 25);
    }

    void Indent(ITask* task)
    {
        CComPtr<ITasks> siblings;
        CComPtr<ITask> parent, above;
        LONG index = 0;
        task->get_ParentTask(&parent);
        task->get_Index(&index);
        if (parent)
            parent->get_Subtasks(&siblings);
        else
            Tree()->get_RootTasks(&siblings);
        if (index > 0 && siblings->Item(index - 1, &above) == S_OK)
            Tree()->MoveTask(IdOf(task), IdOf(above), -1);
    }

    void Outdent(ITask* task)
    {
        CComPtr<ITask> parent, grandparent;
        LONG index = 0;
        if (task->get_ParentTask(&parent) != S_OK || !parent)
            return;
        parent->get_Index(&index);
        parent->get_ParentTask(&grandparent);
        Tree()->MoveTask(IdOf(task), grandparent ? IdOf(grandparent) : 0, index + 1);
    }

    // As the chart control does: the tasks of the resource are scheduled again in the same step.
    void ChangeResourceCalendar()
    {
        IResource* resource = Percent() < 50 ? ann_ : bob_;
        History().BeginTransactionWithKey(L"ucModifyResource");
        resource->put_Calendar(Percent() < 50 ? host_->night : host_->standard);
        for (const CComPtr<ITask>& task : Tasks()) {
            CComPtr<ITaskResources> assignments;
            CComPtr<ITaskResource> assignment;
            task->get_Resources(&assignments);
            if (assignments->ItemByID(IdOf(resource), &assignment) == S_OK)
                task->RecalcStartEndDate();
        }
        History().EndTransaction();
    }

    // As the parameters sheet does: a calendar changed, every task scheduled again, the history cleared.
    void ChangeCalendar()
    {
        ICalendar* calendar = Percent() < 50 ? host_->night.p : host_->standard.p;
        const DATE day = Day();
        if (Percent() < 50) {
            tests::SetDayType(calendar, day, wdNotWorking);
        } else {
            const int from = Uniform(6, 14);
            calendar->SelectDate(day);
            calendar->put_WorkingDay(wdNotDefault);
            calendar->put_TimeFrom(0, tests::Hours(from));
            calendar->put_TimeTo(0, tests::Hours(from + Uniform(1, 9)));
        }
        for (const CComPtr<ITask>& task : Tasks())
            task->RecalcStartEndDate();
        History().Clear();
        historyCleared_ = true;
    }

    // A task without subtasks keeps the dates a read of the saved project
    // computes again: its start on working time, its end where its duration ends.
    static std::string DatesFault(ITask* task)
    {
        VARIANT_BOOL summary = VARIANT_FALSE;
        task->get_HasNonFilteredSubtasks(&summary);
        if (summary != VARIANT_FALSE)
            return {};
        CComPtr<ICalendar> calendar;
        task->get_Calendar(&calendar);
        const Dates dates = DatesOf(task);
        const DATE start = WorkingStart(calendar, dates.start);
        const DATE end = EndDateFromStart(calendar, start, dates.duration);
        if (std::abs(start - dates.start) < kSlack && std::abs(end - dates.end) < kSlack)
            return {};
        std::ostringstream text;
        text.precision(10);
        text << "task " << IdOf(task) << " keeps " << dates.start << ".." << dates.end << " for " << dates.duration * 24
             << " h, a read gives " << start << ".." << end;
        return text.str();
    }

    // A summary starts with its earliest subtask and ends with its latest one.
    static std::string SpanFault(ITask* summary)
    {
        CComPtr<ITasks> subtasks;
        summary->get_Subtasks(&subtasks);
        const LONG count = CountOf(subtasks);
        if (count == 0)
            return {};
        DATE first = DBL_MAX, last = -DBL_MAX;
        for (LONG i = 0; i < count; ++i) {
            CComPtr<ITask> subtask;
            subtasks->Item(i, &subtask);
            const Dates dates = DatesOf(subtask);
            first = std::min(first, dates.start);
            last = std::max(last, dates.duration == 0 ? dates.start : ExclusiveEndDate(dates.end));
        }
        // The end as an end date: a whole day stands for the day before, but never before the start.
        const DATE end = HasTimePart(last) ? last : std::max(last - 1, first);
        const Dates dates = DatesOf(summary);
        if (std::abs(dates.start - first) < kSlack && std::abs(dates.end - end) < kSlack)
            return {};
        std::ostringstream text;
        text.precision(10);
        text << "summary " << IdOf(summary) << " spans " << dates.start << ".." << dates.end << ", its subtasks "
             << first << ".." << last;
        return text.str();
    }

    int Uniform(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
    int Percent() { return Uniform(0, 99); }
    // A day of the weeks the calendars shape, weekends and holidays among them.
    DATE Day() { return Mon + Uniform(0, 60); }
    ITask* Pick(const std::vector<CComPtr<ITask>>& tasks)
    {
        return tasks[static_cast<std::size_t>(Uniform(0, static_cast<int>(tasks.size()) - 1))];
    }

    std::mt19937 random_;
    CComPtr<HoursParametersMap> parameters_ = HoursParametersMap::Publish();
    CComPtr<ResourceModelHost> host_ = ResourceModelHost::Create();
    CComPtr<IResource> ann_ = host_->AddResource(L"Ann");
    CComPtr<IResource> bob_ = host_->AddResource(L"Bob");
    LONG highestId_ = 0;
    bool historyCleared_ = false;
};

TEST(ScheduleInvariantsTest, RandomEditsKeepEveryLinkAndSummaryAndUndoBringsTheProjectBack)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        RandomProject project(seed);
        project.AddTasks(200);
        History().Clear();
        std::string start = project.Dump();
        std::vector<std::string> edits;
        for (int step = 0; step < 400; ++step) {
            edits.push_back(project.Edit());
            // Undoing every step gives back the project the history starts with.
            if (project.TakeHistoryCleared())
                start = project.Dump();
            const std::vector<std::string> faults = project.Faults();
            ASSERT_TRUE(faults.empty()) << "seed " << seed << " step " << step << " " << edits.back() << ": "
                                        << faults.front();
        }
        const std::string end = project.Dump();
        const LONG steps = History().CountUndo();
        for (LONG i = 0; i < steps; ++i)
            ASSERT_EQ(History().Undo(), S_OK) << "seed " << seed << " undo " << i << " of " << steps;
        EXPECT_EQ(project.Dump(), start) << "seed " << seed;
        for (LONG i = 0; i < steps; ++i)
            ASSERT_EQ(History().Redo(), S_OK) << "seed " << seed << " redo " << i << " of " << steps;
        EXPECT_EQ(project.Dump(), end) << "seed " << seed;
    }
}

// Small projects, each showing one way an edit used to leave a link or a summary behind.
class ScheduleFaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ann also works Saturday mornings.
        host->night->SelectDate(tests::Sat);
        host->night->put_WorkingDay(wdNotDefault);
        host->night->put_TimeFrom(0, tests::Hours(8));
        host->night->put_TimeTo(0, tests::Hours(12));
        ASSERT_EQ(ann->put_Calendar(host->night), S_OK);
    }

    CComPtr<ITask> Add(LONG parent, DATE start)
    {
        CComPtr<ITask> task;
        EXPECT_EQ(Tree()->AddTask(parent, -1, CComBSTR(L"task"), &task), S_OK);
        EXPECT_EQ(task->put_StartDate(start), S_OK);
        return task;
    }
    ITaskTree* Tree() { return &host->Tree(); }
    void ExpectKept(ITask* source, ITask* dependent, LONG type, const char* what)
    {
        EXPECT_EQ(BrokenLink(source, dependent, type), "") << what;
    }

    CComPtr<HoursParametersMap> parameters = HoursParametersMap::Publish();
    CComPtr<ResourceModelHost> host = ResourceModelHost::Create();
    CComPtr<IResource> ann = host->AddResource(L"Ann");
};

TEST_F(ScheduleFaultsTest, ASummaryStartsWithASubtaskOnADayOnlyItsResourceWorks)
{
    CComPtr<ITask> summary = Add(0, tests::Mon);
    CComPtr<ITask> task = Add(IdOf(summary), tests::Mon);
    host->Assign(task, ann);
    ASSERT_EQ(task->put_StartDate(tests::Sat), S_OK);
    ASSERT_EQ(task->put_Duration(tests::Hours(2)), S_OK);
    const Dates dates = DatesOf(summary);
    EXPECT_DOUBLE_EQ(dates.start, tests::Sat);
    EXPECT_GE(dates.end, dates.start);
    EXPECT_GE(dates.duration, 0);
}

TEST_F(ScheduleFaultsTest, ASummaryOfAMilestoneAtMidnightEndsWhereItStarts)
{
    CComPtr<ITask> summary = Add(0, tests::Mon);
    CComPtr<ITask> milestone = Add(IdOf(summary), tests::Wed);
    ASSERT_EQ(milestone->put_Duration(0), S_OK);
    const Dates dates = DatesOf(summary);
    EXPECT_DOUBLE_EQ(dates.start, tests::Wed);
    EXPECT_DOUBLE_EQ(dates.end, tests::Wed);
    EXPECT_GE(dates.duration, 0);
}

// A subtask of Ann's that starts in the night before a Tuesday's work of
// nine hours, and ends when eight are done, ends with that day: its summary
// spans the same day and counts its work, it is no milestone at the
// subtask's start.
TEST_F(ScheduleFaultsTest, ASummaryOfADayStartingBeforeItsWorkSpansThatDay)
{
    // Ann works Tuesdays from 10:00 to 12:00 and from 14:00 to 21:00.
    for (LONG hour = 8; hour < 10; ++hour)
        host->night->SetHourInTemplateWeek(1, hour, VARIANT_FALSE);
    for (LONG hour = 18; hour < 21; ++hour)
        host->night->SetHourInTemplateWeek(1, hour, VARIANT_TRUE);
    CComPtr<ITask> summary = Add(0, tests::Mon);
    CComPtr<ITask> task = Add(IdOf(summary), tests::Mon);
    host->Assign(task, ann);
    ASSERT_EQ(task->put_StartDate(tests::Tue + tests::Hours(1)), S_OK);
    ASSERT_EQ(task->put_Duration(tests::Hours(8)), S_OK);
    const Dates own = DatesOf(task);
    ASSERT_DOUBLE_EQ(own.start, tests::Tue + tests::Hours(1));
    ASSERT_DOUBLE_EQ(own.end, tests::Tue);
    const Dates dates = DatesOf(summary);
    EXPECT_DOUBLE_EQ(dates.start, own.start);
    EXPECT_DOUBLE_EQ(dates.end, own.end);
    EXPECT_GT(dates.duration, 0);
    EXPECT_DOUBLE_EQ(dates.duration, DurationBetween(host->standard, own.start, own.end));
    VARIANT_BOOL milestone = VARIANT_TRUE;
    summary->get_IsMilestone(&milestone);
    EXPECT_EQ(milestone, VARIANT_FALSE);
}

TEST_F(ScheduleFaultsTest, LinksHoldAfterEachKindOfMove)
{
    struct Case {
        const char* what;
        RuxDependencyType type;
        std::function<HRESULT(ITask* source, ITask* dependent)> edit;
    } cases[] = {
        {"start-to-start successor of a task moved end-first", dtStartToStart,
         [](ITask* source, ITask*) { return source->put_EndDateWithDuration(tests::Fri + 7); }},
        {"finish-to-finish link to a task that ends earlier", dtFinishToFinish, [](ITask*, ITask*) { return S_OK; }},
        {"start-to-finish link to a task that ends earlier", dtStartToFinish,
         [](ITask* source, ITask*) { return source->put_StartDate(tests::Thu + 7); }},
        {"finish-to-finish successor moved to start earlier", dtFinishToFinish,
         [](ITask*, ITask* dependent) { return dependent->put_StartDate(tests::Mon); }},
        {"finish-to-finish successor moved earlier whole", dtFinishToFinish,
         [](ITask*, ITask* dependent) { return dependent->SetStartEndDate(tests::Mon); }},
    };
    for (const Case& c : cases) {
        CComPtr<ITask> source = Add(0, tests::Mon + 7);
        CComPtr<ITask> dependent = Add(0, tests::Wed);
        ASSERT_EQ(Tree()->DependencyLink(IdOf(source), IdOf(dependent), c.type), S_OK) << c.what;
        ExpectKept(source, dependent, c.type, c.what);
        ASSERT_EQ(c.edit(source, dependent), S_OK) << c.what;
        ExpectKept(source, dependent, c.type, c.what);
    }
}

TEST_F(ScheduleFaultsTest, AStartAndAFinishLimitTogetherHoldAMovedTask)
{
    CComPtr<ITask> starts = Add(0, tests::Thu);
    CComPtr<ITask> ends = Add(0, tests::Wed);
    CComPtr<ITask> task = Add(0, tests::NextMon);
    ASSERT_EQ(task->put_Duration(tests::Hours(16)), S_OK);
    ASSERT_EQ(Tree()->DependencyLink(IdOf(starts), IdOf(task), dtStartToStart), S_OK);
    ASSERT_EQ(Tree()->DependencyLink(IdOf(ends), IdOf(task), dtFinishToFinish), S_OK);
    ASSERT_EQ(task->SetStartEndDate(tests::Mon), S_OK);
    ExpectKept(starts, task, dtStartToStart, "start side");
    ExpectKept(ends, task, dtFinishToFinish, "finish side");
}

// A subtask that starts late on a Saturday only Ann works, and runs into Monday:
// its summary, by the default calendar, counts the hour worked on Monday.
TEST_F(ScheduleFaultsTest, ASummaryOfASubtaskStartingLateOnADayOnlyItsResourceWorksCountsNoNegativeTime)
{
    const struct {
        const char* what;
        bool indent; // the subtask becomes one by an indent, else it is made one
    } cases[] = {{"start set on the subtask", false}, {"task indented under another", true}};
    for (const auto& c : cases) {
        CComPtr<ITask> summary = Add(0, tests::Mon);
        CComPtr<ITask> task = Add(c.indent ? 0 : IdOf(summary), tests::Mon);
        host->Assign(task, ann);
        ASSERT_EQ(task->put_Duration(tests::Hours(2)), S_OK) << c.what;
        ASSERT_EQ(task->put_StartDate(tests::Sat + tests::Hours(3)), S_OK) << c.what;
        if (c.indent) {
            ASSERT_EQ(Tree()->MoveTask(IdOf(task), IdOf(summary), -1), S_OK) << c.what;
        }
        const Dates dates = DatesOf(summary);
        EXPECT_DOUBLE_EQ(dates.start, tests::Sat + tests::Hours(3)) << c.what;
        EXPECT_DOUBLE_EQ(dates.end, tests::NextMon + tests::Hours(1)) << c.what;
        EXPECT_NEAR(dates.duration, tests::Hours(1), 1e-9) << c.what;
    }
}

// A start is stored on working time and an end where its start and duration
// end, as a read of the saved project computes them again.
TEST_F(ScheduleFaultsTest, DatesOutsideTheWorkingTimeTheyAskForAreStoredOnIt)
{
    // Ann works ten hours on Tuesday.
    host->night->SelectDate(tests::Tue);
    host->night->put_WorkingDay(wdNotDefault);
    host->night->put_TimeFrom(0, tests::Hours(8));
    host->night->put_TimeTo(0, tests::Hours(18));
    struct Case {
        const char* what;
        std::function<HRESULT(ITask* task)> edit;
        DATE start;
        DATE end;
    } cases[] = {
        {"start past the day's working time",
         [](ITask* task) { return task->put_StartDate(tests::Mon + tests::Hours(9)); }, tests::Tue, tests::Tue},
        {"moved past the day's working time",
         [](ITask* task) { return task->SetStartEndDate(tests::Fri + tests::Hours(8)); }, tests::NextMon,
         tests::NextMon},
        {"end asked for on a Sunday",
         [](ITask* task) { return task->put_EndDateWithDuration(tests::Sun + tests::Hours(3)); }, tests::Fri,
         tests::Fri},
        {"end asked for past the day's working time",
         [](ITask* task) { return task->put_EndDateWithDuration(tests::Wed + tests::Hours(10)); }, tests::Wed,
         tests::Wed},
        {"after a task that works longer days",
         [this](ITask* task) {
             CComPtr<ITask> before = Add(0, tests::Tue);
             host->Assign(before, ann);
             before->put_Duration(tests::Hours(9));
             return Tree()->DependencyLink(IdOf(before), IdOf(task), dtFinishToStart);
         },
         tests::Wed, tests::Wed},
    };
    for (const Case& c : cases) {
        CComPtr<ITask> task = Add(0, tests::Mon);
        ASSERT_EQ(c.edit(task), S_OK) << c.what;
        const Dates dates = DatesOf(task);
        EXPECT_DOUBLE_EQ(dates.start, c.start) << c.what;
        EXPECT_DOUBLE_EQ(dates.end, c.end) << c.what;
        EXPECT_DOUBLE_EQ(dates.duration, tests::Hours(8)) << c.what;
    }
}

// Without its only assignment a task works by the default calendar: a
// Saturday only Ann works is no start for it; one undo gives both back.
TEST_F(ScheduleFaultsTest, ATaskLosingItsOnlyAssignmentMovesOntoTheDefaultCalendar)
{
    CComPtr<ITask> task = Add(0, tests::Mon);
    host->Assign(task, ann);
    ASSERT_EQ(task->put_Duration(tests::Hours(2)), S_OK);
    ASSERT_EQ(task->put_StartDate(tests::Sat), S_OK);
    ASSERT_DOUBLE_EQ(DatesOf(task).start, tests::Sat);
    CComPtr<ITaskResources> assignments;
    ASSERT_EQ(task->get_Resources(&assignments), S_OK);
    const LONG steps = History().CountUndo();
    ASSERT_EQ(assignments->Delete(IdOf(ann)), S_OK);
    EXPECT_DOUBLE_EQ(DatesOf(task).start, tests::NextMon);
    EXPECT_DOUBLE_EQ(DatesOf(task).end, tests::NextMon + tests::Hours(2));
    EXPECT_EQ(History().CountUndo(), steps + 1);
    ASSERT_EQ(History().Undo(), S_OK);
    LONG count = 0;
    assignments->get_Count(&count);
    EXPECT_EQ(count, 1);
    EXPECT_DOUBLE_EQ(DatesOf(task).start, tests::Sat);
}

// Scheduled again after its calendar changed, a summary spans its subtasks and
// counts the time between them anew; it is not moved as a task of its own duration.
TEST_F(ScheduleFaultsTest, ASummaryScheduledAgainFollowsItsSubtasks)
{
    CComPtr<ITask> summary = Add(0, tests::Mon);
    Add(IdOf(summary), tests::Mon);
    Add(IdOf(summary), tests::Thu);
    ASSERT_NEAR(DatesOf(summary).duration, tests::Hours(32), 1e-9);
    tests::SetDayType(host->standard, tests::Tue, wdNotWorking);
    ASSERT_EQ(summary->RecalcStartEndDate(), S_OK);
    const Dates dates = DatesOf(summary);
    EXPECT_DOUBLE_EQ(dates.start, tests::Mon);
    EXPECT_DOUBLE_EQ(dates.end, tests::Thu);
    EXPECT_NEAR(dates.duration, tests::Hours(24), 1e-9);
}

// A summary that loses its last subtask takes the start of its parent or of
// the root task before it, which may lie on a Saturday only Ann works; as a
// task of its own again it works by the default calendar, so it starts on
// that calendar's working time, as a read of the saved project starts it,
// and one undo gives the summary back.
TEST_F(ScheduleFaultsTest, ATaskThatStopsBeingASummaryStartsOnItsOwnWorkingTime)
{
    // A task of Ann's that starts on the Saturday.
    const auto onSaturday = [&](LONG parent) {
        CComPtr<ITask> task = Add(parent, tests::Mon);
        host->Assign(task, ann);
        EXPECT_EQ(task->put_Duration(tests::Hours(2)), S_OK);
        EXPECT_EQ(task->put_StartDate(tests::Sat + tests::Hours(1)), S_OK);
        return task;
    };
    enum class Edit { MoveToRoot, Outdent, Delete };
    const struct {
        const char* what;
        bool rootBefore; // a root task of Ann's on the Saturday comes before the summary
        bool outer;      // the summary lies in a summary whose other subtask is Ann's on the Saturday
        bool subtaskAnns;
        Edit edit;
    } cases[] = {
        {"its subtask moved to the root", false, false, true, Edit::MoveToRoot},
        {"its subtask outdented", false, false, true, Edit::Outdent},
        {"its subtask deleted, after a root task on the Saturday", true, false, false, Edit::Delete},
        {"its subtask moved out, in a summary that starts on the Saturday", false, true, false, Edit::MoveToRoot},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Tree()->DeleteAllTasks(), S_OK) << c.what;
        if (c.rootBefore)
            onSaturday(0);
        CComPtr<ITask> outer = c.outer ? Add(0, tests::Mon) : nullptr;
        CComPtr<ITask> summary = Add(outer ? IdOf(outer) : 0, tests::Mon);
        CComPtr<ITask> subtask = c.subtaskAnns ? onSaturday(IdOf(summary)) : Add(IdOf(summary), tests::NextMon + 1);
        if (outer)
            onSaturday(IdOf(outer));
        const Dates before = DatesOf(summary);
        const LONG steps = History().CountUndo();
        LONG index = 0;
        summary->get_Index(&index);
        switch (c.edit) {
        case Edit::MoveToRoot: ASSERT_EQ(Tree()->MoveTask(IdOf(subtask), 0, -1), S_OK) << c.what; break;
        case Edit::Outdent: ASSERT_EQ(Tree()->MoveTask(IdOf(subtask), 0, index + 1), S_OK) << c.what; break;
        case Edit::Delete: ASSERT_EQ(Tree()->DeleteTask(IdOf(subtask)), S_OK) << c.what; break;
        }
        VARIANT_BOOL isSummary = VARIANT_TRUE;
        summary->get_HasNonFilteredSubtasks(&isSummary);
        ASSERT_EQ(isSummary, VARIANT_FALSE) << c.what;
        const Dates dates = DatesOf(summary);
        EXPECT_DOUBLE_EQ(dates.start, tests::NextMon + tests::Hours(1)) << c.what;
        EXPECT_DOUBLE_EQ(dates.end, EndDateFromStart(host->standard, dates.start, dates.duration)) << c.what;
        EXPECT_EQ(History().CountUndo(), steps + 1) << c.what;
        ASSERT_EQ(History().Undo(), S_OK) << c.what;
        EXPECT_DOUBLE_EQ(DatesOf(summary).start, before.start) << c.what;
    }
}

// A task of one day ending on a Monday is asked to end on the Saturday before:
// the Monday's end, moved back to its last working day, falls on that Saturday,
// which left the task starting on the Monday after its end. A Duration put
// against a finish limit later in a day whose whole work the task ends with
// counted the span back from its start, a negative duration. A finish limit
// of a whole day was taken as met by an end earlier that day (07:00), and lost
// to another limit an hour into the same day.
TEST_F(ScheduleFaultsTest, NoEditLeavesATaskEndingBeforeItStarts)
{
    struct Case {
        const char* what;
        std::function<HRESULT(ITask* task)> edit;
        DATE start;
        DATE end;
        double duration;
    } cases[] = {
        {"end put on the Saturday before", [](ITask* task) { return task->put_EndDateWithDuration(tests::Sat); },
         tests::Fri, tests::Fri, tests::Hours(8)},
        {"finish-to-finish successor of one of Ann's tasks moved to end on the Saturday",
         [this](ITask* task) {
             EXPECT_EQ(Tree()->put_AutoAlign(VARIANT_TRUE), S_OK);
             CComPtr<ITask> before = Add(0, tests::NextMon);
             host->Assign(before, ann);
             EXPECT_EQ(before->put_Duration(tests::Hours(8)), S_OK);
             EXPECT_EQ(Tree()->DependencyLink(IdOf(before), IdOf(task), dtFinishToFinish), S_OK);
             return before->put_StartDate(tests::Fri + tests::Hours(4));
         },
         tests::Fri, tests::Fri, tests::Hours(8)},
        {"duration put against a finish limit an hour into the start's day",
         [this](ITask* task) {
             CComPtr<ITask> before = Add(0, tests::NextMon);
             EXPECT_EQ(before->put_Duration(tests::Hours(1)), S_OK);
             EXPECT_EQ(Tree()->DependencyLink(IdOf(before), IdOf(task), dtFinishToFinish), S_OK);
             EXPECT_EQ(task->put_StartDate(tests::NextMon + tests::Hours(2)), S_OK);
             return task->put_Duration(tests::Hours(6));
         },
         tests::NextMon + tests::Hours(2), tests::NextMon, tests::Hours(6)},
        {"duration put short of a start-to-finish limit at the end of the start's day",
         [this](ITask* task) {
             CComPtr<ITask> after = Add(0, tests::NextMon + 1);
             EXPECT_EQ(after->put_Duration(0), S_OK);
             EXPECT_EQ(Tree()->DependencyLink(IdOf(after), IdOf(task), dtStartToFinish), S_OK);
             return task->put_Duration(tests::Hours(5));
         },
         tests::NextMon, tests::NextMon, tests::Hours(8)},
        {"end put before the day's work of the day a start-to-finish link asks it to end by",
         [this](ITask* task) {
             CComPtr<ITask> after = Add(0, tests::NextMon + 1);
             EXPECT_EQ(Tree()->DependencyLink(IdOf(after), IdOf(task), dtStartToFinish), S_OK);
             EXPECT_EQ(task->put_Duration(tests::Hours(8)), S_OK);
             return task->put_EndDateWithDuration(tests::NextMon + tests::Hours(7));
         },
         tests::NextMon, tests::NextMon, tests::Hours(8)},
        {"end put before two finish-to-finish limits, the later the whole of the day the other ends an hour into",
         [this](ITask* task) {
             CComPtr<ITask> early = Add(0, tests::Fri);
             CComPtr<ITask> whole = Add(0, tests::Fri);
             EXPECT_EQ(early->put_Duration(tests::Hours(1)), S_OK);
             EXPECT_EQ(whole->put_Duration(tests::Hours(8)), S_OK);
             EXPECT_EQ(Tree()->DependencyLink(IdOf(early), IdOf(task), dtFinishToFinish), S_OK);
             EXPECT_EQ(Tree()->DependencyLink(IdOf(whole), IdOf(task), dtFinishToFinish), S_OK);
             EXPECT_EQ(task->put_Duration(tests::Hours(8)), S_OK);
             return task->put_EndDateWithDuration(tests::Thu);
         },
         tests::Fri, tests::Fri, tests::Hours(8)},
    };
    for (const Case& c : cases) {
        CComPtr<ITask> task = Add(0, tests::NextMon);
        ASSERT_EQ(c.edit(task), S_OK) << c.what;
        const Dates dates = DatesOf(task);
        EXPECT_DOUBLE_EQ(dates.start, c.start) << c.what;
        EXPECT_DOUBLE_EQ(dates.end, c.end) << c.what;
        EXPECT_NEAR(dates.duration, c.duration, 1e-9) << c.what;
        EXPECT_GE(ExclusiveEndDate(dates.end), dates.start) << c.what;
    }
}

// A start-to-finish link from a task that starts on the Monday asks the
// dependent to end by the end of the Friday's work: a Duration put, or a
// milestone made a task again, on the Friday ends with that day's work, where
// its start and duration end, not on the Sunday before the Monday.
TEST_F(ScheduleFaultsTest, ADurationPutAgainstAFinishLimitEndsWhereItsStartAndDurationEnd)
{
    const struct {
        const char* what;
        bool milestoneFirst; // the task is a milestone made a task again
    } cases[] = {{"duration put", false}, {"milestone made a task again", true}};
    for (const auto& c : cases) {
        CComPtr<ITask> monday = Add(0, tests::NextMon);
        CComPtr<ITask> task = Add(0, tests::Fri);
        ASSERT_EQ(Tree()->DependencyLink(IdOf(monday), IdOf(task), dtStartToFinish), S_OK) << c.what;
        if (c.milestoneFirst) {
            ASSERT_EQ(task->put_IsMilestone(VARIANT_TRUE), S_OK) << c.what;
            ASSERT_EQ(task->put_IsMilestone(VARIANT_FALSE), S_OK) << c.what;
        } else {
            ASSERT_EQ(task->put_Duration(tests::Hours(8)), S_OK) << c.what;
        }
        const Dates dates = DatesOf(task);
        EXPECT_DOUBLE_EQ(dates.start, tests::Fri) << c.what;
        EXPECT_DOUBLE_EQ(dates.end, tests::Fri) << c.what;
        EXPECT_NEAR(dates.duration, tests::Hours(8), 1e-9) << c.what;
        ExpectKept(monday, task, dtStartToFinish, c.what);
    }
}

} // namespace

} // namespace rux::model

// Random edits of a small project whose tasks work by four calendars: the
// project's own, and three more that resources work by, one of them with
// shorter days and a working Saturday (dates, durations and milestones, links
// of the four kinds, also between tasks of different calendars, indents,
// outdents and moves, a summary's last subtask moved out, assignments with
// their units, resource calendars, calendar changes, another default calendar,
// undo and redo). After every step no duration is negative, no task ends
// before it starts, no task but a summary starts off its calendar's working
// time, and the project written and read back is the project in memory;
// undoing every step of the history brings back the project it started from,
// and redoing them the project it ended with.
//
// CI runs four seeds of 50 steps a round. Outside CI, RUX_EDIT_HISTORY_SEEDS=N
// runs seeds 1 to N and RUX_EDIT_HISTORY_STEPS=M makes rounds of M steps, e.g.
//   RUX_BINARY_DIR=build/bin RUX_EDIT_HISTORY_SEEDS=200
//       build/bin/xml_adapter_tests --gtest_filter='Seeds/EditHistory*'
// (GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX share the seeds among processes).

#include "adapters/xml/tests/AdapterTestSupport.h"

#include "adapters/xml/testhost/ModelDump.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace rux::xmladapter {

namespace {
// Apart from the names of the tests built in the same batch.
namespace edit_history {

constexpr DATE kMonday = 46083; // 2 March 2026
constexpr LONG kHour = 1;

// A count given by the environment variable, else the fallback.
unsigned CountFromEnvironment(const char* name, unsigned fallback)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    const unsigned long count = std::strtoul(text, nullptr, 10);
    return count > 0 ? static_cast<unsigned>(count) : fallback;
}

std::wstring Number(double value)
{
    wchar_t text[40];
    std::swprintf(text, 40, L"%.10g", value);
    return text;
}

std::wstring NameOf(ICalendar* calendar)
{
    CComBSTR name;
    if (calendar != nullptr)
        calendar->get_Name(&name);
    return name.m_str != nullptr ? std::wstring(name.m_str) : L"(none)";
}

// Working hours from `from` up to `to` on the weekday (0 = Monday).
void SetHours(ICalendar* calendar, LONG weekday, LONG from, LONG to, bool working)
{
    for (LONG hour = from; hour < to; hour += kHour)
        calendar->SetHourInTemplateWeek(weekday, hour, working ? VARIANT_TRUE : VARIANT_FALSE);
}

void SetDayOff(ICalendar* calendar, DATE day)
{
    calendar->SelectDate(day);
    calendar->put_WorkingDay(wdNotWorking);
}

// An exception day with one run of working hours.
void SetOddDay(ICalendar* calendar, DATE day, LONG from, LONG to)
{
    calendar->SelectDate(day);
    calendar->put_WorkingDay(wdNotDefault);
    calendar->put_TimeFrom(0, from / 24.0);
    calendar->put_TimeTo(0, to / 24.0);
}

class EditHistoryRoundTripTest : public AdapterTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // The project of one seed: four calendars, four resources, a dozen tasks.
    void Build(unsigned seed)
    {
        random_.seed(seed);
        CComPtr<ITaskTree> tree = host->Tree();
        ASSERT_EQ(tree->put_AutocorrectTaskDates(VARIANT_TRUE), S_OK);
        tree->put_AutoAlign(seed % 2 == 0 ? VARIANT_TRUE : VARIANT_FALSE);
        ASSERT_EQ(host->Control()->get_Calendars(&calendars_), S_OK);
        CComPtr<ICalendar> standard, sixDays, late, shortDays;
        ASSERT_EQ(host->Control()->get_DefaultCalendar(&standard), S_OK);
        SetDayOff(standard, kMonday + 9); // a Wednesday
        ASSERT_EQ(calendars_->Add(CComBSTR(L"Six days"), &sixDays), S_OK);
        SetHours(sixDays, 5, 8, 12, true);
        SetDayOff(sixDays, kMonday + 14);
        ASSERT_EQ(calendars_->Add(CComBSTR(L"Late"), &late), S_OK);
        for (LONG weekday = 0; weekday < 5; ++weekday) {
            SetHours(late, weekday, 8, 10, false);
            SetHours(late, weekday, 18, 21, true);
        }
        SetOddDay(late, kMonday + 3, 10, 13);
        // Mornings only, two hours on Tuesdays, and Saturday mornings.
        ASSERT_EQ(calendars_->Add(CComBSTR(L"Short"), &shortDays), S_OK);
        for (LONG weekday = 0; weekday < 5; ++weekday)
            SetHours(shortDays, weekday, 14, 18, false);
        SetHours(shortDays, 1, 10, 12, false);
        SetHours(shortDays, 5, 8, 11, true);
        for (const wchar_t* name : {L"Ann", L"Bob", L"Cy", L"Dee"})
            resources_.push_back(AddResource(name));
        ASSERT_EQ(resources_[0]->put_Calendar(sixDays), S_OK);
        ASSERT_EQ(resources_[1]->put_Calendar(late), S_OK);
        ASSERT_EQ(resources_[3]->put_Calendar(shortDays), S_OK);
        for (int i = 0; i < 12; ++i)
            AddRandomTask();
        host->Control()->ClearUndoRedo();
    }

    CComPtr<ITask> Task(LONG id)
    {
        CComPtr<ITask> task;
        host->Tree()->GetTask(id, &task);
        return task;
    }

    std::vector<CComPtr<ITask>> Tasks()
    {
        std::vector<CComPtr<ITask>> tasks;
        CComPtr<IEnumTasks> all;
        LONG count = 0;
        host->Tree()->EnumTasks(&all);
        all->get_Count(&count);
        for (LONG i = 0; i < count; ++i) {
            CComPtr<ITask> task;
            if (all->Item(i, &task) == S_OK && task)
                tasks.push_back(task);
        }
        return tasks;
    }

    int Uniform(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
    int Percent() { return Uniform(0, 99); }
    DATE Day() { return kMonday + Uniform(0, 27) + (Percent() < 50 ? 0 : Uniform(1, 23) / 24.0); }
    template <class T>
    T& Pick(std::vector<T>& items)
    {
        return items[static_cast<std::size_t>(Uniform(0, static_cast<int>(items.size()) - 1))];
    }
    static LONG IdOf(ITask* task)
    {
        LONG id = 0;
        task->get_ID(&id);
        return id;
    }

    void AddRandomTask()
    {
        std::vector<CComPtr<ITask>> tasks = Tasks();
        const LONG parent = tasks.empty() || Percent() < 50 ? 0 : IdOf(Pick(tasks));
        CComPtr<ITask> task;
        if (host->Tree()->AddTask(parent, -1, CComBSTR(L"task"), &task) == S_OK)
            task->put_StartDate(Day());
    }

    void Indent(ITask* task)
    {
        CComPtr<ITask> above;
        CComPtr<ITask> parent;
        LONG index = 0;
        task->get_ParentTask(&parent);
        task->get_Index(&index);
        CComPtr<ITasks> siblings;
        if (parent)
            parent->get_Subtasks(&siblings);
        else
            host->Tree()->get_RootTasks(&siblings);
        if (index > 0)
            siblings->Item(index - 1, &above);
        if (above)
            host->Tree()->MoveTask(IdOf(task), IdOf(above), -1);
    }

    void Outdent(ITask* task)
    {
        CComPtr<ITask> parent, grandparent;
        task->get_ParentTask(&parent);
        if (!parent)
            return;
        LONG parentIndex = 0;
        parent->get_Index(&parentIndex);
        parent->get_ParentTask(&grandparent);
        host->Tree()->MoveTask(IdOf(task), grandparent ? IdOf(grandparent) : 0, parentIndex + 1);
    }

    CComPtr<ITaskResources> Assignments(ITask* task)
    {
        CComPtr<ITaskResources> assignments;
        task->get_Resources(&assignments);
        return assignments;
    }

    CComPtr<ITaskResource> SomeAssignment(ITask* task)
    {
        CComPtr<ITaskResources> assignments = Assignments(task);
        LONG count = 0;
        assignments->get_Count(&count);
        CComPtr<ITaskResource> assignment;
        if (count > 0)
            assignments->Item(Uniform(0, count - 1), &assignment);
        return assignment;
    }

    CComPtr<ITaskDependency> SomeSuccessorLink(ITask* task)
    {
        CComPtr<ITaskDependencies> successors;
        LONG count = 0;
        task->get_Successors(&successors);
        successors->get_Count(&count);
        CComPtr<ITaskDependency> link;
        if (count > 0)
            successors->Item(Uniform(0, count - 1), &link);
        return link;
    }

    CComPtr<ICalendar> SomeCalendar()
    {
        LONG count = 0;
        calendars_->get_Count(&count);
        CComPtr<ICalendar> calendar;
        calendars_->Item(Uniform(0, count - 1), &calendar);
        return calendar;
    }

    // The last subtask of a summary moved to the root or outdented; a summary
    // with one subtask left is chosen first, so that it stops being one.
    void TakeLastSubtaskOut()
    {
        std::vector<CComPtr<ITask>> summaries, lastOnes;
        for (const CComPtr<ITask>& task : Tasks()) {
            CComPtr<ITasks> subtasks;
            LONG count = 0;
            task->get_Subtasks(&subtasks);
            subtasks->get_Count(&count);
            if (count > 0)
                summaries.push_back(task);
            if (count == 1)
                lastOnes.push_back(task);
        }
        if (summaries.empty())
            return;
        ITask* summary = Pick(lastOnes.empty() ? summaries : lastOnes);
        CComPtr<ITasks> subtasks;
        CComPtr<ITask> last;
        LONG count = 0;
        summary->get_Subtasks(&subtasks);
        subtasks->get_Count(&count);
        subtasks->Item(count - 1, &last);
        if (Percent() < 50)
            Outdent(last);
        else
            host->Tree()->MoveTask(IdOf(last), 0, -1);
    }

    // A link of any kind from the task to one that works by another calendar.
    void LinkAcrossCalendars(ITask* task)
    {
        CComPtr<ICalendar> own;
        task->get_Calendar(&own);
        std::vector<CComPtr<ITask>> others;
        for (const CComPtr<ITask>& other : Tasks()) {
            CComPtr<ICalendar> calendar;
            other->get_Calendar(&calendar);
            if (calendar != own)
                others.push_back(other);
        }
        if (!others.empty())
            host->Tree()->DependencyLink(IdOf(task), IdOf(Pick(others)), static_cast<RuxDependencyType>(Uniform(0, 3)));
    }

    // Every task not filtered scheduled again, as the program does after a
    // calendar change; the history is cleared.
    void ScheduleAgain()
    {
        for (const CComPtr<ITask>& task : Tasks()) {
            VARIANT_BOOL filtered = VARIANT_FALSE;
            task->get_Filtered(&filtered);
            if (filtered == VARIANT_FALSE)
                task->RecalcStartEndDate();
        }
        host->Control()->ClearUndoRedo();
        historyCleared_ = true;
    }

    // Another calendar made the project's default, as the calendar box does.
    std::string ChangeDefaultCalendar()
    {
        CComPtr<ICalendar> calendar = SomeCalendar();
        host->Control()->put_DefaultCalendar(calendar);
        ScheduleAgain();
        const std::wstring name = NameOf(calendar);
        return "default calendar " + std::string(name.begin(), name.end());
    }

    // A calendar changed as the parameters sheet changes one: every task is
    // scheduled again, and the history is cleared.
    std::string ChangeCalendar()
    {
        CComPtr<ICalendar> calendar = SomeCalendar();
        const DATE day = kMonday + Uniform(0, 27);
        std::ostringstream what;
        what << "calendar";
        switch (Uniform(0, 2)) {
        case 0:
            SetDayOff(calendar, day);
            what << " day off " << day;
            break;
        case 1: {
            const LONG from = Uniform(6, 12);
            SetOddDay(calendar, day, from, from + Uniform(1, 8));
            what << " odd day " << day << " from " << from;
            break;
        }
        default: {
            const LONG weekday = Uniform(0, 6), from = Uniform(6, 20);
            SetHours(calendar, weekday, from, from + Uniform(1, 3), Percent() < 50);
            what << " week day " << weekday << " from " << from;
            break;
        }
        }
        ScheduleAgain();
        return what.str();
    }

    // Whether the history was cleared since the last call.
    bool TakeHistoryCleared() { return std::exchange(historyCleared_, false); }

    // One random edit of the project; a refused edit changes nothing.
    std::string Edit()
    {
        std::vector<CComPtr<ITask>> tasks = Tasks();
        if (tasks.size() < 3) {
            AddRandomTask();
            return "add";
        }
        ITask* task = Pick(tasks);
        ITask* other = Pick(tasks);
        const DATE date = Day();
        const int kind = Uniform(0, 27);
        std::ostringstream what;
        what.precision(10);
        what << "edit " << kind << " on " << IdOf(task) << " and " << IdOf(other) << " date " << date;
        CComPtr<ITaskTree> tree = host->Tree();
        switch (kind) {
        case 0: task->put_StartDate(date); break;
        case 1: task->put_Duration(Uniform(0, 40) / 24.0); break;
        case 2: task->put_EndDate(date); break;
        case 3: task->put_EndDateWithDuration(date); break;
        case 4: task->SetStartEndDate(date); break;
        case 5: {
            VARIANT_BOOL milestone = VARIANT_FALSE;
            task->get_IsMilestone(&milestone);
            task->put_IsMilestone(milestone == VARIANT_FALSE ? VARIANT_TRUE : VARIANT_FALSE);
            break;
        }
        case 6:
        case 7: tree->DependencyLink(IdOf(task), IdOf(other), static_cast<RuxDependencyType>(Uniform(0, 3))); break;
        case 8: tree->DependencyUnlink(IdOf(task), IdOf(other)); break;
        case 9:
            if (CComPtr<ITaskDependency> link = SomeSuccessorLink(task))
                link->put_Type(static_cast<RuxDependencyType>(Uniform(0, 3)));
            break;
        case 10:
        case 11: {
            CComPtr<ITaskResource> added;
            Assignments(task)->Add(Pick(resources_), &added);
            break;
        }
        case 12:
            if (CComPtr<ITaskResource> assignment = SomeAssignment(task))
                assignment->put_Units(Uniform(1, 8) * 25);
            break;
        case 13:
            if (Percent() < 50) {
                if (CComPtr<ITaskResource> assignment = SomeAssignment(task)) {
                    CComPtr<IResource> resource;
                    LONG id = 0;
                    assignment->get_Resource(&resource);
                    resource->get_ID(&id);
                    Assignments(task)->Delete(id);
                }
            } else {
                Assignments(task)->DeleteAll();
            }
            break;
        case 14: Indent(task); break;
        case 15: Outdent(task); break;
        case 16: tree->MoveTask(IdOf(task), Percent() < 30 ? 0 : IdOf(other), -1); break;
        case 17: tree->DeleteTask(IdOf(task)); break;
        case 18: AddRandomTask(); break;
        case 19: Pick(resources_)->put_Calendar(SomeCalendar()); break;
        case 20:
        case 21: host->Control()->Undo(1); break;
        case 22:
        case 23: host->Control()->Redo(1); break;
        case 24: TakeLastSubtaskOut(); break;
        case 25:
        case 26: LinkAcrossCalendars(task); break;
        case 27:
            // Now and then, as they clear the history.
            if (Percent() < 25)
                what << " " << (Percent() < 50 ? ChangeDefaultCalendar() : ChangeCalendar());
            break;
        }
        return what.str();
    }

    // Every task whose duration is negative or that ends before it starts, one
    // line each. An end at midnight stands for the whole day before it, but a
    // milestone ends where it starts.
    std::string BackwardTasks()
    {
        std::ostringstream text;
        text.precision(10);
        for (const CComPtr<ITask>& task : Tasks()) {
            double duration = 0;
            DATE start = 0, end = 0;
            task->get_Duration(&duration);
            task->get_StartDate(&start);
            task->get_EndDate(&end);
            const DATE endsAt = duration == 0 || end != std::floor(end) ? end : end + 1;
            if (duration < 0 || endsAt < start - 1e-9)
                text << "task " << IdOf(task) << " " << start << ".." << end << " duration " << duration << "; ";
        }
        return text.str();
    }

    // The tasks but summaries that start off their calendar's working time: on
    // a day without work, or once the day's working hours are past.
    std::string StartsOffWorkingTime()
    {
        std::ostringstream text;
        text.precision(10);
        for (const CComPtr<ITask>& task : Tasks()) {
            VARIANT_BOOL summary = VARIANT_FALSE;
            CComPtr<ICalendar> calendar;
            task->get_HasSubtasks(&summary);
            if (summary != VARIANT_FALSE || FAILED(task->get_Calendar(&calendar)) || !calendar)
                continue;
            DATE start = 0;
            task->get_StartDate(&start);
            DATE workingDay = start;
            calendar->get_FirstWorkingDay(&workingDay);
            const DATE day = std::floor(start);
            double dayWork = 0;
            calendar->GetWorkTimePerDay(day, &dayWork);
            // Compared in whole hours, as the calendar counts.
            const bool pastDaysWork = start != day && std::round((start - day) * 24) >= std::round(dayWork * 24);
            if (workingDay != start || pastDaysWork)
                text << "task " << IdOf(task) << " starts " << start << "; ";
        }
        return text.str();
    }

    // The project as the document keeps it (DumpDocument), with the
    // calendars' weeks and days and the resources' calendars.
    std::wstring Dump()
    {
        std::wostringstream out;
        CComPtr<ICalendar> standard;
        host->Control()->get_DefaultCalendar(&standard);
        out << L"default " << NameOf(standard) << L"\n";
        LONG count = 0;
        calendars_ = nullptr;
        host->Control()->get_Calendars(&calendars_);
        calendars_->get_Count(&count);
        for (LONG i = 0; i < count; ++i) {
            CComPtr<ICalendar> calendar;
            calendars_->Item(i, &calendar);
            out << L"calendar " << NameOf(calendar) << L" ";
            for (LONG day = 0; day < 7; ++day)
                for (LONG hour = 0; hour < 24; ++hour) {
                    VARIANT_BOOL working = VARIANT_FALSE;
                    calendar->GetHourInTemplateWeek(day, hour, &working);
                    out << (working != VARIANT_FALSE ? L'1' : L'0');
                }
            for (DATE day = kMonday - 7; day < kMonday + 70; ++day) {
                double hours = 0;
                calendar->GetWorkTimePerDay(day, &hours);
                out << L" " << Number(hours * 24);
            }
            out << L"\n";
        }
        for (const CComPtr<IResource>& resource : resources_) {
            CComBSTR name;
            CComPtr<ICalendar> calendar;
            resource->get_Name(&name);
            resource->get_Calendar(&calendar);
            out << L"resource " << name.m_str << L" " << NameOf(calendar) << L"\n";
        }
        return out.str() + DumpDocument(*host);
    }

    // Writes the document and its pool, which keeps the resources' calendars.
    void Save(const std::string& name)
    {
        const std::wstring pool = PathText(name + ".pool");
        CComPtr<IResourcesPool> resourcesPool;
        ASSERT_EQ(host->Control()->get_ResourcesPool(&resourcesPool), S_OK);
        ASSERT_EQ(resourcesPool->SaveResourcesPool(CComBSTR(pool)), S_OK);
        ASSERT_EQ(host->Document()->put_ResourcesPoolPath(CComBSTR(pool)), S_OK);
        ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText(name + ".xml"))), S_OK) << TakeErrorText();
    }

    void Open(const std::string& name)
    {
        ASSERT_EQ(host->Open(PathText(name + ".xml")), S_OK) << TakeErrorText();
        // The resources read are those of the pool, under their names.
        std::vector<CComPtr<IResource>> read;
        for (const CComPtr<IResource>& resource : resources_) {
            CComBSTR name;
            CComPtr<IResource> found;
            resource->get_Name(&name);
            host->Resources()->ItemByName(name, &found);
            read.push_back(found);
        }
        resources_ = read;
    }

    LONG UndoSteps()
    {
        LONG count = 0;
        host->Control()->get_CountUndoActions(&count);
        return count;
    }

    static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }

    std::mt19937 random_;
    bool historyCleared_ = false;
    CComPtr<ICalendars> calendars_;
    std::vector<CComPtr<IResource>> resources_;
};

// Each round starts with a calendar changed (but the first), makes its edits,
// then undoes and redoes them all and reads back every project it saved: a
// read ends the history, and the last project read is the one the next round
// edits. A step that clears the history (a calendar changed) starts it anew.
TEST_P(EditHistoryRoundTripTest, EveryStepReadsBackAndUndoingAllGivesTheStartBack)
{
    constexpr int kRounds = 3;
    const int steps = static_cast<int>(CountFromEnvironment("RUX_EDIT_HISTORY_STEPS", 50));
    Build(GetParam());
    std::vector<std::string> edits;
    for (int round = 0; round < kRounds; ++round) {
        if (round > 0)
            edits.push_back(Percent() < 25 ? ChangeDefaultCalendar() : ChangeCalendar());
        TakeHistoryCleared();
        std::wstring start = Dump();
        // The projects saved, each with the edit after which it was saved; a
        // step that changes nothing is not saved again.
        std::vector<std::pair<std::wstring, std::string>> saved;
        for (int step = 0; step < steps; ++step) {
            edits.push_back(Edit());
            const std::string where =
                "round " + std::to_string(round) + " step " + std::to_string(step) + " " + edits.back();
            ASSERT_EQ(BackwardTasks(), "") << where;
            ASSERT_EQ(StartsOffWorkingTime(), "") << where;
            const std::wstring now = Dump();
            if (TakeHistoryCleared())
                start = now;
            // The latest step undone and done again is the same step.
            if (UndoSteps() > 0) {
                ASSERT_EQ(host->Control()->Undo(1), S_OK) << where;
                ASSERT_EQ(host->Control()->Redo(1), S_OK) << where;
                ASSERT_EQ(Dump(), now) << where << ": undone and redone";
            }
            if (saved.empty() || saved.back().first != now) {
                Save("saved-" + std::to_string(saved.size()));
                saved.emplace_back(now, where);
            }
        }
        const std::wstring end = Dump();
        const LONG undoSteps = UndoSteps();
        for (LONG i = 0; i < undoSteps; ++i) {
            ASSERT_EQ(host->Control()->Undo(1), S_OK) << "round " << round << " undo " << i;
            ASSERT_EQ(BackwardTasks(), "") << "round " << round << " undo " << i;
        }
        EXPECT_EQ(Dump(), start) << "round " << round << ", " << undoSteps << " steps, after\n" << Joined(edits);
        // Steps undone before the round ended stay undone.
        for (LONG i = 0; i < undoSteps; ++i)
            ASSERT_EQ(host->Control()->Redo(1), S_OK) << "round " << round << " redo " << i;
        EXPECT_EQ(Dump(), end) << "round " << round << ", " << undoSteps << " steps, after\n" << Joined(edits);
        for (std::size_t index = 0; index < saved.size(); ++index) {
            Open("saved-" + std::to_string(index));
            ASSERT_EQ(Dump(), saved[index].first) << saved[index].second << ": read back";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, EditHistoryRoundTripTest,
                         ::testing::Range(1u, 1u + CountFromEnvironment("RUX_EDIT_HISTORY_SEEDS", 4)));

class ResourceCalendarReadTest : public EditHistoryRoundTripTest {};

// A task starts on a Saturday that only its resource works: read back, it
// starts there again, although it has no resource yet when its start is read.
TEST_F(ResourceCalendarReadTest, AStartOnADayOnlyTheResourceWorksIsReadBack)
{
    ASSERT_EQ(host->Control()->get_Calendars(&calendars_), S_OK);
    CComPtr<ICalendar> sixDays;
    ASSERT_EQ(calendars_->Add(CComBSTR(L"Six days"), &sixDays), S_OK);
    SetHours(sixDays, 5, 8, 12, true);
    resources_.push_back(AddResource(L"Ann"));
    ASSERT_EQ(resources_[0]->put_Calendar(sixDays), S_OK);
    CComPtr<ITask> task = AddTask(0, L"Saturday");
    CComPtr<ITaskResource> assignment;
    ASSERT_EQ(Assignments(task)->Add(resources_[0], &assignment), S_OK);
    ASSERT_EQ(task->put_Duration(2.0 / 24), S_OK);
    const DATE saturday = kMonday + 5;
    ASSERT_EQ(task->put_StartDate(saturday + 1.0 / 24), S_OK);
    const std::wstring before = Dump();
    ASSERT_NE(before.find(L"start=46088.04167 end=46088.125"), std::wstring::npos) << before;
    Save("saturday");
    Open("saturday");
    EXPECT_EQ(Dump(), before);
}

// A task of two resources works by the default calendar and starts on a day
// the first of them has off: read back, it starts there again, although
// between its two assignments it works by that resource's calendar.
TEST_F(ResourceCalendarReadTest, AStartOnADayTheFirstOfTwoResourcesHasOffIsReadBack)
{
    ASSERT_EQ(host->Control()->get_Calendars(&calendars_), S_OK);
    CComPtr<ICalendar> sixDays;
    ASSERT_EQ(calendars_->Add(CComBSTR(L"Six days"), &sixDays), S_OK);
    const DATE monday = kMonday + 14;
    SetDayOff(sixDays, monday);
    resources_.push_back(AddResource(L"Ann"));
    resources_.push_back(AddResource(L"Cy"));
    ASSERT_EQ(resources_[0]->put_Calendar(sixDays), S_OK);
    CComPtr<ITask> task = AddTask(0, L"Monday");
    for (const CComPtr<IResource>& resource : resources_) {
        CComPtr<ITaskResource> assignment;
        ASSERT_EQ(Assignments(task)->Add(resource, &assignment), S_OK);
    }
    ASSERT_EQ(task->put_StartDate(monday), S_OK);
    const std::wstring before = Dump();
    ASSERT_NE(before.find(L"start=46097 end=46097"), std::wstring::npos) << before;
    Save("monday");
    Open("monday");
    EXPECT_EQ(Dump(), before);
}

} // namespace edit_history
} // namespace

} // namespace rux::xmladapter

// The subtask range a summary's list keeps during a run of the date rules, and
// the dates the rules leave when summaries read it, against full recomputation.

#include "chart/model/calendars/TaskDateMath.h"
#include "chart/model/core/tests/HoursParametersMap.h"
#include "chart/model/core/tests/ModelDump.h"
#include "chart/model/core/tests/TaskTestSupport.h"
#include "chart/model/tasks/scheduling/SubtaskRangeScope.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <vector>

namespace rux::model {

namespace {

class SubtaskRangeTest : public ::testing::Test {
protected:
    CComPtr<HoursParametersMap> parameters = HoursParametersMap::Publish();
    CComPtr<TaskTreeHost> host = TaskTreeHost::Create();
    ITaskTree* tree = host->Tree();
};

RuxTask& Model(ITask* task)
{
    return *static_cast<RuxTask*>(task);
}

// The range read from every shown subtask as it stands.
std::pair<DATE, DATE> ScannedRange(RuxTask& owner)
{
    DATE first = DBL_MAX, last = -DBL_MAX;
    RuxTasks& list = owner.Subtasks();
    for (LONG i = 0; i < list.Count(); ++i) {
        const RuxTask& task = *list.At(i);
        if (task.IsFiltered())
            continue;
        const RuxTaskProperties& dates = task.Properties();
        first = std::min(first, dates.startDate);
        last = std::max(last, dates.duration == 0 ? dates.startDate : ExclusiveEndDate(dates.endDate));
    }
    return {first, last};
}

// Each change is made while the range is kept; the kept range must then equal
// a fresh reading. The changes move tasks off, onto and past both ends, with
// two subtasks sharing each end, and change which subtasks count.
TEST_F(SubtaskRangeTest, AKeptRangeFollowsEveryChangeOfTheSubtasks)
{
    CComPtr<ITask> summary = AddTask(tree, 0, L"summary");
    std::vector<CComPtr<ITask>> subtasks;
    for (const wchar_t* name : {L"a", L"b", L"c", L"d"})
        subtasks.push_back(AddTask(tree, IdOf(summary), name));
    ITask *a = subtasks[0], *b = subtasks[1], *c = subtasks[2], *d = subtasks[3];
    Place(a, Monday, Hours(8));
    Place(b, Monday, Hours(16));
    Place(c, Tuesday, Hours(8));
    Place(d, Monday, Hours(16));
    struct Change {
        const char* what;
        std::function<HRESULT()> make;
    };
    const Change changes[] = {
        {"one of three at the first start moves later", [&] { return a->SetStartEndDate(Wednesday); }},
        {"one of two at the last end shortens", [&] { return b->put_Duration(Hours(8)); }},
        {"the other at the last end shortens: the end is found again", [&] { return d->put_Duration(Hours(4)); }},
        {"the first start moves later", [&] { return b->SetStartEndDate(Tuesday); }},
        {"the last at the first start moves later", [&] { return d->SetStartEndDate(Thursday); }},
        {"a task moves before the first start", [&] { return c->SetStartEndDate(Monday); }},
        {"a task ends past the last end", [&] { return a->put_Duration(Hours(40)); }},
        {"the last to end becomes a milestone", [&] { return a->put_IsMilestone(VARIANT_TRUE); }},
        {"the first is filtered out", [&] { return c->put_Filtered(VARIANT_TRUE); }},
        {"a filtered task moves", [&] { return c->SetStartEndDate(Friday); }},
        {"the filtered task is shown again", [&] { return c->put_Filtered(VARIANT_FALSE); }},
        {"a subtask is added",
         [&] {
             CComPtr<ITask> added;
             return tree->AddTask(IdOf(summary), 0, Bstr(L"e"), &added);
         }},
        {"a subtask is deleted", [&] { return tree->DeleteTask(IdOf(b)); }},
        {"a subtask moves out", [&] { return tree->MoveTask(IdOf(d), 0, -1); }},
        {"the last change is undone", [] { return History().Undo(); }},
    };
    RuxTask& owner = Model(summary);
    SubtaskRangeScope kept;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        DATE first = 0, last = 0;
        owner.Subtasks().GetDateRange(first, last);
        ASSERT_EQ(change.make(), S_OK);
        owner.Subtasks().GetDateRange(first, last);
        const auto [scannedFirst, scannedLast] = ScannedRange(owner);
        EXPECT_EQ(first, scannedFirst);
        EXPECT_EQ(last, scannedLast);
    }
}

// A project of two levels of summaries and one chain of finish-to-start links
// through the leaves, as the project view edits it. After each edit every
// summary spans its subtasks as a full reading of them gives it, and undo and
// redo give back exactly the dates before and after.
TEST_F(SubtaskRangeTest, SummariesAfterEditsSpanTheirSubtasksAsAFullReadingGivesIt)
{
    std::vector<CComPtr<ITask>> summaries, leaves;
    for (int group = 0; group < 3; ++group) {
        CComPtr<ITask> top = AddTask(tree, 0, L"group");
        summaries.push_back(top);
        for (int sub = 0; sub < 3; ++sub) {
            CComPtr<ITask> middle = AddTask(tree, IdOf(top), L"sub");
            summaries.push_back(middle);
            for (int leaf = 0; leaf < 4; ++leaf) {
                CComPtr<ITask> task = AddTask(tree, IdOf(middle), L"leaf");
                Place(task, Monday + leaf, Hours(8.0 * (1 + (group + sub + leaf) % 3)));
                if (!leaves.empty()) {
                    EXPECT_EQ(tree->DependencyLink(IdOf(leaves.back()), IdOf(task), dtFinishToStart), S_OK);
                }
                leaves.push_back(task);
            }
        }
    }
    ITask* middle = leaves[leaves.size() / 2];
    struct Edit {
        const char* what;
        std::function<HRESULT()> make;
    };
    const Edit edits[] = {
        {"a longer task in the middle pushes the chain", [&] { return middle->put_Duration(Hours(120)); }},
        {"shorter again pulls it back", [&] { return middle->put_Duration(Hours(8)); }},
        {"the first leaf moves later", [&] { return leaves.front()->SetStartEndDate(NextMonday); }},
        {"a start-to-start link from the first leaf",
         [&] { return tree->DependencyLink(IdOf(leaves.front()), IdOf(leaves[7]), dtStartToStart); }},
        {"a leaf of the last group becomes a milestone", [&] { return leaves[30]->put_IsMilestone(VARIANT_TRUE); }},
        {"an end moves", [&] { return leaves[5]->put_EndDate(NextMonday + 3); }},
        {"the last leaf of a sub-group is deleted", [&] { return tree->DeleteTask(IdOf(leaves[11])); }},
        {"the middle moves later", [&] { return middle->SetStartEndDate(NextMonday + 60); }},
        {"a leaf moves to another group", [&] { return tree->MoveTask(IdOf(leaves[2]), IdOf(summaries[5]), 0); }},
    };
    const auto summariesSpanSubtasks = [&] {
        for (ITask* summary : summaries) {
            const auto [first, last] = ScannedRange(Model(summary));
            EXPECT_EQ(DatesOf(summary).start, first);
            EXPECT_EQ(DatesOf(summary).end, HasTimePart(last) ? last : last - 1);
        }
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        History().Clear();
        const std::string before = DumpTaskTree(tree);
        ASSERT_EQ(edit.make(), S_OK);
        const std::string after = DumpTaskTree(tree);
        summariesSpanSubtasks();
        ASSERT_EQ(History().Undo(), S_OK);
        EXPECT_EQ(DumpTaskTree(tree), before);
        ASSERT_EQ(History().Redo(), S_OK);
        EXPECT_EQ(DumpTaskTree(tree), after);
    }
}

} // namespace

} // namespace rux::model

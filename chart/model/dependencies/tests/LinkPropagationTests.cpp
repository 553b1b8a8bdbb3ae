#include "chart/model/calendars/RuxCalendars.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/core/tests/ModelDump.h"
#include "chart/model/core/tests/TaskTestSupport.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rux::model {

namespace {

using Lines = std::vector<std::string>;

// Root tasks made on demand by name, each one day on Monday.
class LinkPropagationTest : public ::testing::Test {
protected:
    ITask* Task(const std::string& name, LONG parentId = 0)
    {
        CComPtr<ITask>& task = tasks[name];
        if (!task) {
            task = AddTask(tree, parentId, Bstr(std::wstring(name.begin(), name.end()).c_str()));
            Place(task, Monday, Hours(8));
        }
        return task;
    }
    LONG Id(const std::string& name) { return IdOf(Task(name)); }
    void Link(const std::string& source, const std::string& dependent, RuxDependencyType type = dtFinishToStart)
    {
        ASSERT_EQ(tree->DependencyLink(Id(source), Id(dependent), type), S_OK) << source << " to " << dependent;
    }
    // The tasks whose changes were announced since the last clear, in order, each once per run of changes.
    std::string AnnouncedTasks()
    {
        std::map<LONG, std::string> names;
        for (const auto& [name, task] : tasks)
            names[IdOf(task)] = name;
        std::string order;
        std::string last;
        for (const std::string& line : host->sinks.Lines("OnTaskChanged ")) {
            const std::string name = names[std::stol(line.substr(14))];
            if (name != last)
                order += order.empty() ? name : " " + name;
            last = name;
        }
        return order;
    }

    CComPtr<TaskTreeHost> host = TaskTreeHost::Create();
    ITaskTree* tree = host->Tree();
    std::map<std::string, CComPtr<ITask>> tasks;
};

// A moves later, back, then grows to three days; B follows by the link's type.
TEST_F(LinkPropagationTest, EachLinkTypeCarriesTheMovesOfItsSource)
{
    struct Case {
        const char* what;
        RuxDependencyType type;
        VARIANT_BOOL autoAlign;
        DATE linked, later, back, longer;
    };
    const Case cases[] = {
        {"start to start, aligned", dtStartToStart, VARIANT_TRUE, Monday, Wednesday, Monday, Monday},
        {"finish to start, aligned", dtFinishToStart, VARIANT_TRUE, Tuesday, Thursday, Tuesday, Thursday},
        {"start to finish, aligned", dtStartToFinish, VARIANT_TRUE, Monday, Tuesday, 0, 0},
        {"finish to finish, aligned", dtFinishToFinish, VARIANT_TRUE, Monday, Wednesday, Monday, Wednesday},
        {"start to start, pushed only", dtStartToStart, VARIANT_FALSE, Monday, Wednesday, Wednesday, Wednesday},
        {"finish to start, pushed only", dtFinishToStart, VARIANT_FALSE, Tuesday, Thursday, Thursday, Thursday},
        {"start to finish, pushed only", dtStartToFinish, VARIANT_FALSE, Monday, Tuesday, Tuesday, Tuesday},
        {"finish to finish, pushed only", dtFinishToFinish, VARIANT_FALSE, Monday, Wednesday, Wednesday, Wednesday},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tasks.clear();
        ASSERT_EQ(tree->DeleteAllTasks(), S_OK);
        ASSERT_EQ(tree->put_AutoAlign(c.autoAlign), S_OK);
        Link("A", "B", c.type);
        ExpectDates(Task("B"), c.linked, c.linked, "linked");
        ASSERT_EQ(Task("A")->SetStartEndDate(Wednesday), S_OK);
        ExpectDates(Task("B"), c.later, c.later, "A moved to Wednesday");
        ASSERT_EQ(Task("A")->SetStartEndDate(Monday), S_OK);
        // The aligned start-to-finish successor pulled back is left out: its end is not put on working time.
        if (c.back != 0)
            ExpectDates(Task("B"), c.back, c.back, "A moved back to Monday");
        ASSERT_EQ(Task("A")->put_Duration(Hours(24)), S_OK);
        if (c.longer != 0)
            ExpectDates(Task("B"), c.longer, c.longer, "A takes three days");
    }
}

// A feeds B (one day) and C (two days), both feed D, and D feeds E.
TEST_F(LinkPropagationTest, ADiamondMovesItsJoinOnceAfterTheLaterBranch)
{
    Place(Task("C"), Monday, Hours(16));
    Link("A", "B");
    Link("A", "C");
    Link("B", "D");
    Link("C", "D");
    Link("D", "E");
    ExpectDates(Task("D"), Thursday, Thursday, "after the longer branch");
    host->sinks.Clear();
    ASSERT_EQ(Task("A")->put_Duration(Hours(16)), S_OK);
    ExpectDates(Task("B"), Wednesday, Wednesday, "B after A");
    ExpectDates(Task("C"), Wednesday, Thursday, "C after A");
    ExpectDates(Task("D"), Friday, Friday, "D after C");
    ExpectDates(Task("E"), NextMonday, NextMonday, "E after D, over the weekend");
    EXPECT_EQ(AnnouncedTasks(), "A C D E B")
        << "each branch, in link-list order, is followed to its end before the next";

    host->sinks.Clear();
    ASSERT_EQ(Task("A")->put_Duration(Hours(8)), S_OK);
    ExpectDates(Task("C"), Tuesday, Wednesday, "C sat against A and follows it back");
    ExpectDates(Task("D"), Thursday, Thursday, "D is pulled back behind C");
    ExpectDates(Task("E"), Friday, Friday, "and E behind D");
}

// A feeds the summary S, whose subtasks S1 and S2 form a chain, and S feeds E.
TEST_F(LinkPropagationTest, ASummaryOnTheChainFollowsItsPushedSubtasks)
{
    Task("S");
    Task("S1", Id("S"));
    Task("S2", Id("S"));
    Link("S1", "S2");
    Link("A", "S");
    Link("S", "E");
    ExpectDates(Task("S"), Tuesday, Wednesday, "the summary after A");
    ExpectDates(Task("E"), Thursday, Thursday, "E after the summary");
    ASSERT_EQ(Task("A")->put_Duration(Hours(24)), S_OK);
    ExpectDates(Task("S1"), Thursday, Thursday, "the first subtask is pushed after A");
    ExpectDates(Task("S2"), Friday, Friday, "the second after the first");
    ExpectDates(Task("S"), Thursday, Friday, "the summary spans them");
    ExpectDates(Task("E"), NextMonday, NextMonday, "E after the summary");
}

// A link into a summary holds every task below it, however the link or the
// task got there, and no longer once the link is gone; each start is asked
// for before and after each change, so nothing worked out earlier may linger.
TEST_F(LinkPropagationTest, ALinkIntoAnAncestorHoldsTasksBelowItAfterEveryChange)
{
    Task("M", Id("S"));
    Task("L", Id("M"));
    Task("T");
    const auto startWhenMovedToMonday = [&](const std::string& name) {
        EXPECT_EQ(Task(name)->put_StartDate(Wednesday), S_OK);
        EXPECT_EQ(Task(name)->put_StartDate(Monday), S_OK);
        return DatesOf(Task(name)).start;
    };
    EXPECT_EQ(startWhenMovedToMonday("L"), Monday) << "no link yet";
    Link("A", "S");
    EXPECT_EQ(startWhenMovedToMonday("L"), Tuesday) << "after A, through the summary two levels up";
    EXPECT_EQ(startWhenMovedToMonday("T"), Monday) << "T is not below the summary";
    ASSERT_EQ(tree->MoveTask(Id("T"), Id("M"), -1), S_OK);
    EXPECT_EQ(startWhenMovedToMonday("T"), Tuesday) << "T moved below the summary";
    ASSERT_EQ(tree->MoveTask(Id("T"), 0, -1), S_OK);
    EXPECT_EQ(startWhenMovedToMonday("T"), Monday) << "T moved out again";
    ASSERT_EQ(tree->DependencyUnlink(Id("A"), Id("S")), S_OK);
    EXPECT_EQ(startWhenMovedToMonday("L"), Monday) << "the link is gone";
}

// One model with every shape: each propagated edit is one step that undo and redo replay exactly.
TEST_F(LinkPropagationTest, PropagatedEditsAreUndoneAndRedoneExactly)
{
    for (VARIANT_BOOL autoAlign : {VARIANT_TRUE, VARIANT_FALSE}) {
        SCOPED_TRACE(autoAlign == VARIANT_TRUE ? "aligned" : "pushed only");
        tasks.clear();
        ASSERT_EQ(tree->DeleteAllTasks(), S_OK);
        ASSERT_EQ(tree->put_AutoAlign(autoAlign), S_OK);
        Task("S");
        Task("S1", Id("S"));
        Link("A", "B");
        Link("A", "C", dtStartToStart);
        Link("B", "D");
        Link("C", "D", dtFinishToFinish);
        Link("D", "S");
        Link("S", "E", dtStartToFinish);
        Link("C", "F", dtFinishToStart);
        struct Edit {
            const char* what;
            std::function<HRESULT()> run;
        };
        const Edit edits[] = {
            {"longer source", [&] { return Task("A")->put_Duration(Hours(32)); }},
            {"source moved later", [&] { return Task("A")->SetStartEndDate(Thursday); }},
            {"source moved back", [&] { return Task("A")->SetStartEndDate(Monday); }},
            {"end of a branch", [&] { return Task("C")->put_EndDateWithDuration(NextMonday); }},
            {"subtask of the summary", [&] { return Task("S1")->put_StartDate(NextMonday + 7); }},
        };
        for (const Edit& edit : edits) {
            SCOPED_TRACE(edit.what);
            host->sinks.Clear();
            ExpectOneUndoableStep(tree, edit.run);
            // Every change is announced when made, again when undone, latest first, and when redone.
            const Lines announced = host->sinks.Lines("OnTaskChanged");
            ASSERT_EQ(announced.size() % 3, 0u);
            const auto third = static_cast<std::ptrdiff_t>(announced.size() / 3);
            const Lines made(announced.begin(), announced.begin() + third);
            const Lines undone(announced.begin() + third, announced.begin() + 2 * third);
            const Lines redone(announced.begin() + 2 * third, announced.end());
            EXPECT_FALSE(made.empty());
            EXPECT_EQ(undone, Lines(made.rbegin(), made.rend()));
            EXPECT_EQ(redone, made);
        }
    }
}

// A: two days; B and C: one day each, A feeds B, B feeds C. A grows to three
// days: each task's start, then its end, is announced as it changes, and a
// listener that edits a task while hearing of a change makes part of the same step.
TEST_F(LinkPropagationTest, AChainShiftIsAnnouncedChangeByChangeAndUndoneAsOneStep)
{
    Place(Task("A"), Monday, Hours(16));
    Task("X");
    Link("A", "B");
    Link("B", "C");
    const auto change = [&](const std::string& name, LONG mask) {
        return "OnTaskChanged " + std::to_string(Id(name)) + " mask=" + std::to_string(mask) + " fire=1";
    };
    host->sinks.Clear();
    ExpectOneUndoableStep(tree, [&] { return Task("A")->put_Duration(Hours(24)); });
    const Lines made = {change("A", tpDuration), change("A", tpEndDate),   change("B", tpStartDate),
                        change("B", tpEndDate),  change("C", tpStartDate), change("C", tpEndDate)};
    Lines expected = made;
    expected.insert(expected.end(), made.rbegin(), made.rend());
    expected.insert(expected.end(), made.begin(), made.end());
    EXPECT_EQ(host->sinks.Lines("OnTaskChanged"), expected);

    // While B's start is announced, a listener renames X and moves it: the
    // edits after it still reach the step, before and after the listener's.
    bool acted = false;
    host->sinks.onTaskChanged = [&](ITask* task, LONG mask) {
        if (acted || task != Task("B") || mask != tpStartDate)
            return;
        acted = true;
        EXPECT_EQ(Task("X")->put_Name(Bstr(L"renamed")), S_OK);
        EXPECT_EQ(Task("X")->SetStartEndDate(Wednesday), S_OK);
    };
    ExpectOneUndoableStep(tree, [&] { return Task("A")->put_Duration(Hours(8)); });
    EXPECT_TRUE(acted);
    EXPECT_EQ(NameOf(Task("X")), "renamed");
    ExpectDates(Task("X"), Wednesday, Wednesday, "moved by the listener");
    ExpectDates(Task("C"), Wednesday, Wednesday, "the chain pulled back behind A");
}

// Every task of a long finish-to-start chain moves when the first one grows; the tens of
// thousands of edits are one step that undo and redo replay exactly.
TEST_F(LinkPropagationTest, ALongChainTakesAChangeOfItsFirstTask)
{
    constexpr int length = 20000;
    // As under the chart control: one default calendar rather than a standard week made for every date.
    CComPtr<RuxCalendars> calendars = MakeComObject<RuxCalendars>();
    CComPtr<ICalendar> standard;
    ASSERT_EQ(calendars->Add(Bstr(L"Standard"), &standard), S_OK);
    ModelContext::SetDefaultCalendar(standard);
    struct ForgetCalendar {
        ~ForgetCalendar() { ModelContext::SetDefaultCalendar(nullptr); }
    } forget;
    std::vector<CComPtr<ITask>> chain;
    for (int i = 0; i < length; ++i) {
        chain.push_back(AddTask(tree, 0, L"link"));
        if (i > 0) {
            ASSERT_EQ(tree->DependencyLink(IdOf(chain[i - 1]), IdOf(chain[i]), dtFinishToStart), S_OK);
        }
    }
    std::vector<DATE> before;
    for (ITask* task : chain)
        before.push_back(DatesOf(task).start);
    const double doubled = DatesOf(chain.front()).duration * 2;
    ExpectOneUndoableStep(tree, [&] { return chain.front()->put_Duration(doubled); });
    // Every task takes one day, so each one now starts where its successor started.
    for (int i = 1; i + 1 < length; ++i)
        ASSERT_EQ(DatesOf(chain[i]).start, before[i + 1]) << "task " << i;
    EXPECT_GT(DatesOf(chain.back()).start, before.back());
}

} // namespace

} // namespace rux::model

/*
 * Checks which tasks the tree marks as critical. The tests build projects through the public task
 * interface, turn the CriticalPath switch on and compare the set of marked IDs with a fixed set,
 * or for random projects with a second, recursive calculation. The switch is also kept in the
 * settings store, where a new host reads it, so a host can start with it already on.
 */
#include "chart/model/calendars/TaskDateMath.h"
#include "chart/model/core/tests/TaskTestSupport.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "common/settings/SettingsStore.h"

#include <map>
#include <random>
#include <set>
#include <vector>

namespace SettingsStore = rux::common::SettingsStore;

namespace rux::model {

namespace {

// Gives each test its own host and tree. The helpers take and return task IDs, so a test needs to
// hold no task pointers.
class CriticalPathTest : public ::testing::Test {
protected:
    // Takes working hours, which Hours turns into a fraction of a day: 16 becomes 16 / 24. Each
    // task is first placed on Monday, and links added afterwards may move it.
    LONG Add(const wchar_t* name, double hours, LONG parent = 0)
    {
        CComPtr<ITask> task = AddTask(tree, parent, name);
        EXPECT_EQ(task->put_Duration(Hours(hours)), S_OK);
        EXPECT_EQ(task->SetStartEndDate(Monday), S_OK);
        return IdOf(task);
    }

    // A failed ASSERT inside a helper leaves only the helper; the test that called it runs on.
    void Link(LONG source, LONG dependent, RuxDependencyType type = dtFinishToStart)
    {
        ASSERT_EQ(tree->DependencyLink(source, dependent, type), S_OK);
    }

    void EndAt(LONG id, DATE end)
    {
        CComPtr<ITask> task;
        tree->GetTask(id, &task);
        ASSERT_EQ(task->put_EndDateWithDuration(end), S_OK);
    }

    std::set<LONG> Marked()
    {
        std::set<LONG> marked;
        host->tree.ForEachTaskById([&](RuxTask* task) {
            if (task->IsCritical())
                marked.insert(task->Id());
        });
        return marked;
    }

    // Declared before tree, because members are initialised in this order and tree is taken from
    // host.
    CComPtr<TaskTreeHost> host = TaskTreeHost::Create();
    ITaskTree* tree = host->Tree();
};

// A (2 days) -> B (3 days) -> C (1 day) ends on the next Monday; D runs beside it without links.
TEST_F(CriticalPathTest, TheLongestFinishToStartChainToTheLatestEndIsMarked)
{
    // The expected sets name A to D by the literal IDs 1 to 4, so numbering has to begin at 1
    // again after DeleteAllTasks.
    struct Case {
        const char* what;
        RuxDependencyType linkIntoC;
        double hoursOfD;
        DATE endOfD;
        std::set<LONG> expected;
    };
    const Case cases[] = {
        {"D ends with C and is longer than the whole chain", dtFinishToStart, 80, NextMonday, {4}},
        {"D ends earlier: the chain stays", dtFinishToStart, 80, Friday, {1, 2, 3}},
        {"D ends with C and is shorter than the chain", dtFinishToStart, 40, NextMonday, {1, 2, 3}},
        {"a start-to-start link does not extend C's chain", dtStartToStart, 48, Monday + 8, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(tree->DeleteAllTasks(), S_OK);
        // With finish-to-start links the chain is 16 + 24 + 8 = 48 hours, which D beats with 80
        // and not with 40. In the start-to-start case C has 40 hours and counts alone, so D wins
        // with 48; if that link counted, the chain would have 80 and win instead.
        const LONG a = Add(L"A", 16), b = Add(L"B", 24), cc = Add(L"C", c.linkIntoC == dtStartToStart ? 40 : 8);
        const LONG d = Add(L"D", c.hoursOfD);
        Link(a, b);
        Link(b, cc, c.linkIntoC);
        EndAt(d, c.endOfD);
        ASSERT_EQ(tree->put_CriticalPath(VARIANT_TRUE), S_OK);
        EXPECT_EQ(Marked(), c.expected);
    }
}

TEST_F(CriticalPathTest, ADiamondFollowsItsLongerBranch)
{
    // The branch through B gives 8 + 24 + 8 = 40 hours, the one through C only 8 + 8 + 8 = 24.
    const LONG a = Add(L"A", 8), b = Add(L"B", 24), c = Add(L"C", 8), d = Add(L"D", 8);
    Link(a, b);
    Link(a, c);
    Link(b, d);
    Link(c, d);
    ASSERT_EQ(tree->put_CriticalPath(VARIANT_TRUE), S_OK);
    EXPECT_EQ(Marked(), (std::set<LONG>{a, b, d}));
    EXPECT_DOUBLE_EQ(host->tree.FindTask(d)->CriticalPath().value, Hours(40));
}

TEST_F(CriticalPathTest, ASummaryOnTheChainIsMarkedWithTheChainInsideIt)
{
    const LONG a = Add(L"A", 16);
    const LONG summary = IdOf(AddTask(tree, 0, L"S"));
    // Inside the summary the linked pair makes 8 + 16 = 24 hours. S3 has 8 and no link, so it
    // stays unmarked although its summary is on the path.
    const LONG first = Add(L"S1", 8, summary), second = Add(L"S2", 16, summary);
    const LONG aside = Add(L"S3", 8, summary);
    Link(first, second);
    Link(a, summary);
    ASSERT_EQ(tree->put_CriticalPath(VARIANT_TRUE), S_OK);
    EXPECT_EQ(Marked(), (std::set<LONG>{a, summary, first, second}));
    EXPECT_EQ(Marked().count(aside), 0u);
}

TEST_F(CriticalPathTest, TheSwitchClearsTheMarksAndIsStored)
{
    const LONG a = Add(L"A", 8), b = Add(L"B", 8);
    Link(a, b);
    ASSERT_EQ(tree->put_CriticalPath(VARIANT_TRUE), S_OK);
    EXPECT_EQ(Marked(), (std::set<LONG>{a, b}));
    DWORD stored = 0;
    ASSERT_TRUE(SettingsStore::ReadSetting(L"CriticalPath", stored));
    // VARIANT_TRUE is -1, which reads as all bits set in a DWORD.
    EXPECT_EQ(stored, 0xFFFFFFFFu);

    // Any value but VARIANT_TRUE is off, so the switch and the marks never disagree.
    ASSERT_EQ(tree->put_CriticalPath(1), S_OK);
    EXPECT_TRUE(Marked().empty());
    VARIANT_BOOL on = VARIANT_TRUE;
    tree->get_CriticalPath(&on);
    EXPECT_EQ(on, VARIANT_FALSE);
    ASSERT_TRUE(SettingsStore::ReadSetting(L"CriticalPath", stored));
    EXPECT_EQ(stored, 0u);
    host->tree.RecalcCriticalPath();
    EXPECT_TRUE(Marked().empty()) << "recomputation only while the switch is on";
}

// The stored switch is read as a flag: any value but 0 is on.
TEST_F(CriticalPathTest, TheStoredSwitchIsReadAsAFlag)
{
    // 0x10000 has its low 16 bits clear, so cutting the stored value down to a VARIANT_BOOL before
    // testing it would wrongly read it as off.
    const struct {
        DWORD stored;
        VARIANT_BOOL read;
    } cases[] = {{0, VARIANT_FALSE}, {0xFFFFFFFF, VARIANT_TRUE}, {1, VARIANT_TRUE}, {0x10000, VARIANT_TRUE}};
    for (const auto& c : cases) {
        SettingsStore::WriteSetting(L"CriticalPath", c.stored);
        // The host is made after the setting is written, as the test is about what a new tree
        // reads.
        CComPtr<TaskTreeHost> fresh = TaskTreeHost::Create();
        // 7 is neither of the two flag values, so a getter that wrote nothing would fail in every
        // case.
        VARIANT_BOOL on = 7;
        ASSERT_EQ(fresh->Tree()->get_CriticalPath(&on), S_OK);
        EXPECT_EQ(on, c.read) << "stored " << c.stored;
    }
}

// A plain recursive rendering of the critical-path rules, kept apart from the
// tree's own state: the longest chain of finish-to-start links ending at an
// unfiltered task with the latest end is marked, and every marked task with
// subtasks has its own chain marked inside it, with the values of its subtree
// worked out anew.
class ReferenceCriticalPath {
public:
    // The whole calculation runs here, so Marked only reads the result.
    explicit ReferenceCriticalPath(RuxTaskTree& tree) { Run(tree.RootTaskList()); }

    std::set<LONG> Marked() const
    {
        std::set<LONG> marked;
        for (const auto& [task, state] : states_)
            if (state.mark)
                marked.insert(task->Id());
        return marked;
    }

private:
    // A value of -1 means not worked out yet, which no sum of durations from zero upwards can
    // equal. The next pointer leads back to the predecessor that gave the longest chain.
    struct State {
        double value = -1.0;
        RuxTask* next = nullptr;
        bool mark = false;
    };

    // Gathers a list depth first. A filtered task is left out together with everything below it.
    // Each task found gets a blank state, so a nested Run works out its subtree from the start.
    void Collect(RuxTasks& list, std::vector<RuxTask*>& found)
    {
        for (LONG i = 0; i < list.Count(); ++i) {
            RuxTask* task = list.At(i);
            if (task->IsFiltered())
                continue;
            states_[task] = {};
            found.push_back(task);
            Collect(task->Subtasks(), found);
        }
    }

    // Returns the task's duration plus the largest value among its finish-to-start predecessors,
    // and stores it so that shared predecessors are worked out once.
    double Longest(RuxTask* task)
    {
        if (states_[task].value != -1.0)
            return states_[task].value;
        double largest = 0;
        RuxTaskDependencies& links = task->Predecessors();
        for (LONG i = 0; i < links.Count(); ++i) {
            RuxTask* predecessor = links.At(i)->Predecessor();
            if (links.At(i)->Type() != dtFinishToStart || predecessor == nullptr)
                continue;
            // A predecessor that Collect left out still counts: states_ creates its entry on first
            // use.
            const double value = Longest(predecessor);
            // The strict comparison keeps the first of equal predecessors, which is the one with
            // the lowest ID because the list is sorted by ID. A predecessor with value 0 is not
            // followed.
            if (value > largest) {
                largest = value;
                states_[task].next = predecessor;
            }
        }
        return states_[task].value = task->Properties().duration + largest;
    }

    // Marks one level: it finds the latest end among the tasks collected, picks the longest chain
    // that ends there and walks it back, repeating the whole procedure inside each summary on the
    // way.
    void Run(RuxTasks& list)
    {
        std::vector<RuxTask*> found;
        Collect(list, found);
        DATE latest = 0;
        for (RuxTask* task : found)
            latest = std::max(latest, ExclusiveEndDate(task->Properties().endDate));
        RuxTask* best = nullptr;
        // Starting below zero lets a task of zero length win when nothing longer shares the latest
        // end. On equal values the task collected first stays.
        double bestValue = -1.0;
        for (RuxTask* task : found) {
            if (ExclusiveEndDate(task->Properties().endDate) != latest)
                continue;
            if (const double value = Longest(task); value > bestValue) {
                bestValue = value;
                best = task;
            }
        }
        for (RuxTask* task = best; task != nullptr; task = states_[task].next) {
            states_[task].mark = true;
            if (task->Subtasks().Count() > 0)
                Run(task->Subtasks());
        }
    }

    std::map<RuxTask*, State> states_;
};

// Random projects of nested summaries, ties of ends and lengths, mixed link
// types and filtered branches, computed again after edits: the tree's marks
// match the plain rendering every time.
TEST_F(CriticalPathTest, VariedProjectsMatchThePlainRules)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The engine's sequence is fixed by the standard, and the plain remainder in pick avoids
        // library distributions, whose results may differ. A failing seed can therefore be
        // repeated.
        std::mt19937 random(seed);
        const auto pick = [&](int count) { return int(random() % unsigned(count)); };
        ASSERT_EQ(tree->DeleteAllTasks(), S_OK);
        ASSERT_EQ(tree->put_CriticalPath(VARIANT_TRUE), S_OK);
        std::vector<LONG> ids;
        for (int i = 0; i < 150; ++i) {
            // The first task and about a third of the others go to the root; the rest go under a
            // random earlier task, which gives nested summaries.
            const LONG parent = ids.empty() || pick(3) == 0 ? 0 : ids[std::size_t(pick(int(ids.size())))];
            ids.push_back(Add(L"T", 8.0 * (1 + pick(4)), parent));
            // About a quarter of the tasks get one of only three end dates, so that several share
            // an end.
            if (pick(4) == 0)
                EndAt(ids.back(), Monday + 7 + pick(3));
        }
        // Finish-to-start is listed twice, so about half of the links tried can extend a chain.
        const RuxDependencyType types[] = {dtFinishToStart, dtFinishToStart, dtStartToStart, dtFinishToFinish};
        for (int i = 0; i < 120; ++i) {
            const std::size_t from = std::size_t(pick(int(ids.size()))), to = std::size_t(pick(int(ids.size())));
            // Sources come before dependents in creation order, which also rules out linking a
            // task to itself.
            if (from < to)
                tree->DependencyLink(ids[from], ids[to], types[pick(4)]); // refusals (summaries, cycles) are fine
        }
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            // Called outright, so the comparison does not depend on whether the edits of the round
            // before already brought the marks up to date.
            host->tree.RecalcCriticalPath();
            EXPECT_FALSE(Marked().empty());
            EXPECT_EQ(Marked(), ReferenceCriticalPath(host->tree).Marked());
            // A task of the path filtered away must lose its mark.
            const std::set<LONG> marked = Marked();
            CComPtr<ITask> onPath;
            tree->GetTask(*std::next(marked.begin(), pick(int(marked.size()))), &onPath);
            onPath->put_Filtered(VARIANT_TRUE);
            // These edits feed the next round. They may also bring filtered tasks back, so paths
            // can grow as well as shrink.
            for (int edit = 0; edit < 10; ++edit) {
                CComPtr<ITask> task;
                tree->GetTask(ids[std::size_t(pick(int(ids.size())))], &task);
                if (pick(2) == 0)
                    task->put_Filtered(pick(2) == 0 ? VARIANT_TRUE : VARIANT_FALSE);
                else
                    task->put_Duration(Hours(8.0 * (1 + pick(4))));
            }
        }
    }
}

// With every task filtered nothing counts, and no mark of the run before stays.
TEST_F(CriticalPathTest, FilteringEverythingLeavesNoMarks)
{
    const LONG a = Add(L"A", 8), b = Add(L"B", 8);
    Link(a, b);
    ASSERT_EQ(tree->put_CriticalPath(VARIANT_TRUE), S_OK);
    // Checked first, so the empty set at the end shows that marks were removed and not that none
    // were ever set.
    ASSERT_EQ(Marked(), (std::set<LONG>{a, b}));
    for (const LONG id : {a, b}) {
        CComPtr<ITask> task;
        tree->GetTask(id, &task);
        ASSERT_EQ(task->put_Filtered(VARIANT_TRUE), S_OK);
    }
    host->tree.RecalcCriticalPath();
    EXPECT_TRUE(Marked().empty());
}

} // namespace

} // namespace rux::model

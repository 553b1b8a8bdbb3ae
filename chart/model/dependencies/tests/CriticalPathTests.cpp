#include "chart/model/tasks/RuxTaskTree.h"
#include "chart/model/tasks/tests/TaskTestSupport.h"
#include "common/SettingsStore.h"

#include <set>

namespace {

class CriticalPathTest : public ::testing::Test {
protected:
    LONG Add(const wchar_t* name, double hours, LONG parent = 0)
    {
        CComPtr<ITask> task = AddTask(tree, parent, name);
        EXPECT_EQ(task->put_Duration(Hours(hours)), S_OK);
        EXPECT_EQ(task->SetStartEndDate(Monday), S_OK);
        return IdOf(task);
    }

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

    CComPtr<TaskTreeHost> host = TaskTreeHost::Create();
    ITaskTree* tree = host->Tree();
};

// A (2 days) -> B (3 days) -> C (1 day) ends on the next Monday; D runs beside it without links.
TEST_F(CriticalPathTest, TheLongestFinishToStartChainToTheLatestEndIsMarked)
{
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
    const struct {
        DWORD stored;
        VARIANT_BOOL read;
    } cases[] = {{0, VARIANT_FALSE}, {0xFFFFFFFF, VARIANT_TRUE}, {1, VARIANT_TRUE}, {0x10000, VARIANT_TRUE}};
    for (const auto& c : cases) {
        SettingsStore::WriteSetting(L"CriticalPath", c.stored);
        CComPtr<TaskTreeHost> fresh = TaskTreeHost::Create();
        VARIANT_BOOL on = 7;
        ASSERT_EQ(fresh->Tree()->get_CriticalPath(&on), S_OK);
        EXPECT_EQ(on, c.read) << "stored " << c.stored;
    }
}

} // namespace

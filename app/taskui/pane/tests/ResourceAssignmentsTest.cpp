// The pane's resource list over three tasks: the resources all of them share,
// blank loads where they differ, and each edit of a row written to every
// selected task as one undo step.

#include "app/taskui/pane/tests/PaneFixture.h"

#include "app/taskui/pane/ResourceAssignments.h"

namespace rux::pane::testing {
namespace {

class ResourceListTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        Document()->get_Resources(&resources);
        resources->DeleteAll();
        for (const wchar_t* name : {L"Anna", L"Ben", L"Cars"}) {
            CComPtr<IResource> resource;
            resources->Add(CComBSTR(name), &resource);
        }
        for (const wchar_t* name : {L"A", L"B", L"C"})
            Add(name);
        // Anna on all three (loads 50, 50, 80), Ben on A and B, Cars on A only.
        Assign(L"A", L"Anna", 50);
        Assign(L"B", L"Anna", 50);
        Assign(L"C", L"Anna", 80);
        Assign(L"A", L"Ben", 100);
        Assign(L"B", L"Ben", 100);
        Assign(L"A", L"Cars", 100);
        Chart()->ClearUndoRedo();
        list.Bind(resources, Chart());
    }
    void TearDown() override
    {
        resources.Release();
        PaneTest::TearDown();
    }
    void Assign(const wchar_t* task, const wchar_t* name, LONG load)
    {
        CComPtr<ITaskResources> assignments;
        CComPtr<IResource> resource;
        CComPtr<ITaskResource> assignment;
        TaskNamed(task)->get_Resources(&assignments);
        resources->ItemByName(CComBSTR(name), &resource);
        assignments->Add(resource, &assignment);
        assignment->put_Units(load);
    }
    // "Anna 50" per assignment of the task, in its order; "" when it has none.
    std::wstring AssignedTo(const wchar_t* task)
    {
        CComPtr<ITaskResources> assignments;
        TaskNamed(task)->get_Resources(&assignments);
        LONG count = 0;
        assignments->get_Count(&count);
        std::wstring text;
        for (LONG index = 0; index < count; ++index) {
            CComPtr<ITaskResource> assignment;
            CComPtr<IResource> resource;
            CComBSTR name;
            LONG units = 0;
            assignments->Item(index, &assignment);
            assignment->get_Resource(&resource);
            resource->get_Name(&name);
            assignment->get_Units(&units);
            text += (index ? L", " : L"") + std::wstring(name) + L" " + std::to_wstring(units);
        }
        return text;
    }
    std::wstring Rows()
    {
        std::wstring text;
        for (const AssignedResource& row : list.Rows())
            text += (text.empty() ? L"" : L", ") + row.name + L" " + ResourceAssignments::LoadText(row.load);
        return text;
    }
    void Show(const std::vector<std::wstring>& names)
    {
        list.SetTasks(Tasks(names));
        ASSERT_TRUE(list.Fill());
    }

    CComPtr<IResources> resources;
    ResourceAssignments list;
};

TEST_F(ResourceListTest, ListsWhatEveryTaskSharesWithBlankLoadsWhereTheyDiffer)
{
    Show({L"A"});
    EXPECT_EQ(Rows(), L"Anna 50, Ben 100, Cars 100");
    Show({L"A", L"B"});
    EXPECT_EQ(Rows(), L"Anna 50, Ben 100");
    Show({L"A", L"B", L"C"});
    EXPECT_EQ(Rows(), L"Anna ");
    EXPECT_EQ(list.ResourceNameList(), L"Anna\tBen\tCars");
}

TEST_F(ResourceListTest, ANewNameOnTheFreeRowCreatesTheResourceAndAssignsItToEveryTask)
{
    Show({L"A", L"B", L"C"});
    EXPECT_EQ(list.AddResource(L"Movers"), std::optional<LONG>(100));
    EXPECT_EQ(Rows(), L"Anna , Movers 100");
    EXPECT_EQ(list.ResourceNameList(), L"Anna\tBen\tCars\tMovers");
    for (const wchar_t* task : {L"A", L"B", L"C"})
        EXPECT_NE(AssignedTo(task).find(L"Movers 100"), std::wstring::npos);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(LastUndoCaption(), Central().Tr(L"ucAddTaskResource"));
    Chart()->Undo(1);
    EXPECT_EQ(AssignedTo(L"C"), L"Anna 80");
    // A name listed already, in any letter case, or no name at all, assigns nothing.
    Show({L"A", L"B"});
    EXPECT_EQ(list.AddResource(L"ben"), std::nullopt);
    EXPECT_EQ(list.AddResource(L""), std::nullopt);
    EXPECT_EQ(Rows(), L"Anna 50, Ben 100");
}

TEST_F(ResourceListTest, RenamingARowMovesTheAssignmentOrKeepsTheName)
{
    Show({L"A", L"B"});
    struct Case {
        const wchar_t* typed;
        const wchar_t* shown;
    };
    // Listed names (another row's, or the row's own in other letters) and an empty text keep the row.
    for (const Case& c : {Case{L"Anna", L"Ben"}, Case{L"BEN", L"Ben"}, Case{L"", L"Ben"}})
        EXPECT_EQ(list.RenameRow(1, c.typed), c.shown);
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(list.RenameRow(1, L"Cars"), L"Cars");
    EXPECT_EQ(AssignedTo(L"B"), L"Anna 50, Cars 100");
    // A had Cars already: it keeps both rather than losing Ben to a second Cars.
    EXPECT_EQ(AssignedTo(L"A"), L"Anna 50, Ben 100, Cars 100");
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(ResourceListTest, ALoadIsWrittenToEveryTaskAndClampedTo100)
{
    Show({L"A", L"B", L"C"});
    struct Case {
        std::optional<LONG> typed;
        const wchar_t* shown;
        const wchar_t* onC;
    };
    const Case cases[] = {
        {std::nullopt, L"", L"Anna 80"}, // no number: the blank load of differing tasks comes back
        {-5, L"", L"Anna 80"},
        {40, L"40", L"Anna 40"}, // written to both loads that differed
        {150, L"100", L"Anna 100"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.SetRowLoad(0, c.typed), c.shown);
        EXPECT_EQ(AssignedTo(L"C"), c.onC);
    }
    EXPECT_EQ(AssignedTo(L"A").substr(0, 8), L"Anna 100");
    EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(ResourceListTest, DeleteRemovesTheRowFromEveryTaskAsOneUndoStep)
{
    Show({L"A", L"B"});
    ASSERT_EQ(list.DeleteRow(1), S_OK);
    EXPECT_EQ(AssignedTo(L"A"), L"Anna 50, Cars 100");
    EXPECT_EQ(AssignedTo(L"B"), L"Anna 50");
    EXPECT_EQ(Rows(), L"Anna 50");
    EXPECT_EQ(UndoSteps(), 1);
    Chart()->Undo(1);
    EXPECT_EQ(AssignedTo(L"A").find(L"Ben 100") != std::wstring::npos, true);
    EXPECT_EQ(AssignedTo(L"B"), L"Anna 50, Ben 100");
}

} // namespace
} // namespace rux::pane::testing

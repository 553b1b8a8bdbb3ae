/*
 * Tests attribute maps and task colours inside a task tree, checking which changes become undo
 * steps and which notices reach the sink. The fixture makes one task and fetches the attribute
 * maps of the task and of the tree, so the same call can be tried with and without undo. The undo
 * manager is one shared instance, so it is cleared before each test.
 */
#include "chart/model/attributes/RuxAttributes.h"
#include "chart/model/core/tests/TaskTreeHost.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "platform/oleaut/text/tests/LocaleScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rux::model {

namespace {

using Lines = std::vector<std::string>;

std::wstring TextOf(BSTR text)
{
    // Keeps null and empty text apart, which a plain comparison of contents would not.
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring(L"(null)");
}

class AttributesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CComPtr<ITasks> roots;
        tree->get_RootTasks(&roots);
        ASSERT_EQ(roots->Add(-1, CComBSTR(L"task"), &task), S_OK);
        ASSERT_EQ(task->get_Attributes(&taskMap), S_OK);
        ASSERT_EQ(tree->get_Attributes(&treeMap), S_OK);
        // Adding the task may have left undo steps and notices; from here both start at nothing.
        RuxUndoManager::Instance().Clear();
        host->sinks.Clear();
    }

    std::wstring Value(IAttributes* map, const wchar_t* name)
    {
        CComBSTR value;
        EXPECT_EQ(map->GetAttribute(CComBSTR(name), &value), S_OK);
        return TextOf(value);
    }
    LONG Count(IAttributes* map)
    {
        LONG count = -1;
        map->get_Count(&count);
        return count;
    }

    // Declared first, so the locale is set before any map orders its names and stays until the
    // fixture's maps are gone.
    rux::test::LocaleScope english{rux::EnglishUnitedStatesProfile()};
    CComPtr<TaskTreeHost> host = TaskTreeHost::Create();
    ITaskTree* tree = host->Tree();
    CComPtr<ITask> task;
    CComPtr<IAttributes> taskMap, treeMap;
};

TEST_F(AttributesTest, NamesAreCaseSensitiveAndListedInLocaleOrder)
{
    // Added as b, A, a and listed as a, A, b. Comparing character codes would put A before a, so
    // the result shows the locale's order at work.
    for (const wchar_t* name : {L"b", L"A", L"a"})
        treeMap->SetAttribute(CComBSTR(name), CComBSTR(name));
    ASSERT_EQ(Count(treeMap), 3);
    std::vector<std::wstring> names;
    for (LONG i = 0; i < 3; ++i) {
        CComBSTR name, value;
        ASSERT_EQ(treeMap->Item(i, &name, &value), S_OK);
        names.push_back(TextOf(name));
        // Each value was set equal to its name, so a mixed-up pair would show.
        EXPECT_EQ(TextOf(value), TextOf(name));
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"a", L"A", L"b"}));

    EXPECT_EQ(Value(treeMap, L"absent"), L"") << "an absent name reads as empty text, not null";
    EXPECT_EQ(Count(treeMap), 3);

    CComBSTR name, value;
    EXPECT_EQ(treeMap->Item(3, &name, &value), E_INVALIDARG);
    EXPECT_EQ(treeMap->Item(-1, &name, &value), E_INVALIDARG);
    EXPECT_EQ(treeMap->Item(0, nullptr, &value), E_POINTER);
}

TEST_F(AttributesTest, TaskMapRecordsAndAnnouncesOtherMapsChangeAtOnce)
{
    ASSERT_EQ(task->SetAttribute(CComBSTR(L"k"), CComBSTR(L"v")), S_OK);
    EXPECT_EQ(RuxUndoManager::Instance().CountUndo(), 1);
    EXPECT_EQ(host->sinks.log, Lines{"OnTaskChanged 1 mask=4096 fire=1"});

    host->sinks.Clear();
    treeMap->SetAttribute(CComBSTR(L"k"), CComBSTR(L"v"));
    // The .p is taken so that the interface pointer adds a reference of its own before the
    // temporary returned by Create lets go.
    CComPtr<IAttributes> loose = RuxAttributes::Create().p;
    loose->SetAttribute(CComBSTR(L"k"), nullptr);
    EXPECT_EQ(RuxUndoManager::Instance().CountUndo(), 1);
    EXPECT_TRUE(host->sinks.log.empty());
    EXPECT_EQ(Value(treeMap, L"k"), L"v");

    taskMap->DeleteAll();
    EXPECT_EQ(Count(taskMap), 0);
    EXPECT_EQ(RuxUndoManager::Instance().CountUndo(), 1) << "DeleteAll is not recorded";
    EXPECT_TRUE(host->sinks.log.empty());
}

TEST_F(AttributesTest, UndoingTheFirstSettingLeavesAnEmptyValue)
{
    taskMap->SetAttribute(CComBSTR(L"kept"), CComBSTR(L"1"));
    taskMap->SetAttribute(CComBSTR(L"new"), CComBSTR(L"2"));
    taskMap->SetAttribute(CComBSTR(L"kept"), CComBSTR(L"3"));

    // Takes back the third call only: kept goes from 3 to 1. The next Undo turns new from 2 into
    // empty text without removing the name, so the count stays 2.
    RuxUndoManager::Instance().Undo();
    EXPECT_EQ(Value(taskMap, L"kept"), L"1");
    RuxUndoManager::Instance().Undo();
    EXPECT_EQ(Count(taskMap), 2) << "the name stays in the map";
    EXPECT_EQ(Value(taskMap, L"new"), L"");
    RuxUndoManager::Instance().Redo();
    EXPECT_EQ(Value(taskMap, L"new"), L"2");
}

TEST_F(AttributesTest, ColourPutIsRecordedOnlyForATaskAndOnlyWhenItChanges)
{
    CComPtr<ITaskAppearance> appearance, defaults;
    task->get_Appearance(&appearance);
    tree->get_DefaultTaskAppearance(&defaults);
    LONG color = 0;
    appearance->get_Color(&color);
    EXPECT_EQ(color, 0x2000000);

    // The task already has this colour, so nothing is recorded.
    EXPECT_EQ(appearance->put_Color(0x2000000), S_OK);
    EXPECT_EQ(RuxUndoManager::Instance().CountUndo(), 0);
    EXPECT_EQ(appearance->put_Color(0x00FF00), S_OK);
    EXPECT_EQ(RuxUndoManager::Instance().CountUndo(), 1);
    EXPECT_EQ(host->sinks.log, Lines{"OnTaskChanged 1 mask=512 fire=1"});

    // No task owns the default appearance, so the colour is stored at once.
    EXPECT_EQ(defaults->put_Color(0x0000FF), S_OK);
    EXPECT_EQ(RuxUndoManager::Instance().CountUndo(), 1) << "the default appearance is never recorded";
    appearance->get_Color(&color);
    EXPECT_EQ(color, 0x00FF00) << "changing the default does not recolour existing tasks";

    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    CComPtr<ITask> later;
    roots->Add(-1, CComBSTR(L"later"), &later);
    CComPtr<ITaskAppearance> laterAppearance;
    later->get_Appearance(&laterAppearance);
    laterAppearance->get_Color(&color);
    EXPECT_EQ(color, 0x0000FF) << "a new task takes the default colour";
    EXPECT_EQ(appearance->get_Color(nullptr), E_POINTER);
}

} // namespace

} // namespace rux::model

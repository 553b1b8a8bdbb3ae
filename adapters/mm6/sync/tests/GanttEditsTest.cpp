// Gantt edits written to the map: a new task as a subtopic at its place, a
// changed task's topic rewritten unless the task is filtered, the document's
// properties on the central topic, and nothing sent back while the adapter
// itself writes to the Gantt document.

#include "adapters/mm6/AdapterParts.h"
#include "adapters/mm6/sync/tests/SyncTestSupport.h"

namespace rux::mm6adapter {
namespace {

using GanttEditsTest = SyncTest;

// Gives 0 when the ID cannot be read.
LONG IdOf(ITask* task)
{
    LONG id = 0;
    task->get_ID(&id);
    return id;
}

// Gives 0 for a missing topic or one without task information, which differs from the dates the
// tests expect.
DATE TopicStart(IMindMapTopic* topic)
{
    CComPtr<IMindMapTask> information;
    DATE start = 0;
    if (topic != nullptr && SUCCEEDED(topic->get_Task(&information)))
        information->get_StartDate(&start);
    return start;
}

// The tasks are added to the Gantt tree directly and then announced through TaskNew, so the topic
// seen in the map comes from that call alone.
TEST_F(GanttEditsTest, ANewTaskBecomesASubtopicAtItsPlace)
{
    const std::wstring first = AddTopic(CentralGuid(), L"First");
    AddTopic(CentralGuid(), L"Last");
    AddTopic(first, L"Inner");
    ASSERT_EQ(SaveAndOpen(), S_OK);

    struct Case {
        const char* what;
        std::wstring parentGuid;
        LONG index;
        const wchar_t* name;
        std::vector<std::wstring> texts;
    } cases[] = {
        {"a root task between two", CentralGuid(), 1, L"Middle", {L"First", L"Middle", L"Last"}},
        {"an unnamed subtask first", first, 0, L"", {L"", L"Inner"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Root tasks have parent ID 0, as the central topic itself is no task.
        const LONG parentId = each.parentGuid == CentralGuid() ? 0 : IdOf(TaskOf(each.parentGuid));
        CComPtr<ITask> task;
        ASSERT_EQ(host->Tree()->AddTask(parentId, each.index, CComBSTR(each.name), &task), S_OK);
        ASSERT_EQ(TaskNew(state, IdOf(task)), S_OK);
        EXPECT_EQ(SubtopicTexts(each.parentGuid), each.texts);
        ASSERT_TRUE(state.taskTopics.contains(IdOf(task)));
        // Follows the pair from task to topic and back, so a half-recorded link fails here.
        EXPECT_EQ(state.topicTasks.at(state.taskTopics.at(IdOf(task))), IdOf(task));
    }
    EXPECT_TRUE(state.isModified);
}

TEST_F(GanttEditsTest, AChangedTaskRewritesItsTopicUnlessItIsFiltered)
{
    const std::wstring shown = AddTopic(CentralGuid(), L"Shown");
    const std::wstring hidden = AddTopic(CentralGuid(), L"Hidden");
    SetDates(shown, kMonday, kMonday + 1);
    SetDates(hidden, kMonday, kMonday + 1);
    ASSERT_EQ(SaveAndOpen(), S_OK);
    // Set only after opening, so both topics start with the same Monday date and differ in nothing
    // but the filter.
    ASSERT_EQ(TaskOf(hidden)->put_Filtered(VARIANT_TRUE), S_OK);

    for (const std::wstring& guid : {shown, hidden}) {
        CComPtr<ITask> task = TaskOf(guid);
        ASSERT_EQ(task->SetStartEndDate(kNextMonday), S_OK);
        // The call succeeds for the filtered task as well; only the topic's date tells whether
        // something was written.
        EXPECT_EQ(TaskUpdate(state, IdOf(task), tpStartDate), S_OK);
    }
    EXPECT_EQ(TopicStart(Topic(shown)), kNextMonday);
    EXPECT_EQ(TopicStart(Topic(hidden)), kMonday);
}

// Runs the same kinds of edit with the write depth raised: a new task and a name change are
// dropped with S_FALSE, while a date change still gets through.
TEST_F(GanttEditsTest, WhileTheAdapterWritesTheGanttSideOnlyDatesGoToTheMap)
{
    const std::wstring dated = AddTopic(CentralGuid(), L"Dated");
    SetDates(dated, kMonday, kMonday + 1);
    ASSERT_EQ(SaveAndOpen(), S_OK);
    CComPtr<ITask> added;
    ASSERT_EQ(host->Tree()->AddTask(0, -1, CComBSTR(L"Made by the adapter"), &added), S_OK);

    // Raised by hand to put the adapter into its writing state, and lowered again before the map
    // is checked as a whole.
    ++state.ganttWriteDepth;
    EXPECT_EQ(TaskNew(state, IdOf(added)), S_FALSE);
    ASSERT_EQ(TaskOf(dated)->SetStartEndDate(kNextMonday), S_OK);
    EXPECT_EQ(TaskUpdate(state, IdOf(TaskOf(dated)), tpName), S_FALSE);
    // The Gantt date has moved by now, but the dropped name update must not have carried it to the
    // topic.
    EXPECT_EQ(TopicStart(Topic(dated)), kMonday);
    EXPECT_EQ(TaskUpdate(state, IdOf(TaskOf(dated)), tpStartDate), S_OK);
    --state.ganttWriteDepth;

    // The task made by the adapter must not have become a topic.
    EXPECT_EQ(SubtopicTexts(CentralGuid()), std::vector<std::wstring>{L"Dated"});
    EXPECT_EQ(TopicStart(Topic(dated)), kNextMonday);
}

// Both maps have to lose the pair along with the topic; one entry remains for Kept.
TEST_F(GanttEditsTest, ADeletedTaskDeletesItsTopic)
{
    const std::wstring gone = AddTopic(CentralGuid(), L"Gone");
    AddTopic(CentralGuid(), L"Kept");
    ASSERT_EQ(SaveAndOpen(), S_OK);
    const LONG id = IdOf(TaskOf(gone));

    EXPECT_EQ(TaskDelete(state, id), S_OK);

    EXPECT_EQ(SubtopicTexts(CentralGuid()), std::vector<std::wstring>{L"Kept"});
    EXPECT_FALSE(state.taskTopics.contains(id));
    EXPECT_EQ(state.topicTasks.size(), 1u);
    // The same ID a second time stands for a task that has no topic any more.
    EXPECT_TRUE(FAILED(TaskDelete(state, id))) << "a task without a topic";
}

// Follows one resource through adding, assigning, renaming and unassigning, with a check of the
// topic's names after each step that should change them.
TEST_F(GanttEditsTest, ResourceEditsReachTheNamesOfTheTopicsThatShowThem)
{
    const std::wstring lift = AddTopic(CentralGuid(), L"Lift");
    SetDates(lift, kMonday, kMonday + 1, L"Crane");
    ASSERT_EQ(SaveAndOpen(), S_OK);
    const LONG taskId = IdOf(TaskOf(lift));
    const auto topicResources = [&] {
        CComPtr<IMindMapTask> information;
        CComBSTR names;
        EXPECT_EQ(Topic(lift)->get_Task(&information), S_OK);
        information->get_Resources(&names);
        return std::wstring(names.m_str ? names.m_str : L"");
    };

    CComPtr<IResource> rigger;
    LONG riggerId = 0;
    ASSERT_EQ(host->Resources()->Add(CComBSTR(L"Rigger"), &rigger), S_OK);
    rigger->get_ID(&riggerId);
    EXPECT_EQ(ResourceNew(state, riggerId), S_OK);
    // The key is upper-cased although the resource is called "Rigger".
    EXPECT_EQ(state.resourceNames.at(L"RIGGER"), riggerId);

    CComPtr<ITaskResources> assigned;
    CComPtr<ITaskResource> link;
    ASSERT_EQ(TaskOf(lift)->get_Resources(&assigned), S_OK);
    ASSERT_EQ(assigned->Add(rigger, &link), S_OK);
    EXPECT_EQ(TaskResourceNew(state, taskId, riggerId), S_OK);
    // The new name joins the one already there, separated by ";".
    EXPECT_EQ(topicResources(), L"Crane;Rigger");

    ASSERT_EQ(rigger->put_Name(CComBSTR(L"Slinger")), S_OK);
    EXPECT_EQ(ResourceUpdate(state, riggerId, rpName), S_OK);
    EXPECT_EQ(topicResources(), L"Crane;Slinger");
    // After the rename the old key must be gone, or a topic naming Rigger would be linked to the
    // renamed resource.
    EXPECT_FALSE(state.resourceNames.contains(L"RIGGER"));

    // Only the notification is sent and the link itself stays in the document, so the name has to
    // go because of the IDs passed in.
    EXPECT_EQ(TaskResourceDelete(state, taskId, riggerId), S_OK);
    EXPECT_EQ(topicResources(), L"Crane");
}

TEST_F(GanttEditsTest, DocumentPropertiesGoToTheCentralTopicAndTheDescriptionOnOneLine)
{
    ASSERT_EQ(SaveAndOpen(), S_OK);
    CComPtr<IDocumentProperties> properties;
    ASSERT_EQ(host->Document()->get_Properties(&properties), S_OK);
    properties->put_Name(CComBSTR(L"Harbour works"));
    // Holds both kinds of line break; "\r\n" must become a single space, not two.
    properties->put_Description(CComBSTR(L"Quay wall\r\nand cranes\nfirst"));
    host->Tree()->put_AutocorrectTaskDates(VARIANT_FALSE);
    // Text and line colours are both switched on, and the expected mode is 3, the one
    // ModifyCentralTopic reads as the line colour.
    host->Tree()->put_TextColors(VARIANT_TRUE);
    host->Tree()->put_LineColors(VARIANT_TRUE);

    ASSERT_EQ(FilePropertiesUpdate(state), S_OK);

    EXPECT_EQ(TopicText(CentralGuid()), L"Harbour works");
    CComBSTR description;
    ASSERT_EQ(state.mmDocument->get_Description(&description), S_OK);
    EXPECT_EQ(std::wstring(description.m_str), L"Quay wall and cranes first");
    EXPECT_EQ(Attribute(CentralGuid(), L"AutocorrectDates"), L"0");
    EXPECT_EQ(Attribute(CentralGuid(), L"MatchColors"), L"3");
    // The settings must reach the adapter's own state as well as the central topic's attributes.
    EXPECT_FALSE(state.autocorrectDates);
    EXPECT_EQ(state.matchColorsMode, 3);
}

} // namespace
} // namespace rux::mm6adapter

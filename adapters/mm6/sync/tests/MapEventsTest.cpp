// Map edits played through the map program's driver, turned into Gantt edits:
// one undo step per event with its caption, topics and relationships that wait
// for their topic, the dependency type from a callout label, a refused link
// taken out of the map, events caused by the adapter's own writes ignored,
// and the map saved, closed, reloaded and dropped.

#include "adapters/mm6/AdapterParts.h"
#include "adapters/mm6/sync/tests/SyncTestSupport.h"

#include "common/settings/SettingsStore.h"

#include <map>

namespace rux::mm6adapter {
namespace {

using MapEventsTest = SyncTest;

// The undo step's caption as the user reads it.
std::wstring Caption(const wchar_t* key)
{
    // Built once and shared by later calls. at() throws for a key that is not listed, so a new
    // undo step needs its caption here before a test can name it.
    static const std::map<std::wstring, std::wstring> english = {
        {L"ucAddMMTopic", L"Add topic in the map"},
        {L"ucModifyMMTopic", L"Change topic in the map"},
        {L"ucDeleteMMTopic", L"Delete topic in the map"},
        {L"ucAddMMRelationship", L"Add relationship in the map"},
    };
    return english.at(key);
}

TEST_F(MapEventsTest, EachTopicEditIsOneUndoStepWithItsCaption)
{
    // "Kept" is added before the adapter subscribes to the map, so it becomes a task through the
    // opening and not through an event. It is there to show that the three edits below leave other
    // tasks alone.
    const std::wstring kept = AddTopic(CentralGuid(), L"Kept");
    ASSERT_EQ(SaveAndOpen(), S_OK);
    // Filled by the first case and read by the other two through their captures, so the cases
    // depend on each other and must run in this order.
    std::wstring added;

    struct Case {
        const char* what;
        std::function<bool()> edit;
        const wchar_t* caption;
        std::function<void()> check;
    } cases[] = {
        {"added", [&] { return !(added = driver->AddTopic(CentralGuid(), L"Added")).empty(); }, L"ucAddMMTopic",
         [&] {
             EXPECT_EQ(RootNames(), (std::vector<std::wstring>{L"Kept", L"Added"}));
         }},
        {"renamed", [&] { return driver->RenameTopic(added, L"Renamed"); }, L"ucModifyMMTopic",
         [&] { EXPECT_EQ(Name(TaskOf(added)), L"Renamed"); }},
        {"deleted", [&] { return driver->DeleteTopic(added); }, L"ucDeleteMMTopic",
         [&] { EXPECT_EQ(RootNames(), std::vector<std::wstring>{L"Kept"}); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // The count is taken anew for each case, so every edit has to add exactly one step on top
        // of what the earlier ones left.
        const std::size_t before = UndoCaptions().size();
        ASSERT_TRUE(each.edit());
        const std::vector<std::wstring> captions = UndoCaptions();
        // Asserted rather than expected, because front() on an empty list is undefined. The newest
        // step comes first in the list.
        ASSERT_EQ(captions.size(), before + 1);
        EXPECT_EQ(captions.front(), Caption(each.caption));
        each.check();
        // Both depths must be back at zero after an event. A depth left raised would make the
        // adapter take the user's next edit for one of its own writes.
        EXPECT_EQ(state.mapWriteDepth, 0);
        EXPECT_EQ(state.ganttWriteDepth, 0);
    }
    EXPECT_TRUE(state.isModified);
    // One task from the opening, plus one added, minus one deleted leaves 1.
    EXPECT_EQ(TaskCount(), 1);
    (void)kept;
}

TEST_F(MapEventsTest, TheCentralTopicsTextNamesTheDocument)
{
    ASSERT_EQ(SaveAndOpen(), S_OK);
    // The central topic is no task, so its new text has no task to rename and goes to the
    // document's Name property instead.
    ASSERT_TRUE(driver->RenameTopic(CentralGuid(), L"Harbour works"));
    CComPtr<IDocumentProperties> properties;
    CComBSTR name;
    ASSERT_EQ(host->Document()->get_Properties(&properties), S_OK);
    properties->get_Name(&name);
    EXPECT_EQ(std::wstring(name.m_str), L"Harbour works");
}

TEST_F(MapEventsTest, ATopicWaitsForItsParentAndBothBecomeTasksInOrder)
{
    ASSERT_EQ(SaveAndOpen(), S_OK);
    // Made while the adapter writes: its event is ignored and it stays no task.
    ++state.mapWriteDepth;
    const std::wstring parent = AddTopic(CentralGuid(), L"Late parent");
    --state.mapWriteDepth;
    // This event is heard, but the parent has no task yet. The child is therefore kept under the
    // parent's GUID in pendingTopics, and the task count stays at 0.
    const std::wstring child = AddTopic(parent, L"Child");
    EXPECT_EQ(TaskCount(), 0);
    EXPECT_EQ(state.pendingTopics.count(parent), 1u);

    // The parent's own addition arrives: the child follows it.
    ASSERT_EQ(DocObjectEvent(1, 2, Topic(parent), nullptr), S_OK);

    EXPECT_TRUE(state.pendingTopics.empty());
    // Asserted before use, since TaskOf gives null for a topic without a task and the next call
    // goes through the pointer.
    ASSERT_TRUE(TaskOf(child));
    CComPtr<ITask> childParent;
    ASSERT_EQ(TaskOf(child)->get_ParentTask(&childParent), S_OK);
    EXPECT_EQ(Name(childParent), L"Late parent");
}

TEST_F(MapEventsTest, ACalloutLabelGivesTheTypeAndARefusedLinkLeavesTheMap)
{
    // With this switch on, relationships in the map are what makes dependencies. It is set before
    // the map is opened so that the opening and the later events follow the same rule.
    state.autoDependencies = true;
    const std::wstring first = AddTopic(CentralGuid(), L"First");
    const std::wstring second = AddTopic(CentralGuid(), L"Second");
    ASSERT_EQ(SaveAndOpen(), S_OK);
    bool found = false;

    // The label on the callout decides the type: "FF" must arrive as dtFinishToFinish. The type
    // alone proves little, because DependencyType also returns a value when there is no link, so
    // `found` is checked each time.
    ASSERT_TRUE(driver->AddRelationship(first, second, L"FF"));
    EXPECT_EQ(DependencyType(TaskOf(first), TaskOf(second), &found), dtFinishToFinish);
    EXPECT_TRUE(found);
    EXPECT_EQ(UndoCaptions().front(), Caption(L"ucAddMMRelationship"));

    // Relabelling changes the type of the link between the same two tasks, here from "FF" to "SS",
    // and the link has to survive it.
    ASSERT_TRUE(driver->RelabelRelationship(first, second, L"SS"));
    EXPECT_EQ(DependencyType(TaskOf(first), TaskOf(second), &found), dtStartToStart);
    EXPECT_TRUE(found);

    // The way back closes a loop: the model refuses it and the relationship goes.
    ASSERT_TRUE(driver->AddRelationship(second, first, L""));
    // Only `found` counts here. The returned type is the helper's default when the tasks are not
    // linked.
    DependencyType(TaskOf(second), TaskOf(first), &found);
    EXPECT_FALSE(found);
    // First had two relationships for a moment, one out and one back. A count of 1 shows that the
    // refused one was taken out and the accepted one stayed.
    EXPECT_EQ(RelationshipCount(Topic(first)), 1);

    ASSERT_TRUE(driver->DeleteRelationship(first, second));
    DependencyType(TaskOf(first), TaskOf(second), &found);
    EXPECT_FALSE(found);
}

TEST_F(MapEventsTest, ARelationshipWaitsForItsTopicToBecomeATask)
{
    state.autoDependencies = true;
    const std::wstring first = AddTopic(CentralGuid(), L"First");
    ASSERT_EQ(SaveAndOpen(), S_OK);
    ++state.mapWriteDepth;
    const std::wstring late = AddTopic(CentralGuid(), L"Late");
    --state.mapWriteDepth;

    // Late is a topic but no task, so the link cannot be made yet. It waits under the GUID of the
    // topic that is missing its task, not under First's.
    ASSERT_TRUE(driver->AddRelationship(first, late, L"SF"));
    EXPECT_EQ(state.pendingRelationships.count(late), 1u);
    // The addition that was ignored above is now handed in directly. Once Late has its task, the
    // waiting relationship must be turned into a link and removed from the waiting list.
    ASSERT_EQ(DocObjectEvent(1, 2, Topic(late), nullptr), S_OK);

    bool found = false;
    EXPECT_EQ(DependencyType(TaskOf(first), TaskOf(late), &found), dtStartToFinish);
    EXPECT_TRUE(found);
    EXPECT_TRUE(state.pendingRelationships.empty());
}

TEST_F(MapEventsTest, ARelationshipMetTwiceWaitsOnceAndKeepsItsPlaceInTheMap)
{
    state.autoDependencies = true;
    const std::wstring first = AddTopic(CentralGuid(), L"First");
    ASSERT_EQ(SaveAndOpen(), S_OK);
    ++state.mapWriteDepth;
    const std::wstring late = AddTopic(CentralGuid(), L"Late");
    // Made inside the raised depth as well, so nothing is waiting until the test hands the
    // relationship in itself.
    ASSERT_TRUE(driver->AddRelationship(first, late, L""));
    --state.mapWriteDepth;
    CComPtr<IMindMapRelationships> relationships;
    CComPtr<IMindMapRelationship> relationship;
    ASSERT_EQ(Topic(late)->get_Relationships(&relationships), S_OK);
    // The map's collections count from 1, so this is Late's only relationship.
    ASSERT_EQ(relationships->get_Item(1, &relationship), S_OK);

    // A rebuild meets a relationship from both of its topics.
    ASSERT_EQ(DocObjectEvent(1, 2, relationship, nullptr), S_OK);
    ASSERT_EQ(DocObjectEvent(1, 2, relationship, nullptr), S_OK);
    // The second meeting must not add another entry for the same relationship.
    EXPECT_EQ(state.pendingRelationships.count(late), 1u);
    ASSERT_EQ(DocObjectEvent(1, 2, Topic(late), nullptr), S_OK);

    bool found = false;
    DependencyType(TaskOf(first), TaskOf(late), &found);
    EXPECT_TRUE(found);
    // The link was made without costing the map its relationship, which would be removed if the
    // adapter took the link for a refused one.
    EXPECT_EQ(RelationshipCount(Topic(late)), 1);
}

TEST_F(MapEventsTest, AnEventWhileTheAdapterWritesTheMapIsTracedAndChangesNothing)
{
    const std::wstring topic = AddTopic(CentralGuid(), L"Quiet");
    ASSERT_EQ(SaveAndOpen(), S_OK);
    // Opening the map may already have left steps and log lines, so both counts are noted and only
    // what comes after them is judged.
    const std::size_t undoBefore = UndoCaptions().size();
    const std::size_t logBefore = LoggedSteps().size();

    ++state.mapWriteDepth;
    ASSERT_TRUE(driver->RenameTopic(topic, L"Loud"));
    --state.mapWriteDepth;

    EXPECT_EQ(Name(TaskOf(topic)), L"Quiet");
    EXPECT_EQ(UndoCaptions().size(), undoBefore);
    const std::vector<std::string> steps = LoggedSteps();
    // Guards the two index reads below. More lines may follow, but the first two after the mark
    // must be the ignored event's begin and end.
    ASSERT_GE(steps.size(), logBefore + 2);
    EXPECT_EQ(steps[logBefore], "Begin - Ignore event");
    EXPECT_EQ(steps[logBefore + 1], "End - Ignore event");
}

TEST_F(MapEventsTest, ATopicAddedWithoutConversionBecomesAFilteredTask)
{
    ASSERT_EQ(SaveAndOpen(), S_OK);
    const wchar_t* const mapSettings = L"SOFTWARE\\Rux20\\RuxGanttDisplay\\MMSettings";
    // The setting lives in the registry and outlasts the fixture. It is put back right after the
    // edit, before the first assertion that could leave the test, so later tests find conversion
    // switched on.
    common::SettingsStore::WriteDword(L"ConvertTopicsToTasks", 0, mapSettings);
    const std::wstring added = AddTopic(CentralGuid(), L"Idea");
    common::SettingsStore::WriteDword(L"ConvertTopicsToTasks", 1, mapSettings);

    ASSERT_TRUE(TaskOf(added));
    VARIANT_BOOL filtered = VARIANT_FALSE;
    TaskOf(added)->get_Filtered(&filtered);
    // Compared with VARIANT_FALSE because a COM true is -1, not 1.
    EXPECT_NE(filtered, VARIANT_FALSE);
    EXPECT_EQ(Attribute(added, L"Filtered"), L"TRUE");
}

TEST_F(MapEventsTest, WithoutAHostTheMapSavedAndClosedReachTheDocument)
{
    AddTopic(CentralGuid(), L"First");
    ASSERT_EQ(SaveAndOpen(), S_OK);

    // Saving must neither lose the task nor leave the write depth raised.
    ASSERT_TRUE(driver->Save());
    EXPECT_EQ(TaskCount(), 1);
    EXPECT_EQ(state.mapWriteDepth, 0);

    ASSERT_TRUE(driver->Close());
    EXPECT_EQ(TaskCount(), 0);
}

TEST_F(MapEventsTest, InHostModeTheMapReloadedAndDroppedReachTheDocument)
{
    AddTopic(CentralGuid(), L"First");
    ASSERT_EQ(SaveAndOpen(), S_OK);
    // The subscription is made again after opening, because the mode has to be set before the
    // adapter subscribes.
    Resubscribe(true);

    // Reloaded: a topic the adapter never heard of is read with the rest.
    ++state.mapWriteDepth;
    AddTopic(CentralGuid(), L"Unheard");
    --state.mapWriteDepth;
    // Saved first, so that the file holds the new topic when the map is read back from it.
    ASSERT_TRUE(driver->Save());
    ASSERT_TRUE(driver->Reload());
    EXPECT_EQ(RootNames(), (std::vector<std::wstring>{L"First", L"Unheard"}));

    // Dropped: the document is emptied and the map let go.
    ASSERT_TRUE(driver->Drop());
    EXPECT_FALSE(state.mmDocument);
    EXPECT_EQ(TaskCount(), 0);
}

} // namespace
} // namespace rux::mm6adapter

// The document's resources in the map: the map-level lists rewritten only when
// a resource gains its first task link or loses its last, each topic's links
// and names, and names holding the lists' separators.

#include "adapters/mm6/map/MapParts.h"
#include "adapters/mm6/map/ResourceTexts.h"
#include "adapters/mm6/map/tests/MapTestSupport.h"

namespace rux::mm6adapter {
namespace {

// Sets up resources and their task links in the document only. Nothing reaches the map until a
// test calls one of the writers, so each test decides when the reference counts and the topics
// change.
class ResourceWriterTest : public MapTest {
protected:
    // Hands back the id because the writers take resources by id. The new resource has no link and
    // no reference count yet.
    LONG Resource(const wchar_t* name, double cost = 0, LONG load = 100)
    {
        CComPtr<IResource> resource = AddResource(name);
        resource->put_Cost(cost);
        resource->put_Load(load);
        LONG id = 0;
        resource->get_ID(&id);
        return id;
    }
    // Links the resource in the document alone; neither the topic nor the reference count follows
    // by itself.
    void Assign(ITask* task, LONG resourceId, LONG units)
    {
        CComPtr<IResource> resource;
        CComPtr<ITaskResources> links;
        CComPtr<ITaskResource> link;
        ASSERT_EQ(host->Resources()->ItemByID(resourceId, &resource), S_OK);
        ASSERT_EQ(task->get_Resources(&links), S_OK);
        ASSERT_EQ(links->Add(resource, &link), S_OK);
        ASSERT_EQ(link->put_Units(units), S_OK);
    }
    // Reads the names the topic itself shows, which are kept apart from the ids and units in its
    // TaskResources attribute.
    std::wstring TopicResourceText(IMindMapTopic* topic)
    {
        CComPtr<IMindMapTask> information;
        CComBSTR text;
        EXPECT_EQ(topic->get_Task(&information), S_OK);
        information->get_Resources(&text);
        return Text(text);
    }
    static std::wstring Id(LONG id) { return std::to_wstring(id); }
};

TEST_F(ResourceWriterTest, ListsChangeOnlyWhenAResourceGainsItsFirstLinkOrLosesItsLast)
{
    const LONG crane = Resource(L"Crane", 1.5, 100);
    const LONG unused = Resource(L"Unused");
    AddRefResource(state, crane);
    EXPECT_EQ(Attribute(central, L"Resources"), Id(crane) + L",Crane,1") << "an unused resource is not stored";
    // The entry starts with the cost and the load given to the resource above; the rest of it is
    // left unchecked.
    EXPECT_EQ(Attribute(central, L"ResourcesInf").rfind(L"1.5,100,", 0), 0u);

    // Overwriting the list by hand shows whether it gets rewritten: if the marker is still there,
    // nothing was written. The count goes from 1 to 2 and back to 1 without a rewrite, and only
    // the drop to 0 replaces the marker.
    SetAttribute(central, L"Resources", L"marker");
    AddRefResource(state, crane);
    EXPECT_EQ(Attribute(central, L"Resources"), L"marker") << "a second link";
    ReleaseRefResource(state, crane);
    EXPECT_EQ(Attribute(central, L"Resources"), L"marker");
    EXPECT_EQ(GetRefResource(state, crane), 1);
    ReleaseRefResource(state, crane);
    EXPECT_EQ(Attribute(central, L"Resources"), L"") << "the last link";
    EXPECT_EQ(GetRefResource(state, crane), 0);

    SetAttribute(central, L"Resources", L"marker");
    // A release at zero must neither take the count below zero nor pass for the loss of a last
    // link.
    ReleaseRefResource(state, unused);
    EXPECT_EQ(Attribute(central, L"Resources"), L"marker") << "a resource never counted";
    EXPECT_EQ(GetRefResource(state, unused), 0);

    // The crane's count is back at zero, so this would be a first link and rewrite the list. Only
    // the flag keeps the marker in place.
    state.readingResources = true;
    AddRefResource(state, crane);
    EXPECT_EQ(Attribute(central, L"Resources"), L"marker") << "nothing while the lists are being read";
}

TEST_F(ResourceWriterTest, ATopicShowsItsTasksResourcesAndUnitsLeavingOutTheExcludedOne)
{
    const LONG crane = Resource(L"Crane");
    const LONG who = Resource(L"Dr Who");
    CComPtr<ITask> task = AddTaskWithTopic(0, L"Lift");
    LONG taskId = 0;
    task->get_ID(&taskId);
    Assign(task, crane, 50);
    Assign(task, who, 100);
    IMindMapTopic* topic = state.taskTopics.at(taskId);

    // With -1 no resource is left out, so both are shown.
    ASSERT_EQ(UpdateMmTopicResources(state, taskId, -1), S_OK);
    EXPECT_EQ(TopicResourceText(topic), L"Crane;Dr Who");
    // The attribute keeps the order of the names: id and units with a comma between them, and a
    // semicolon between resources.
    EXPECT_EQ(Attribute(topic, L"TaskResources"), Id(crane) + L",50;" + Id(who) + L",100");
    EXPECT_EQ(state.mapWriteDepth, 0);

    // Dr Who is still linked to the task in the document, so it is the argument alone that keeps
    // it out of both texts.
    ASSERT_EQ(UpdateMmTopicResources(state, taskId, who), S_OK);
    EXPECT_EQ(TopicResourceText(topic), L"Crane");
    EXPECT_EQ(Attribute(topic, L"TaskResources"), Id(crane) + L",50");

    CComPtr<ITask> loose = AddTask(0, L"No topic");
    LONG looseId = 0;
    loose->get_ID(&looseId);
    EXPECT_EQ(UpdateMmTopicResources(state, looseId, -1), E_FAIL);
    EXPECT_EQ(state.mapWriteDepth, 0);
}

TEST_F(ResourceWriterTest, ARenamedResourceReachesEveryTopicThatShowsIt)
{
    const LONG crane = Resource(L"Crane");
    const LONG who = Resource(L"Dr Who");
    CComPtr<ITask> parent = AddTaskWithTopic(0, L"Site");
    LONG parentId = 0;
    parent->get_ID(&parentId);
    CComPtr<ITask> child = AddTaskWithTopic(parentId, L"Lift");
    CComPtr<ITask> other = AddTaskWithTopic(0, L"Paper");
    Assign(child, crane, 100);
    Assign(other, who, 100);
    LONG childId = 0, otherId = 0;
    child->get_ID(&childId);
    other->get_ID(&otherId);
    SetAttribute(state.taskTopics.at(otherId), L"marker", L"x");

    CComPtr<IResource> resource;
    ASSERT_EQ(host->Resources()->ItemByID(crane, &resource), S_OK);
    ASSERT_EQ(resource->put_Name(CComBSTR(L"Tower crane")), S_OK);
    CComPtr<ITasks> roots;
    ASSERT_EQ(host->Tree()->get_RootTasks(&roots), S_OK);
    // Only the root tasks are handed in, while the crane is linked to a subtask of Site, so the
    // helper has to go down through the tree to find it.
    ASSERT_EQ(UpdateMmTaskResourcesHelper(state, roots, crane), S_OK);
    EXPECT_EQ(TopicResourceText(state.taskTopics.at(childId)), L"Tower crane");
    // This topic was never written, so it would show "Dr Who" had the helper updated it as well.
    EXPECT_EQ(TopicResourceText(state.taskTopics.at(otherId)), L"") << "a topic without the resource is left alone";
    EXPECT_EQ(TopicResourceText(state.taskTopics.at(parentId)), L"");
}

// Names are stored as they come; the lists must still give back every other
// resource, and the names themselves where the entry's form shows their end.
TEST_F(ResourceWriterTest, NamesWithCommasAndSemicolonsDoNotCostTheOtherResources)
{
    std::vector<LONG> ids;
    const std::vector<std::wstring> names = {L"Smith, J", L"A;B", L"Crane", L"Hoist; big, red"};
    for (const std::wstring& name : names) {
        ids.push_back(Resource(name.c_str()));
        // Each of these is a first link and rewrites the lists, so after the last one they hold
        // all four resources.
        AddRefResource(state, ids.back());
    }
    const std::vector<StoredResource> read =
        ReadStoredResources(Attribute(central, L"Resources"), Attribute(central, L"ResourcesInf"));
    // Stops the test on a wrong size, since the loop below indexes what was read by the number of
    // names.
    ASSERT_EQ(read.size(), names.size());
    for (std::size_t n = 0; n < names.size(); ++n) {
        EXPECT_EQ(read[n].id, ids[n]);
        EXPECT_EQ(read[n].name, names[n]);
        EXPECT_TRUE(read[n].hasInfo);
        EXPECT_EQ(read[n].info.load, 100);
    }

    CComPtr<ITask> task = AddTaskWithTopic(0, L"Lift");
    LONG taskId = 0;
    task->get_ID(&taskId);
    for (LONG id : ids)
        Assign(task, id, 100);
    ASSERT_EQ(UpdateMmTopicResources(state, taskId, -1), S_OK);
    // Joined by semicolons, the four names would fall into six pieces at a plain split, as "A;B"
    // and "Hoist; big, red" break apart. The lookup tells the splitter which pieces belong
    // together: it compares normalised forms and hands back the name as the document spells it.
    const KnownResourceName known = [&](std::wstring_view normalised) -> std::optional<std::wstring> {
        for (const std::wstring& name : names)
            if (NormalisedResourceName(name) == normalised)
                return name;
        return std::nullopt;
    };
    EXPECT_EQ(SplitResourceNames(TopicResourceText(state.taskTopics.at(taskId)), known), names);
}

} // namespace
} // namespace rux::mm6adapter

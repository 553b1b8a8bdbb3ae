// Moved tasks and dependencies of the Gantt document reaching the map, as
// relationships or as dependency attributes.

#include "adapters/mm6/AdapterParts.h"
#include "adapters/mm6/map/DependencyEntries.h"
#include "adapters/mm6/map/MapParts.h"
#include "adapters/mm6/map/tests/MapTestSupport.h"

namespace rux::mm6adapter {
namespace {

// Starts every test with three root tasks, A, B and C, each with its own topic under the central
// topic, and with a live event source in the state. A test drives the writers by task id and then
// looks at what the map holds.
class DependencyWriterTest : public MapTest {
protected:
    void SetUp() override
    {
        // The base has to run first: it makes the host, the application and the central topic that
        // the lines below work on.
        MapTest::SetUp();
        a = AddTaskWithTopic(0, L"A");
        b = AddTaskWithTopic(0, L"B");
        c = AddTaskWithTopic(0, L"C");
        a->get_ID(&idA);
        b->get_ID(&idB);
        c->get_ID(&idC);
        CComPtr<IMindMapEventRegistration> registration;
        ASSERT_EQ(application->get_EventRegistration(&registration), S_OK);
        // EventsEnabled reads this source without checking it for null, so the subscription
        // belongs in the set-up and not in single tests.
        ASSERT_EQ(registration->Subscribe(7, -1, -1, nullptr, &state.objectEventSource), S_OK);
    }
    // The returned pointer is borrowed; the state's map keeps the reference. An id without a
    // recorded topic throws here, where operator[] would quietly add an empty record.
    IMindMapTopic* Topic(LONG id) { return state.taskTopics.at(id); }
    // The stored form of one dependency: the other topic's guid and the type code inside one pair
    // of quotes. Entries follow each other with no separator, so tests build a whole value by
    // adding them up.
    std::wstring Entry(LONG id, const wchar_t* code) { return L"\"" + Guid(Topic(id)) + code + L"\""; }

    // Each relationship at the topic as "from->to:label" by topic text.
    std::vector<std::wstring> Relationships(IMindMapTopic* topic)
    {
        std::vector<std::wstring> all;
        CComPtr<IMindMapRelationships> relationships;
        LONG count = 0;
        EXPECT_EQ(topic->get_Relationships(&relationships), S_OK);
        relationships->get_Count(&count);
        // The map's collections count from one, so the loop runs up to and including count.
        for (LONG n = 1; n <= count; ++n) {
            CComPtr<IMindMapRelationship> relationship;
            CComPtr<IMindMapTopic> one, two, label;
            CComPtr<IMindMapTopics> labels;
            CComBSTR from, to, text;
            relationships->get_Item(n, &relationship);
            relationship->get_ConnectedObject1(&one);
            relationship->get_ConnectedObject2(&two);
            one->get_Text(&from);
            two->get_Text(&to);
            LONG labelCount = 0;
            // A relationship without a label leaves the text empty and is listed as "A->B:" with
            // nothing after the colon. The count is checked before the first label is asked for.
            if (SUCCEEDED(relationship->get_LabelTopics(&labels)) && SUCCEEDED(labels->get_Count(&labelCount)) &&
                labelCount > 0 && SUCCEEDED(labels->get_Item(1, &label)))
                label->get_Text(&text);
            all.push_back(Text(from) + L"->" + Text(to) + L":" + Text(text));
        }
        return all;
    }
    // Adds an unlabelled relationship straight through the map's object model, so the adapter's
    // writers have no part in it.
    void Draw(LONG from, LONG to)
    {
        CComPtr<IMindMapRelationships> relationships;
        CComPtr<IMindMapRelationship> added;
        ASSERT_EQ(Topic(from)->get_Relationships(&relationships), S_OK);
        ASSERT_EQ(relationships->Add(Topic(to), CComBSTR(L""), &added), S_OK);
    }
    bool EventsEnabled()
    {
        // Starts as false so that a failed read counts as disabled and the expectation fails.
        VARIANT_BOOL enabled = VARIANT_FALSE;
        state.objectEventSource->get_Enabled(&enabled);
        return enabled != VARIANT_FALSE;
    }

    CComPtr<ITask> a, b, c;
    LONG idA = 0, idB = 0, idC = 0;
};

TEST_F(DependencyWriterTest, AttributeEntriesAreReplacedAndRemovedOnBothTopics)
{
    // In this mode each link is stored twice, as an entry in the first topic's TaskSuccessors and
    // one in the second topic's TaskDependencies. Both ends have to change together.
    state.autoDependencies = false;
    ASSERT_EQ(TaskDependencyLink(state, idA, idB, dtStartToStart), S_OK);
    ASSERT_EQ(TaskDependencyLink(state, idA, idC, dtFinishToStart), S_OK);
    ASSERT_EQ(TaskDependencyLink(state, idA, idB, dtFinishToFinish), S_OK) << "the same pair with another type";
    // Linking the pair again drops its old entry and appends the new one, so the order changes: SS
    // for B, then SS for B and FS for C, then FS for C and FF for B.
    EXPECT_EQ(Attribute(Topic(idA), L"TaskSuccessors"), Entry(idC, L"FS") + Entry(idB, L"FF"));
    EXPECT_EQ(Attribute(Topic(idB), L"TaskDependencies"), Entry(idA, L"FF"));
    EXPECT_TRUE(state.isModified);
    EXPECT_TRUE(state.isNeedAutoSave);
    EXPECT_TRUE(Relationships(Topic(idA)).empty());

    ASSERT_EQ(TaskDependencyUnlink(state, idA, idB), S_OK);
    EXPECT_EQ(Attribute(Topic(idA), L"TaskSuccessors"), Entry(idC, L"FS"));
    EXPECT_EQ(Attribute(Topic(idB), L"TaskDependencies"), L"");

    // A pair without an entry: both values lose only their malformed pieces.
    SetAttribute(Topic(idC), L"TaskDependencies", L"x\"short\"" + Entry(idA, L"FS"));
    // The entry for A is well formed and belongs to another pair, so it has to survive an unlink
    // of B and C.
    ASSERT_EQ(TaskDependencyUnlink(state, idB, idC), S_OK);
    EXPECT_EQ(Attribute(Topic(idC), L"TaskDependencies"), Entry(idA, L"FS"));
    EXPECT_EQ(Attribute(Topic(idB), L"TaskSuccessors"), L"");
}

TEST_F(DependencyWriterTest, RelationshipsAreLabelledAndUnlinkRemovesThemInBothDirections)
{
    state.autoDependencies = true;
    ASSERT_EQ(TaskDependencyLink(state, idA, idB, dtFinishToStart), S_OK);
    ASSERT_EQ(TaskDependencyLink(state, idA, idC, dtStartToStart), S_OK);
    // Finish-to-start is the type that carries no label; start-to-start shows its code.
    EXPECT_EQ(Relationships(Topic(idA)), (std::vector<std::wstring>{L"A->B:", L"A->C:SS"}));
    EXPECT_EQ(Attribute(Topic(idA), L"TaskSuccessors"), L"") << "no attributes in this mode";

    // Together with the link written above, the pair now has three relationships, two from A to B
    // and one from B to A. One unlink has to take all three and leave the one to C.
    Draw(idB, idA);
    Draw(idA, idB);
    ASSERT_EQ(TaskDependencyUnlink(state, idA, idB), S_OK);
    EXPECT_EQ(Relationships(Topic(idA)), (std::vector<std::wstring>{L"A->C:SS"}));
    EXPECT_TRUE(Relationships(Topic(idB)).empty());
}

TEST_F(DependencyWriterTest, AnUpdateRewritesTheLinkWithTheModelsType)
{
    state.autoDependencies = false;
    ASSERT_EQ(host->Tree()->DependencyLink(idA, idB, dtStartToFinish), S_OK);
    // Gives the map another type than the document has, so only an update that takes the type from
    // the document can end with SF on both topics.
    ASSERT_EQ(TaskDependencyLink(state, idA, idB, dtFinishToStart), S_OK);
    ASSERT_EQ(TaskDependencyUpdate(state, idA, idB), S_OK);
    EXPECT_EQ(Attribute(Topic(idA), L"TaskSuccessors"), Entry(idB, L"SF"));
    EXPECT_EQ(Attribute(Topic(idB), L"TaskDependencies"), Entry(idA, L"SF"));

    EXPECT_EQ(TaskDependencyUpdate(state, idA, idC), E_INVALIDARG) << "no such dependency in the document";
    // The refused update must touch neither end: C gains no entry and A keeps the one for B.
    EXPECT_EQ(Attribute(Topic(idC), L"TaskDependencies"), L"");
    EXPECT_EQ(Attribute(Topic(idA), L"TaskSuccessors"), Entry(idB, L"SF"));
}

TEST_F(DependencyWriterTest, NotificationsStopWhileTheAdapterWritesToTheDocumentAndRecoverFromFailures)
{
    // A depth above zero says the adapter itself is changing the document. The notifications then
    // answer S_FALSE, which still counts as success, and write nothing to the map.
    state.ganttWriteDepth = 1;
    EXPECT_EQ(TaskDependencyLink(state, idA, idB, dtStartToStart), S_FALSE);
    EXPECT_EQ(TaskMove(state, idA), S_FALSE);
    EXPECT_EQ(Attribute(Topic(idA), L"TaskSuccessors"), L"");
    EXPECT_FALSE(state.isModified);
    state.ganttWriteDepth = 0;

    // AddTask makes only the document's side, so the lookup of this task's topic fails in each
    // call below.
    CComPtr<ITask> loose = AddTask(0, L"No topic");
    LONG looseId = 0;
    loose->get_ID(&looseId);
    for (bool autoDependencies : {false, true}) {
        state.autoDependencies = autoDependencies;
        EXPECT_EQ(TaskDependencyLink(state, idA, looseId, dtStartToStart), E_FAIL);
        EXPECT_EQ(TaskDependencyUnlink(state, looseId, idA), E_FAIL);
        EXPECT_EQ(TaskMove(state, looseId), E_FAIL);
        // A call that fails halfway must still bring the depth back to zero and leave the events
        // on, or the calls after it would start from a wrong state.
        EXPECT_EQ(state.mapWriteDepth, 0);
        EXPECT_TRUE(EventsEnabled());
    }
    EXPECT_EQ(Attribute(Topic(idA), L"TaskSuccessors"), L"");
    EXPECT_TRUE(Relationships(Topic(idA)).empty());
    EXPECT_FALSE(state.isModified);
}

TEST_F(DependencyWriterTest, AMovedTaskMovesItsTopicToIndexPlusOne)
{
    // Joins the texts of the direct subtopics in map order. With one-letter names, a result such
    // as "CAB" shows both which topics are there and how they are ordered.
    auto subTopicTexts = [&](IMindMapTopic* parent) {
        CComPtr<IMindMapTopics> topics;
        LONG count = 0;
        parent->get_SubTopics(VARIANT_TRUE, &topics);
        topics->get_Count(&count);
        std::wstring texts;
        for (LONG n = 1; n <= count; ++n) {
            CComPtr<IMindMapTopic> topic;
            CComBSTR text;
            topics->get_Item(n, &topic);
            topic->get_Text(&text);
            texts += Text(text);
        }
        return texts;
    };
    // The document moves first and TaskMove then brings the topic after it. Index 0 in the
    // document is position 1 in the map, so C comes before A and B.
    ASSERT_EQ(host->Tree()->MoveTask(idC, 0, 0), S_OK);
    ASSERT_EQ(TaskMove(state, idC), S_OK);
    EXPECT_EQ(subTopicTexts(central), L"CAB");
    // Now the parent changes too: the topic has to leave the central topic and appear under A.
    ASSERT_EQ(host->Tree()->MoveTask(idC, idA, 0), S_OK);
    ASSERT_EQ(TaskMove(state, idC), S_OK);
    EXPECT_EQ(subTopicTexts(central), L"AB");
    EXPECT_EQ(subTopicTexts(Topic(idA)), L"C");
    EXPECT_TRUE(EventsEnabled());
}

TEST_F(DependencyWriterTest, PruningKeepsOnlySuccessorsWhoseTopicsRemain)
{
    // Has the form of a real entry but names a guid that no topic here carries, so only a lookup
    // in the map can tell that it must go. The "bad" piece below fails by its form already.
    const std::wstring gone = L"\"ZZZZZZZZZZZZZZZZZZZZZZ==FS\"";
    SetAttribute(Topic(idA), L"TaskSuccessors", Entry(idB, L"SS") + gone + Entry(idC, L"FF") + L"\"bad\"");
    SetAttribute(Topic(idA), L"TaskDependencies", gone);
    ASSERT_EQ(PruneTaskSuccessors(state, Topic(idA)), S_OK);
    EXPECT_EQ(Attribute(Topic(idA), L"TaskSuccessors"), Entry(idB, L"SS") + Entry(idC, L"FF"));
    EXPECT_EQ(Attribute(Topic(idA), L"TaskDependencies"), gone) << "not pruned";
}

} // namespace
} // namespace rux::mm6adapter

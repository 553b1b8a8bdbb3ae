// Reading a map into the Gantt document: dates filled from parents and
// children, "Filtered" handed down a branch and written into the map,
// resource names matched without case, dependencies from relationships or
// from topic attributes.

#include "adapters/mm6/AdapterParts.h"
#include "adapters/mm6/map/TopicInk.h"
#include "adapters/mm6/sync/SyncSupport.h"
#include "adapters/mm6/sync/tests/SyncTestSupport.h"

#include <cwchar>
#include <optional>

namespace rux::mm6adapter {
namespace {

using MapRebuildTest = SyncTest;

// A null task gives 0, which as a DATE is 30 December 1899, so a missing task fails the comparison
// instead of crashing the test.
DATE Start(ITask* task)
{
    DATE date = 0;
    if (task != nullptr)
        task->get_StartDate(&date);
    return date;
}

DATE End(ITask* task)
{
    DATE date = 0;
    if (task != nullptr)
        task->get_EndDate(&date);
    return date;
}

// Null reads as not filtered. A check for true therefore also proves that the task exists, while a
// check for false does not.
bool Filtered(ITask* task)
{
    VARIANT_BOOL filtered = VARIANT_FALSE;
    if (task != nullptr)
        task->get_Filtered(&filtered);
    return filtered != VARIANT_FALSE;
}

TEST_F(MapRebuildTest, TopicsBecomeTasksInOrderAndAParentWithoutDatesSpansItsChildren)
{
    const std::wstring central = CentralGuid();
    SetAttribute(central, L"AutocorrectDates", L"0");
    const std::wstring parent = AddTopic(central, L"Parent");
    const std::wstring first = AddTopic(parent, L"First");
    const std::wstring second = AddTopic(parent, L"Second");
    // The children cover Monday to Monday + 1 and Monday + 2 to Monday + 3, and the parent gets no
    // dates of its own. Its expected span is thus the smallest start and the largest end, Monday
    // to Monday + 3.
    SetDates(first, kMonday, kMonday + 1);
    SetDates(second, kMonday + 2, kMonday + 3);
    const std::wstring dated = AddTopic(central, L"Dated");
    SetDates(dated, kNextMonday, kNextMonday + 2);
    const std::wstring undated = AddTopic(dated, L"Undated");

    ASSERT_EQ(SaveAndOpen(), S_OK);

    EXPECT_EQ(RootNames(), (std::vector<std::wstring>{L"Parent", L"Dated"}));
    // Parent, First, Second, Dated and Undated make five; the central topic is not counted.
    EXPECT_EQ(TaskCount(), 5);
    EXPECT_EQ(Start(TaskOf(first)), kMonday);
    EXPECT_EQ(End(TaskOf(second)), kMonday + 3);
    // The earlier child starts the parent, the later one ends it.
    EXPECT_EQ(Start(TaskOf(parent)), kMonday);
    EXPECT_EQ(End(TaskOf(parent)), kMonday + 3);
    // A topic without dates takes its parent's start.
    EXPECT_EQ(Start(TaskOf(undated)), kNextMonday);
    // Each task is tied to its topic, and no topic is left waiting: the walk has created every
    // parent before its children needed it.
    EXPECT_EQ(state.taskTopics.size(), 5u);
    EXPECT_TRUE(state.pendingTopics.empty());
    EXPECT_EQ(state.mapWriteDepth, 0);
    EXPECT_EQ(state.ganttWriteDepth, 0);
}

// The topic's ink, put into its XML as the adapter writes it.
void PutInk(IMindMapTopic* topic, const wchar_t* ink)
{
    // The whole XML is read, extended and put back. A failed assertion in here leaves only this
    // helper, not the test that called it.
    CComBSTR xml;
    ASSERT_EQ(topic->get_Xml(&xml), S_OK);
    bool changed = false;
    const std::wstring with = InsertTopicInk(std::wstring_view(xml.m_str, xml.Length()), ink, L"", changed);
    // InsertTopicInk reports through `changed` whether it altered the text. Without this check a
    // test could go on with a topic that never got its ink.
    ASSERT_TRUE(changed);
    ASSERT_EQ(topic->put_Xml(CComBSTR(with.c_str())), S_OK);
}

// Ink is read at every level of a branch, also below topics without any and
// beside a topic with some; a rebuild leaves no undo step behind.
TEST_F(MapRebuildTest, InkIsReadAtEveryLevelAndTheRebuildIsNoUndoStep)
{
    // The branches are Plain > Middle > Deep and Beside, Inked > Under, and Last > Last child. Ink
    // sits at the third, first and second level, so a walk that stops below an inkless topic, or
    // hands ink down to a child, is caught.
    const std::wstring central = CentralGuid();
    const std::wstring plain = AddTopic(central, L"Plain");
    const std::wstring middle = AddTopic(plain, L"Middle");
    const std::wstring deep = AddTopic(middle, L"Deep");
    const std::wstring beside = AddTopic(middle, L"Beside");
    const std::wstring inked = AddTopic(central, L"Inked");
    const std::wstring under = AddTopic(inked, L"Under");
    const std::wstring last = AddTopic(central, L"Last");
    const std::wstring lastChild = AddTopic(last, L"Last child");
    PutInk(Topic(deep), L"REVFUA==");
    PutInk(Topic(inked), L"SU5LRUQ=");
    PutInk(Topic(lastChild), L"TEFTVA==");

    ASSERT_EQ(SaveAndOpen(), S_OK);

    const struct {
        // A reference into the test's own strings, which outlive the table.
        const std::wstring& topic;
        const wchar_t* ink; // nullptr: no ink
    } cases[] = {{plain, nullptr},     {middle, nullptr}, {deep, L"REVFUA=="}, {beside, nullptr},
                 {inked, L"SU5LRUQ="}, {under, nullptr},  {last, nullptr},     {lastChild, L"TEFTVA=="}};
    for (const auto& c : cases) {
        CComPtr<ITask> task = TaskOf(c.topic);
        ASSERT_TRUE(task) << std::wstring(TopicText(c.topic));
        VARIANT_BOOL bitmapped = VARIANT_FALSE;
        CComBSTR ink;
        task->get_BitmappedTask(&bitmapped);
        task->get_TabletData(&ink);
        // The flag is checked for every topic, so the inkless ones must also be free of ink taken
        // over from a parent or a sibling.
        EXPECT_EQ(bitmapped != VARIANT_FALSE, c.ink != nullptr) << TopicText(c.topic);
        if (c.ink != nullptr) {
            // An empty BSTR may be a null pointer, from which a std::wstring must not be built.
            EXPECT_EQ(std::wstring(ink.m_str ? ink.m_str : L""), c.ink) << TopicText(c.topic);
        }
    }
    EXPECT_TRUE(UndoCaptions().empty());
}

TEST_F(MapRebuildTest, FilteredIsHandedDownTheBranchAndWrittenIntoTheMap)
{
    for (const bool includeFiltered : {false, true}) {
        SCOPED_TRACE(includeFiltered ? "filtered ones included" : "filtered ones left out");
        // Each round starts with a fresh map, so that "Filtered" values written in the first round
        // cannot satisfy the second.
        ASSERT_TRUE(driver->NewMap());
        // Set before opening, since the rebuild inside SaveAndOpen is what reads it.
        state.includeFiltered = includeFiltered;
        const std::wstring hidden = AddTopic(CentralGuid(), L"Hidden");
        const std::wstring child = AddTopic(hidden, L"Child");
        const std::wstring grandchild = AddTopic(child, L"Grandchild");
        const std::wstring shown = AddTopic(CentralGuid(), L"Shown");
        SetAttribute(hidden, L"Filtered", L"TRUE");

        ASSERT_EQ(SaveAndOpen(includeFiltered ? L"included.mmap" : L"excluded.mmap"), S_OK);

        // Only Hidden carries the attribute at first. Child and Grandchild get it written into the
        // map in both rounds, whatever includeFiltered says.
        EXPECT_EQ(Attribute(child, L"Filtered"), L"TRUE");
        EXPECT_EQ(Attribute(grandchild, L"Filtered"), L"TRUE");
        EXPECT_EQ(Attribute(shown, L"Filtered"), L"");
        // The task's flag, unlike the attribute, depends on the switch: with filtered ones left
        // out the tasks are filtered, with them included they are not.
        EXPECT_EQ(Filtered(TaskOf(child)), !includeFiltered);
        EXPECT_EQ(Filtered(TaskOf(grandchild)), !includeFiltered);
        EXPECT_FALSE(Filtered(TaskOf(shown)));
    }
}

TEST_F(MapRebuildTest, ResourceNamesThatDifferInCaseAreOneResourceNamedAsFirstMet)
{
    const std::wstring crane = AddTopic(CentralGuid(), L"Lift");
    const std::wstring other = AddTopic(CentralGuid(), L"Lower");
    SetDates(crane, kMonday, kMonday + 1, L"Crane");
    // The semicolon separates two names. "CRANE" must fall together with the "Crane" met before
    // it, so both topics give two resources in all: Crane and Rigger.
    SetDates(other, kMonday, kMonday + 1, L"CRANE;Rigger");

    ASSERT_EQ(SaveAndOpen(), S_OK);

    CComPtr<IResources> resources = host->Resources();
    LONG count = 0;
    resources->get_Count(&count);
    EXPECT_EQ(count, 2);
    CComPtr<IResource> first;
    CComBSTR name;
    // Looked up in a third spelling, while the name read back must be the one met first.
    ASSERT_EQ(resources->ItemByName(CComBSTR(L"crane"), &first), S_OK);
    first->get_Name(&name);
    EXPECT_EQ(std::wstring(name.m_str), L"Crane");
    // Both tasks must point to the same resource by its ID, not to a second one of like name. Lift
    // has that single link, Lower has it and Rigger.
    for (const std::wstring& guid : {crane, other}) {
        CComPtr<ITaskResources> assigned;
        LONG id = 0, links = 0;
        first->get_ID(&id);
        ASSERT_EQ(TaskOf(guid)->get_Resources(&assigned), S_OK);
        CComPtr<ITaskResource> link;
        EXPECT_EQ(assigned->ItemByID(id, &link), S_OK);
        assigned->get_Count(&links);
        EXPECT_EQ(links, guid == crane ? 1 : 2);
    }
}

// A topic's resource text gives ";" back as ","; the name the maps key is
// found whichever separators it held, the first in key order when two differ only there.
TEST_F(MapRebuildTest, KnownNamesAreFoundWhateverSeparatorsTheyHeld)
{
    // Past ten separators the forms are not tried one by one: every name is compared.
    for (const wchar_t* name : {L"SMITH, J", L"A;B", L"HOIST; BIG, RED", L"X;Y", L"X,Y", L"P;Q;R",
                                L"A;B,C,D,E,F,G,H,I,J,K,L", L"A,B;C,D,E,F,G,H,I,J,K,L", L"M;N,O,P,Q,R,S,T,U,V,W,X"})
        state.resourceNames[name] = 1;
    // Made once the names are in the state. For example, "X;Y" and "X,Y" both read "X,Y" when
    // normalised, and the comma sorts before the semicolon, so "X,Y" is the answer. A mere part of
    // a name, such as "P,Q" of "P;Q;R", is no match.
    const KnownResourceName known = KnownResourceNameIn(state);
    const struct {
        const wchar_t* normalised;
        std::optional<std::wstring> expected;
    } cases[] = {
        {L"smith, j", L"SMITH, J"},
        {L"A,B", L"A;B"},
        {L"Hoist, big, red", L"HOIST; BIG, RED"},
        {L"X,Y", L"X,Y"},
        {L"P,Q,R", L"P;Q;R"},
        {L"P,Q", std::nullopt},
        {L"A,B,C", std::nullopt},
        {L"Crane", std::nullopt},
        {L"a,b,c,d,e,f,g,h,i,j,k,l", L"A,B;C,D,E,F,G,H,I,J,K,L"},
        {L"m,n,o,p,q,r,s,t,u,v,w,x", L"M;N,O,P,Q,R,S,T,U,V,W,X"},
        {L"m,n,o,p,q,r,s,t,u,v,w", std::nullopt},
    };
    // The rows with twelve letters have eleven separators and take the path that compares every
    // name. The last row has ten, so it is still tried form by form and finds nothing.
    for (const auto& each : cases)
        EXPECT_EQ(known(each.normalised), each.expected)
            << std::string(each.normalised, each.normalised + wcslen(each.normalised));
}

TEST_F(MapRebuildTest, RelationshipsBecomeDependenciesAndARefusedOneLeavesTheMap)
{
    state.autoDependencies = true;
    const std::wstring first = AddTopic(CentralGuid(), L"First");
    const std::wstring second = AddTopic(CentralGuid(), L"Second");
    const std::wstring third = AddTopic(CentralGuid(), L"Third");
    // The three relationships form a ring, first to second to third and back to first, so one of
    // them has to be refused. Which one depends on the order of the walk.
    ASSERT_TRUE(driver->AddRelationship(first, second, L"SS"));
    ASSERT_TRUE(driver->AddRelationship(third, first, L""));
    ASSERT_TRUE(driver->AddRelationship(second, third, L""));

    ASSERT_EQ(SaveAndOpen(), S_OK);

    // The walk meets the first topic's relationships first, so the loop closes at second -> third.
    bool found = false;
    EXPECT_EQ(DependencyType(TaskOf(first), TaskOf(second), &found), dtStartToStart);
    EXPECT_TRUE(found);
    // `found` matters most here, because finish-to-start is also what the helper returns when
    // there is no dependency.
    EXPECT_EQ(DependencyType(TaskOf(third), TaskOf(first), &found), dtFinishToStart);
    EXPECT_TRUE(found);
    DependencyType(TaskOf(second), TaskOf(third), &found);
    EXPECT_FALSE(found);
    // Second and Third each had two relationships and shared the refused one, so each is left with
    // one.
    EXPECT_EQ(RelationshipCount(Topic(second)), 1);
    EXPECT_EQ(RelationshipCount(Topic(third)), 1);
    EXPECT_TRUE(state.pendingRelationships.empty());
}

TEST_F(MapRebuildTest, DependencyAttributesLinkAndAPieceOfTheWrongLengthIsDropped)
{
    state.autoDependencies = false;
    const std::wstring first = AddTopic(CentralGuid(), L"First");
    const std::wstring second = AddTopic(CentralGuid(), L"Second");
    // A relationship is not read while dependencies are kept in attributes.
    ASSERT_TRUE(driver->AddRelationship(second, first, L""));
    // An entry is the predecessor's GUID followed by the two letters of the type, all in quotes.
    const std::wstring entry = L"\"" + first + L"FF\"";
    // The second piece lacks the GUID's first character and is one short, so it cannot be split
    // into GUID and type at the expected place.
    SetAttribute(second, L"TaskDependencies", entry + L"\"" + first.substr(1) + L"FF\"");

    ASSERT_EQ(SaveAndOpen(), S_OK);

    bool found = false;
    EXPECT_EQ(DependencyType(TaskOf(first), TaskOf(second), &found), dtFinishToFinish);
    EXPECT_TRUE(found);
    // The relationship drawn from Second to First must leave no link, as it would if both sources
    // were read.
    DependencyType(TaskOf(second), TaskOf(first), &found);
    EXPECT_FALSE(found);
    // The attribute is written back with the valid piece alone, and First gets the matching entry
    // that names Second as its successor.
    EXPECT_EQ(Attribute(second, L"TaskDependencies"), entry);
    EXPECT_EQ(Attribute(first, L"TaskSuccessors"), L"\"" + second + L"FF\"");
}

TEST_F(MapRebuildTest, AMapWithOnlyItsCentralTopicGivesAnEmptyDocumentWhoseNameGoesToTheMap)
{
    ASSERT_EQ(SaveAndOpen(), S_OK);
    EXPECT_EQ(TaskCount(), 0);
    CComPtr<IDocumentProperties> properties;
    CComBSTR name;
    ASSERT_EQ(host->Document()->get_Properties(&properties), S_OK);
    properties->get_Name(&name);
    // With no topic to become a task, the name still travels, from the document to the central
    // topic. The null check keeps an empty name from being read through a null pointer.
    EXPECT_EQ(TopicText(CentralGuid()), std::wstring(name.m_str ? name.m_str : L""));
    // Writing that name must not count as an edit by the user.
    EXPECT_FALSE(state.isModified);
}

} // namespace
} // namespace rux::mm6adapter

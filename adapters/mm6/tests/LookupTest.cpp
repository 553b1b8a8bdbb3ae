// Topic lookups, attributes, the topic count, colours, task dates and the
// clearing of a topic's task information.

#include "adapters/mm6/connection/WriteGuards.h"
#include "adapters/mm6/lookup/MapTaskInfo.h"
#include "adapters/mm6/lookup/TaskColors.h"
#include "adapters/mm6/lookup/TaskDates.h"
#include "adapters/mm6/lookup/TopicLookup.h"
#include "adapters/mm6/tests/Mm6TestSupport.h"

#include "platform/oleaut/text/Bstr.h"

namespace rux::mm6adapter {

namespace {

// Gives the topic's GUID as a string the tests can compare. A null BSTR becomes the empty string,
// because a std::wstring must not be built from a null pointer.
std::wstring Guid(IMindMapTopic* topic)
{
    CComBSTR guid;
    EXPECT_EQ(topic->get_Guid(&guid), S_OK);
    return guid.m_str == nullptr ? std::wstring() : std::wstring(guid.m_str);
}

} // namespace

// AddMappedTask enters the task and topic in the adapter's state by hand, so the ID lookup has
// exactly one pair to find. The GUID lookup is tried on a topic that has no task at all.
TEST_F(Mm6AdapterTest, TopicsAreFoundByTaskIdAndByGuid)
{
    LaunchWithMap();
    CComPtr<IMindMapTopic> topic;
    CComPtr<ITask> task = AddMappedTask(L"Mapped", &topic);
    LONG id = 0;
    ASSERT_EQ(task->get_ID(&id), S_OK);

    CComPtr<IMindMapTopic> found;
    ASSERT_EQ(GetMmTopicByGdTaskID(State(), id, found), S_OK);
    EXPECT_EQ(found.p, topic.p);
    // The only task recorded has this ID, so an ID 1000 higher belongs to none and the lookup must
    // report failure.
    EXPECT_EQ(GetMmTopicByGdTaskID(State(), id + 1000, found), E_FAIL);

    // A filtered topic is found too.
    CComPtr<IMindMapTopic> hidden = AddTopic(topic, L"Hidden");
    ASSERT_EQ(hidden->put_IsFiltered(VARIANT_TRUE), S_OK);
    // Emptied first, so that what the next lookup leaves here is its own result and not the topic
    // found by task ID.
    found.Release();
    ASSERT_EQ(GetMmTopicByGuid(State(), Guid(hidden), found), S_OK);
    EXPECT_EQ(Guid(found), Guid(hidden));
    EXPECT_EQ(GetMmTopicByGuid(State(), L"AAAAAAAAAAAAAAAAAAAAAAAA", found), E_FAIL);
}

TEST_F(Mm6AdapterTest, AttributesLiveInTheAdaptersNamespace)
{
    LaunchWithMap();
    CComPtr<IMindMapTopic> topic = AddTopic(Central(), L"Topic");
    ASSERT_EQ(SetAttributeValue(State(), topic, L"Filtered", L"TRUE"), S_OK);
    ASSERT_EQ(SetAttributeValue(State(), topic, L"Empty", nullptr), S_OK);
    // The same string receives both reads. It starts with a text that was never stored, and it
    // holds TRUE when the second read must turn it into the empty text, so each check shows that
    // the call wrote to it.
    std::wstring value = L"unchanged";
    ASSERT_EQ(GetAttributeValue(State(), topic, L"Filtered", value), S_OK);
    EXPECT_EQ(value, L"TRUE");
    ASSERT_EQ(GetAttributeValue(State(), topic, L"Empty", value), S_OK);
    EXPECT_EQ(value, L"");

    // Another namespace does not see it.
    CComPtr<IMindMapAttributes> other;
    CComBSTR text;
    // Reading a name this namespace lacks still succeeds and gives an empty text, so the length is
    // what shows the separation, not the result code.
    ASSERT_EQ(topic->get_Attributes(CComBSTR(L"http://example.org/other"), &other), S_OK);
    ASSERT_EQ(other->GetAttributeValue(CComBSTR(L"Filtered"), &text), S_OK);
    EXPECT_EQ(text.Length(), 0u);

    EXPECT_EQ(SetAttributeValue(State(), nullptr, L"Filtered", L"TRUE"), E_FAIL);
    // A failed read must leave the caller's string as it was, hence a fresh value to compare with
    // after the call on a null topic.
    value = L"kept";
    EXPECT_EQ(GetAttributeValue(State(), nullptr, L"Filtered", value), E_FAIL);
    EXPECT_EQ(value, L"kept");
}

TEST_F(Mm6AdapterTest, TopicCountTakesEveryLevelAndFilteredTopics)
{
    LaunchWithMap();
    // Each of the three branches gets two subtopics, and the second one under C is filtered.
    for (const wchar_t* branch : {L"A", L"B", L"C"}) {
        CComPtr<IMindMapTopic> topic = AddTopic(Central(), branch);
        AddTopic(topic, L"1");
        CComPtr<IMindMapTopic> second = AddTopic(topic, L"2");
        if (branch[0] == L'C') {
            ASSERT_EQ(second->put_IsFiltered(VARIANT_TRUE), S_OK);
        }
    }
    CComPtr<IMindMapTopics> topics;
    ASSERT_EQ(Central()->get_SubTopics(VARIANT_TRUE, &topics), S_OK);
    // Three branches and two subtopics below each make 3 + 3 * 2 = 9, the filtered one included.
    // The central topic is not in the collection passed and is not counted. A null collection
    // counts as 0.
    EXPECT_EQ(GetCountTasks(topics), 9);
    EXPECT_EQ(GetCountTasks(nullptr), 0);
}

TEST_F(Mm6AdapterTest, MapColoursBecomeBarColours)
{
    // The map keeps red in the high byte of the three and the bar keeps it in the low byte, so
    // 0x010203 turns into 0x030201. The automatic flag overrides the colour: the same 0x010203
    // with the flag set gives 0x2000000.
    const struct {
        LONG argb;
        bool automatic;
        LONG bar;
    } cases[] = {{0x010203, false, 0x030201},
                 {LONG(0xFF010203u), false, 0x030201}, // the alpha byte goes
                 {LONG(0xFFFF0000u), false, 0x0000FF},
                 {0x010203, true, 0x2000000}};
    for (const auto& c : cases)
        EXPECT_EQ(BarColorFromMapColor(c.argb, c.automatic), c.bar) << std::hex << c.argb;
}

TEST_F(Mm6AdapterTest, TaskColoursFollowTheModesTopicColour)
{
    LaunchWithMap();
    CComPtr<IMindMapTopic> topic;
    CComPtr<ITask> task = AddMappedTask(L"Coloured", &topic);
    // Added after the mapped task and without an entry in the state, so the walk over the root
    // tasks meets the mapped one first.
    CComPtr<ITask> unmapped = AddTask(0, L"No topic");
    CComPtr<IMindMapColor> text;
    CComPtr<IMindMapColor> fill;
    ASSERT_EQ(topic->get_TextColor(&text), S_OK);
    // Text and fill are given different kinds of colour, a fixed one and an automatic one, so the
    // result shows which of the two a mode reads: 1 takes the text colour, 2 the fill colour.
    ASSERT_EQ(text->put_Value(0x010203), S_OK);
    ASSERT_EQ(topic->get_FillColor(&fill), S_OK);
    ASSERT_EQ(fill->put_IsAutomatic(VARIANT_TRUE), S_OK);
    CComPtr<ITasks> roots;
    ASSERT_EQ(host->Tree()->get_RootTasks(&roots), S_OK);
    CComPtr<ITaskAppearance> appearance;
    ASSERT_EQ(task->get_Appearance(&appearance), S_OK);

    const struct {
        LONG mode;
        LONG color;
    } cases[] = {{1, 0x030201}, {2, 0x2000000}};
    for (const auto& c : cases) {
        // Both modes run on the same task, so the second pass must also replace the colour that
        // the first one set.
        State().matchColorsMode = c.mode;
        UpdateGdTaskColors(State(), roots); // the task without a topic ends the walk after the first
        LONG color = 0;
        ASSERT_EQ(appearance->get_Color(&color), S_OK);
        EXPECT_EQ(color, c.color) << c.mode;
    }
}

TEST_F(Mm6AdapterTest, MissingTaskDatesAreCompleted)
{
    // The current day is passed in as a fixed number, which keeps the expected values independent
    // of the clock.
    constexpr DATE today = 46000;
    CComPtr<ITask> parent = AddTask(0, L"Parent");
    CComPtr<ITask> empty = AddTask(0, L"Empty root");
    LONG parentId = 0;
    ASSERT_EQ(parent->get_ID(&parentId), S_OK);
    CComPtr<ITask> child = AddTask(parentId, L"Child");
    ASSERT_EQ(child->put_StartDate(45000), S_OK);
    ASSERT_EQ(child->put_EndDate(45010), S_OK);
    // These two are read back from the tasks instead of being assumed, since the model may adjust
    // what was put. The table below expects whatever the model holds.
    DATE parentStart = 0;
    DATE childEnd = 0;
    ASSERT_EQ(parent->get_StartDate(&parentStart), S_OK);
    ASSERT_EQ(child->get_EndDate(&childEnd), S_OK); // as the model keeps it

    // A date of 0 stands for a missing one, both going in and coming out. In the first row the
    // start is filled with today while the end stays 0. With start 45030 and end 45020 the start
    // is kept and the end is raised to 45030.
    const struct {
        ITask* task;
        DATE start, end;
        DATE wantStart, wantEnd;
    } cases[] = {
        {empty, 0, 0, today, 0},             // a root without subtasks starts today
        {parent, 0, 0, 45000, childEnd},     // a root spans its subtasks
        {child, 0, 0, parentStart, 0},       // a subtask starts with its parent
        {child, 0, 45020, 45020, 45020},     // only an end: start there
        {child, 45030, 45020, 45030, 45030}, // end before start
        {child, 45030, 0, 45030, 45030},     // no end
        {child, 45030, 45040, 45030, 45040}, // nothing to mend
    };
    for (const auto& c : cases) {
        // CheckTaskDates changes both dates in place, so each case works on copies and the table
        // keeps its input for the failure message.
        DATE start = c.start;
        DATE end = c.end;
        CheckTaskDates(c.task, start, end, today);
        EXPECT_EQ(start, c.wantStart) << c.start << " " << c.end;
        EXPECT_EQ(end, c.wantEnd) << c.start << " " << c.end;
    }
}

TEST_F(Mm6AdapterTest, ClearingTaskInfoResetsEveryField)
{
    LaunchWithMap();
    // The map is changed behind the adapter's back: its events would write the task's values back.
    MmEventsPause quiet(State());
    CComPtr<IMindMapTopic> topic = AddTopic(Central(), L"Planned");
    CComPtr<IMindMapTask> info;
    ASSERT_EQ(topic->get_Task(&info), S_OK);
    ASSERT_EQ(info->put_StartDate(45000), S_OK);
    ASSERT_EQ(info->put_DueDate(45005), S_OK);
    ASSERT_EQ(info->put_DurationHours(16), S_OK);
    ASSERT_EQ(info->put_Priority(3), S_OK);
    ASSERT_EQ(info->put_Complete(50), S_OK);
    ASSERT_EQ(info->put_Resources(CComBSTR(L"Ann;Bob")), S_OK);
    ClearMmTaskInfo(topic);
    // Let go and fetched again, so the checks read what the topic gives after the clearing and not
    // an object held from before.
    info.Release();
    ASSERT_EQ(topic->get_Task(&info), S_OK);
    DATE date = 1;
    double hours = 1;
    LONG number = 0;
    CComBSTR names;
    EXPECT_EQ(info->get_StartDate(&date), S_OK);
    EXPECT_EQ(date, 0);
    EXPECT_EQ(info->get_DueDate(&date), S_OK);
    EXPECT_EQ(date, 0);
    EXPECT_EQ(info->get_DurationHours(&hours), S_OK);
    EXPECT_EQ(hours, 0);
    EXPECT_EQ(info->get_Priority(&number), S_OK);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(info->get_Complete(&number), S_OK);
    // A cleared completion reads -1, while the dates, the duration and the priority go back to 0.
    EXPECT_EQ(number, -1);
    EXPECT_EQ(info->get_Resources(&names), S_OK);
    EXPECT_EQ(names.Length(), 0u);
}

} // namespace rux::mm6adapter

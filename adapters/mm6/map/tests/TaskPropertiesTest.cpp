// A task's data crossing between a topic and a Gantt task: the stored formats
// of the topic attributes, durations, colours, filtering, free attributes and
// ink, and the dates a task gets.

#include "adapters/mm6/map/RuxTaskProperties.h"
#include "adapters/mm6/map/tests/MapTestSupport.h"
#include "platform/oleaut/text/OleDate.h"

namespace rux::mm6adapter {
namespace {

// The fixture wraps the two directions under test. The tests fill a topic or a RuxTaskProperties,
// move the data with the Load and Save calls, and look at the other side. The nProperties mask, or
// the mask given to LoadFromTask, names the groups of data that take part.
class TaskPropertiesTest : public MapTest {
protected:
    // matchColors selects where the colour comes from: with 0 the tests find it in the Color
    // attribute, with 1 in the topic's own text colour. The result is checked with EXPECT because
    // gtest's ASSERT macros return without a value and do not compile in a function that returns
    // one.
    RuxTaskProperties FromTopic(IMindMapTopic* topic, long matchColors = 0)
    {
        RuxTaskProperties properties(kTestNamespace, true, matchColors);
        EXPECT_EQ(properties.LoadFromTopic(topic), S_OK);
        return properties;
    }
    // Dates and durations are put through this object straight onto the topic, past
    // RuxTaskProperties, so a test can set up a topic as if it had been edited in the map.
    CComPtr<IMindMapTask> Information(IMindMapTopic* topic)
    {
        CComPtr<IMindMapTask> information;
        EXPECT_EQ(topic->get_Task(&information), S_OK);
        return information;
    }
    std::wstring Xml(IMindMapTopic* topic)
    {
        CComBSTR xml;
        EXPECT_EQ(topic->get_Xml(&xml), S_OK);
        return Text(xml);
    }
};

TEST_F(TaskPropertiesTest, DatesOfATopicWithoutAttributesAreCutToMidnightUntilTheFirstSave)
{
    // An OLE date counts days in its whole part and the time of day in its fraction, so 45000.75
    // is 18:00 on day 45000 and the cut leaves 45000.0.
    CComPtr<IMindMapTopic> topic = AddTopic(nullptr, L"Made in the map");
    Information(topic)->put_StartDate(45000.75);
    Information(topic)->put_DueDate(45002.5);
    RuxTaskProperties first = FromTopic(topic);
    EXPECT_EQ(first.dtStart, 45000.0);
    EXPECT_EQ(first.dtEnd, 45002.0);

    // Even a save limited to the name sets AlreadyDefined, the mark that tells a topic written
    // before from one made in the map.
    first.nProperties = tpName;
    ASSERT_EQ(first.SaveToTopic(topic), S_OK);
    EXPECT_EQ(Attribute(topic, L"AlreadyDefined"), L"TRUE");
    // The start is put again so that the second reading begins with the same 45000.75 as the first
    // and only the mark differs.
    Information(topic)->put_StartDate(45000.75);
    RuxTaskProperties later = FromTopic(topic);
    EXPECT_EQ(later.dtStart, 45000.75) << "the time of day stays once the topic was written";
}

TEST_F(TaskPropertiesTest, DurationsCrossAsWholeHours)
{
    struct Case {
        double days;
        double hours;
    };
    // Days times 24, rounded to the nearest hour with a half going up: 1.5 gives 36, 0.02 gives
    // 0.48 and so 0, and 1/48 gives 0.5 and so 1. Very short durations therefore come back from
    // the map as zero.
    for (const Case& c : {Case{1.5, 36}, Case{0.02, 0}, Case{1.0 / 48, 1}}) {
        CComPtr<IMindMapTopic> topic = AddTopic(nullptr, L"T");
        RuxTaskProperties properties(kTestNamespace, true, 0);
        properties.dDuration = c.days;
        properties.nDurationUnit = duWeek;
        // The milestone flag travels with tpDuration and is stored as "1", unlike the filter flag,
        // which is stored as TRUE or FALSE.
        properties.vbIsMilestone = true;
        properties.nProperties = tpDuration;
        ASSERT_EQ(properties.SaveToTopic(topic), S_OK);
        double hours = -1;
        LONG unit = 0;
        Information(topic)->get_DurationHours(&hours);
        Information(topic)->get_DurationUnit(&unit);
        EXPECT_EQ(hours, c.hours) << c.days;
        EXPECT_EQ(unit, 3);
        EXPECT_EQ(Attribute(topic, L"IsMilestone"), L"1");
    }
    // The way back divides by 24 without rounding. 13/24 has no exact binary form, hence the
    // comparison with a tolerance.
    CComPtr<IMindMapTopic> topic = AddTopic(nullptr, L"T");
    Information(topic)->put_DurationHours(13);
    Information(topic)->put_DurationUnit(1);
    const RuxTaskProperties read = FromTopic(topic);
    EXPECT_NEAR(read.dDuration, 13.0 / 24, 1e-12);
    EXPECT_EQ(read.nDurationUnit, duHour);
}

TEST_F(TaskPropertiesTest, ColoursAsAttributeTextAndAsTopicColours)
{
    CComPtr<IMindMapTopic> topic = AddTopic(nullptr, L"T");
    RuxTaskProperties properties(kTestNamespace, true, 0);
    // The task side keeps red in the lowest byte: 0x000080FF is red FF, green 80, blue 00, so the
    // text is "#ff8000". Swapping the byte order in one direction only would exchange red and
    // blue.
    properties.nColor = 0x000080FF;
    properties.nProperties = tpAppearance;
    ASSERT_EQ(properties.SaveToTopic(topic), S_OK);
    EXPECT_EQ(Attribute(topic, L"Color"), L"#ff8000");

    properties.iMatchColors = 1;
    ASSERT_EQ(properties.SaveToTopic(topic), S_OK);
    CComPtr<IMindMapColor> color;
    ASSERT_EQ(topic->get_TextColor(&color), S_OK);
    LONG argb = 0;
    color->get_Value(&argb);
    // With the alpha byte at FF the value is negative as a LONG, so it is compared as unsigned.
    EXPECT_EQ(static_cast<unsigned long>(static_cast<ULONG>(argb)), 0xFFFF8000ul);

    struct Case {
        const wchar_t* text;
        long expected;
    };
    // The text must be "#" and six hex digits in either case. A missing digit, a misplaced "#" or
    // a letter past f gives -1 rather than a colour read in part.
    for (const Case& c :
         {Case{L"#FF8000", 0x000080FF}, Case{L"#ff800", -1}, Case{L"ff8000#", -1}, Case{L"#gg8000", -1}}) {
        SetAttribute(topic, L"Color", c.text);
        EXPECT_EQ(FromTopic(topic).nColor, c.expected) << std::string(c.text, c.text + wcslen(c.text));
    }
    // The colour object fetched above still stands for this topic's text colour. 0x00010203 is red
    // 01, green 02, blue 03, which turns into 0x030201 on the task side. Once the automatic flag
    // is set, it wins over the stored value.
    color->put_Value(0x00010203);
    EXPECT_EQ(FromTopic(topic, 1).nColor, 0x030201);
    color->put_IsAutomatic(VARIANT_TRUE);
    EXPECT_EQ(FromTopic(topic, 1).nColor, kAutomaticColor);
    // iMatchColors is still 1 here, so this save goes to the topic's text colour and must leave it
    // automatic, not write kAutomaticColor as a number.
    properties.nColor = kAutomaticColor;
    color->put_Value(0x00010203);
    ASSERT_EQ(properties.SaveToTopic(topic), S_OK);
    VARIANT_BOOL automatic = VARIANT_FALSE;
    color->get_IsAutomatic(&automatic);
    EXPECT_TRUE(automatic);
}

// The default bar colour has no "#rrggbb" text; written as black it would
// turn every such bar black on the next reading of the map.
TEST_F(TaskPropertiesTest, TheAutomaticColourSurvivesTheColourAttribute)
{
    CComPtr<ITask> task = AddTaskWithTopic(0, L"Default bar");
    LONG id = 0;
    task->get_ID(&id);
    IMindMapTopic* topic = state.taskTopics.at(id);
    CComPtr<ITaskAppearance> appearance;
    ASSERT_EQ(task->get_Appearance(&appearance), S_OK);
    LONG before = 0;
    appearance->get_Color(&before);
    ASSERT_EQ(before, kAutomaticColor);

    RuxTaskProperties out(kTestNamespace, true, 0);
    ASSERT_EQ(out.LoadFromTask(task, tpAppearance), S_OK);
    ASSERT_EQ(out.SaveToTopic(topic), S_OK);
    EXPECT_EQ(Attribute(topic, L"Color"), L"");

    // The second task starts with its own appearance, so this shows that a topic without colour
    // text does not give the task a colour on the way in.
    CComPtr<ITask> again = AddTask(0, L"Read back");
    ASSERT_EQ(FromTopic(topic).SaveToTask(again, 0), S_OK);
    CComPtr<ITaskAppearance> readBack;
    ASSERT_EQ(again->get_Appearance(&readBack), S_OK);
    LONG after = 0;
    readBack->get_Color(&after);
    EXPECT_EQ(after, kAutomaticColor);
}

TEST_F(TaskPropertiesTest, OnlyTheExactTextTrueFiltersATopic)
{
    CComPtr<IMindMapTopic> topic = AddTopic(nullptr, L"T");
    // The comparison is exact and minds case; "true" and "1" count as not filtered. The writer
    // must therefore keep to the capital TRUE checked below.
    for (const auto& [text, filtered] :
         {std::pair{L"true", false}, std::pair{L"TRUE", true}, std::pair{L"1", false}, std::pair{L"", false}}) {
        SetAttribute(topic, L"Filtered", text);
        EXPECT_EQ(FromTopic(topic).vbFiltered, filtered) << std::string(text, text + wcslen(text));
    }
    RuxTaskProperties properties(kTestNamespace, true, 0);
    properties.nProperties = tpFiltered;
    properties.SetFiltered(false);
    ASSERT_EQ(properties.SaveToTopic(topic), S_OK);
    EXPECT_EQ(Attribute(topic, L"Filtered"), L"FALSE");
    properties.SetFiltered(true);
    ASSERT_EQ(properties.SaveToTopic(topic), S_OK);
    EXPECT_EQ(Attribute(topic, L"Filtered"), L"TRUE");
}

TEST_F(TaskPropertiesTest, StaleFreeAttributesStayButTheCountHidesThem)
{
    CComPtr<IMindMapTopic> topic = AddTopic(nullptr, L"T");
    RuxTaskProperties properties(kTestNamespace, true, 0);
    properties.nProperties = tpAttributes;
    properties.lstAttributes = {{L"a", L"1"}, {L"b", L"2"}, {L"c", L"3"}};
    ASSERT_EQ(properties.SaveToTopic(topic), S_OK);
    // The second list is shorter: x and y overwrite the entries numbered 0 and 1, while c stays
    // under number 2. Only the count of 2 keeps the reader from taking it.
    properties.lstAttributes = {{L"x", L"9"}, {L"y", L"8"}};
    ASSERT_EQ(properties.SaveToTopic(topic), S_OK);
    EXPECT_EQ(Attribute(topic, L"CountOfAttributes"), L"2");
    EXPECT_EQ(Attribute(topic, L"NameOfAttribute2"), L"c");
    EXPECT_EQ(FromTopic(topic).lstAttributes, properties.lstAttributes);

    // With the huge count the reader finds x, y and the stale c and ends there, as no fourth name
    // exists. It must neither reserve room for the stored count nor loop up to it.
    SetAttribute(topic, L"CountOfAttributes", L"2147483647");
    EXPECT_EQ(FromTopic(topic).lstAttributes.size(), 3u) << "a stored count is not trusted";
}

TEST_F(TaskPropertiesTest, InkIsPutIntoTheTopicXmlAndTakenOutAgain)
{
    CComPtr<ITask> task = AddTaskWithTopic(0, L"Sketch");
    LONG id = 0;
    task->get_ID(&id);
    IMindMapTopic* topic = state.taskTopics.at(id);
    ASSERT_EQ(task->put_BitmappedTask(VARIANT_TRUE), S_OK);
    ASSERT_EQ(task->put_TabletData(CComBSTR(L"SU5LREFUQQ==")), S_OK);

    RuxTaskProperties ink(kTestNamespace, true, 0);
    // The name is loaded along with the ink on purpose: with both in the mask, the ink decides and
    // the topic text is left empty.
    ASSERT_EQ(ink.LoadFromTask(task, tpBitmappedTask | tpName), S_OK);
    ASSERT_EQ(ink.SaveToTopic(topic), S_OK);
    const std::wstring xml = Xml(topic);
    EXPECT_NE(xml.find(L"SU5LREFUQQ=="), std::wstring::npos) << std::string(xml.begin(), xml.end());
    EXPECT_NE(xml.find(L"AAUcA4CABA=="), std::wstring::npos) << "the empty sketch";
    CComBSTR text;
    topic->get_Text(&text);
    EXPECT_EQ(Text(text), L"") << "an ink task's topic shows the ink, not the name";
    const RuxTaskProperties read = FromTopic(topic);
    EXPECT_TRUE(read.vbHasInk);
    EXPECT_EQ(read.bsInkData, L"SU5LREFUQQ==");
    EXPECT_EQ(read.bsSketchData, L"AAUcA4CABA==");

    // Clearing the flag on the task is enough: a save with tpBitmappedTask in the mask and no ink
    // takes the old ink out of the topic's XML.
    ASSERT_EQ(task->put_BitmappedTask(VARIANT_FALSE), S_OK);
    RuxTaskProperties plain(kTestNamespace, true, 0);
    ASSERT_EQ(plain.LoadFromTask(task, tpBitmappedTask), S_OK);
    ASSERT_EQ(plain.SaveToTopic(topic), S_OK);
    EXPECT_EQ(Xml(topic).find(L"InkGroup"), std::wstring::npos);
    const std::wstring after = Xml(topic);
    EXPECT_FALSE(FromTopic(topic).vbHasInk) << std::string(after.begin(), after.end());
}

TEST_F(TaskPropertiesTest, ATaskGetsTheTopicsDataAndTodayForAMissingStart)
{
    CComPtr<IMindMapTopic> topic = AddTopic(nullptr, L"From the map");
    // Free attributes need the count as well as the name and value pairs; with no count the pair
    // numbered 0 would not be expected.
    SetAttribute(topic, L"CountOfAttributes", L"1");
    SetAttribute(topic, L"NameOfAttribute0", L"Kind");
    SetAttribute(topic, L"ValueOfAttribute0", L"Beam");
    SetAttribute(topic, L"UserProp2", L"second");
    CComPtr<ITask> task = AddTask(0, L"Old");
    CComPtr<IAttributes> old;
    task->get_Attributes(&old);
    old->SetAttribute(CComBSTR(L"Gone"), CComBSTR(L"x"));
    RuxTaskProperties properties = FromTopic(topic);
    ASSERT_EQ(properties.SaveToTask(task, 0), S_OK);

    CComBSTR name, second, kind, gone;
    DATE start = 0;
    task->get_Name(&name);
    // The attribute names count from one and get_UserProperty from zero, so UserProp2 is read with
    // index 1.
    task->get_UserProperty(1, &second);
    task->get_StartDate(&start);
    CComPtr<IAttributes> attributes;
    task->get_Attributes(&attributes);
    attributes->GetAttribute(CComBSTR(L"Kind"), &kind);
    attributes->GetAttribute(CComBSTR(L"Gone"), &gone);
    EXPECT_EQ(Text(name), L"From the map");
    EXPECT_EQ(Text(second), L"second");
    EXPECT_EQ(Text(kind), L"Beam");
    EXPECT_EQ(Text(gone), L"") << "the task's attributes are replaced";
    EXPECT_EQ(start, LocalTodayAsOleDate()) << "today at midnight";
}

} // namespace
} // namespace rux::mm6adapter

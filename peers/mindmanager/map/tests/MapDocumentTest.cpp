/*
 * Runs MapDocument against real packages in a temporary folder and checks both the model and the
 * bytes it saves. The fixture writes packages with ZipWriter and reads entries back with
 * ZipReader, so a saved map is judged without MapDocument's own reading. Most cases follow one
 * path: make or open a map, edit it, save it, and look at it again through a second MapDocument,
 * where topics are found by id because nodes belong to their own document. Others give it damaged
 * or oversized packages and expect an error text, an unchanged open map and no half-written file.
 * The date tests need no folder and call the conversions directly.
 */
#include "peers/mindmanager/map/MapDocument.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace rux::mindmap;
using rux::xml::XmlNode;

namespace {

// Leaves "ap:Map" open: a text built on it adds its content and the closing tag. The zz prefix
// stands for a namespace the program does not know, and has to be declared for the foreign
// elements to be valid.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\" ?>  "
                          "<ap:Map xmlns:ap=\"http://schemas.mindjet.com/MindManager/Application/2003\" "
                          "xmlns:cor=\"http://schemas.mindjet.com/MindManager/Core/2003\" "
                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:zz=\"urn:someone-else\">";

// A map written by hand: indented, with elements and attributes no one here knows.
const std::string kForeignMap = kHead + R"(
  <ap:OneTopic>
    <ap:Topic>
      <ap:SubTopics>
        <ap:Topic OId="AAAAAAAAAAAAAAAAAAAAAA==" zz:Weight="7">
          <ap:Text PlainText="Survey &amp; plan"><ap:Font /></ap:Text>
          <ap:Task  TaskPercentage="40" DurationUnit="urn:mindjet:Hour" DurationHours="36" StartDate="2007-03-05T14:03:31" DeadlineDate="2007-03-06T14:03:31"  TaskPriority="urn:mindjet:Prio3" Resources="Crane,Drill" />
          <zz:Sticker Colour="red"><zz:Inner>keep me</zz:Inner></zz:Sticker>
        </ap:Topic>
        <ap:Topic OId="BBBBBBBBBBBBBBBBBBBBBB==">
          <ap:Text PlainText="Build"><ap:Font /></ap:Text>
          <ap:AttachmentGroup><ap:AttachmentData Index="0" Dirty="0000000000000001" FileName="report.txt" FileSize="5." FileCreated="2020-01-02T03:04:05" FileModified="2020-01-02T03:04:05"><cor:Uri xsi:nil="false">mmarch://bin/r.bin</cor:Uri></ap:AttachmentData></ap:AttachmentGroup>
        </ap:Topic>
      </ap:SubTopics>
      <ap:Text PlainText="Office move"><ap:Font /></ap:Text>
    </ap:Topic>
  </ap:OneTopic>
  <ap:Relationships>
    <ap:Relationship OId="CCCCCCCCCCCCCCCCCCCCCC=="><ap:ConnectionGroup Index="0"><ap:Connection><ap:ObjectReference OIdRef="AAAAAAAAAAAAAAAAAAAAAA=="/></ap:Connection></ap:ConnectionGroup><ap:ConnectionGroup Index="1"><ap:Connection><ap:ObjectReference OIdRef="BBBBBBBBBBBBBBBBBBBBBB==" /></ap:Connection></ap:ConnectionGroup><ap:FloatingTopics><ap:Topic><ap:Text PlainText="SS"><ap:Font /></ap:Text></ap:Topic></ap:FloatingTopics></ap:Relationship>
  </ap:Relationships>
  <zz:Unknown Level="top"/>
</ap:Map>)";

class MapDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep tests that run at the same time in separate folders. A
        // folder left over from an aborted run is removed first, so old files cannot satisfy a
        // check.
        folder_ = fs::temp_directory_path() / ("mindmap-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The entries come from a std::map and are therefore written in byte order of their names,
    // "Document.xml" before "bin/r.bin", whatever order the caller lists them in.
    fs::path WritePackage(const std::string& name, const std::map<std::string, std::string>& entries)
    {
        const fs::path file = folder_ / name;
        rux::zip::ZipWriter writer;
        // EXPECT and not ASSERT, as the ASSERT macros return without a value and do not compile in
        // a function that returns one.
        EXPECT_TRUE(writer.Create(file));
        for (const auto& [entry, text] : entries)
            EXPECT_TRUE(
                writer.AddEntry(entry, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
        EXPECT_TRUE(writer.Commit());
        return file;
    }

    static std::string EntryText(const fs::path& file, std::string_view entry)
    {
        rux::zip::ZipReader reader;
        std::vector<std::uint8_t> bytes;
        // A package or entry that cannot be read gives an empty text, so a search in it fails the
        // check that follows instead of stopping the test here.
        if (!reader.Open(file) || !reader.ReadEntry(entry, &bytes))
            return {};
        return {bytes.begin(), bytes.end()};
    }

    fs::path folder_;
};

// Packs each event into one number so that a whole sequence can be compared as a list: kind times
// 10 plus phase, and 1000 more when attachments are concerned. Kind 4 in phase 2 is 42, and the
// same with attachments is 1042.
class EventLog : public MapListener {
public:
    void MapObjectEvent(MapEventKind kind, MapEventPhase phase, XmlNode, bool attachments) override
    {
        events.push_back(int(kind) * 10 + int(phase) + (attachments ? 1000 : 0));
    }
    void MapDocumentEvent(MapEventKind kind, MapEventPhase phase) override
    {
        events.push_back(int(kind) * 10 + int(phase));
    }
    std::vector<int> events;
};

TEST_F(MapDocumentTest, AForeignMapIsReadAndWhatItDoesNotKnowIsSavedBack)
{
    // Two entries besides the map text: one the map refers to as an attachment, and one nothing in
    // the map mentions. Both must come through the save.
    const fs::path file =
        WritePackage("foreign.mmap",
                     {{"Document.xml", kForeignMap}, {"bin/r.bin", "hello"}, {"Preview.png", "not really a picture"}});
    MapDocument map;
    std::wstring error;
    ASSERT_TRUE(map.Open(file, &error)) << std::string(error.begin(), error.end());

    XmlNode survey = map.FindTopic(L"AAAAAAAAAAAAAAAAAAAAAA==");
    ASSERT_TRUE(survey);
    EXPECT_EQ(map.Text(survey), L"Survey & plan");
    EXPECT_EQ(map.Text(map.CentralTopic()), L"Office move");
    // The values come from the attributes of the hand-written element: "urn:mindjet:Prio3" reads
    // as 3, and the comma in "Crane,Drill" turns into the semicolon used in memory.
    const TaskInfo task = map.Task(survey);
    EXPECT_EQ(task.complete, 40);
    EXPECT_EQ(task.durationHours, 36);
    EXPECT_EQ(task.priority, 3);
    EXPECT_EQ(task.resources, L"Crane;Drill");
    EXPECT_EQ(FormatMapDate(task.start), L"2007-03-05T14:03:31");

    // Whitespace between elements is no topic: exactly the two sub-topics.
    ASSERT_EQ(map.SubTopics(map.CentralTopic(), true).size(), 2u);
    const auto [from, to] = map.Ends(map.Relationships().at(0));
    // Compares the nodes themselves and not their ids: the relationship's reference has to lead to
    // the very element that FindTopic gave.
    EXPECT_EQ(from.Raw(), survey.Raw());
    EXPECT_EQ(map.Text(map.LabelTopics(map.Relationships()[0]).at(0)), L"SS");

    // One small edit, so the save has a change to write while everything else in the text should
    // stay as it was.
    ASSERT_TRUE(map.SetText(survey, L"Survey"));
    ASSERT_TRUE(map.Save(&error)) << std::string(error.begin(), error.end());

    const std::string saved = EntryText(file, "Document.xml");
    // The checks search the saved text for exact pieces, quotes and spacing included. The foreign
    // attribute, the nested foreign element and the one at the end of the map cover three places
    // where unknown content could get lost.
    EXPECT_NE(saved.find("zz:Weight=\"7\""), std::string::npos);
    EXPECT_NE(saved.find("<zz:Sticker Colour=\"red\"><zz:Inner>keep me</zz:Inner></zz:Sticker>"), std::string::npos);
    EXPECT_NE(saved.find("<zz:Unknown Level=\"top\"/>"), std::string::npos);
    EXPECT_NE(saved.find("StartDate=\"2007-03-05T14:03:31\""), std::string::npos);
    EXPECT_NE(saved.find("PlainText=\"Survey\""), std::string::npos);
    // These entries were copied from the very file that the save replaced.
    EXPECT_EQ(EntryText(file, "bin/r.bin"), "hello");
    EXPECT_EQ(EntryText(file, "Preview.png"), "not really a picture");

    MapDocument again;
    ASSERT_TRUE(again.Open(file, &error));
    EXPECT_EQ(again.Text(again.FindTopic(L"AAAAAAAAAAAAAAAAAAAAAA==")), L"Survey");
    EXPECT_EQ(again.Attachments(again.FindTopic(L"BBBBBBBBBBBBBBBBBBBBBB==")).at(0).name, L"report.txt");
}

// A size declared by a map is data: one that no byte count can hold reads as unknown.
TEST_F(MapDocumentTest, AnAttachmentsDeclaredSizeBeyondAnyByteCountIsUnknown)
{
    const struct {
        const char* declared;
        // "5." is a plain number with its point and gives 5. The others give 0: a negative size,
        // two values that are finite but far beyond the 1.8e19 a 64-bit count can hold, a text
        // that is no finite number, and an empty one.
        std::uint64_t size;
    } cases[] = {{"5.", 5}, {"-3", 0}, {"1e300", 0}, {"5.44e62", 0}, {"nan", 0}, {"", 0}};
    for (const auto& c : cases) {
        std::string text = kForeignMap;
        const std::string from = "FileSize=\"5.\"";
        // Depends on the attribute standing in kForeignMap in just this spelling. Were it missing,
        // find would give npos and replace would throw, so a case cannot pass without its value
        // being in the map.
        text.replace(text.find(from), from.size(), "FileSize=\"" + std::string(c.declared) + "\"");
        const fs::path file = WritePackage("sizes.mmap", {{"Document.xml", text}, {"bin/r.bin", "hello"}});
        MapDocument map;
        std::wstring error;
        ASSERT_TRUE(map.Open(file, &error)) << c.declared;
        EXPECT_EQ(map.Attachments(map.FindTopic(L"BBBBBBBBBBBBBBBBBBBBBB==")).at(0).size, c.size) << c.declared;
    }
}

// Dates as the map writes them are read on a quick path; any other spelling
// the general scan accepts must give the same day and time.
TEST(MapDateTest, WrittenDatesAndOtherSpellingsReadAlike)
{
    // Has all 19 characters in place and so takes the quick path; it is the reference for the
    // spellings below.
    const std::optional<DATE> written = ParseMapDate(L"2007-03-05T14:03:31");
    ASSERT_TRUE(written);
    EXPECT_EQ(FormatMapDate(*written), L"2007-03-05T14:03:31");
    struct Case {
        const wchar_t* text;
        std::optional<DATE> date;
    };
    // A day without a time goes through the scan and reads as midnight.
    const std::optional<DATE> day = ParseMapDate(L"2007-03-05");
    ASSERT_TRUE(day);
    EXPECT_EQ(FormatMapDate(*day), L"2007-03-05T00:00:00");
    // "Z" and ".250" still pass the quick path, which looks at the first 19 characters. The
    // leading blank and the short fields need the scan. "X" or a lone "T" stops it after three
    // fields, leaving the day; five fields or two are refused. Month 13 has the right layout but
    // is no date, and the letter O in the year ends the scan after one field.
    const Case cases[] = {
        {L"2007-03-05T14:03:31Z", written},
        {L" 2007-03-05T14:03:31", written},
        {L"2007-3-5T14:3:31", written},
        {L"2007-03-05T14:03:31.250", written},
        {L"2007-03-05X14:03:31", day},
        {L"2007-03-05T", day},
        {L"2007-03-05T14:03", std::nullopt},
        {L"2007-03", std::nullopt},
        {L"2007-13-05T14:03:31", std::nullopt},
        {L"20O7-03-05T14:03:31", std::nullopt},
        {L"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseMapDate(c.text), c.date) << std::wstring_view(c.text).size();
}

// A date is accepted for a task field when the file can hold it: the check
// without the text agrees with writing it and reading it back.
TEST(MapDateTest, ADateIsAcceptedExactlyWhenItsTextReadsBack)
{
    // Covers a plain noon, a time within a second of midnight, a third of a second past day 0, a
    // negative date with a fraction, both ends of the OLE range with a value just outside each,
    // and huge, infinite and NaN values.
    const DATE dates[] = {39146.5,   39146.999994, 1.0 / 86400 / 3, -1.25,    -657434,   -657435,     2958465.999,
                          2958466.5, 1e12,         -1e12,           HUGE_VAL, -HUGE_VAL, std::nan("")};
    for (DATE date : dates)
        EXPECT_EQ(IsMapDate(date), ParseMapDate(FormatMapDate(date)).has_value()) << date;
    // The fixed texts: a half is noon and three quarters is 18:00. -657434 is the first day of the
    // OLE range, whose year has three digits, and a date out of range gives an empty text.
    const std::pair<DATE, const wchar_t*> written[] = {{39146.5, L"2007-03-05T12:00:00"},
                                                       {-657434, L"100-01-01T00:00:00"},
                                                       {2958465.75, L"9999-12-31T18:00:00"},
                                                       {1e12, L""}};
    for (const auto& [date, text] : written)
        EXPECT_EQ(FormatMapDate(date), text) << date;
}

// An attribute is found by its exact name, also past ASCII, and one set to the
// value it has changes nothing: no event and no change to save, as a task field.
TEST_F(MapDocumentTest, AnAttributeSetToItsValueChangesNothing)
{
    MapDocument map;
    map.CreateNew();
    const XmlNode a = map.AddSubTopic(map.CentralTopic(), L"A");
    const std::wstring ns = L"http://example.org/RuxGantt";
    const std::pair<const wchar_t*, const wchar_t*> set[] = {
        {L"Pr\u00fcfer", L"Wert \u00fc"}, {L"Pr", L"x"}, {L"Pr\u00fcfe", L"y"}, {L"Empty", L""}, {L"Long", L"abc"}};
    for (const auto& [name, value] : set)
        ASSERT_TRUE(map.SetAttributeValue(a, ns, name, value));
    for (const auto& [name, value] : set)
        EXPECT_EQ(map.AttributeValue(a, ns, name), value);
    // This namespace is the right one with a character added, so a match on the beginning alone
    // would find the value.
    EXPECT_EQ(map.AttributeValue(a, L"http://example.org/RuxGantt2", L"Pr"), L"");

    std::wstring error;
    // Saving leaves the map unmodified, so IsModified below reports on the repeated settings
    // alone. The listener is added afterwards and does not hear the preparation.
    ASSERT_TRUE(map.SaveAs(folder_ / "same.mmap", &error));
    EventLog log;
    map.AddListener(&log);
    for (const auto& [name, value] : set)
        ASSERT_TRUE(map.SetAttributeValue(a, ns, name, value));
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(map.IsModified());

    // Against "abc", "ab" and "abcd" are a beginning and an extension, which a comparison over the
    // shorter length would take as equal. "Missing" reads as empty before and after, yet making
    // the attribute is still a change and must be announced.
    const std::pair<const wchar_t*, const wchar_t*> changes[] = {
        {L"Long", L"ab"}, {L"Long", L"abcd"}, {L"Pr", L"\u00fc"}, {L"Missing", L""}};
    for (const auto& [name, value] : changes) {
        log.events.clear();
        ASSERT_TRUE(map.SetAttributeValue(a, ns, name, value));
        // One edit gives exactly two events, kind 4 in phases 1 and 2.
        EXPECT_EQ(log.events, (std::vector<int>{41, 42})) << std::wstring(name);
        EXPECT_EQ(map.AttributeValue(a, ns, name), value);
    }
    EXPECT_TRUE(map.IsModified());
    // log is destroyed before map, as it was declared later, so the map must not keep a pointer to
    // it.
    map.RemoveListener(&log);
}

TEST_F(MapDocumentTest, EditsSurviveSavingAndOpeningAgain)
{
    MapDocument map;
    map.CreateNew(L"Plan");
    XmlNode a = map.AddSubTopic(map.CentralTopic(), L"A");
    XmlNode b = map.AddSubTopic(map.CentralTopic(), L"B");
    XmlNode c = map.AddSubTopic(a, L"C");
    const std::wstring idA = map.Guid(a), idC = map.Guid(c);
    // The length of an id as NewObjectId makes it: 16 bytes in base64 with "==" at the end.
    EXPECT_EQ(idA.size(), 24u);
    EXPECT_NE(idA, map.Guid(b));

    // Each field gets a value other than its default, so one that is not saved shows up in the
    // comparison. The 0 percent is deliberate in effect: it has to stay apart from -1, which means
    // none, and 12.5 hours needs its fraction.
    TaskInfo task;
    task.start = 39146.5; // 2007-03-05 12:00
    task.due = 39148;
    task.durationHours = 12.5;
    task.priority = 9;
    task.complete = 0;
    task.unit = DurationUnit::Weeks;
    task.text = L"note";
    task.resources = L"Crane;Dr. Who";
    ASSERT_TRUE(map.SetTask(c, task));
    const std::wstring ns = L"http://example.org/RuxGantt";
    ASSERT_TRUE(map.SetAttributeValue(c, ns, L"Filtered", L"TRUE"));
    // The angle brackets and the ampersand have to be escaped in the XML and come back as typed.
    ASSERT_TRUE(map.SetNotes(c, L"Bring <boxes> & tape"));
    ASSERT_TRUE(map.SetLink(c, {L"https://example.org/a?b", L"Site", L"-x", true}));
    ASSERT_TRUE(map.SetColor(c, TopicColor::Fill, 0x80ff0010u));
    ASSERT_TRUE(map.SetFlag(c, TopicFlag::Collapsed, true));
    ASSERT_TRUE(map.AddRelationship(c, b, L"FF"));
    // Positions count from 1, so B goes before A; the order is checked after reopening.
    ASSERT_TRUE(map.MoveTopic(b, map.CentralTopic(), 1));
    map.SetDescription(L"About the plan");

    std::wstring error;
    const fs::path file = folder_ / "plan.mmap";
    ASSERT_TRUE(map.SaveAs(file, &error)) << std::string(error.begin(), error.end());

    MapDocument again;
    ASSERT_TRUE(again.Open(file, &error)) << std::string(error.begin(), error.end());
    // The nodes of the first map mean nothing in the second, so the id is the way to find the
    // topic again.
    XmlNode c2 = again.FindTopic(idC);
    ASSERT_TRUE(c2);
    // Compares all fields at once through TaskInfo's own equality, dates and the semicolons in the
    // resources included.
    EXPECT_EQ(again.Task(c2), task);
    EXPECT_EQ(again.AttributeValue(c2, ns, L"Filtered"), L"TRUE");
    // An unknown name and a known name in another namespace both read as empty, and not as the
    // neighbouring value.
    EXPECT_EQ(again.AttributeValue(c2, ns, L"Missing"), L"");
    EXPECT_EQ(again.AttributeValue(c2, L"urn:other", L"Filtered"), L"");
    EXPECT_EQ(again.Notes(c2), L"Bring <boxes> & tape");
    EXPECT_EQ(again.Link(c2), (Hyperlink{L"https://example.org/a?b", L"Site", L"-x", true}));
    EXPECT_EQ(again.Color(c2, TopicColor::Fill), 0x80ff0010u);
    // A color that was not set comes back as nothing, so setting the fill must not have set the
    // text color.
    EXPECT_FALSE(again.Color(c2, TopicColor::Text));
    EXPECT_TRUE(again.Flag(c2, TopicFlag::Collapsed));
    EXPECT_EQ(again.Description(), L"About the plan");
    EXPECT_EQ(again.ParentTopic(c2).Raw(), again.FindTopic(idA).Raw());
    std::vector<std::wstring> order;
    for (XmlNode t : again.SubTopics(again.CentralTopic(), true))
        order.push_back(again.Text(t));
    EXPECT_EQ(order, (std::vector<std::wstring>{L"B", L"A"}));
    ASSERT_EQ(again.TopicRelationships(c2).size(), 1u);
    // C was given as the start of the relationship, so the second end is B. This holds although B
    // was moved after the relationship was made.
    EXPECT_EQ(again.Text(again.Ends(again.TopicRelationships(c2)[0]).second), L"B");
    // The map schema's own attributes carry what other readers know.
    const std::string text = EntryText(file, "Document.xml");
    // Looks at the stored text because the reading side would turn the comma back and hide a wrong
    // separator.
    EXPECT_NE(text.find("Resources=\"Crane,Dr. Who\""), std::string::npos);
    EXPECT_NE(text.find("TaskPriority=\"urn:mindjet:Prio9\""), std::string::npos);
}

TEST_F(MapDocumentTest, DeletingATopicTakesItsSubtreeAndRelationshipsAndKeepsHandlesSafe)
{
    MapDocument map;
    map.CreateNew();
    XmlNode a = map.AddSubTopic(map.CentralTopic(), L"A");
    XmlNode a1 = map.AddSubTopic(a, L"A1");
    XmlNode b = map.AddSubTopic(map.CentralTopic(), L"B");
    // Runs from inside the subtree to a topic outside it, so deleting A has to remove a
    // relationship that A itself has no part in.
    map.AddRelationship(a1, b, L"");
    const std::wstring idA1 = map.Guid(a1);
    ASSERT_TRUE(map.DeleteTopic(a));
    // The id no longer leads anywhere, and the old handle tells through IsLive that its topic is
    // out of the map.
    EXPECT_FALSE(map.FindTopic(idA1));
    EXPECT_FALSE(map.IsLive(a1));
    EXPECT_TRUE(map.Relationships().empty());
    EXPECT_EQ(map.Text(a1), L"A1"); // a removed handle still reads
    // The central topic is the root of the map and cannot be deleted.
    EXPECT_FALSE(map.DeleteTopic(map.CentralTopic()));
    // B is still in the map; the move is refused because the new parent is not, as B would
    // otherwise vanish with it.
    EXPECT_FALSE(map.MoveTopic(map.FindTopic(map.Guid(b)), a1, 1)) << "not below a removed topic";
}

// A topic's relationships are found through an index kept with every edit:
// each list stays in document order after adds, deletes, a topic's deletion and a reopening.
TEST_F(MapDocumentTest, TopicRelationshipsFollowEveryEditAndTheFile)
{
    MapDocument map;
    map.CreateNew();
    XmlNode a = map.AddSubTopic(map.CentralTopic(), L"A");
    XmlNode b = map.AddSubTopic(map.CentralTopic(), L"B");
    XmlNode c = map.AddSubTopic(map.CentralTopic(), L"C");
    // Names each relationship by the text of its first label topic, so the expected lists can be
    // read directly. It needs at least one label topic on each relationship, which the ones added
    // here have.
    const auto labels = [](MapDocument& in, XmlNode topic) {
        std::vector<std::wstring> found;
        for (XmlNode relationship : in.TopicRelationships(topic))
            found.push_back(in.Text(in.LabelTopics(relationship)[0]));
        return found;
    };
    using Labels = std::vector<std::wstring>;
    XmlNode ab = map.AddRelationship(a, b, L"ab");
    map.AddRelationship(b, c, L"bc");
    map.AddRelationship(c, a, L"ca");
    map.AddRelationship(a, c, L"ac");
    // A is the start of "ab" and "ac" and the end of "ca". Both roles count, and the list follows
    // the order in which the relationships were added, not the role.
    EXPECT_EQ(labels(map, a), (Labels{L"ab", L"ca", L"ac"}));
    EXPECT_EQ(labels(map, c), (Labels{L"bc", L"ca", L"ac"}));

    // Must leave the lists of both ends: "ab" disappears from A and from B.
    ASSERT_TRUE(map.DeleteRelationship(ab));
    EXPECT_EQ(labels(map, a), (Labels{L"ca", L"ac"}));
    EXPECT_EQ(labels(map, b), (Labels{L"bc"}));

    std::wstring error;
    ASSERT_TRUE(map.SaveAs(folder_ / "links.mmap", &error));
    MapDocument again;
    ASSERT_TRUE(again.Open(folder_ / "links.mmap", &error));
    // The ids come from the first map, which is still open, and are the same in the saved file.
    XmlNode a2 = again.FindTopic(map.Guid(a)), b2 = again.FindTopic(map.Guid(b)), c2 = again.FindTopic(map.Guid(c));
    // After opening, the lists have to be built from the file alone and agree with those that were
    // kept up edit by edit.
    EXPECT_EQ(labels(again, c2), (Labels{L"bc", L"ca", L"ac"}));

    // Deleting B takes "bc" along, so C, the other end, must lose it as well.
    ASSERT_TRUE(again.DeleteTopic(b2));
    EXPECT_EQ(labels(again, c2), (Labels{L"ca", L"ac"}));
    // A relationship added after a deletion goes to the end of the list.
    again.AddRelationship(a2, c2, L"new");
    EXPECT_EQ(labels(again, a2), (Labels{L"ca", L"ac", L"new"}));
    EXPECT_TRUE(again.TopicRelationships(again.CentralTopic()).empty());
    // Goes back to the file, so both the deletion of B and the relationship "new" are undone.
    ASSERT_TRUE(again.Reload(&error));
    // Looks the topic up again, since a2 was a node of the document before the reload.
    EXPECT_EQ(labels(again, again.FindTopic(map.Guid(a))), (Labels{L"ca", L"ac"})) << "the file as saved";
}

TEST_F(MapDocumentTest, ListenersHearEachEditWithItsPhases)
{
    MapDocument map;
    map.CreateNew();
    EventLog log;
    map.AddListener(&log);
    XmlNode a = map.AddSubTopic(map.CentralTopic(), L"A");
    XmlNode b = map.AddSubTopic(map.CentralTopic(), L"B");
    // Drops the events of adding the two topics, so the expected list starts with the text change.
    log.events.clear();
    map.SetText(a, L"A'");
    // Gives B a relationship, which the later deletion of B has to remove and announce first.
    map.AddRelationship(a, b, L"SF");
    const fs::path attached = folder_ / "notes.txt";
    // The stream is a temporary that closes at the end of the statement, so the content is on disk
    // before it is attached.
    std::ofstream(attached) << "text";
    std::wstring error;
    ASSERT_TRUE(map.AddAttachment(b, attached, &error));
    map.DeleteTopic(b);
    ASSERT_TRUE(map.SaveAs(folder_ / "x.mmap", &error));
    map.Close();
    // Each number is kind times 10 plus phase. The added relationship is heard only in phase 2,
    // the other edits and the save in phases 1 and 2, and closing only in phase 1.
    EXPECT_EQ(log.events, (std::vector<int>{41, 42,         // modified text
                                            12,             // relationship added
                                            1041, 1042,     // attachments changed
                                            21, 22, 21, 22, // the relationship, then the topic deleted
                                            321, 322,       // saved
                                            641}));         // closed
}

TEST_F(MapDocumentTest, AttachmentsTravelInThePackage)
{
    MapDocument map;
    map.CreateNew();
    XmlNode a = map.AddSubTopic(map.CentralTopic(), L"A");
    const fs::path attached = folder_ / "report.doc";
    std::ofstream(attached) << "report bytes";
    std::wstring error;
    // The same file is attached twice, so there are two attachments of one name. Removing one must
    // leave the other's bytes alone.
    ASSERT_TRUE(map.AddAttachment(a, attached, &error));
    ASSERT_TRUE(map.AddAttachment(a, attached, &error));
    const fs::path file = folder_ / "a.mmap";
    ASSERT_TRUE(map.SaveAs(file, &error));
    ASSERT_TRUE(map.RemoveAttachment(a, 0));
    // The first save has put both attachments into the file, so this one has to leave an entry out
    // while rewriting the package.
    ASSERT_TRUE(map.Save(&error));

    MapDocument again;
    ASSERT_TRUE(again.Open(file, &error));
    XmlNode a2 = again.SubTopics(again.CentralTopic(), true).at(0);
    const std::vector<AttachmentInfo> all = again.Attachments(a2);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].name, L"report.doc");
    // "report bytes" is 12 characters, the size that was recorded when the file was attached.
    EXPECT_EQ(all[0].size, 12u);
    ASSERT_TRUE(again.SaveAttachmentAs(a2, 0, folder_ / "out.doc", &error));
    std::ifstream in(folder_ / "out.doc");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "report bytes");
    rux::zip::ZipReader reader;
    ASSERT_TRUE(reader.Open(file));
    // One entry is the map text, the other the remaining attachment.
    EXPECT_EQ(reader.EntryNames().size(), 2u) << "the removed attachment's bytes are gone";
}

// A zip whose only entry says it is 4 GB large, as a hostile file would.
std::string DeclaringHugeEntry(std::string zipBytes)
{
    // Reads four bytes with the lowest first, the byte order of zip fields, by starting at the
    // highest and shifting.
    auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | std::uint8_t(zipBytes[at + i]);
        return value;
    };
    // Finds each record by its signature and overwrites the four bytes at offset with 0xfe, which
    // makes 4278124286. That stays below 0xffffffff, the value by which zip refers to a 64-bit
    // size elsewhere. The loop ends early enough that both the signature and the field lie inside
    // the text.
    auto patch = [&](std::uint32_t signature, std::size_t offset) {
        for (std::size_t at = 0; at + offset + 4 <= zipBytes.size(); ++at)
            if (word(at) == signature)
                for (std::size_t i = 0; i < 4; ++i)
                    zipBytes[at + offset + i] = char(0xfe);
    };
    // The size before compression stands twice in a zip: at offset 22 of the entry's local header
    // and at offset 24 of its central directory record. Both are changed so that they agree.
    patch(0x04034b50, 22);
    patch(0x02014b50, 24);
    return zipBytes;
}

TEST_F(MapDocumentTest, HostileMapsAreRefusedWithTheirCauseAndTheOpenMapStays)
{
    // Every round opens two elements, so 450 rounds nest some 900 levels, well over the 400 that
    // the expected message names. All are closed again, which leaves depth as the only fault.
    std::string deep = kHead + "<ap:OneTopic><ap:Topic>";
    for (int i = 0; i < 450; ++i)
        deep += "<ap:SubTopics><ap:Topic>";
    for (int i = 0; i < 450; ++i)
        deep += "</ap:Topic></ap:SubTopics>";
    deep += "</ap:Topic></ap:OneTopic></ap:Map>";

    // A valid package serves as the base for the patched one, so the declared size is all that is
    // wrong with it.
    const fs::path small = WritePackage("small.mmap", {{"Document.xml", kForeignMap}});
    // Opened as binary, since the zip bytes must reach the patching unchanged.
    std::ifstream in(small, std::ios::binary);
    const std::string huge = DeclaringHugeEntry(std::string(std::istreambuf_iterator<char>(in), {}));
    std::ofstream(folder_ / "huge.mmap", std::ios::binary) << huge;
    std::ofstream(folder_ / "text.mmap") << "just text";

    // Pairs each file with the part of the message that tells its cause. They fail at successive
    // stages: opening the archive, finding the entry, inflating it, parsing the XML, and
    // recognising a map in it.
    const struct {
        fs::path file;
        std::wstring cause;
    } cases[] = {
        {folder_ / "text.mmap", L"cannot be read as a zip package"},
        {folder_ / "missing.mmap", L"cannot be read as a zip package"},
        {WritePackage("noentry.mmap", {{"Other.xml", "<a/>"}}), L"holds no entry \"Document.xml\""},
        {WritePackage("broken.mmap", {{"Document.xml", "<ap:Map><unclosed>"}}), L"not well-formed XML (line 1"},
        {WritePackage("nomap.mmap", {{"Document.xml", "<html/>"}}), L"holds no map"},
        {WritePackage("deep.mmap", {{"Document.xml", deep}}), L"deeper than 400 levels"},
        {folder_ / "huge.mmap", L"inflates past"},
    };
    // One map goes through all the cases, so each failed Open has to leave the former document in
    // place for the next check.
    MapDocument map;
    map.CreateNew(L"Still here");
    for (const auto& c : cases) {
        std::wstring error;
        EXPECT_FALSE(map.Open(c.file, &error)) << c.file;
        EXPECT_NE(error.find(c.cause), std::wstring::npos) << std::string(error.begin(), error.end());
        // A user who opens several files must be able to tell from the message which one was
        // refused.
        EXPECT_NE(error.find(c.file.filename().wstring()), std::wstring::npos) << "names the file";
        EXPECT_EQ(map.Text(map.CentralTopic()), L"Still here");
    }
}

// Entries that inflate to about a thousand times their packed size: far past
// what a map package of that size may hold, well inside the absolute bounds.
TEST_F(MapDocumentTest, PackagesThatInflateFarPastTheirSizeAreRefused)
{
    // 24 << 20 is 25165824 bytes of a single letter, which deflate packs into a few dozen
    // kilobytes.
    const std::string longText(24 << 20, 'a');
    const fs::path longTopic =
        WritePackage("long-topic.mmap", {{"Document.xml", kHead + "<ap:OneTopic><ap:Topic><ap:Text PlainText=\"" +
                                                              longText + "\"/></ap:Topic></ap:OneTopic></ap:Map>"}});
    MapDocument map;
    map.CreateNew(L"Still here");
    std::wstring error;
    EXPECT_FALSE(map.Open(longTopic, &error));
    // 16777216 is 16 MiB. The package is tiny, so its bound lies below the 24 MiB of text, and the
    // message has to give that number.
    EXPECT_NE(error.find(L"inflates past 16777216 bytes"), std::wstring::npos)
        << std::string(error.begin(), error.end());
    EXPECT_NE(error.find(L"long-topic.mmap"), std::wstring::npos);
    EXPECT_EQ(map.Text(map.CentralTopic()), L"Still here");

    // The map itself is small; its attachment is what inflates.
    const fs::path bigAttachment = WritePackage(
        "big-attachment.mmap", {{"Document.xml", kForeignMap}, {"bin/r.bin", std::string(24 << 20, '\0')}});
    // Opening succeeds because it inflates the map text alone; the size of the attachment matters
    // only once its bytes are read.
    ASSERT_TRUE(map.Open(bigAttachment, &error)) << std::string(error.begin(), error.end());
    XmlNode build = map.FindTopic(L"BBBBBBBBBBBBBBBBBBBBBB==");
    ASSERT_EQ(map.Attachments(build).size(), 1u);
    // Cleared so that the message checked next comes from this call and not from an earlier one.
    error.clear();
    EXPECT_FALSE(map.SaveAttachmentAs(build, 0, folder_ / "out.bin", &error));
    EXPECT_NE(error.find(L"inflates past"), std::wstring::npos) << std::string(error.begin(), error.end());
    // The attachment is refused before a target file is left behind.
    EXPECT_FALSE(fs::exists(folder_ / "out.bin"));
    error.clear();
    // Write copies every kept entry through a bounded reader, so an unread attachment stops the
    // save here.
    EXPECT_FALSE(map.SaveAs(folder_ / "copy.mmap", &error)) << "copying the entry reads it too";
    EXPECT_NE(error.find(L"inflates past"), std::wstring::npos) << std::string(error.begin(), error.end());
}

TEST_F(MapDocumentTest, AFailedSaveLeavesTheFileWhole)
{
    MapDocument map;
    map.CreateNew(L"Plan");
    std::wstring error;
    // CreateNew gives the map no path, so Save has no target until a SaveAs succeeds.
    EXPECT_FALSE(map.Save(&error)) << "a new map has no file to save to";
    EXPECT_NE(error.find(L"no file"), std::wstring::npos);
    const fs::path file = folder_ / "plan.mmap";
    ASSERT_TRUE(map.SaveAs(file, &error));
    const auto before = fs::file_size(file);
    // The folder does not exist, so the new package cannot be created. The error must say so, and
    // the map saved before must keep its size.
    EXPECT_FALSE(map.SaveAs(folder_ / "no-such-folder" / "plan.mmap", &error));
    EXPECT_NE(error.find(L"cannot be written"), std::wstring::npos);
    EXPECT_EQ(fs::file_size(file), before);
}

} // namespace

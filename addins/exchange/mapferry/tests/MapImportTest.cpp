// The map import: a project exported and read back into a new document, maps
// written by hand (indented, with resources by name) and hostile maps, which
// are refused with the document unchanged or whose bad parts are skipped.

#include "addins/exchange/mapferry/tests/MapTestSupport.h"

#include "adapters/xml/testhost/SampleProject.h"
#include "common/files/AttachmentFiles.h"
#include "common/files/WidePath.h"
#include "platform/oleaut/text/ComBstr.h"

#include <algorithm>
#include <cstring>
#include <fstream>

using rux::common::GetUserAttachmentsFolder;
using rux::common::PathFromWide;
using rux::xmladapter::BuildSampleProject;
using rux::xmladapter::ControlDocumentHost;

namespace rux::mapferry::tests {
namespace {

namespace fs = std::filesystem;

// The names of the task's resources, sorted, joined by "|".
std::wstring ResourceNames(ITask* task)
{
    CComPtr<ITaskResources> assigned;
    LONG count = 0;
    task->get_Resources(&assigned);
    assigned->get_Count(&count);
    std::vector<std::wstring> sorted;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITaskResource> assignment;
        CComPtr<IResource> resource;
        CComBSTR name;
        assigned->Item(i, &assignment);
        assignment->get_Resource(&resource);
        resource->get_Name(&name);
        sorted.emplace_back(name.m_str ? name.m_str : L"");
    }
    // The order is by character code, so a leading space comes before letters and capitals before
    // small letters: " Jones & Co;Ltd" stands ahead of "Smith", and "Crane" ahead of "drill".
    // Sorting keeps the checks free of the order in which resources were assigned.
    std::sort(sorted.begin(), sorted.end());
    std::wstring names;
    for (const std::wstring& name : sorted)
        names += (names.empty() ? L"" : L"|") + name;
    return names;
}

// Counts the document's whole resource list rather than a task's assignments, so a resource that
// two tasks share counts once.
LONG ResourceCount(ControlDocumentHost& document)
{
    LONG count = 0;
    document.Resources()->get_Count(&count);
    return count;
}

// Display names and bytes of a task's attachments, "name=bytes;".
std::wstring Attachments(ITask* task)
{
    // Each attachment adds its file name and a semicolon, in the list's own order and unsorted, so
    // an expected text checks the order too. A task without attachments gives an empty string.
    CComPtr<IAttachments> list;
    LONG count = 0;
    task->get_Attachments(&list);
    list->get_Count(&count);
    std::wstring text;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<IAttachment> attachment;
        CComBSTR name;
        list->Item(i, &attachment);
        attachment->get_FileName(&name);
        text += std::wstring(name.m_str ? name.m_str : L"") + L";";
    }
    return text;
}

// Builds one topic element. An empty oid leaves the OId attribute out instead of writing an empty
// one, and the inside markup goes ahead of the text element. The strings are put in raw, so a name
// must already be escaped for XML.
std::string Topic(const std::string& oid, const std::string& name, const std::string& inside = "")
{
    return "<ap:Topic" + (oid.empty() ? std::string() : " OId=\"" + oid + "\"") + ">" + inside +
           "<ap:Text PlainText=\"" + name + "\"/></ap:Topic>";
}

// Builds a relationship whose first connection group is the predecessor's end and whose second is
// the successor's. An empty end is still written, as OIdRef="", while an empty label leaves the
// third child out altogether.
std::string Link(const std::string& from, const std::string& to, const std::string& label = "")
{
    return "<ap:Relationship><ap:ConnectionGroup Index=\"0\"><ap:Connection><ap:ObjectReference OIdRef=\"" + from +
           "\"/></ap:Connection></ap:ConnectionGroup><ap:ConnectionGroup Index=\"1\"><ap:Connection>"
           "<ap:ObjectReference OIdRef=\"" +
           to + "\"/></ap:Connection></ap:ConnectionGroup>" +
           (label.empty() ? std::string()
                          : "<ap:FloatingTopics><ap:Topic><ap:Text PlainText=\"" + label +
                                "\"/></ap:Topic></ap:FloatingTopics>") +
           "</ap:Relationship>";
}

using MapImportTest = MapTest;

// Exports the sample and reads it into a second, new document, so that nothing left in the first
// one can satisfy the checks.
TEST_F(MapImportTest, ExportedProjectComesBackWhole)
{
    ASSERT_TRUE(BuildSampleProject(*host, folder / "sources"));
    const fs::path map = folder / "sample.mmap";
    ASSERT_EQ(Export(host->Document(), map), S_OK);
    auto copy = NewHost();
    ASSERT_EQ(Import(copy->Document(), map), S_OK);

    // The filtered "Unpack" is not exported, nor are its two links; the ink task
    // "Order boxes" has its ink for a name, and a topic without text reads as "Subtopic".
    EXPECT_EQ(TreeText(*copy), L"Prepare\n  Pack the desks\n    Subtopic\n  Label the boxes\nMove\n  Carry\n"
                               L"Office open\n");
    EXPECT_EQ(LinkText(*copy), L"Subtopic>Label the boxes:FF\nSubtopic>Carry:FS\n");
    // The indexes follow the lines of the tree text above, counted from 0 through all levels: 0 is
    // Prepare, 2 the ink task read as Subtopic, 5 Carry and 6 Office open.
    CComPtr<ITask> order = TaskAt(*copy, 2), carry = TaskAt(*copy, 5), open = TaskAt(*copy, 6);
    EXPECT_EQ(ResourceNames(order), L"Anna");
    EXPECT_EQ(ResourceNames(carry), L"Anna|Ben");
    // Anna is assigned to both tasks but added once: Anna and Ben make two.
    EXPECT_EQ(ResourceCount(*copy), 2);
    VARIANT_BOOL ink = VARIANT_FALSE;
    CComBSTR inkData;
    order->get_BitmappedTask(&ink);
    order->get_TabletData(&inkData);
    EXPECT_EQ(ink, VARIANT_TRUE);
    EXPECT_STREQ(inkData.m_str, L"AAUcA4CABA==");
    // The two tasks hold different files of the same name. Their map entries are named by
    // attachment ID, so they do not collide, and each comes back under its plain name.
    EXPECT_EQ(Attachments(order), L"a.txt;");
    EXPECT_EQ(Attachments(carry), L"a.txt;");
    EXPECT_EQ(Attachments(open), L"plan.bin;");
    LONG percent = 0;
    RuxPriority priority = prNone;
    DATE start = 0;
    double duration = 0;
    order->get_PercentComplete(&percent);
    order->get_Priority(&priority);
    order->get_StartDate(&start);
    order->get_Duration(&duration);
    EXPECT_EQ(percent, 40);
    EXPECT_EQ(priority, pr5);
    // The cast drops the time of day, so only the day is compared.
    EXPECT_EQ(static_cast<long>(start), 38782); // 2006-03-06
    EXPECT_DOUBLE_EQ(duration, 2.5);
    // Nothing stays behind in the working folder.
    EXPECT_TRUE(fs::is_empty(working->Path()));
}

TEST_F(MapImportTest, LabelledLinksOfEveryTypeComeBack)
{
    CComPtr<ITask> a = AddTask(*host, 0, L"A"), b = AddTask(*host, 0, L"B"), c = AddTask(*host, 0, L"C"),
                   d = AddTask(*host, 0, L"D");
    const auto id = [](ITask* task) {
        LONG value = 0;
        task->get_ID(&value);
        return value;
    };
    ASSERT_EQ(host->Tree()->put_AutocorrectTaskDates(VARIANT_FALSE), S_OK);
    // The four links use each type once. Finish-to-start is the one written without a label, so it
    // also checks that a missing label is read back as that type.
    ASSERT_EQ(host->Tree()->DependencyLink(id(a), id(b), dtStartToStart), S_OK);
    ASSERT_EQ(host->Tree()->DependencyLink(id(a), id(c), dtStartToFinish), S_OK);
    ASSERT_EQ(host->Tree()->DependencyLink(id(b), id(d), dtFinishToFinish), S_OK);
    ASSERT_EQ(host->Tree()->DependencyLink(id(c), id(d), dtFinishToStart), S_OK);
    const fs::path map = folder / "links.mmap";
    ASSERT_EQ(Export(host->Document(), map), S_OK);
    auto copy = NewHost();
    ASSERT_EQ(Import(copy->Document(), map), S_OK);
    // The link text names tasks by their names, not their IDs, so the texts of two separate
    // documents can be compared directly.
    EXPECT_EQ(LinkText(*copy), LinkText(*host));
}

TEST_F(MapImportTest, HandIndentedMapGivesNoExtraTasks)
{
    // The line breaks and indents are text nodes between the elements. Were they kept, the outer
    // list would hold five nodes instead of two topics, and each blank would become a task of its
    // own. The relationship's groups carry no Index here, so the ends are told apart by their
    // order alone.
    const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ap:Map xmlns:ap=\"urn:a\">\n"
                             "  <ap:OneTopic>\n    <ap:Topic>\n      <ap:SubTopics>\n"
                             "        <ap:Topic OId=\"a\">\n          <ap:Text PlainText=\"First\" />\n"
                             "          <ap:SubTopics>\n            <ap:Topic OId=\"b\">\n"
                             "              <ap:Text PlainText=\"Inner\" />\n            </ap:Topic>\n"
                             "          </ap:SubTopics>\n        </ap:Topic>\n        <ap:Topic OId=\"c\">\n"
                             "        </ap:Topic>\n      </ap:SubTopics>\n    </ap:Topic>\n  </ap:OneTopic>\n"
                             "  <ap:Relationships>\n    <ap:Relationship>\n      <ap:ConnectionGroup>\n"
                             "        <ap:Connection><ap:ObjectReference OIdRef=\"a\" /></ap:Connection>\n"
                             "      </ap:ConnectionGroup>\n      <ap:ConnectionGroup>\n"
                             "        <ap:Connection><ap:ObjectReference OIdRef=\"c\" /></ap:Connection>\n"
                             "      </ap:ConnectionGroup>\n    </ap:Relationship>\n  </ap:Relationships>\n"
                             "</ap:Map>\n";
    // The entry is spelled "document.XML" on purpose: the map's text must be found whatever the
    // case of its name.
    ASSERT_EQ(Import(host->Document(), WriteMap("indented.mmap", {{"document.XML", text}})), S_OK);
    // Topic c has no text element and takes the default name for its place: "Main Topic" at the
    // top level, where the nested one in the round trip read as "Subtopic".
    EXPECT_EQ(TreeText(*host), L"First\n  Inner\nMain Topic\n");
    EXPECT_EQ(LinkText(*host), L"First>Main Topic:FS\n");
}

TEST_F(MapImportTest, ResourcesAreFoundByExactNameOrAdded)
{
    CComPtr<IResource> drill;
    ASSERT_EQ(host->Resources()->Add(CComBSTR(L"Drill"), &drill), S_OK);
    // The comma is the separator; a semicolon and the space after a comma stay part of the name.
    // The reference &amp; is resolved by the XML parser, so the name holds a plain ampersand.
    const std::string map = MapText(
        "<ap:Topic><ap:Text PlainText=\"One\"/><ap:Task Resources=\"Crane,Drill\"/></ap:Topic>"
        "<ap:Topic><ap:Text PlainText=\"Two\"/><ap:Task Resources=\"drill,Crane\"/></ap:Topic>"
        "<ap:Topic><ap:Text PlainText=\"Three\"/><ap:Task Resources=\"Smith, Jones &amp; Co;Ltd\"/></ap:Topic>");
    const fs::path file = WriteMap("resources.mmap", {{"Document.xml", map}});
    ASSERT_EQ(Import(host->Document(), file), S_OK);
    EXPECT_EQ(ResourceNames(TaskAt(*host, 0)), L"Crane|Drill");
    // The match is case-sensitive: "drill" does not find the existing "Drill" and is added as a
    // new resource, while "Crane" is the one the first topic added.
    EXPECT_EQ(ResourceNames(TaskAt(*host, 1)), L"Crane|drill");
    // A name holding the separator comes back split; nothing else is lost.
    EXPECT_EQ(ResourceNames(TaskAt(*host, 2)), L" Jones & Co;Ltd|Smith");
    // Drill was there before; Crane, drill, Smith and " Jones & Co;Ltd" were added, which makes
    // five.
    EXPECT_EQ(ResourceCount(*host), 5);
    // A second import appends the topics again and reuses every resource.
    ASSERT_EQ(Import(host->Document(), file), S_OK);
    EXPECT_EQ(TaskCount(*host), 6);
    EXPECT_EQ(ResourceCount(*host), 5);
}

// Maps that are refused: the document keeps its one task and gets no message-less failure.
TEST_F(MapImportTest, RefusedMapsLeaveTheDocumentAsItWas)
{
    AddTask(*host, 0, L"Kept");
    // A zip whose Document.xml declares 4 GB: the sizes in both headers say so.
    fs::path declared = WriteMap("declared.mmap", {{"Document.xml", MapText(Topic("a", "A"))}});
    {
        // The archive is a good one at first; only its stated sizes are patched, so the refusal
        // must come from the declared size and not from damaged data.
        std::string bytes = ReadFileBytes(declared);
        const std::uint32_t huge = 0xFFFFFFF0u;
        for (const char* signature : {"PK\x03\x04", "PK\x01\x02"}) {
            const std::size_t header = bytes.find(signature);
            ASSERT_NE(header, std::string::npos);
            // In a zip's local header, whose third signature byte is 3, the uncompressed size lies
            // at offset 22; in the central directory header it lies at 24. Both are four-byte
            // little-endian fields, and both must agree, or a reader could refuse the file for the
            // mismatch instead.
            std::memcpy(&bytes[header + (signature[2] == 3 ? 22 : 24)], &huge, 4);
        }
        // The stream is a temporary that closes at the end of the statement, so the patched file
        // is complete on disk before the import opens it.
        std::ofstream(declared, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::ofstream(folder / "text.mmap") << "not a zip at all";
    // The says text is a part the message must hold. It is either a message key, which MapMessage
    // shows when there is no translation, or a piece of the reason, such as the line where parsing
    // stopped.
    const struct {
        const char* name;
        fs::path file;
        const wchar_t* says;
    } cases[] = {
        {"not a zip", folder / "text.mmap", L"sErrorZip"},
        {"missing file", folder / "absent.mmap", L"sErrorZip"},
        {"no map entry", WriteMap("other.mmap", {{"Other.xml", "<a/>"}}), L"sUncorrectZip"},
        {"not well-formed", WriteMap("broken.mmap", {{"Document.xml", "<ap:Map><ap:OneTopic>"}}), L"line 1"},
        // The text is read as it is parsed: a fault after the topics still leaves the document as it was.
        {"broken after its topics", WriteMap("late.mmap", {{"Document.xml", MapText(Topic("a", "A")) + "<a>"}}),
         L"line 1"},
        {"declares 4 GB", declared, L"sMapNotReadable"},
    };
    for (const auto& c : cases) {
        std::wstring message;
        // S_FALSE counts as success for FAILED and SUCCEEDED, so the exact value is compared. A
        // refusal shows itself by this value together with the message.
        EXPECT_EQ(Import(host->Document(), c.file, &message), S_FALSE) << c.name;
        EXPECT_NE(message.find(c.says), std::wstring::npos)
            << c.name << ": " << std::string(message.begin(), message.end());
        EXPECT_NE(message.find(c.file.filename().wstring()), std::wstring::npos) << c.name;
        // All cases run on the same document, so a topic that one refused map left behind would
        // show here at once.
        EXPECT_EQ(TreeText(*host), L"Kept\n") << c.name;
    }
}

// Maps whose bad parts are skipped: the rest is read and nothing is written outside the working folder.
TEST_F(MapImportTest, BadPartsOfAMapAreSkipped)
{
    // The folder is made before the import so that a write escaping to it would succeed and be
    // seen by the check that it is still empty.
    const fs::path outside = folder / "outside";
    fs::create_directories(outside);
    const std::string traversal = "../../../../../../../../.." + outside.string() + "/evil.txt";
    // The first three files are attached as evil.txt, abs.txt and, since ".." holds no usable
    // name, attachment. The fourth names an entry the map does not have, which ends the group, so
    // late.txt is left out although its entry exists. bin/two.bin is named twice, which is
    // allowed.
    const std::string attachments =
        "<ap:AttachmentGroup>"
        "<ap:AttachmentData FileName=\"" +
        traversal +
        "\"><cor:Uri>mmarch://bin/one.bin</cor:Uri></ap:AttachmentData>"
        "<ap:AttachmentData FileName=\"" +
        outside.string() +
        "/abs.txt\"><cor:Uri>mmarch://bin/two.bin</cor:Uri></ap:AttachmentData>"
        "<ap:AttachmentData FileName=\"..\"><cor:Uri>mmarch://bin/two.bin</cor:Uri></ap:AttachmentData>"
        "<ap:AttachmentData FileName=\"gone.txt\"><cor:Uri>mmarch://bin/missing.bin</cor:Uri></ap:AttachmentData>"
        "<ap:AttachmentData FileName=\"late.txt\"><cor:Uri>mmarch://bin/one.bin</cor:Uri></ap:AttachmentData>"
        "</ap:AttachmentGroup>";
    // February has no 31st day and "soon" is no date, so both dates are passed over; the
    // percentage beside them is good and must still be read.
    const std::string topics =
        "<ap:Topic OId=\"a\"><ap:Text PlainText=\"A\"/><ap:Task StartDate=\"2005-02-31T14:03:31\" "
        "DeadlineDate=\"soon\" TaskPercentage=\"30\"/>" +
        attachments + "</ap:Topic>" + Topic("b", "B") + Topic("", "No identifier");
    // Of the seven relationships the first alone can become a link. Two have an empty end, one
    // names the unknown zzz, and the last three lack a connection group or the reference inside
    // it.
    const std::string relationships =
        Link("a", "b", "SS") + Link("", "b") + Link("a", "") + Link("zzz", "b") +
        "<ap:Relationship><ap:ConnectionGroup/></ap:Relationship>" +                      // one child
        "<ap:Relationship><ap:ConnectionGroup/><ap:ConnectionGroup/></ap:Relationship>" + // no references
        "<ap:Relationship/>";
    const fs::path map =
        WriteMap("hostile.mmap",
                 {{"bin/one.bin", "one"}, {"bin/two.bin", "two"}, {"Document.xml", MapText(topics, relationships)}});
    AddTask(*host, 0, L"Before");
    DATE keptStart = 0;
    ASSERT_EQ(Import(host->Document(), map), S_OK);

    EXPECT_EQ(TreeText(*host), L"Before\nA\nB\nNo identifier\n");
    // Only the labelled link between two known topics; the empty references match no topic without an OId.
    EXPECT_EQ(LinkText(*host), L"A>B:SS\n");
    // The imported topics are appended after the task already there, so A has index 1.
    CComPtr<ITask> a = TaskAt(*host, 1);
    LONG percent = 0;
    a->get_PercentComplete(&percent);
    a->get_StartDate(&keptStart);
    EXPECT_EQ(percent, 30);
    // Dates count days from the end of 1899, and day 1000 falls in 1902, so a start put as zero or
    // near it would fail here.
    EXPECT_GT(keptStart, 1000.0) << "a date that is no date must not be put";
    // Attached under their base names; the group ends at the missing entry.
    EXPECT_EQ(Attachments(a), L"evil.txt;abs.txt;attachment;");
    // Neither the climbing path nor the absolute one may have led to a file here.
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_TRUE(fs::is_empty(working->Path()));
}

// The text reads as its tree does once texts of only blanks are dropped: every
// node of a sub-topic list is a task, and a first child is whatever node comes first.
TEST_F(MapImportTest, MapTextReadsAsItsTree)
{
    // These are the two ends shared by the relationship cases, a then b. A comment put ahead of
    // them becomes the first child and so takes the place of the first end; it holds no reference,
    // and no link is made.
    const std::string ends = "<ap:ConnectionGroup><ap:Connection><ap:ObjectReference OIdRef=\"a\"/></ap:Connection>"
                             "</ap:ConnectionGroup><ap:ConnectionGroup><ap:Connection><ap:ObjectReference "
                             "OIdRef=\"b\"/></ap:Connection></ap:ConnectionGroup>";
    const std::string two = Topic("a", "A") + Topic("b", "B");
    // In the first case the comment, the topic, the text and the processing instruction are four
    // nodes and give four tasks, while the final line break is blank and gives none. In the
    // second, &#38; and &amp; both give an ampersand, &#60; and &lt; a less-than sign, and &#x42;
    // the letter B. In the last, a third child that carries no label leaves the link at its
    // default, FS.
    const struct {
        const char* name;
        std::string topics, relationships;
        const wchar_t* tree;
        const wchar_t* links;
    } cases[] = {
        {"nodes of every kind are tasks", "<!-- note -->" + Topic("a", "A") + " text <?pi x?>\n", "",
         L"Main Topic\nA\nMain Topic\nMain Topic\n", L""},
        {"references in values", Topic("a", "a&#38;b&amp;c&#60;d&lt;e&#x42;"), "", L"a&b&c<d<eB\n", L""},
        {"text after the sub-topics",
         "<ap:Topic><ap:SubTopics>" + Topic("b", "B") + "</ap:SubTopics><ap:Text PlainText=\"A\"/></ap:Topic>", "",
         L"A\n  B\n", L""},
        {"a comment is a relationship's first end", two, "<ap:Relationship><!--c-->" + ends + "</ap:Relationship>",
         L"A\nB\n", L""},
        {"the label past a comment", two,
         "<ap:Relationship>" + ends +
             "<ap:FloatingTopics><ap:Topic><!--c--><ap:Text PlainText=\"SF\"/></ap:Topic></ap:FloatingTopics>"
             "</ap:Relationship>",
         L"A\nB\n", L"A>B:SF\n"},
        {"a third child that is no label", two, "<ap:Relationship>" + ends + "<?pi?></ap:Relationship>", L"A\nB\n",
         L"A>B:FS\n"},
    };
    for (const auto& c : cases) {
        // Every case gets a document of its own, so its expected tree starts from nothing.
        auto into = NewHost();
        // The case's name is also its file name, so it must not hold characters that a file name
        // cannot have.
        const fs::path map =
            WriteMap(std::string(c.name) + ".mmap", {{"Document.xml", MapText(c.topics, c.relationships)}});
        ASSERT_EQ(Import(into->Document(), map), S_OK) << c.name;
        EXPECT_EQ(TreeText(*into), c.tree) << c.name;
        EXPECT_EQ(LinkText(*into), c.links) << c.name;
    }
}

// A map naming an outside declaration (never read): a reference to an entity
// it might declare is a node like any other, and a value only a declaration's
// default gives is not the element's own.
TEST_F(MapImportTest, DeclarationsOfTheMapAddNothing)
{
    // The first text element has no PlainText and the first reference no OIdRef, which leaves room
    // for the declared defaults to show if they were taken. The undeclared entity stands between
    // the two topics as a node of the list.
    std::string text = MapText("<ap:Topic OId=\"a\"><ap:Text/></ap:Topic>&outside;" + Topic("b", "B"),
                               "<ap:Relationship><ap:ConnectionGroup><ap:Connection><ap:ObjectReference/>"
                               "</ap:Connection></ap:ConnectionGroup><ap:ConnectionGroup><ap:Connection>"
                               "<ap:ObjectReference OIdRef=\"b\"/></ap:Connection></ap:ConnectionGroup>"
                               "</ap:Relationship>");
    const std::size_t root = text.find("<ap:Map ");
    ASSERT_NE(root, std::string::npos);
    // The declaration has to stand after the XML declaration and before the root element. Its
    // SYSTEM part matters: with an outside declaration named, an undeclared entity is not a
    // well-formedness error.
    text.insert(root, "<!DOCTYPE ap:Map SYSTEM \"map.dtd\" [<!ATTLIST ap:Text PlainText CDATA \"Given\">"
                      "<!ATTLIST ap:ObjectReference OIdRef CDATA \"a\">]>");
    ASSERT_EQ(Import(host->Document(), WriteMap("declared.mmap", {{"Document.xml", text}})), S_OK);
    // An empty text element gives an empty name, not "Given" and not the "Main Topic" of a missing
    // one; the entity reference is the second line.
    EXPECT_EQ(TreeText(*host), L"\nMain Topic\nB\n");
    // Had the default "a" been taken for the first end, a link from the first topic to B would
    // appear.
    EXPECT_EQ(LinkText(*host), L"");
}

// Ink and a file's reference are the text of their element, split or not; a
// reference may be a text of its own, and a node that is no file ends the group.
TEST_F(MapImportTest, InkAndAttachmentsTakeTheTextOfTheirNode)
{
    // A comment splits the ink into "AAUc" and "A4CABA==" and the first reference into two parts;
    // each pair must be joined without a gap. The second file has its reference directly inside,
    // with no element around it.
    const std::string topic =
        "<ap:Topic OId=\"a\"><ap:Text PlainText=\"A\"/><ap:InkGroup><ap:InkData><cor:Base64>AAUc<!--c-->A4CABA=="
        "</cor:Base64></ap:InkData></ap:InkGroup><ap:AttachmentGroup>"
        "<ap:AttachmentData FileName=\"x.txt\"><cor:Uri>mmarch://bin/<!--c-->one.bin</cor:Uri></ap:AttachmentData>"
        "<ap:AttachmentData FileName=\"y.txt\">mmarch://bin/two.bin</ap:AttachmentData><!--the end-->"
        "<ap:AttachmentData FileName=\"z.txt\"><cor:Uri>mmarch://bin/one.bin</cor:Uri></ap:AttachmentData>"
        "</ap:AttachmentGroup></ap:Topic>";
    const fs::path map =
        WriteMap("split.mmap", {{"bin/one.bin", "one"}, {"bin/two.bin", "two"}, {"Document.xml", MapText(topic)}});
    ASSERT_EQ(Import(host->Document(), map), S_OK);
    CComPtr<ITask> a = TaskAt(*host, 0);
    CComBSTR ink;
    a->get_TabletData(&ink);
    EXPECT_STREQ(ink.m_str, L"AAUcA4CABA==");
    // The comment after y.txt is a node that is no file, so the group ends there and z.txt is not
    // attached, although its entry exists.
    EXPECT_EQ(Attachments(a), L"x.txt;y.txt;");
    EXPECT_TRUE(fs::is_empty(working->Path()));
}

TEST_F(MapImportTest, AttachmentNamedAsAFileInTheWorkingFolderKeepsItsName)
{
    // A file of the attachment's name already lies in the working folder. The import has to unpack
    // its own copy elsewhere, yet still attach it as report.doc.
    std::ofstream(working->Path() / "report.doc") << "someone else's";
    const std::string topics = "<ap:Topic OId=\"a\"><ap:Text PlainText=\"A\"/><ap:AttachmentGroup>"
                               "<ap:AttachmentData FileName=\"report.doc\"><cor:Uri>mmarch://bin/r.bin</cor:Uri>"
                               "</ap:AttachmentData></ap:AttachmentGroup></ap:Topic>";
    ASSERT_EQ(
        Import(host->Document(), WriteMap("report.mmap", {{"bin/r.bin", "report"}, {"Document.xml", MapText(topics)}})),
        S_OK);
    EXPECT_EQ(Attachments(TaskAt(*host, 0)), L"report.doc;");
    // Unpacking over the file would have left the entry's bytes, "report", here instead.
    EXPECT_EQ(ReadFileBytes(working->Path() / "report.doc"), "someone else's");
}

} // namespace
} // namespace rux::mapferry::tests

// Reading documents written by hand: what the reader accepts, what it mends
// and what it refuses, with the project cleared and the reason given.

#include "adapters/xml/tests/AdapterTestSupport.h"

#include "platform/oleaut/text/OleDate.h"
#include "platform/zip/ZipWriter.h"

namespace rux::xmladapter {

namespace {

// Gives a null pointer when the project has no task with that ID, which tests use to show that a
// task was left out.
CComPtr<ITask> Task(ControlDocumentHost& host, LONG id)
{
    CComPtr<ITask> task;
    host.Tree()->GetTask(id, &task);
    return task;
}

// A null BSTR is a valid way to say an empty string, but std::wstring cannot be built from a null
// pointer.
std::wstring Text(const CComBSTR& text)
{
    return text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str);
}

LONG ResourceCount(ControlDocumentHost& host)
{
    // The -1 stays if no count is given, so a failed call differs from an empty list.
    LONG count = -1;
    host.Resources()->get_Count(&count);
    return count;
}

// A document of many reading rules at once; the text goes into the file in the encoding its declaration names.
const wchar_t* const kRulesDocument = LR"(<project name="Rules" DocumentVersion="9.9">
  <description>first</description>
  <description>second is ignored</description>
  <unknown><task id="50" name="inside an unknown element"/></unknown>
  <ResourcesPoolPath>   </ResourcesPoolPath>
  <tasks autocorrect="0">
    <task id="3" name="Tom &amp; Jerry" priority="3" start="6/3/2006.14" meeting="TRUE" complete="101" duration="-1">
      <notes>  a
b  </notes>
      <notes>second notes are ignored</notes>
      <foo><bar/></foo>
      <task id="5" name="child" priority="12" start="6/3/2006.24" meeting="true" duration-unit="9">
        <attributes name="colour" value="blue"/>
        <depend id="4"/>
        <depend id="77" type="0"/>
      </task>
    </task>
    <task id="4" name="later" priority="8" meeting="1" tablet-task="1" tablet-data="AAUcA4CABA==" color="#00ff00"/>
  </tasks>
  <resources>
    <resource id="10" name="Anna"/>
    <attributes name="after" value="applies to Anna"/>
    <resource id="11" name="Ben" cost="12abc" load="x"/>
    <resource id="12" name="ANNA" cost="99"/>
  </resources>
  <allocations>
    <allocation task-id="5" resource-id="10" load="-4"/>
    <allocation task-id="4" resource-id="99" load="50"/>
    <allocation task-id="4" resource-id="11" load="30"/>
    <allocation task-id="4" resource-id="12" load="40"/>
  </allocations>
</project>
)";

// The expected text with "%f" replaced by the file's path.
std::wstring WithFile(std::wstring text, const std::wstring& file)
{
    // Only the first "%f" is replaced, and a text without one comes back unchanged.
    if (const std::size_t at = text.find(L"%f"); at != std::wstring::npos)
        text.replace(at, 2, file);
    return text;
}

// Every link of the project as "source->dependent", in task order.
std::wstring LinkList(ControlDocumentHost& host)
{
    std::wstring list;
    CComPtr<IEnumTasks> tasks;
    LONG count = 0;
    host.Tree()->EnumTasks(&tasks);
    tasks->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        CComPtr<ITaskDependencies> successors;
        LONG id = 0, links = 0;
        tasks->Item(index, &task);
        task->get_ID(&id);
        // Asking each task for its successors alone lists a link once, from its source; asking for
        // predecessors too would give it twice.
        task->get_Successors(&successors);
        successors->get_Count(&links);
        for (LONG item = 0; item < links; ++item) {
            CComPtr<ITaskDependency> link;
            CComPtr<ITask> dependent;
            LONG dependentId = 0;
            successors->Item(item, &link);
            link->get_PairTask(&dependent);
            dependent->get_ID(&dependentId);
            // Entries are parted by one blank with none at the start, so links from 1 to 2 and
            // from 2 to 3 give "1->2 2->3".
            list += (list.empty() ? L"" : L" ") + std::to_wstring(id) + L"->" + std::to_wstring(dependentId);
        }
    }
    return list;
}

} // namespace

// The parameter is true for a UTF-16 file and false for a UTF-8 one.
class DocumentReaderTest : public AdapterTest, public ::testing::WithParamInterface<bool> {};

// Opens one document that breaks many rules at once and checks what each value became. The
// document must open with S_OK in both encodings and give the same project.
TEST_P(DocumentReaderTest, ReadsByTheRulesInEitherEncoding)
{
    const bool utf16 = GetParam();
    const std::wstring declaration = utf16 ? L"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n"
                                           : L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::wstring text = declaration + kRulesDocument;
    // The UTF-8 form narrows each character to one byte, which is right only while the rules
    // document is plain ASCII. A character beyond that would need real encoding here.
    WriteBytes(folder / "rules.xml", utf16 ? Utf16Document(text) : std::string(text.begin(), text.end()));
    ASSERT_EQ(host->Open(PathText("rules.xml")), S_OK) << TakeErrorText();

    CComBSTR version, description;
    host->Document()->get_DocumentVersion(&version);
    EXPECT_EQ(Text(version), L"9.9");
    CComPtr<IDocumentProperties> properties;
    host->Document()->get_Properties(&properties);
    properties->get_Description(&description);
    EXPECT_EQ(Text(description), L"first");
    // The two roots are tasks 3 and 4. Task 5 lies inside task 3, and task 50 is skipped along
    // with the unknown element around it.
    EXPECT_EQ(RootCount(*host), 2) << "the task inside the unknown element is not read";

    CComPtr<ITask> tom = Task(*host, 3), child = Task(*host, 5), later = Task(*host, 4);
    ASSERT_TRUE(tom && child && later);
    CComBSTR name, notes;
    tom->get_Name(&name);
    tom->get_Notes(&notes);
    EXPECT_EQ(Text(name), L"Tom & Jerry");
    // Blanks around the notes are trimmed, and the single line feed inside them comes back as
    // carriage return and line feed.
    EXPECT_EQ(Text(notes), L"a\r\nb");
    // The out variables in this test start from a value other than the expected one, so a getter
    // that writes nothing cannot pass.
    RuxPriority priority = prNone;
    tom->get_Priority(&priority);
    // The file counts priorities from 0 and the model's names count from 1: 3 is read as pr4 and 8
    // as pr9, while 12 lies beyond the last.
    EXPECT_EQ(priority, pr4);
    child->get_Priority(&priority);
    EXPECT_EQ(priority, prNone) << "a priority outside the nine is none";
    later->get_Priority(&priority);
    EXPECT_EQ(priority, pr9);
    VARIANT_BOOL milestone = VARIANT_TRUE;
    tom->get_IsMilestone(&milestone);
    EXPECT_EQ(milestone, VARIANT_FALSE) << "TRUE in capitals is no flag";
    later->get_IsMilestone(&milestone);
    EXPECT_EQ(milestone, VARIANT_TRUE);
    LONG complete = -1;
    tom->get_PercentComplete(&complete);
    // A percentage of 101 is not cut down to 100 but replaced by 0.
    EXPECT_EQ(complete, 0);
    double duration = 0;
    tom->get_Duration(&duration);
    // The negative duration is replaced by the default of 1.
    EXPECT_EQ(duration, 1);
    RuxDurationUnit unit = duHour;
    child->get_DurationUnit(&unit);
    // Unit 9 is not known, so the task falls back to days.
    EXPECT_EQ(unit, duDay);
    DATE start = 0;
    // The text "6/3/2006.14" is day, month and year with the hour after the dot. 6 March 2006 is
    // day 38782 as an OLE date, so the expected 38783 is the day after it.
    tom->get_StartDate(&start);
    // Hour 14 lies past the eight working hours of that Monday: the task starts with Tuesday's work.
    EXPECT_NEAR(start, 38783, 1e-9);
    child->get_StartDate(&start);
    // Hour 24 is refused and the default date used: today, or the next working day the calendar moves it to.
    EXPECT_GE(start, LocalTodayAsOleDate());
    // On a Saturday the next working day is Monday, two days on, which the bound of three days
    // still allows.
    EXPECT_LT(start, LocalTodayAsOleDate() + 3);
    CComPtr<IAttributes> attributes;
    CComBSTR colour;
    child->get_Attributes(&attributes);
    attributes->GetAttribute(CComBSTR(L"colour"), &colour);
    EXPECT_EQ(Text(colour), L"blue");
    VARIANT_BOOL bitmapped = VARIANT_FALSE;
    later->get_BitmappedTask(&bitmapped);
    EXPECT_EQ(bitmapped, VARIANT_TRUE);
    CComPtr<ITaskAppearance> appearance;
    LONG color = 0;
    later->get_Appearance(&appearance);
    appearance->get_Color(&color);
    EXPECT_EQ(color, 0x00FF00);

    // The link to a later task is made; the one to a task the file does not hold is left out.
    CComPtr<ITaskDependencies> successors;
    LONG links = 0;
    child->get_Successors(&successors);
    successors->get_Count(&links);
    EXPECT_EQ(links, 1);
    CComPtr<ITaskDependency> link;
    RuxDependencyType type = dtStartToStart;
    ASSERT_EQ(successors->ItemByTaskID(4, &link), S_OK);
    link->get_Type(&type);
    EXPECT_EQ(type, dtFinishToStart) << "a link without a type is finish-to-start";

    // The file lists three resources, but "ANNA" is matched with "Anna", so only two are made.
    EXPECT_EQ(ResourceCount(*host), 2) << "a resource whose name is already there, in any case, is reused";
    CComPtr<IResource> anna, ben;
    host->Resources()->ItemByName(CComBSTR(L"Anna"), &anna);
    host->Resources()->ItemByName(CComBSTR(L"Ben"), &ben);
    ASSERT_TRUE(anna && ben);
    LONG annaId = 0;
    anna->get_ID(&annaId);
    double annaCost = -1;
    anna->get_Cost(&annaCost);
    // The second entry's cost of 99 is not taken over; Anna was listed without a cost and keeps 0.
    EXPECT_EQ(annaCost, 0) << "a reused resource is left as it is";
    CComPtr<IAttributes> annaAttributes;
    // The attribute stands after Anna's closed element, not inside it, and goes to the resource
    // read last before it.
    CComBSTR after;
    anna->get_Attributes(&annaAttributes);
    annaAttributes->GetAttribute(CComBSTR(L"after"), &after);
    EXPECT_EQ(Text(after), L"applies to Anna");
    double cost = -1;
    LONG load = -1;
    ben->get_Cost(&cost);
    ben->get_Load(&load);
    // Reading a number stops at the first character that does not fit, so "12abc" gives 12, while
    // "x" has no digits and gives 0.
    EXPECT_EQ(cost, 12);
    EXPECT_EQ(load, 0);

    // A negative load is 100; the allocation of a resource the file does not list is left out.
    CComPtr<ITaskResources> assigned;
    CComPtr<ITaskResource> assignment;
    LONG units = 0, count = 0;
    child->get_Resources(&assigned);
    ASSERT_EQ(assigned->Item(0, &assignment), S_OK);
    assignment->get_Units(&units);
    EXPECT_EQ(units, 100);
    // Both smart pointers are emptied before they are used again, as an out parameter writes over
    // the raw pointer and the held reference would be lost.
    assigned.Release();
    later->get_Resources(&assigned);
    assigned->get_Count(&count);
    // Three allocations name task 4, but resource 99 is not listed, so those of resources 11 and
    // 12 remain.
    EXPECT_EQ(count, 2);
    assignment.Release();
    // The file gives this allocation to resource 12. As that entry was matched with Anna, the
    // reader has to translate the file's ID to Anna's, and the load of 40 is found there.
    ASSERT_EQ(assigned->ItemByID(annaId, &assignment), S_OK) << "the reused resource's allocations go to it";
    assignment->get_Units(&units);
    EXPECT_EQ(units, 40);
}

// The generator names the cases Utf8 and Utf16 in the test output instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Encodings, DocumentReaderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Utf16" : "Utf8"; });

// Opens one broken document after another on the same host. Each must fail with its own reason,
// leave the project empty and leave the adapter's file name as it was.
TEST_F(AdapterTest, RefusesDamagedDocumentsAndClearsTheProject)
{
    // Cases without bytes are not written to disk: two of them name files that do not exist, and
    // "folder.rux3" is made as a folder before the loop.
    const struct {
        const char* file;
        std::string bytes;
        const wchar_t* error; // the start of the error text; empty when none is given
    } cases[] = {
        {"not-a-zip.rux3", "PK\x03\x04 but nothing of an archive",
         L"Could not open \"%f\": the document package is damaged (it is not a zip archive)."},
        {"text.rux3", "<project/>",
         L"Could not open \"%f\": the document package is damaged (it is not a zip archive)."},
        {"truncated.xml", "<project><tasks><task id=\"1\">", L"Failed to load document.\n"},
        {"mismatched.xml", "<project>\n  <tasks></project>", L"Failed to load document.\n"},
        {"no-id.xml", "<project><tasks><task name=\"x\"/></tasks></project>", L"Missing task ID\n"},
        {"letters.xml", "<project><tasks><task id=\"abc\"/></tasks></project>", L"Invalid task ID\n"},
        {"zero.xml", "<project><tasks><task id=\"0\"/></tasks></project>", L"Invalid task ID\n"},
        {"depend.xml", "<project><tasks><task id=\"1\"><depend id=\"-3\"/></task></tasks></project>",
         L"Invalid task ID\n"},
        {"resource.xml", "<project><resources><resource name=\"x\"/></resources></project>", L"Missing resource ID\n"},
        {"allocation.xml",
         "<project><allocations><allocation task-id=\"1\" resource-id=\"q\"/></allocations></project>",
         L"Invalid resource ID\n"},
        {"missing.xml", "", L"Could not open \"%f\": there is no such file or folder."},
        {"missing.rux3", "", L"Could not open \"%f\": there is no such file or folder."},
        {"folder.rux3", "", L"Could not open \"%f\": it is a folder."},
        {"no-project.xml", "<?xml version=\"1.0\"?><plan><tasks><task id=\"1\"/></tasks></plan>",
         L"Failed to load document.\nIt has no project element."},
    };
    std::filesystem::create_directory(folder / "folder.rux3");
    // A zip archive without the document entry.
    {
        rux::zip::ZipWriter zip;
        ASSERT_TRUE(zip.Create(folder / "empty.rux3"));
        const std::string other = "other";
        // The archive itself is sound and holds one unrelated entry, so opening it gets past the
        // zip check and fails only for want of Document.xml.
        ASSERT_TRUE(zip.AddEntry("grid.ss7", std::span(reinterpret_cast<const std::uint8_t*>(other.data()), 5)));
        ASSERT_TRUE(zip.Commit());
    }
    // A successful save gives the adapter a file name, which each failed open below must leave in
    // place. The project is still empty at this point.
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText("good.rux3"))), S_OK);
    for (const auto& c : cases) {
        if (!c.bytes.empty())
            WriteBytes(folder / c.file, c.bytes);
        EXPECT_EQ(host->Open(PathText(c.file)), E_FAIL) << c.file;
        // Taking the text also clears it from the thread, so no case can pass on the message of
        // the one before.
        const std::wstring error = TakeErrorText();
        // Only the start is compared, since a text such as "Failed to load document." may go on
        // with the parser's own words. A search backwards from position 0 can match nowhere but at
        // the start.
        if (std::wstring(c.error).empty())
            EXPECT_EQ(error, L"") << c.file;
        else
            EXPECT_EQ(error.rfind(WithFile(c.error, PathText(c.file)), 0), 0u)
                << c.file << ": " << std::string(error.begin(), error.end());
        CComBSTR fileName;
        host->Adapter()->get_FileName(&fileName);
        EXPECT_EQ(Text(fileName), PathText("good.rux3")) << c.file;
        // In "truncated.xml", for example, task 1 has been opened before the text breaks off, so a
        // count of 0 shows that it was taken out again.
        EXPECT_EQ(RootCount(*host), 0) << c.file << ": what was read before the failure is discarded";
    }
    EXPECT_EQ(host->Adapter()->FileOpen(0, CComBSTR(PathText("empty.rux3"))), E_FAIL);
    EXPECT_EQ(TakeErrorText(), L"Could not open \"" + PathText("empty.rux3") +
                                   L"\": the document package is damaged (the part Document.xml is missing).");

    // A parse error names the parser's line and column.
    ASSERT_EQ(host->Adapter()->FileOpen(0, CComBSTR(PathText("mismatched.xml"))), E_FAIL);
    const std::wstring error = TakeErrorText();
    EXPECT_NE(error.find(L"(Line 2, Col. "), std::wstring::npos) << std::string(error.begin(), error.end());
}

TEST_F(AdapterTest, ProjectAttributesAreReadAsSheetInformation)
{
    CComPtr<IGrid> sheet;
    ASSERT_EQ(host->Grids()->Add(CComBSTR(L"Costs"), &sheet), S_OK);
    LONG number = 0;
    CComPtr<IGrid> byNumber;
    // Looks for the number of a sheet by trying 1, 2 and so on until one is found. The counter is
    // raised once more before the loop ends: if sheet 1 is found, number is 2, which is why 1 is
    // taken off below.
    for (number = 1; number < 10 && !byNumber; ++number)
        host->Grids()->Item(number, &byNumber);
    ASSERT_TRUE(byNumber);
    const std::string sheetNumber = std::to_string(number - 1);
    // For sheet 1 the value is "1,1,2,,1,4,5,99,7,7,1,8". The groups 1,1,2 and 1,4,5 are kept
    // without their sheet number, the empty item between them is not counted, 99 is no sheet, and
    // 1,8 lacks its row.
    const std::string document = "<project>"
                                 "<attributes name=\"Formulas\" value=\"" +
                                 sheetNumber + ",1,2,," + sheetNumber + ",4,5,99,7,7," + sheetNumber +
                                 ",8\"/>"
                                 "<attributes name=\"Tallyup\" value=\"" +
                                 sheetNumber +
                                 ",42\"/>"
                                 "<attributes name=\"Ignored\" value=\"\"/>"
                                 "</project>";
    WriteBytes(folder / "legacy.xml", document);
    ASSERT_EQ(host->Adapter()->FileOpen(0, CComBSTR(PathText("legacy.xml"))), S_OK) << TakeErrorText();
    CComPtr<IAttributes> attributes;
    ASSERT_EQ(byNumber->get_Attributes(&attributes), S_OK);
    CComBSTR formulas, progId;
    attributes->GetAttribute(CComBSTR(L"Formulas"), &formulas);
    attributes->GetAttribute(CComBSTR(L"ProgID"), &progId);
    // Groups of sheet, column and row; a missing sheet is passed over and an incomplete group ends the list.
    EXPECT_EQ(Text(formulas), L"1,2,4,5");
    // Here the attribute's name, not its value, becomes the sheet's ProgID; the first number in
    // the value says which sheet it belongs to.
    EXPECT_EQ(Text(progId), L"Tallyup");
    CComPtr<IAttributes> projectAttributes;
    LONG count = -1;
    host->Tree()->get_Attributes(&projectAttributes);
    projectAttributes->get_Count(&count);
    EXPECT_EQ(count, 0) << "they are not the project's own attributes";
}

} // namespace rux::xmladapter

namespace rux::xmladapter {

// Opens documents that are well formed but hold links, tasks or values that cannot be taken.
// Opening still succeeds, the rest is loaded, and the thread's error text tells what was changed.
TEST_F(AdapterTest, WhatTheModelRefusesIsLeftOutAndTheRestLoads)
{
    // Links are made in the document's order, so the one that closes a circle is refused: of 1->2,
    // 2->3 and 3->1 only the last falls. Between a summary task and its subtask both directions
    // are refused. In the case of the repeated ID, the second task 1 goes together with its
    // subtask 3, which leaves two tasks, and the link from 2 reaches the first one. The notice
    // names at most five refused links and ends with dots for a sixth.
    const struct {
        const char* name;
        std::string tasks;     // the tasks element's content
        const wchar_t* links;  // the links that were made
        LONG taskCount;        // tasks in the project
        const wchar_t* notice; // what the user is told, after its first line; empty when nothing
    } cases[] = {
        {"self link", R"(<task id="1"><depend id="1"/><depend id="2"/></task><task id="2"/>)", L"1->2", 2,
         L"1 dependency link(s) left out, as they would link a task to itself, to its summary task or in a circle: "
         L"1->1.\n"},
        {"cycle of two", R"(<task id="1"><depend id="2"/></task><task id="2"><depend id="1"/></task>)", L"1->2", 2,
         L"1 dependency link(s) left out, as they would link a task to itself, to its summary task or in a circle: "
         L"2->1.\n"},
        {"cycle of three",
         R"(<task id="1"><depend id="2"/></task><task id="2"><depend id="3"/></task><task id="3"><depend id="1"/></task>)",
         L"1->2 2->3", 3,
         L"1 dependency link(s) left out, as they would link a task to itself, to its summary task or in a circle: "
         L"3->1.\n"},
        {"child and parent",
         R"(<task id="1"><depend id="2"/><task id="2"><depend id="1"/></task></task><task id="3"/>)", L"", 3,
         L"2 dependency link(s) left out, as they would link a task to itself, to its summary task or in a circle: "
         L"1->2, 2->1.\n"},
        {"repeated id",
         R"(<task id="1" name="first"/><task id="1" name="second"><task id="3"/></task><task id="2"><depend id="1"/></task>)",
         L"2->1", 2, L"1 task(s) left out, with their subtasks, as another task has the same ID: 1.\n"},
        {"many refused",
         R"(<task id="1"><depend id="1"/></task><task id="2"><depend id="2"/></task><task id="3"><depend id="3"/></task>)"
         R"(<task id="4"><depend id="4"/></task><task id="5"><depend id="5"/></task><task id="6"><depend id="6"/></task>)",
         L"", 6,
         L"6 dependency link(s) left out, as they would link a task to itself, to its summary task or in a circle: "
         L"1->1, 2->2, 3->3, 4->4, 5->5, ....\n"},
        {"bad dates and durations",
         R"(<task id="1" start="soon" duration="-2" duration-unit="9"/><task id="2" start="" duration="x"/>)"
         R"(<task id="3" start="6/3/2006.14" duration="2" duration-unit="1"/>)",
         L"", 3,
         L"5 value(s) could not be read or were out of range (dates, durations, loads) and were replaced by "
         L"defaults.\n"},
        {"sound document", R"(<task id="1"><depend id="2"/></task><task id="2"/>)", L"1->2", 2, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes over the same file and opens it on the same host, so the counts also
        // show that nothing of the former project stays.
        WriteBytes(folder / "links.xml", "<project><tasks>" + c.tasks + "</tasks></project>");
        ASSERT_EQ(host->Open(PathText("links.xml")), S_OK);
        // Read straight after opening, before further calls on the model can replace the thread's
        // error object.
        const std::wstring notice = TakeErrorText();
        EXPECT_EQ(LinkList(*host), c.links);
        CComPtr<IEnumTasks> tasks;
        LONG count = 0;
        // The enumeration covers tasks of all levels, not only the roots: the case of child and
        // parent has two roots but three tasks.
        host->Tree()->EnumTasks(&tasks);
        tasks->get_Count(&count);
        EXPECT_EQ(count, c.taskCount);
        if (std::wstring(c.notice).empty()) {
            EXPECT_EQ(notice, L"");
        } else {
            // The whole text is compared here, so an additional remark would fail the test as well
            // as a missing one.
            EXPECT_EQ(notice, L"The document was opened with these changes:\n" + std::wstring(c.notice));
        }
    }
    // What was left out and what was replaced, of tasks and of resources, make one report.
    WriteBytes(folder / "both.xml",
               R"(<project><tasks><task id="1" start="soon"><depend id="1"/></task><task id="2"/></tasks>)"
               R"(<resources><resource id="1" name="A" load="-5"/></resources>)"
               R"(<allocations><allocation task-id="2" resource-id="1" load="20000"/></allocations></project>)");
    // The three replaced values are the start "soon", the resource's load of -5 and the
    // allocation's load of 20000. The link of task 1 to itself is reported on its own line before
    // them.
    ASSERT_EQ(host->Open(PathText("both.xml")), S_OK);
    EXPECT_EQ(
        TakeErrorText(),
        L"The document was opened with these changes:\n"
        L"1 dependency link(s) left out, as they would link a task to itself, to its summary task or in a circle: "
        L"1->1.\n3 value(s) could not be read or were out of range (dates, durations, loads) and were replaced "
        L"by defaults.\n");

    // The task first given its ID keeps it; the one after it is left out with its subtasks.
    WriteBytes(folder / "repeated.xml",
               R"(<project><tasks><task id="1" name="first"/><task id="1" name="second"><task id="3"/></task>)"
               R"(</tasks></project>)");
    ASSERT_EQ(host->Open(PathText("repeated.xml")), S_OK);
    CComBSTR name;
    Task(*host, 1)->get_Name(&name);
    EXPECT_EQ(Text(name), L"first");
    // Task 3 has an ID of its own that nothing else uses; it is missing only because the task
    // around it was left out.
    EXPECT_FALSE(Task(*host, 3));
}

} // namespace rux::xmladapter

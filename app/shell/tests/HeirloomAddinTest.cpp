// The version-1 import add-in in the program: created by its ProgID from the
// module registered into the test's registry, connected to the program, and its
// Import/Export command run on hand-written ".ruxg" files through the file dialog.

#include "app/shell/tests/ShellFixture.h"

#include "interfaces/Heirloom/HeirloomLib.h"
#include "interfaces/RuxExtensibility/RuxExtensibility.h"
#include "platform/com/activation/Activation.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/tests/CalendarDay.h"

#include <fstream>

namespace rux::shell::testing {
namespace {

using rux::test::CalendarDay;

std::wstring Text(const CComBSTR& text)
{
    return text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str);
}

class HeirloomAddinTest : public ShellTest {
protected:
    static void SetUpTestSuite()
    {
        ShellTest::SetUpTestSuite();
        RegisterModule("Heirloom.so");
    }

    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_EQ(Central().QueryInterface(IApplication::iid, reinterpret_cast<void**>(&program)), S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_ImportOldRuxG, nullptr, CLSCTX_INPROC_SERVER, _IDTExtensibility2::iid,
                                   reinterpret_cast<void**>(&addin)),
                  S_OK);
        SAFEARRAY* custom = nullptr;
        ASSERT_EQ(addin->OnConnection(program, ext_cm_Startup, addin, &custom), S_OK);
        ASSERT_EQ(Central().Commands().size(), 1u);
    }

    void TearDown() override
    {
        SAFEARRAY* custom = nullptr;
        if (addin)
            addin->OnDisconnection(ext_dm_HostShutdown, &custom);
        addin.Release();
        program.Release();
        ShellTest::TearDown();
    }

    std::filesystem::path Write(const std::string& name, const std::string& content)
    {
        const std::filesystem::path file = TempFile(name);
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    // Runs the command on the file as the user does: the menu command, then the file dialog.
    HRESULT Import(const std::filesystem::path& file)
    {
        dialogs.files.push_back(file.wstring());
        SetErrorInfo(0, nullptr);
        return Central().Commands().front()->FireClick();
    }

    // The thread's error information: its source and description; empty when there is none.
    std::pair<std::wstring, std::wstring> TakeError()
    {
        CComPtr<IErrorInfo> error;
        if (GetErrorInfo(0, &error) != S_OK || !error)
            return {};
        CComBSTR source;
        CComBSTR description;
        GUID guid{};
        error->GetSource(&source);
        error->GetDescription(&description);
        error->GetGUID(&guid);
        EXPECT_EQ(guid, _IDTExtensibility2::iid);
        return {Text(source), Text(description)};
    }

    CComPtr<IResource> ResourceNamed(const wchar_t* name)
    {
        CComPtr<IResources> resources;
        CComPtr<IResource> resource;
        Central().get_Resources(&resources);
        resources->ItemByName(CComBSTR(name), &resource);
        return resource;
    }

    LONG ResourceCount()
    {
        CComPtr<IResources> resources;
        LONG count = -1;
        Central().get_Resources(&resources);
        resources->get_Count(&count);
        return count;
    }

    CComPtr<IApplication> program;
    CComPtr<_IDTExtensibility2> addin;
};

const char* const kProject = R"(<?xml version="1.0"?>
<project name="Office move" document-guid="{0B5D1C2E-7A44-4C55-9E0B-4D4C1E2A9F10}">
  <description>
    First line
    second line
  </description>
  <description>ignored</description>
  <TaskColsVector><column width="5"/></TaskColsVector>
  <unknown><task id="99" name="never read"/></unknown>
  <tasks autocorrect="false">
    <task id="3" name="Pack" priority="0" complete="40"
          meeting="false" color="#FF0000" link="http://example.org/pack" userprop2="crates">
      <notes>Tom &amp; Jerry
  pack the books</notes>
      <notes>a second note is skipped</notes>
      <depend id="7" type="3"/>
      <depend id="8" type="9"/>
      <attributes name="Site" value="North"/>
      <task id="4" name="Label boxes" start="30.2.2004" meeting="1"/>
    </task>
    <task id="7" name="Move" priority="x" start="5.3.2004.2" duration="2.5" duration-unit="2"/>
    <task id="8" name="Unpack" priority="4"/>
  </tasks>
  <resources>
    <attributes name="Stray" value="no resource yet"/>
    <resource id="1" name="ALICE" cost="99" load="10"/>
    <resource id="2" name="Bob" unit="hour" cost="12.5" email="bob@example.org" userfield1="night"/>
    <attributes name="Shift" value="late"/>
    <resource id="3" name="Carol"/>
  </resources>
  <allocations>
    <allocation task-id="4" resource-id="1" load="50"/>
    <allocation task-id="7" resource-id="2" load="-5"/>
  </allocations>
</project>
)";

TEST_F(HeirloomAddinTest, TheCommandSitsOnTheImportExportMenuWhileConnected)
{
    const AddinCommand& command = *Central().Commands().front();
    EXPECT_EQ(command.Place(), gpImportExportMenu);
    EXPECT_FALSE(command.Name().empty());
    EXPECT_NE(command.ToolTip(), command.Name());
    EXPECT_TRUE(Frame().Window().QueryCommand(static_cast<UINT>(command.Id())).enabled);
    // A cancelled file dialog changes nothing and is no failure.
    const LONG tasks = TaskCount();
    EXPECT_EQ(Central().Commands().front()->FireClick(), S_OK);
    EXPECT_EQ(TaskCount(), tasks);
    ASSERT_EQ(dialogs.fileFilters.size(), 1u);
    EXPECT_NE(dialogs.fileFilters.front().find(L"*.ruxg"), std::wstring::npos);

    SAFEARRAY* custom = nullptr;
    ASSERT_EQ(addin->OnDisconnection(ext_dm_UserClosed, &custom), S_OK);
    EXPECT_TRUE(Central().Commands().empty());
    addin.Release();
}

TEST_F(HeirloomAddinTest, ImportsAVersionOneDocumentAfterTheOpenTasks)
{
    CComPtr<ITaskTree> tree;
    ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
    CComPtr<ITask> existing;
    ASSERT_EQ(tree->AddTask(0, -1, CComBSTR(L"Already there"), &existing), S_OK);
    CComPtr<IResources> resources;
    Central().get_Resources(&resources);
    CComPtr<IResource> alice;
    ASSERT_EQ(resources->Add(CComBSTR(L"Alice"), &alice), S_OK);
    alice->put_Cost(7);

    ASSERT_EQ(Import(Write("office.ruxg", kProject)), S_OK) << TakeError().second;

    // Appended after the root task that was there, the nesting kept, unknown elements skipped.
    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    LONG rootCount = 0;
    roots->get_Count(&rootCount);
    ASSERT_EQ(rootCount, 4);
    EXPECT_EQ(TaskCount(), 5);
    EXPECT_FALSE(TaskNamed(L"never read"));
    CComPtr<ITask> pack = TaskNamed(L"Pack");
    CComPtr<ITask> label = TaskNamed(L"Label boxes");
    CComPtr<ITask> move = TaskNamed(L"Move");
    CComPtr<ITask> unpack = TaskNamed(L"Unpack");
    ASSERT_TRUE(pack && label && move && unpack);
    CComPtr<ITask> parent;
    label->get_ParentTask(&parent);
    EXPECT_EQ(parent.p, pack.p);

    // Values as the format reads them: priority n is n + 1, a date with eighths of a day.
    RuxPriority priority{};
    pack->get_Priority(&priority);
    EXPECT_EQ(priority, pr1);
    move->get_Priority(&priority);
    EXPECT_EQ(priority, prNone) << "a priority that is no number keeps the default";
    unpack->get_Priority(&priority);
    EXPECT_EQ(priority, pr5);
    DATE start = 0;
    move->get_StartDate(&start);
    EXPECT_DOUBLE_EQ(start, CalendarDay(2004, 3, 5) + 0.25) << "two eighths: six hours, within the day's working time";
    label->get_StartDate(&start);
    EXPECT_NE(start, CalendarDay(2004, 3, 1)) << "30.2.2004 is refused";
    EXPECT_EQ(std::floor(start), start) << "the task starts today at midnight";
    RuxDurationUnit unit{};
    move->get_DurationUnit(&unit);
    EXPECT_EQ(unit, duWeek);
    LONG complete = 0;
    pack->get_PercentComplete(&complete);
    EXPECT_EQ(complete, 40);
    VARIANT_BOOL milestone = VARIANT_FALSE;
    label->get_IsMilestone(&milestone);
    EXPECT_EQ(milestone, VARIANT_TRUE);
    CComBSTR notes;
    pack->get_Notes(&notes);
    EXPECT_EQ(Text(notes), L"Tom & Jerry\r\n  pack the books");
    CComBSTR link;
    pack->get_Link(&link);
    EXPECT_EQ(Text(link), L"http://example.org/pack");
    CComBSTR property;
    pack->get_UserProperty(1, &property);
    EXPECT_EQ(Text(property), L"crates");

    // Links made once the whole file is read: to a later task, an unknown type as finish to start.
    CComPtr<ITaskDependencies> successors;
    pack->get_Successors(&successors);
    LONG moveId = 0;
    LONG unpackId = 0;
    move->get_ID(&moveId);
    unpack->get_ID(&unpackId);
    CComPtr<ITaskDependency> toMove;
    CComPtr<ITaskDependency> toUnpack;
    ASSERT_EQ(successors->ItemByTaskID(moveId, &toMove), S_OK);
    ASSERT_EQ(successors->ItemByTaskID(unpackId, &toUnpack), S_OK);
    RuxDependencyType type{};
    toMove->get_Type(&type);
    EXPECT_EQ(type, dtFinishToFinish);
    toUnpack->get_Type(&type);
    EXPECT_EQ(type, dtFinishToStart);

    // Resources: "ALICE" is the Alice that was there, unchanged; new ones cost 0 and work full time by default.
    EXPECT_EQ(ResourceCount(), 3);
    double cost = 0;
    alice->get_Cost(&cost);
    EXPECT_EQ(cost, 7);
    CComPtr<IResource> bob = ResourceNamed(L"Bob");
    CComPtr<IResource> carol = ResourceNamed(L"Carol");
    ASSERT_TRUE(bob && carol);
    bob->get_Cost(&cost);
    EXPECT_EQ(cost, 12) << "the leading number of 12.5";
    LONG load = 0;
    bob->get_Load(&load);
    EXPECT_EQ(load, 100);
    carol->get_Cost(&cost);
    EXPECT_EQ(cost, 0);
    carol->get_Load(&load);
    EXPECT_EQ(load, 100);
    CComPtr<IAttributes> bobAttributes;
    bob->get_Attributes(&bobAttributes);
    CComBSTR shift;
    bobAttributes->GetAttribute(CComBSTR(L"Shift"), &shift);
    EXPECT_EQ(Text(shift), L"late");

    // Assignments to the resource found by name; a negative load is full time.
    LONG aliceId = 0;
    alice->get_ID(&aliceId);
    CComPtr<ITaskResources> labelResources;
    label->get_Resources(&labelResources);
    CComPtr<ITaskResource> labelAlice;
    ASSERT_EQ(labelResources->ItemByID(aliceId, &labelAlice), S_OK);
    LONG units = 0;
    labelAlice->get_Units(&units);
    EXPECT_EQ(units, 50);
    LONG bobId = 0;
    bob->get_ID(&bobId);
    CComPtr<ITaskResources> moveResources;
    move->get_Resources(&moveResources);
    CComPtr<ITaskResource> moveBob;
    ASSERT_EQ(moveResources->ItemByID(bobId, &moveBob), S_OK);
    moveBob->get_Units(&units);
    EXPECT_EQ(units, 100);

    // The document's name, GUID and first description; the whole import one undo step.
    CComPtr<IDocumentData> document;
    program->get_DocumentData(&document);
    CComPtr<IDocumentProperties> properties;
    document->get_Properties(&properties);
    CComBSTR name;
    CComBSTR description;
    properties->get_Name(&name);
    properties->get_Description(&description);
    EXPECT_EQ(Text(name), L"Office move");
    EXPECT_EQ(Text(description), L"First line\r\n    second line");
    CComBSTR guid;
    tree->get_GUID(&guid);
    EXPECT_EQ(Text(guid), L"{0B5D1C2E-7A44-4C55-9E0B-4D4C1E2A9F10}");
    EXPECT_GE(UndoSteps(), 1);
    Chart()->Undo(1);
    EXPECT_EQ(TaskCount(), 1);
}

TEST_F(HeirloomAddinTest, RefusedElementsStopTheImportWithWhereAndWhy)
{
    struct Case {
        const char* element;
        const wchar_t* why; // null: the parser's own message
        LONG added;         // tasks read before the refusal
    };
    const Case cases[] = {
        {R"(<tasks><task id="0" name="Zero"/></tasks>)", L"Invalid task ID\n", 1},
        {R"(<tasks><task name="No id"/></tasks>)", L"Missing task ID\n", 1},
        {R"(<tasks><task id="2"><depend id="x"/></task></tasks>)", L"Invalid task ID\n", 2},
        {R"(<resources><resource id="-1" name="R"/></resources>)", L"Invalid resource ID\n", 1},
        {R"(<resources><resource name="R"/></resources>)", L"Missing resource ID\n", 1},
        {R"(<allocations><allocation task-id="1"/></allocations>)", L"Missing resource ID\n", 1},
        {R"(<tasks><task id="5" name="Open" </tasks>)", nullptr, 1},
    };
    int index = 0;
    for (const Case& row : cases) {
        const std::string content =
            std::string("<project>\n<tasks><task id=\"1\" name=\"Kept\"/></tasks>\n") + row.element + "\n</project>\n";
        const LONG tasks = TaskCount();
        EXPECT_EQ(Import(Write("bad" + std::to_string(index++) + ".ruxg", content)), E_FAIL) << row.element;
        const auto [source, description] = TakeError();
        EXPECT_EQ(source, L"RuxXmlAdapter") << row.element;
        const std::wstring start = L"Failed to load document.\n";
        EXPECT_EQ(description.substr(0, start.size()), start) << row.element;
        if (row.why != nullptr) {
            EXPECT_EQ(description.substr(start.size(), std::wcslen(row.why)), row.why) << row.element;
        }
        EXPECT_NE(description.find(L"(Line 3, Col. "), std::wstring::npos) << description;
        // What was read before the refusal stays.
        EXPECT_EQ(TaskCount(), tasks + row.added) << row.element;
    }
}

// A link the model refuses (here the second of a cycle) stops the import at the file's end, naming the link.
TEST_F(HeirloomAddinTest, ARefusedLinkIsNamedInTheMessage)
{
    const std::string content = "<project>\n<tasks><task id=\"2\" name=\"A\"><depend id=\"3\"/></task>"
                                "<task id=\"3\" name=\"B\"><depend id=\"2\"/></task></tasks>\n</project>\n";
    EXPECT_EQ(Import(Write("cycle.ruxg", content)), E_FAIL);
    const auto [source, description] = TakeError();
    const std::wstring start = L"Failed to load document.\nThe link from task ";
    EXPECT_EQ(description.substr(0, start.size()), start) << description;
    EXPECT_NE(description.find(L"was refused"), std::wstring::npos) << description;
    EXPECT_NE(description.find(L"(Line "), std::wstring::npos) << description;
}

TEST_F(HeirloomAddinTest, FilesThatImportNothingAndFilesOnlyRead)
{
    const LONG tasks = TaskCount();
    // Another top element: nothing, and no failure.
    EXPECT_EQ(Import(Write("other.ruxg", "<document><tasks><task id=\"1\" name=\"T\"/></tasks></document>")), S_OK);
    EXPECT_EQ(TaskCount(), tasks);
    // A file that cannot be opened: a failure without error information, the document untouched.
    EXPECT_EQ(Import(TempFile("missing.ruxg")), E_FAIL);
    EXPECT_EQ(TakeError().second, L"");
    EXPECT_EQ(TaskCount(), tasks);
    // A read-only file is only read.
    const std::filesystem::path readOnly =
        Write("readonly.ruxg", "<project><tasks><task id=\"1\" name=\"Read only\"/></tasks></project>");
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    EXPECT_EQ(Import(readOnly), S_OK) << TakeError().second;
    EXPECT_TRUE(TaskNamed(L"Read only"));
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);
}

} // namespace
} // namespace rux::shell::testing

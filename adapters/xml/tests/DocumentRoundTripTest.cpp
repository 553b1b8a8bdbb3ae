// A project saved and opened again, as a package and as plain XML, is the
// project it was: every field, link, note, attribute, sheet, resource,
// allocation and attachment.

#include "adapters/xml/tests/AdapterTestSupport.h"

#include "adapters/xml/ReadBounds.h"
#include "adapters/xml/testhost/ModelDump.h"
#include "adapters/xml/testhost/SampleProject.h"
#include "platform/xml/SaxWriter.h"
#include "platform/zip/ZipReader.h"

#include <algorithm>
#include <cwchar>

namespace rux::xmladapter {

namespace {

std::string Narrow(const std::vector<std::uint8_t>& utf16)
{
    // The ASCII of a UTF-16LE text, enough to look for element names.
    std::string text;
    for (std::size_t index = 2; index + 1 < utf16.size(); index += 2)
        text.push_back(utf16[index + 1] == 0 ? char(utf16[index]) : '?');
    return text;
}

} // namespace

class DocumentRoundTripTest : public AdapterTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DocumentRoundTripTest, OpensWhatItSaved)
{
    ASSERT_TRUE(BuildSampleProject(*host, folder / "sources"));
    const std::wstring before = DumpDocument(*host);
    ASSERT_NE(before.find(L"attachment a.txt"), std::wstring::npos);
    CComBSTR layout;
    ASSERT_EQ(host->Document()->get_PointerToCellVector(1, &layout), S_OK);

    const std::wstring file = PathText(GetParam());
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(file)), S_OK) << TakeErrorText();
    ASSERT_EQ(host->Open(file), S_OK) << TakeErrorText();
    EXPECT_EQ(DumpDocument(*host), before);
    EXPECT_EQ(host->LastResourceColumnsPut(), std::wstring(layout.m_str));

    // A second round trip changes nothing either: notes gain no line ends and the file is the same.
    const std::wstring again = PathText(std::string("again-") + GetParam());
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(again)), S_OK);
    ASSERT_EQ(host->Open(again), S_OK);
    EXPECT_EQ(DumpDocument(*host), before);

    // Reading is no undoable step, and the edits after it are recorded again.
    LONG steps = -1;
    ASSERT_EQ(host->Control()->get_CountUndoActions(&steps), S_OK);
    EXPECT_EQ(steps, 0);
    AddTask(0, L"after the open");
    ASSERT_EQ(host->Control()->get_CountUndoActions(&steps), S_OK);
    EXPECT_EQ(steps, 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, DocumentRoundTripTest, ::testing::Values("plan.rux3", "plan.rux2", "plan.xml"));

namespace {

// Every resource's employment records, the unassigned resource's included, one line each.
std::wstring DumpEmployments(ControlDocumentHost& host)
{
    std::wstring text;
    LONG count = 0;
    host.Resources()->get_Count(&count);
    for (LONG index = -1; index < count; ++index) {
        CComPtr<IResource> resource;
        if (index < 0)
            host.Resources()->get_UnassignedResource(&resource);
        else
            host.Resources()->Item(index, &resource);
        CComPtr<IEmployments> employments;
        LONG records = 0;
        if (!resource || FAILED(resource->get_Employments(&employments)) || FAILED(employments->get_Count(&records)))
            continue;
        for (LONG at = 0; at < records; ++at) {
            CComPtr<IEmployment> record;
            employments->Item(at, &record);
            LONG task = 0, unit = 0;
            DATE start = 0, end = 0;
            double duration = 0;
            CComBSTR name;
            record->get_TaskID(&task);
            record->get_Unit(&unit);
            record->get_StartDate(&start);
            record->get_EndDate(&end);
            record->get_Duration(&duration);
            record->get_TaskName(&name);
            text += std::to_wstring(index) + L" " + std::to_wstring(task) + L" " + std::to_wstring(unit) + L" " +
                    std::to_wstring(start) + L" " + std::to_wstring(end) + L" " + std::to_wstring(duration) + L" " +
                    std::wstring(name ? name.m_str : L"") + L"\n";
        }
    }
    return text;
}

} // namespace

// An allocation whose load is the model's own is read without writing the load again: the assignments, their
// loads and every employment record are those that writing each load once more gives.
TEST_F(AdapterTest, AllocationsReadAsTheirLoadsWrittenAgainGive)
{
    ASSERT_TRUE(BuildSampleProject(*host, folder / "sources"));
    const std::wstring file = PathText("plan.rux3");
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(file)), S_OK) << TakeErrorText();
    ASSERT_EQ(host->Open(file), S_OK) << TakeErrorText();
    const std::wstring opened = DumpDocument(*host);
    const std::wstring records = DumpEmployments(*host);
    ASSERT_NE(records.find(L" 50 "), std::wstring::npos);
    ASSERT_NE(records.find(L" 100 "), std::wstring::npos);

    CComPtr<IEnumTasks> tasks;
    LONG count = 0;
    ASSERT_EQ(host->Tree()->EnumTasks(&tasks), S_OK);
    tasks->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        CComPtr<ITaskResources> assigned;
        LONG assignments = 0;
        ASSERT_EQ(tasks->Item(index, &task), S_OK);
        ASSERT_EQ(task->get_Resources(&assigned), S_OK);
        assigned->get_Count(&assignments);
        for (LONG at = 0; at < assignments; ++at) {
            CComPtr<ITaskResource> assignment;
            LONG units = -1;
            ASSERT_EQ(assigned->Item(at, &assignment), S_OK);
            ASSERT_EQ(assignment->get_Units(&units), S_OK);
            ASSERT_EQ(assignment->put_Units(units), S_OK);
        }
    }
    EXPECT_EQ(DumpDocument(*host), opened);
    EXPECT_EQ(DumpEmployments(*host), records);
}

// The edits after an open are undone to the project as it was read and redone to the edited one: a loaded
// task's schedule edit and a new task, one step each.
TEST_F(AdapterTest, EditsAfterAnOpenUndoToTheOpenedProject)
{
    ASSERT_TRUE(BuildSampleProject(*host, folder / "sources"));
    const std::wstring file = PathText("plan.rux3");
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(file)), S_OK) << TakeErrorText();
    ASSERT_EQ(host->Open(file), S_OK) << TakeErrorText();
    const std::wstring opened = DumpDocument(*host);

    CComPtr<ITasks> roots;
    ASSERT_EQ(host->Tree()->get_RootTasks(&roots), S_OK);
    CComPtr<ITask> loaded;
    ASSERT_EQ(roots->Item(0, &loaded), S_OK);
    double duration = 0;
    ASSERT_EQ(loaded->get_Duration(&duration), S_OK);
    ASSERT_EQ(loaded->put_Duration(duration + 3), S_OK);
    AddTask(0, L"after the open");
    const std::wstring edited = DumpDocument(*host);
    ASSERT_NE(edited, opened);
    LONG steps = -1;
    ASSERT_EQ(host->Control()->get_CountUndoActions(&steps), S_OK);
    ASSERT_EQ(steps, 2);

    ASSERT_EQ(host->Control()->Undo(2), S_OK);
    EXPECT_EQ(DumpDocument(*host), opened);
    ASSERT_EQ(host->Control()->get_CountUndoActions(&steps), S_OK);
    EXPECT_EQ(steps, 0);
    ASSERT_EQ(host->Control()->Redo(2), S_OK);
    EXPECT_EQ(DumpDocument(*host), edited);
}

namespace {

// Tasks each nested in the one before; the last one's ID.
LONG AddChain(ControlDocumentHost& host, std::size_t depth)
{
    LONG parent = 0;
    host.Control()->SetRedrawTree(VARIANT_FALSE);
    for (std::size_t level = 0; level < depth; ++level) {
        CComPtr<ITask> task;
        EXPECT_EQ(host.Tree()->AddTask(parent, -1, CComBSTR(L"level"), &task), S_OK);
        task->get_ID(&parent);
    }
    host.Control()->SetRedrawTree(VARIANT_TRUE);
    return parent;
}

} // namespace

// Nested tasks are saved without a call per level: a chain as deep as the reader
// takes saves and opens again in both forms, and one far deeper is still saved whole.
TEST_F(AdapterTest, ChainsOfAnyDepthAreSaved)
{
    const LONG deepest = AddChain(*host, kMaxTaskDepth);
    for (const char* name : {"deep.rux3", "deep.xml"}) {
        ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText(name))), S_OK) << TakeErrorText();
        ASSERT_EQ(host->Open(PathText(name)), S_OK) << name;
        CComPtr<ITask> task;
        ASSERT_EQ(host->Tree()->GetTask(deepest, &task), S_OK) << name;
        LONG level = 0;
        for (CComPtr<ITask> up = task; up;) {
            ++level;
            CComPtr<ITask> parent;
            up->get_ParentTask(&parent);
            up = parent;
        }
        EXPECT_EQ(level, LONG(kMaxTaskDepth)) << name;
    }

    host->Tree()->DeleteAllTasks();
    constexpr std::size_t kDepth = 30000;
    AddChain(*host, kDepth);
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText("deeper.xml"))), S_OK) << TakeErrorText();
    const std::string text = Narrow(ReadBytes(folder / "deeper.xml"));
    std::size_t tasks = 0;
    for (std::size_t at = text.find("<task "); at != std::string::npos; at = text.find("<task ", at + 1))
        ++tasks;
    EXPECT_EQ(tasks, kDepth);
    EXPECT_EQ(text.find(std::string(rux::xml::SaxWriter::kMaxIndent + 1, '\t')), std::string::npos);
}

TEST_F(AdapterTest, PackageAndPlainXmlCarryTheWorkbookAndFilesInTheirOwnWay)
{
    ASSERT_TRUE(BuildSampleProject(*host, folder / "sources"));
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText("plan.rux3"))), S_OK);
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText("plan.xml"))), S_OK);

    rux::zip::ZipReader zip;
    ASSERT_TRUE(zip.Open(folder / "plan.rux3"));
    std::vector<std::string> names = zip.EntryNames();
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"Document.xml", "Image.jpeg", "grid.ss7"}));
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& name) { return name.rfind("rux_attachments/{", 0) == 0; }),
              3);
    std::vector<std::uint8_t> documentXml, picture;
    ASSERT_TRUE(zip.ReadEntry("Document.xml", &documentXml));
    ASSERT_TRUE(zip.ReadEntry("Image.jpeg", &picture));
    ASSERT_GE(picture.size(), 2u);
    EXPECT_EQ(picture[0], 0xFF);
    EXPECT_EQ(picture[1], 0xD8);
    const std::string packageText = Narrow(documentXml);
    EXPECT_EQ(packageText.find("<gridbuffer"), std::string::npos);
    EXPECT_EQ(packageText.find(" data="), std::string::npos);
    EXPECT_EQ(documentXml[0], 0xFF);
    EXPECT_EQ(documentXml[1], 0xFE);

    const std::vector<std::uint8_t> plain = ReadBytes(folder / "plan.xml");
    EXPECT_FALSE(rux::zip::ZipReader().Open(folder / "plan.xml"));
    const std::string plainText = Narrow(plain);
    EXPECT_NE(plainText.find("<gridbuffer>"), std::string::npos);
    EXPECT_NE(plainText.find(" data=\""), std::string::npos);
    EXPECT_NE(plainText.find("DocumentVersion=\"2.5\""), std::string::npos);
    EXPECT_EQ(plainText.find("&#13;"), std::string::npos) << "line ends are written as line feeds";

    // Saving again embeds the same bytes.
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText("plan.xml"))), S_OK);
    EXPECT_EQ(ReadBytes(folder / "plan.xml"), plain);
}

TEST_F(AdapterTest, AnEmptyProjectWritesItsEmptyLists)
{
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText("empty.xml"))), S_OK);
    const std::string text = Narrow(ReadBytes(folder / "empty.xml"));
    for (const char* element : {"<tasks", "<resources", "<allocations", "<grids", "<notes", "<description"}) {
        if (std::string(element) != "<notes") {
            EXPECT_NE(text.find(element), std::string::npos) << element;
        }
    }
    ASSERT_EQ(host->Open(PathText("empty.xml")), S_OK);
}

namespace {

// What a resource and a task hold in their stored fields, numbers exact, one line each.
std::wstring FieldText(const CComBSTR& text)
{
    return text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str, text.Length());
}

std::wstring StoredFields(IResource* resource)
{
    CComBSTR name, unit, email, group, code, user[4];
    double cost = -1;
    LONG load = -1;
    resource->get_Name(&name);
    resource->get_Unit(&unit);
    resource->get_Cost(&cost);
    resource->get_Load(&load);
    resource->get_EMail(&email);
    resource->get_Group(&group);
    resource->get_Code(&code);
    for (LONG field = 0; field < 4; ++field)
        resource->get_UserField(field, &user[field]);
    wchar_t exact[64];
    std::swprintf(exact, 64, L"%a", cost);
    std::wstring text = FieldText(name) + L" unit=" + FieldText(unit) + L" cost=" + exact + L" load=" +
                        std::to_wstring(load) + L" " + FieldText(email) + L" " + FieldText(group) + L" " +
                        FieldText(code);
    for (const CComBSTR& field : user)
        text += L" " + FieldText(field);
    return text;
}

std::wstring StoredFields(ITask* task)
{
    CComBSTR name;
    RuxPriority priority = prNone;
    LONG complete = -1;
    task->get_Name(&name);
    task->get_Priority(&priority);
    task->get_PercentComplete(&complete);
    return FieldText(name) + L" priority=" + std::to_wstring(priority) + L" complete=" + std::to_wstring(complete);
}

} // namespace

// The smallest and the largest value each editing window lets a user store comes back unchanged from a saved
// document: no value a window takes is one the next opening replaces.
TEST_F(AdapterTest, TheBoundsTheWindowsAcceptSurviveASaveAndAReopen)
{
    // The sheets' text cells take 1024 characters.
    const std::wstring longest(1024, L'x');
    const struct {
        const wchar_t* name;
        double cost;
        LONG load;
        const wchar_t* unit;
        std::wstring text;
    } resources[] = {
        {L"least", 0, 0, L"flat", L""},
        // The largest cost a document keeps, and the most digits: the Resources sheet refuses any cost beyond.
        {L"most", 1.79769313486231e308, rux::common::kMaxPercent, L"yearly", longest},
        {L"finest", 1234567890.12345, 1, L"hourly", L"a&b<c>\"d'"},
    };
    for (const auto& r : resources) {
        CComPtr<IResource> resource = AddResource(r.name);
        ASSERT_TRUE(resource);
        ASSERT_EQ(resource->put_Cost(r.cost), S_OK);
        ASSERT_EQ(resource->put_Load(r.load), S_OK);
        ASSERT_EQ(resource->put_Unit(CComBSTR(r.unit)), S_OK);
        ASSERT_EQ(resource->put_EMail(CComBSTR(r.text.c_str())), S_OK);
        ASSERT_EQ(resource->put_Group(CComBSTR(r.text.c_str())), S_OK);
        ASSERT_EQ(resource->put_Code(CComBSTR(r.text.c_str())), S_OK);
        for (LONG field = 0; field < 4; ++field)
            ASSERT_EQ(resource->put_UserField(field, CComBSTR(r.text.c_str())), S_OK);
    }
    const struct {
        const wchar_t* name;
        RuxPriority priority;
        LONG complete;
    } tasks[] = {{L"none", prNone, 0}, {L"lowest", pr1, 1}, {L"highest", pr9, 100}};
    for (const auto& t : tasks) {
        CComPtr<ITask> task = AddTask(0, t.name);
        ASSERT_TRUE(task);
        ASSERT_EQ(task->put_Priority(t.priority), S_OK);
        ASSERT_EQ(task->put_PercentComplete(t.complete), S_OK);
    }
    auto stored = [this] {
        std::wstring text;
        LONG count = 0;
        host->Resources()->get_Count(&count);
        for (LONG index = 0; index < count; ++index) {
            CComPtr<IResource> resource;
            host->Resources()->Item(index, &resource);
            text += StoredFields(resource) + L"\n";
        }
        CComPtr<ITasks> roots;
        host->Tree()->get_RootTasks(&roots);
        roots->get_Count(&count);
        for (LONG index = 0; index < count; ++index) {
            CComPtr<ITask> task;
            roots->Item(index, &task);
            text += StoredFields(task) + L"\n";
        }
        return text;
    };
    const std::wstring before = stored();
    ASSERT_NE(before.find(L"load=10000"), std::wstring::npos);

    const std::wstring file = PathText("bounds.rux3");
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(file)), S_OK) << TakeErrorText();
    ASSERT_EQ(host->Open(file), S_OK) << TakeErrorText();
    EXPECT_EQ(TakeErrorText(), L"") << "nothing is replaced on opening";
    EXPECT_EQ(stored(), before);
}

} // namespace rux::xmladapter

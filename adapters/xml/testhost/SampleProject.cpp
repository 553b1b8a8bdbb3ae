/*
 * Fills the host's document with a small project that uses many kinds of stored data: nested
 * tasks, links, notes, attributes, resources, sheets and attachments. BuildSampleProject makes the
 * calls and passes their results to a Builder, which remembers whether one has failed. The tasks
 * come first, because fields, links, allocations and attachments all need their pointers or IDs.
 * Values are mostly distinct from one another, so that swapped or lost ones can be noticed.
 */
#include "adapters/xml/testhost/SampleProject.h"

#include "common/files/WidePath.h"
#include "platform/oleaut/text/ComBstr.h"

#include <fstream>
#include <string>

using rux::common::WideFromPath;

namespace rux::xmladapter {

namespace {

// Carries the host, the folder for attachment files and the overall result through the build.
struct Builder {
    ControlDocumentHost& host;
    std::filesystem::path sources;
    bool ok = true;

    // A failure sticks: once ok is false, later successes don't restore it. The call passed in has
    // already run by then, so the build goes on after a failure until a point that tests ok or a
    // pointer.
    void Check(HRESULT hr) { ok = ok && SUCCEEDED(hr); }

    // A parent of 0 makes a root task. The pointer is null if the task could not be added, and ok
    // is then false.
    CComPtr<ITask> Task(LONG parent, const wchar_t* name)
    {
        CComPtr<ITask> task;
        Check(host.Tree()->AddTask(parent, -1, CComBSTR(name), &task));
        return task;
    }

    // Accepts null so that calls can be chained. A parent that failed gives 0, which would put its
    // children at the root, but the build ends at the check after the last task.
    LONG Id(ITask* task)
    {
        LONG id = 0;
        if (task != nullptr)
            task->get_ID(&id);
        return id;
    }

    // Writes the bytes to a file under the source folder and adds that file to the task under a
    // display name of its own. The files stay in the folder afterwards.
    void Attach(ITask* task, const char* file, const std::string& bytes, const wchar_t* name)
    {
        const std::filesystem::path source = sources / file;
        std::filesystem::create_directories(source.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before Add is given its path. Writing by size keeps null bytes.
        std::ofstream(source, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        CComPtr<IAttachments> attachments;
        CComPtr<IAttachment> attachment;
        Check(task->get_Attachments(&attachments));
        if (attachments)
            Check(attachments->Add(CComBSTR(WideFromPath(source)), CComBSTR(name), &attachment));
    }

    void Attribute(IAttributes* attributes, const wchar_t* name, const wchar_t* value)
    {
        Check(attributes->SetAttribute(CComBSTR(name), CComBSTR(value)));
    }
};

constexpr DATE kMarch5th2006 = 38781; // a Sunday; tasks start on working days below

} // namespace

// The host must already have its control and document, as both are used at once. Returns false
// early when later steps would lack a pointer, otherwise whether all the checked calls succeeded;
// a failed build leaves the document partly filled.
bool BuildSampleProject(ControlDocumentHost& host, const std::filesystem::path& sourceFolder)
{
    Builder b{host, sourceFolder};
    IDocumentData* document = host.Document();
    CComPtr<ITaskTree> tree = host.Tree();
    CComPtr<IDocumentProperties> properties;
    b.Check(document->get_Properties(&properties));
    b.Check(properties->put_Name(CComBSTR(L"Office move")));
    // The ampersand and angle brackets have to be escaped in XML, and the line break with the
    // spaces after it is lost if whitespace gets normalised.
    b.Check(properties->put_Description(CComBSTR(L"Move to the new floor: desks & <chairs>\r\n  then the kitchen")));
    b.Check(tree->CreateNewGuid());
    // Switched off before any task has a date or a link, since correction could move the start
    // dates given below.
    b.Check(tree->put_AutocorrectTaskDates(VARIANT_FALSE));
    CComPtr<ITaskAppearance> defaultAppearance;
    b.Check(tree->get_DefaultTaskAppearance(&defaultAppearance));
    b.Check(defaultAppearance->put_Color(0x336699));

    CComPtr<ICustomNamesMap> names;
    b.Check(document->GetCustomNamesMap(&names));
    b.Check(names->SetParameter(CComBSTR(L"Budget"), CComBSTR(L"12000")));
    b.Check(names->SetParameter(CComBSTR(L"Owner"), CComBSTR(L"Facilities & IT")));

    CComPtr<ITask> a = b.Task(0, L"Prepare");
    CComPtr<ITask> a1 = b.Task(b.Id(a), L"Pack the desks");
    CComPtr<ITask> a1a = b.Task(b.Id(a1), L"Order boxes");
    CComPtr<ITask> a2 = b.Task(b.Id(a), L"Label the boxes");
    CComPtr<ITask> bTask = b.Task(0, L"Move");
    CComPtr<ITask> b1 = b.Task(b.Id(bTask), L"Carry");
    CComPtr<ITask> b2 = b.Task(b.Id(bTask), L"Unpack");
    CComPtr<ITask> c = b.Task(0, L"Office open");
    // The lines below call straight through these task pointers, so the build can't go on if a
    // task is missing.
    if (!b.ok || !c)
        return false;

    // Monday 6 March at 04:00: 38781 + 1 + 4/24, or about 38782.1667. The divisor needs a
    // floating-point operand, as 4 / 24 in integers would be 0 and drop the time of day.
    b.Check(a1a->put_StartDate(kMarch5th2006 + 1 + 4.0 / 24));
    b.Check(a1a->put_Duration(2.5));
    b.Check(a1a->put_DurationUnit(duHour));
    b.Check(a1a->put_Priority(pr5));
    b.Check(a1a->put_PercentComplete(40));
    b.Check(a1a->CreateLink(CComBSTR(L"Supplier"), CComBSTR(L"https://example.org/boxes?a=1&b=2"),
                            CComBSTR(L"--new-window")));
    // Gives "user 1" to "user 4" for indexes 0 to 3; as each differs, fields stored in the wrong
    // order show.
    for (short index = 0; index < 4; ++index)
        b.Check(a1a->put_UserProperty(index, CComBSTR((L"user " + std::to_wstring(index + 1)).c_str())));
    b.Check(a1a->put_Notes(CComBSTR(L"Tom & Jerry <bring tape>\r\n  second line, indented\r\nthird")));
    b.Check(a1a->put_BitmappedTask(VARIANT_TRUE));
    b.Check(a1a->put_TabletData(CComBSTR(L"AAUcA4CABA==")));
    CComPtr<ITaskAppearance> appearance;
    b.Check(a1a->get_Appearance(&appearance));
    // Differs from the tree's default colour set above, so a task's own colour can be told from
    // the default.
    b.Check(appearance->put_Color(0x0000FF));
    CComPtr<IAttributes> attributes;
    b.Check(a1a->get_Attributes(&attributes));
    b.Attribute(attributes, L"Room", L"4.12");
    // Holds both kinds of quote mark, so whichever one delimits an XML attribute value, the other
    // can't spare it from escaping.
    b.Attribute(attributes, L"Quote", L"\"boxes\" & 'tape'");

    b.Check(a2->put_StartDate(kMarch5th2006 + 2));
    b.Check(a2->put_Duration(1));
    b.Check(a2->put_DurationUnit(duDay));
    b.Check(a2->put_Priority(pr1));
    b.Check(b1->put_StartDate(kMarch5th2006 + 3 + 5.0 / 24));
    b.Check(b1->put_Duration(3));
    b.Check(b1->put_DurationUnit(duWeek));
    b.Check(b1->put_PercentComplete(100));
    b.Check(b2->put_StartDate(kMarch5th2006 + 8));
    // No unit is set for this task, so its half applies to whatever unit a new task starts with.
    b.Check(b2->put_Duration(0.5));
    b.Check(b2->put_Filtered(VARIANT_TRUE));
    b.Check(c->put_StartDate(kMarch5th2006 + 15));
    b.Check(c->put_IsMilestone(VARIANT_TRUE));
    b.Check(bTask->put_Collapsed(VARIANT_TRUE));

    // One link of each type; the first names a task that comes later in the document.
    b.Check(tree->DependencyLink(b.Id(a1a), b.Id(b1), dtFinishToStart));
    b.Check(tree->DependencyLink(b.Id(a1a), b.Id(a2), dtFinishToFinish));
    b.Check(tree->DependencyLink(b.Id(b1), b.Id(b2), dtStartToFinish));
    b.Check(tree->DependencyLink(b.Id(b2), b.Id(c), dtStartToStart));

    CComPtr<IResource> anna, ben;
    b.Check(host.Resources()->Add(CComBSTR(L"Anna"), &anna));
    b.Check(host.Resources()->Add(CComBSTR(L"Ben"), &ben));
    // Both resources are used directly from here on, so a missing one ends the build.
    if (!anna || !ben)
        return false;
    b.Check(anna->put_Cost(42.75));
    b.Check(anna->put_Unit(CComBSTR(L"daily")));
    b.Check(anna->put_Load(80));
    b.Check(anna->put_EMail(CComBSTR(L"anna@example.org")));
    b.Check(anna->put_Group(CComBSTR(L"Movers")));
    b.Check(anna->put_Code(CComBSTR(L"A-1")));
    for (LONG index = 0; index < 4; ++index)
        b.Check(anna->put_UserField(index, CComBSTR((L"field " + std::to_wstring(index + 1)).c_str())));
    CComPtr<IAttributes> resourceAttributes;
    b.Check(anna->get_Attributes(&resourceAttributes));
    b.Attribute(resourceAttributes, L"Badge", L"7");
    // Adds the resource to the task, then sets the units on the assignment that Add returns.
    // Below, Anna works on two tasks and one task has two resources, so both directions of sharing
    // occur.
    const auto assign = [&](ITask* task, IResource* resource, LONG units) {
        CComPtr<ITaskResources> assigned;
        CComPtr<ITaskResource> assignment;
        b.Check(task->get_Resources(&assigned));
        b.Check(assigned->Add(resource, &assignment));
        if (assignment)
            b.Check(assignment->put_Units(units));
    };
    assign(a1a, anna, 50);
    assign(b1, anna, 100);
    assign(b1, ben, 25);

    // Both sheets get an attribute of the same name whose value is the sheet's own name, so
    // attributes that land on the wrong sheet are noticed.
    for (const wchar_t* sheetName : {L"Costs", L"Rooms"}) {
        CComPtr<IGrid> grid;
        CComPtr<IAttributes> sheetAttributes;
        b.Check(host.Grids()->Add(CComBSTR(sheetName), &grid));
        if (grid) {
            b.Check(grid->get_Attributes(&sheetAttributes));
            b.Attribute(sheetAttributes, L"Owner", sheetName);
        }
    }

    // Two tasks have attachments with the same display name but different content, so a mix-up
    // shows only in the bytes. The separate folders keep the second source file from overwriting
    // the first.
    b.Attach(a1a, "first/a.txt", "first file", L"a.txt");
    b.Attach(b1, "second/a.txt", "second file", L"a.txt");
    // The length of 6 is needed because the data starts with a null byte: built from the literal
    // alone, the string would be empty.
    b.Attach(c, "plan.bin", std::string("\0\x01\xFF<&>", 6), L"plan.bin");
    return b.ok;
}

} // namespace rux::xmladapter

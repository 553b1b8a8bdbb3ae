/*
 * Walks a live document through its COM interfaces and writes what it finds as indented lines of
 * text. DumpDocument starts with the header and goes on through custom names, sheets, the task
 * tree and the resources, all into one string stream. DumpTask calls itself for subtasks, and for
 * each attachment goes back through the host's adapter to read the file's bytes. Collections are
 * written in the order they return their items and nothing is sorted, so a changed order shows up
 * as a difference between two dumps.
 */
#include "adapters/xml/testhost/ModelDump.h"

#include "common/files/WidePath.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

using rux::common::WideFromPath;

namespace rux::xmladapter {

namespace {

// A null BSTR and an empty one both give an empty string, so the two don't show as a difference.
// The length comes from the BSTR itself and not from a terminator, which keeps text after an
// embedded null character.
std::wstring Text(const CComBSTR& text)
{
    return text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str, text.Length());
}

std::wstring Real(double value)
{
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.10g", value);
    return buffer;
}

// Shared by sheets, tasks and resources; the caller's indent is what shows whose attributes these
// are. The strings are declared inside the loop, so an item that can't be read doesn't repeat the
// text of the one before it.
void DumpAttributes(std::wostringstream& out, IAttributes* attributes, const std::wstring& indent)
{
    LONG count = 0;
    attributes->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComBSTR name, value;
        attributes->Item(index, &name, &value);
        out << indent << L"attribute " << Text(name) << L"=" << Text(value) << L"\n";
    }
}

// Has the adapter save the attachment to a temporary file, reads that file back whole and deletes
// it. The attachment is found by task ID and zero-based position, so index must be the same one
// DumpTask used to fetch the item. If no file gets saved, the stream doesn't open and the result
// is empty.
std::wstring FileBytes(const CComBSTR& id, IGanttAdapter* adapter, ITask* task, LONG index)
{
    // The working copy is reached through the adapter, as the main program reaches it.
    (void)id;
    LONG taskId = 0;
    task->get_ID(&taskId);
    // The process ID keeps two programs dumping at the same time from writing to one file. Within
    // a process the name is used again for each attachment, which works because each copy is read
    // and removed before the next is saved.
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("rux-dump-attachment-" + std::to_string(getpid()));
    // Clears a file left by an earlier run with the same process ID, so that a failed save can't
    // return old bytes. Removing a file that doesn't exist is not an error here.
    std::filesystem::remove(copy);
    adapter->AttachmentSaveAs(taskId, index, CComBSTR(WideFromPath(copy)));
    std::ifstream in(copy, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(copy);
    // Each byte becomes one wide character with no decoding, so content that isn't valid text,
    // null bytes included, still ends up in the dump and can be compared.
    return std::wstring(bytes.begin(), bytes.end());
}

// Writes the task's own line, then its notes, attributes, links, attachments and allocations, and
// last its subtasks, so parents come before children. Subtasks are indented two spaces more: a
// root task starts at 2 and its notes at 4, a child task at 4 and its notes at 6.
void DumpTask(std::wostringstream& out, ITask* task, IGanttAdapter* adapter, const std::wstring& indent)
{
    // The values start out defined because the results of the calls below are not checked: a
    // getter that fails without writing shows as zero, empty, prNone or duDay.
    LONG id = 0, complete = 0, color = 0;
    RuxPriority priority = prNone;
    DATE start = 0, end = 0;
    double duration = 0;
    RuxDurationUnit unit = duDay;
    VARIANT_BOOL milestone = 0, bitmapped = 0, collapsed = 0, filtered = 0;
    CComBSTR name, notes, link, linkName, linkArguments, tablet, user[4];
    CComPtr<ITaskAppearance> appearance;
    task->get_ID(&id);
    task->get_Name(&name);
    task->get_Priority(&priority);
    task->get_StartDate(&start);
    task->get_EndDate(&end);
    task->get_Duration(&duration);
    task->get_DurationUnit(&unit);
    task->get_PercentComplete(&complete);
    task->get_IsMilestone(&milestone);
    task->get_Notes(&notes);
    task->get_Appearance(&appearance);
    appearance->get_Color(&color);
    task->get_Link(&link);
    task->get_LinkName(&linkName);
    task->get_LinkArguments(&linkArguments);
    for (short index = 0; index < 4; ++index)
        task->get_UserProperty(index, &user[index]);
    task->get_TabletData(&tablet);
    task->get_BitmappedTask(&bitmapped);
    task->get_Collapsed(&collapsed);
    task->get_Filtered(&filtered);
    // Enums are cast so that they print as numbers. VARIANT_BOOL is a short whose true value is
    // -1, so a milestone reads milestone=-1 and an ordinary task milestone=0.
    out << indent << L"task " << id << L" name=" << Text(name) << L" priority=" << long(priority) << L" start="
        << Real(start) << L" end=" << Real(end) << L" duration=" << Real(duration) << L" unit=" << long(unit)
        << L" complete=" << complete << L" milestone=" << milestone << L" color=" << color << L" link=" << Text(link)
        << L"|" << Text(linkName) << L"|" << Text(linkArguments) << L" user=" << Text(user[0]) << L"|" << Text(user[1])
        << L"|" << Text(user[2]) << L"|" << Text(user[3]) << L" tablet=" << Text(tablet) << L"/" << bitmapped
        << L" collapsed=" << collapsed << L" filtered=" << filtered << L"\n";
    // The brackets make leading and trailing spaces visible. Line breaks are written as they are,
    // so long notes spread over several lines of the dump.
    out << indent << L"  notes=[" << Text(notes) << L"]\n";
    CComPtr<IAttributes> attributes;
    task->get_Attributes(&attributes);
    DumpAttributes(out, attributes, indent + L"  ");
    // Only successors are listed, so a link is written under the task it leads from and not again
    // under its pair. The pair is named by ID, which means task IDs have to match for two dumps to
    // be equal.
    CComPtr<ITaskDependencies> successors;
    task->get_Successors(&successors);
    LONG count = 0;
    successors->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITaskDependency> dependency;
        CComPtr<ITask> pair;
        RuxDependencyType type = dtFinishToStart;
        LONG pairId = 0;
        successors->Item(index, &dependency);
        dependency->get_PairTask(&pair);
        dependency->get_Type(&type);
        pair->get_ID(&pairId);
        out << indent << L"  link to " << pairId << L" type " << long(type) << L"\n";
    }
    // The modification time is part of the line, so an attachment with the same bytes but another
    // time counts as a difference.
    CComPtr<IAttachments> attachments;
    task->get_Attachments(&attachments);
    attachments->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<IAttachment> attachment;
        CComBSTR fileName, attachmentId;
        ULONGLONG modified = 0;
        attachments->Item(index, &attachment);
        attachment->get_FileName(&fileName);
        attachment->get_TimeModified(&modified);
        attachment->get_ID(&attachmentId);
        out << indent << L"  attachment " << Text(fileName) << L" modified=" << modified << L" bytes=["
            << FileBytes(attachmentId, adapter, task, index) << L"]\n";
    }
    CComPtr<ITaskResources> assigned;
    task->get_Resources(&assigned);
    assigned->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITaskResource> assignment;
        CComPtr<IResource> resource;
        CComBSTR resourceName;
        LONG units = 0;
        assigned->Item(index, &assignment);
        assignment->get_Resource(&resource);
        resource->get_Name(&resourceName);
        assignment->get_Units(&units);
        out << indent << L"  allocation " << Text(resourceName) << L" " << units << L"\n";
    }
    CComPtr<ITasks> subtasks;
    task->get_Subtasks(&subtasks);
    subtasks->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> subtask;
        subtasks->Item(index, &subtask);
        DumpTask(out, subtask, adapter, indent + L"  ");
    }
}

} // namespace

std::wstring DumpDocument(ControlDocumentHost& host)
{
    std::wostringstream out;
    IDocumentData* document = host.Document();
    CComPtr<IDocumentProperties> properties;
    CComBSTR name, description, guid;
    document->get_Properties(&properties);
    properties->get_Name(&name);
    properties->get_Description(&description);
    // The GUID goes into the header line, so dumps of two separately built projects differ even
    // when all else is equal.
    CComPtr<ITaskTree> tree = host.Tree();
    tree->get_GUID(&guid);
    out << L"project name=" << Text(name) << L" guid=" << Text(guid) << L"\n";
    out << L"description=[" << Text(description) << L"]\n";

    CComPtr<ICustomNamesMap> names;
    document->GetCustomNamesMap(&names);
    LONG count = 0;
    names->get_CustomNamesCount(&count);
    for (LONG index = 0; index < count; ++index) {
        CComBSTR key, value;
        names->GetParameterByIndex(index, &key, &value);
        out << L"custom name " << Text(key) << L"=" << Text(value) << L"\n";
    }

    CComPtr<IGrids> grids = host.Grids();
    grids->get_Count(&count);
    // Sheets are numbered from 1, while the other collections here start at 0. A sheet that can't
    // be fetched is skipped, but the number still counts it: if the second of three fails, the
    // dump lists sheets 1 and 3.
    for (LONG number = 1; number <= count; ++number) {
        CComPtr<IGrid> grid;
        if (FAILED(grids->Item(number, &grid)) || !grid)
            continue;
        CComBSTR sheetName;
        CComPtr<IAttributes> attributes;
        grid->get_SheetName(&sheetName);
        grid->get_Attributes(&attributes);
        out << L"sheet " << number << L" " << Text(sheetName) << L"\n";
        DumpAttributes(out, attributes, L"  ");
    }

    // Defaults of the tree as a whole, written once ahead of the root tasks; each task prints its
    // own colour in DumpTask.
    CComPtr<ITaskAppearance> appearance;
    LONG color = 0;
    VARIANT_BOOL autocorrect = 0;
    tree->get_DefaultTaskAppearance(&appearance);
    appearance->get_Color(&color);
    tree->get_AutocorrectTaskDates(&autocorrect);
    out << L"tasks color=" << color << L" autocorrect=" << autocorrect << L"\n";
    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    roots->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        roots->Item(index, &task);
        DumpTask(out, task, host.Adapter(), L"  ");
    }

    CComPtr<IResources> resources = host.Resources();
    resources->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<IResource> resource;
        CComBSTR resourceName, unit, email, group, code, user[4];
        double cost = 0;
        LONG load = 0;
        resources->Item(index, &resource);
        resource->get_Name(&resourceName);
        resource->get_Unit(&unit);
        resource->get_Cost(&cost);
        resource->get_Load(&load);
        resource->get_EMail(&email);
        resource->get_Group(&group);
        resource->get_Code(&code);
        for (LONG field = 0; field < 4; ++field)
            resource->get_UserField(field, &user[field]);
        out << L"resource " << Text(resourceName) << L" unit=" << Text(unit) << L" cost=" << Real(cost) << L" load="
            << load << L" email=" << Text(email) << L" group=" << Text(group) << L" code=" << Text(code) << L" user="
            << Text(user[0]) << L"|" << Text(user[1]) << L"|" << Text(user[2]) << L"|" << Text(user[3]) << L"\n";
        CComPtr<IAttributes> attributes;
        resource->get_Attributes(&attributes);
        DumpAttributes(out, attributes, L"  ");
    }
    return out.str();
}

} // namespace rux::xmladapter

/*
 * Reads a project model through its interface getters and writes it as text, so that two states
 * can be compared as strings. DumpTaskTree writes one line of tree settings and passes the root
 * tasks to DumpTasks, which writes each task with DumpTask before going down into its subtasks.
 * Lists keep the order their collections give, so a changed order shows as a difference too. Most
 * getter results are not checked: a getter that fails without writing leaves the variable's start
 * value in the dump.
 */
#include "chart/model/core/tests/ModelDump.h"

#include "platform/base/TextEncoding.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cstdio>

namespace rux::model {

std::string DumpText(BSTR text)
{
    if (text == nullptr)
        return "(null)";
    // Appended in turn: the compiler's overlap check misreads a literal put before a temporary.
    std::string quoted = "\"";
    // The length comes from the BSTR itself, so a null character inside the text does not cut it
    // short; a text that cannot be converted shows as a question mark.
    quoted += rux::Utf8FromWide(std::wstring_view(text, SysStringLen(text))).value_or("?");
    quoted += '"';
    return quoted;
}

std::string DumpNumber(double value)
{
    char buffer[40];
    // Trailing zeros are dropped, so 8.0 gives 8 and 45000.25 gives 45000.25. A date with five
    // digits before the point keeps five decimals, about a second, so smaller rounding differences
    // do not show.
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}

namespace {

// Pairs in index order, such as {"a"="1","b"="2"}; no attributes give {}. The pointer must not be
// null.
std::string Attributes(IAttributes* attributes)
{
    std::string dump = "{";
    LONG count = 0;
    attributes->get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        // Declared inside the loop so that each round starts from null texts and a failing Item
        // cannot repeat the pair before it.
        CComBSTR name, value;
        attributes->Item(i, &name, &value);
        if (i > 0)
            dump += ',';
        dump += DumpText(name) + "=" + DumpText(value);
    }
    return dump + "}";
}

// Display names only: an attachment that comes back from undo has a new ID.
std::string AttachmentNames(ITask* task)
{
    std::string dump = "[";
    CComPtr<IAttachments> attachments;
    LONG count = 0;
    // A task that hands out no attachments keeps the count at 0 and gives [].
    if (SUCCEEDED(task->get_Attachments(&attachments)))
        attachments->get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        CComPtr<IAttachment> attachment;
        CComBSTR name;
        if (SUCCEEDED(attachments->Item(i, &attachment)))
            attachment->get_FileName(&name);
        if (i > 0)
            dump += ',';
        // Written even when the attachment could not be read, as (null), so the number of entries
        // still matches the count.
        dump += DumpText(name);
    }
    return dump + "]";
}

// Appends to one shared string, parents before children. A task at depth 2 is indented by four
// spaces, and the recursion goes as deep as the tree.
void DumpTasks(ITasks* tasks, int depth, std::string& dump)
{
    LONG count = 0;
    tasks->get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITask> task;
        tasks->Item(i, &task);
        dump += std::string(static_cast<std::size_t>(depth) * 2, ' ') + DumpTask(task) + "\n";
        CComPtr<ITasks> subtasks;
        if (SUCCEEDED(task->get_Subtasks(&subtasks)))
            DumpTasks(subtasks, depth + 1, dump);
    }
}

// Pair-task ID and type of each link, in list order.
std::string Links(ITaskDependencies* links)
{
    std::string dump = "[";
    LONG count = 0;
    // DumpTask does not check the getters that supply the list, so a null one is accepted here and
    // gives [].
    if (links != nullptr)
        links->get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITaskDependency> link;
        CComPtr<ITask> pair;
        RuxDependencyType type = dtFinishToStart;
        // Stays -1 when the link or its pair task cannot be read, which keeps the entry visible. A
        // link to task 7 with type value 2 is written 7:2.
        LONG pairId = -1;
        if (SUCCEEDED(links->Item(i, &link))) {
            link->get_Type(&type);
            if (SUCCEEDED(link->get_PairTask(&pair)))
                pair->get_ID(&pairId);
        }
        if (i > 0)
            dump += ',';
        dump += std::to_string(pairId) + ":" + std::to_string(type);
    }
    return dump + "]";
}

// Resource ID and units of each assignment, in list order.
std::string Assignments(ITask* task)
{
    std::string dump = "[";
    CComPtr<ITaskResources> assignments;
    LONG count = 0;
    if (SUCCEEDED(task->get_Resources(&assignments)))
        assignments->get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITaskResource> assignment;
        CComPtr<IResource> resource;
        // An assignment that cannot be read at all shows as -1@0; resource 4 with 100 units shows
        // as 4@100.
        LONG resourceId = -1, units = 0;
        if (SUCCEEDED(assignments->Item(i, &assignment))) {
            assignment->get_Units(&units);
            if (SUCCEEDED(assignment->get_Resource(&resource)))
                resource->get_ID(&resourceId);
        }
        if (i > 0)
            dump += ',';
        dump += std::to_string(resourceId) + "@" + std::to_string(units);
    }
    return dump + "]";
}

} // namespace

// Collects every value first and then joins them in a fixed order, without a line end: DumpTasks
// adds the indent and the newline. The task must not be null.
std::string DumpTask(ITask* task)
{
    LONG id = 0, percent = 0, index = -1, color = 0;
    RuxPriority priority = prNone;
    RuxDurationUnit unit = duDay;
    DATE start = 0, end = 0;
    double duration = 0;
    VARIANT_BOOL filtered = 0, bitmapped = 0;
    CComBSTR name, notes, tablet, linkName, link, linkArguments;
    task->get_ID(&id);
    task->get_Index(&index);
    task->get_Name(&name);
    task->get_Priority(&priority);
    task->get_StartDate(&start);
    task->get_EndDate(&end);
    task->get_Duration(&duration);
    task->get_DurationUnit(&unit);
    task->get_PercentComplete(&percent);
    task->get_Notes(&notes);
    task->get_Filtered(&filtered);
    task->get_BitmappedTask(&bitmapped);
    task->get_TabletData(&tablet);
    task->get_LinkName(&linkName);
    task->get_Link(&link);
    task->get_LinkArguments(&linkArguments);
    CComPtr<ITaskAppearance> appearance;
    // The color stays 0 when the task hands out no appearance.
    if (SUCCEEDED(task->get_Appearance(&appearance)))
        appearance->get_Color(&color);

    // Flags are written as their numbers, so VARIANT_TRUE shows as -1 and any other nonzero value
    // would stand out as different.
    std::string dump =
        "id=" + std::to_string(id) + " index=" + std::to_string(index) + " name=" + DumpText(name) +
        " priority=" + std::to_string(priority) + " start=" + DumpNumber(start) + " end=" + DumpNumber(end) +
        " duration=" + DumpNumber(duration) + " unit=" + std::to_string(unit) + " percent=" + std::to_string(percent) +
        " notes=" + DumpText(notes) + " filtered=" + std::to_string(filtered) +
        " bitmapped=" + std::to_string(bitmapped) + " tablet=" + DumpText(tablet) + " link=" + DumpText(linkName) +
        "|" + DumpText(link) + "|" + DumpText(linkArguments) + " color=" + std::to_string(color) + " user=[";
    // The user properties are addressed by index, 0 to 3, and an unset one still takes its place
    // in the list.
    for (SHORT i = 0; i < 4; ++i) {
        CComBSTR value;
        task->get_UserProperty(i, &value);
        if (i > 0)
            dump += ',';
        dump += DumpText(value);
    }
    dump += "]";
    CComPtr<IAttributes> attributes;
    // This part is left out altogether when the getter fails, so missing attributes differ from an
    // empty set, which gives {}.
    if (SUCCEEDED(task->get_Attributes(&attributes)))
        dump += " attributes=" + Attributes(attributes);
    dump += " attachments=" + AttachmentNames(task);
    // Both directions are written, so a link appears on the lines of both its tasks, and an undo
    // that restores only one side shows up.
    CComPtr<ITaskDependencies> predecessors, successors;
    task->get_Predecessors(&predecessors);
    task->get_Successors(&successors);
    dump += " predecessors=" + Links(predecessors) + " successors=" + Links(successors);
    dump += " resources=" + Assignments(task);
    return dump;
}

// The tree must hand out a default appearance, attributes and root tasks, since all three are used
// directly.
std::string DumpTaskTree(ITaskTree* tree)
{
    VARIANT_BOOL autocorrect = 0, autoAlign = 0;
    RuxDurationUnit unit = duDay;
    LONG defaultColor = 0;
    tree->get_AutocorrectTaskDates(&autocorrect);
    tree->get_AutoAlign(&autoAlign);
    tree->get_DefaultDurationUnit(&unit);
    CComPtr<ITaskAppearance> appearance;
    tree->get_DefaultTaskAppearance(&appearance);
    appearance->get_Color(&defaultColor);
    CComPtr<IAttributes> attributes;
    tree->get_Attributes(&attributes);

    // The settings line ends with a newline, so the root tasks begin on the second line at depth
    // 0.
    std::string dump = "tree autocorrect=" + std::to_string(autocorrect) + " autoAlign=" + std::to_string(autoAlign) +
                       " unit=" + std::to_string(unit) + " color=" + std::to_string(defaultColor) +
                       " attributes=" + Attributes(attributes) + "\n";
    CComPtr<ITasks> roots;
    tree->get_RootTasks(&roots);
    DumpTasks(roots, 0, dump);
    return dump;
}

} // namespace rux::model

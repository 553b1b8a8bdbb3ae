/*
 * Turns resources, their employment records and the task assignments into text, so that two states
 * of the model can be compared as strings. DumpResources writes a line for each listed resource
 * and one for the unassigned resource through DumpResource, which joins the plain properties with
 * what the helpers return for calendar, attributes and employments. DumpAssignments walks the task
 * tree on its own. Values are preset before the getters run, so a getter that writes nothing
 * leaves a fixed text and not random memory.
 */
#include "chart/model/resources/resource/tests/ResourceModelDump.h"

#include "chart/model/core/tests/ModelDump.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"

#include <algorithm>
#include <vector>

namespace rux::model {

namespace {

// A resource without a calendar answers S_FALSE, which is no failure code, so the result is
// compared with S_OK instead of being tested with FAILED.
std::string CalendarName(IResource* resource)
{
    CComPtr<ICalendar> calendar;
    CComBSTR name;
    if (resource->get_Calendar(&calendar) != S_OK || !calendar)
        return "none";
    calendar->get_Name(&name);
    return DumpText(name);
}

std::string Attributes(IResource* resource)
{
    CComPtr<IAttributes> attributes;
    // A resource that has left its collection refuses this call. The dash keeps that case apart
    // from "{}", a resource that has no attributes.
    if (FAILED(resource->get_Attributes(&attributes)))
        return "-";
    std::string dump = "{";
    LONG count = 0;
    attributes->get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        CComBSTR name, value;
        attributes->Item(i, &name, &value);
        // The order is the collection's own, so attributes that come back in another order show up
        // as a difference.
        dump += (i > 0 ? "," : "") + DumpText(name) + "=" + DumpText(value);
    }
    return dump + "}";
}

std::string Employment(IEmployment* employment)
{
    LONG taskId = 0, unit = 0;
    DATE start = 0, end = 0;
    double duration = 0;
    VARIANT_BOOL bitmapped = 0, filtered = 0;
    CComBSTR guid, name, tablet;
    employment->get_DocumentGuid(&guid);
    employment->get_TaskID(&taskId);
    employment->get_StartDate(&start);
    employment->get_EndDate(&end);
    employment->get_Duration(&duration);
    employment->get_TaskName(&name);
    employment->get_TaskTabletData(&tablet);
    employment->get_BitmappedTask(&bitmapped);
    employment->get_FilteredTask(&filtered);
    employment->get_Unit(&unit);
    // The flags are VARIANT_BOOL values printed as numbers, so true reads -1: a bitmapped task
    // that is not filtered ends in "flags=-1,0".
    return "(" + DumpText(guid) + " task=" + std::to_string(taskId) + " " + DumpText(name) + " " + DumpNumber(start) +
           ".." + DumpNumber(end) + " d=" + DumpNumber(duration) + " unit=" + std::to_string(unit) +
           " tablet=" + DumpText(tablet) + " flags=" + std::to_string(bitmapped) + "," + std::to_string(filtered) + ")";
}

std::string Employments(IResource* resource)
{
    CComPtr<IEmployments> employments;
    resource->get_Employments(&employments);
    LONG count = 0;
    employments->get_Count(&count);
    std::vector<std::string> records;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<IEmployment> employment;
        employments->Item(i, &employment);
        records.push_back(Employment(employment));
    }
    // Undo may bring records back at other places. Sorting their texts makes the order irrelevant,
    // while a record entered twice still appears twice.
    std::sort(records.begin(), records.end());
    std::string dump = "[";
    for (const std::string& record : records)
        dump += record;
    return dump + "]";
}

} // namespace

std::string DumpResource(IResource* resource)
{
    LONG id = 0, load = 0;
    double cost = 0;
    CComBSTR name, unit, email, group, code;
    resource->get_ID(&id);
    resource->get_Name(&name);
    resource->get_Cost(&cost);
    resource->get_Load(&load);
    resource->get_Unit(&unit);
    resource->get_EMail(&email);
    resource->get_Group(&group);
    resource->get_Code(&code);
    std::string dump = "id=" + std::to_string(id) + " name=" + DumpText(name) + " cost=" + DumpNumber(cost) +
                       " load=" + std::to_string(load) + " unit=" + DumpText(unit) + " mail=" + DumpText(email) +
                       " group=" + DumpText(group) + " code=" + DumpText(code) + " user=[";
    // The four user fields are read by index 0 to 3. An unset field still gets its comma, so a
    // value that moves to another field changes the dump.
    for (LONG i = 0; i < 4; ++i) {
        CComBSTR value;
        resource->get_UserField(i, &value);
        dump += (i > 0 ? "," : "") + DumpText(value);
    }
    return dump + "] calendar=" + CalendarName(resource) + " attributes=" + Attributes(resource) +
           " employments=" + Employments(resource);
}

std::string DumpResources(IResources* resources)
{
    std::string dump;
    LONG count = 0;
    resources->get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        CComPtr<IResource> resource;
        resources->Item(i, &resource);
        dump += DumpResource(resource) + "\n";
    }
    // The count above does not include the unassigned resource, so it is fetched separately and
    // marked by a word at the start of its line.
    CComPtr<IResource> unassigned;
    resources->get_UnassignedResource(&unassigned);
    return dump + "unassigned " + DumpResource(unassigned) + "\n";
}

std::string DumpAssignments(RuxTaskTree& tree)
{
    std::string dump;
    tree.ForEachTaskById([&](RuxTask* task) {
        CComPtr<ITaskResources> assignments;
        LONG count = 0;
        // This return leaves the lambda, not the walk, which goes on with the next task. A task
        // that loses its last assignment therefore loses its whole line.
        if (FAILED(task->get_Resources(&assignments)) || FAILED(assignments->get_Count(&count)) || count == 0)
            return;
        dump += "task " + std::to_string(task->Id()) + ":";
        for (LONG i = 0; i < count; ++i) {
            CComPtr<ITaskResource> assignment;
            CComPtr<IResource> resource;
            LONG units = 0, id = 0;
            assignments->Item(i, &assignment);
            assignment->get_Resource(&resource);
            assignment->get_Units(&units);
            resource->get_ID(&id);
            // Resource ID and units: a task 2 with the resources 1 and 2 at 100 units each reads
            // "task 2: 1@100 2@100".
            dump += " " + std::to_string(id) + "@" + std::to_string(units);
        }
        dump += "\n";
    });
    return dump;
}

} // namespace rux::model

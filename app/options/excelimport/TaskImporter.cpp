/*
 * Turns sheet rows into tasks in two passes. Import walks down from row 1: TaskNesting picks a
 * parent from the name's leading spaces, AddTask makes the task and SetFields writes the mapped
 * columns into it. The identifier of each task made goes into taskOfRow_, and after the walk
 * LinkPredecessors uses that map to turn row numbers into tasks. A field whose column is 0 is not
 * mapped and is skipped.
 */
#include "app/options/excelimport/TaskImporter.h"

#include "common/text/DurationUnits.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cwctype>
#include <utility>
#include <vector>

namespace rux::excelimport {

namespace {

// Maps each character on its own under the current C locale, so the length never changes.
// ResourceNamed applies it to both sides of its comparison.
std::wstring Upper(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return text;
}

std::wstring NameOf(IResource* resource)
{
    CComBSTR name;
    if (resource == nullptr || FAILED(resource->get_Name(&name)) || !name)
        return {};
    return std::wstring(name);
}

} // namespace

TaskImporter::TaskImporter(ImportTargets targets, RowWords words, std::wstring flatUnit)
    : targets_(std::move(targets)), words_(std::move(words)), flatUnit_(std::move(flatUnit))
{
}

LONG TaskImporter::Import(RowSource& rows, const ImportColumns& columns)
{
    // Cleared first, so that the returned count and TaskOfRow() describe this run alone.
    taskOfRow_.clear();
    const LONG nameColumn = columns.ColumnOf(NameField);
    if (nameColumn == 0 || !targets_.tree)
        return 0;
    TaskNesting nesting;
    const LONG last = rows.LastRow();
    for (LONG row = 1; row <= last; ++row) {
        const std::wstring text = rows.Text(nameColumn, row);
        const std::size_t indentation = Indentation(text);
        const std::wstring name = text.substr(indentation);
        // A cell holding only spaces ends the import too: its indentation equals its length, so
        // nothing is left for the name.
        if (name.empty())
            break;
        const LONG parent = nesting.ParentFor(indentation);
        CComPtr<ITask> task;
        // A refused row is not reported to the nesting, so its children go to the nearest open
        // ancestor. With "A", a refused "  B" and then "    C", C lands under A.
        if (FAILED(AddTask(parent, name, &task)) || !task)
            continue;
        LONG id = 0;
        task->get_ID(&id);
        nesting.Created(indentation, id);
        taskOfRow_[row] = id;
        SetFields(task, rows, columns, row);
    }
    // Linking waits until all rows are done, because a row may name a predecessor further down
    // that has no task until then.
    if (const LONG column = columns.ColumnOf(PredecessorsField); column != 0)
        LinkPredecessors(rows, column);
    return static_cast<LONG>(taskOfRow_.size());
}

HRESULT TaskImporter::AddTask(LONG parent, const std::wstring& name, ITask** task)
{
    return targets_.tree->AddTask(parent, -1, CComBSTR(name.c_str()), task);
}

void TaskImporter::SetFields(ITask* task, RowSource& rows, const ImportColumns& columns, LONG row)
{
    auto has = [&](int field) { return columns.ColumnOf(field) != 0; };
    auto text = [&](int field) { return rows.Text(columns.ColumnOf(field), row); };
    // Set by any duration text that is not empty, even one that reads as 0, and it makes the end
    // column be ignored. The end date counts only for rows whose duration cell is empty or not
    // mapped.
    bool hasDuration = false;
    if (has(DurationField)) {
        const std::wstring duration = text(DurationField);
        if (!duration.empty()) {
            const DurationValue value = ReadDuration(duration, words_, targets_.defaultUnit);
            task->put_Duration(rux::common::DurationUnitsToDays(targets_.parameters, value.number, value.unit));
            task->put_DurationUnit(value.unit);
            hasDuration = true;
        }
    }
    // A mapped column is written even when its cell is blank: the priority then becomes prNone and
    // the percentage 0.
    if (has(PriorityField))
        task->put_Priority(ReadPriority(text(PriorityField), words_));
    if (has(PercentField))
        task->put_PercentComplete(ReadPercent(rows.TypedText(columns.ColumnOf(PercentField), row)));
    // Dates differ: a cell that gives no date leaves the task's own value alone.
    if (has(StartField)) {
        if (const std::optional<DATE> start = rows.Date(columns.ColumnOf(StartField), row))
            task->put_StartDate(*start);
    }
    if (has(EndField) && !hasDuration) {
        if (const std::optional<DATE> end = rows.Date(columns.ColumnOf(EndField), row))
            task->put_EndDate(*end);
    }
    if (has(ResourcesField))
        SetResources(task, text(ResourcesField));
    if (has(LinkField)) {
        const CComBSTR link(text(LinkField).c_str());
        task->CreateLink(link, link, CComBSTR(L""));
    }
    // Relies on UserField1 to UserField4 being consecutive; the property index counts from 0, so
    // UserField1 sets property 0.
    for (int field = UserField1; field <= UserField4; ++field) {
        if (has(field))
            task->put_UserProperty(static_cast<short>(field - UserField1), CComBSTR(text(field).c_str()));
    }
}

void TaskImporter::SetResources(ITask* task, const std::wstring& text)
{
    CComPtr<ITaskResources> assigned;
    if (FAILED(task->get_Resources(&assigned)) || !assigned)
        return;
    // The assignments are copied out before any change, so that deleting does not disturb the walk
    // by index.
    std::vector<std::pair<std::wstring, LONG>> current;
    for (LONG i = 0;; ++i) {
        CComPtr<ITaskResource> assignment;
        if (FAILED(assigned->Item(i, &assignment)) || !assignment)
            break;
        CComPtr<IResource> resource;
        LONG id = 0;
        if (SUCCEEDED(assignment->get_Resource(&resource)) && resource && SUCCEEDED(resource->get_ID(&id)))
            current.emplace_back(NameOf(resource), id);
    }
    const std::vector<std::wstring> names = ReadResourceNames(text);
    // A cell without a single name removes what is assigned, rather than leaving the task as it
    // was.
    if (names.empty()) {
        for (const auto& [name, id] : current)
            assigned->Delete(id);
        assigned->DeleteAll();
        return;
    }
    auto named = [&](const std::wstring& name) {
        for (const std::wstring& wanted : names) {
            if (wanted == name)
                return true;
        }
        return false;
    };
    for (const auto& [name, id] : current) {
        if (!named(name))
            assigned->Delete(id);
    }
    for (const std::wstring& name : names) {
        bool already = false;
        for (const auto& held : current)
            already = already || held.first == name;
        if (already)
            continue;
        CComPtr<IResource> resource = ResourceNamed(name);
        if (resource) {
            CComPtr<ITaskResource> added;
            assigned->Add(resource, &added);
            current.emplace_back(name, 0); // a name given twice is assigned once
        }
    }
}

// Finds a resource by name regardless of case, or adds one with flatUnit_ as its unit. The walk
// does not stop at a match, so the last of several equal names is taken. Without a resource list
// the result is null and SetResources passes the name over.
CComPtr<IResource> TaskImporter::ResourceNamed(const std::wstring& name)
{
    CComPtr<IResource> found;
    if (!targets_.resources)
        return found;
    const std::wstring wanted = Upper(name);
    for (LONG i = 0;; ++i) {
        CComPtr<IResource> resource;
        if (FAILED(targets_.resources->Item(i, &resource)) || !resource)
            break;
        if (Upper(NameOf(resource)) == wanted)
            found = resource;
    }
    if (!found && SUCCEEDED(targets_.resources->Add(CComBSTR(name.c_str()), &found)) && found)
        found->put_Unit(CComBSTR(flatUnit_.c_str()));
    return found;
}

void TaskImporter::LinkPredecessors(RowSource& rows, LONG column)
{
    for (const auto& [row, task] : taskOfRow_) {
        for (const Predecessor& predecessor : ReadPredecessors(rows.Text(column, row), words_)) {
            // A reference to a row that made no task, such as a refused one or one below the end
            // of the import, is dropped.
            const auto source = taskOfRow_.find(predecessor.row);
            if (source != taskOfRow_.end())
                targets_.tree->DependencyLink(source->second, task, predecessor.type);
        }
    }
}

} // namespace rux::excelimport

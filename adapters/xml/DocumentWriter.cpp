/*
 * Writes a project as one XML document through a SAX writer: the header with its settings, then
 * the task tree, the resources and the allocations. Write runs the sections in that order and sets
 * out_, which the others write to. Attributes are gathered in the shared list_, and StartWithList
 * checks their lengths before opening the element, so a list must be filled and written before
 * anything else uses list_. The task being written is kept in currentTask_, so that a text refused
 * for its length can be traced to it. A failed HRESULT ends the write and goes back to the caller.
 */
#include "adapters/xml/DocumentWriter.h"

#include "adapters/xml/AttributeList.h"
#include "adapters/xml/CalendarSection.h"
#include "adapters/xml/DocumentForm.h"
#include "adapters/xml/ReadBounds.h"
#include "adapters/xml/ValueTexts.h"
#include "adapters/xml/XmlAdapterStrings.h"

#include "common/text/Base64.h"
#include "common/text/DateText.h"
#include "common/text/LineBreaks.h"
#include "common/text/NumberTexts.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cwchar>
#include <iterator>
#include <vector>

using rux::common::Base64Encode;
using rux::common::FormatDateText;
using rux::common::StripCarriageReturns;

namespace rux::xmladapter {

namespace {

// An appearance holding this value has no color attribute written for it, both for a single task
// and for the tree's default.
constexpr long kNoColor = 0x2000000;

// A view of the text, without a copy: valid while the BSTR lives (for a temporary,
// to the end of the full expression, which is as long as Add needs it).
std::wstring_view Text(const CComBSTR& text)
{
    // A null BSTR counts as an empty string. The length comes from the BSTR itself, so a text is
    // not cut at an embedded null character.
    return text.m_str == nullptr ? std::wstring_view() : std::wstring_view(text.m_str, text.Length());
}

// Line ends are written as line feeds alone: a carriage return would come back
// from the parser as a character of its own and grow on every save.
std::wstring LineFeedText(const CComBSTR& text)
{
    // The stripped text is a temporary, so it is copied into a string of its own; a view of it
    // would dangle once this returns.
    return std::wstring(Text(StripCarriageReturns(text.m_str)));
}

// The do-while makes the macro a single statement, so it can be the body of an if or else without
// braces. The expression is evaluated once. It returns at once, so it does not suit code that
// still has an element to close, as in WriteTaskAttachments.
#define RETURN_IF_FAILED(expression)                       \
    do {                                                   \
        if (const HRESULT hr_ = (expression); FAILED(hr_)) \
            return hr_;                                    \
    } while (false)

} // namespace

// With package false the workbook and the attachments' bytes go into the XML itself; with true
// both are left out of it.
DocumentWriter::DocumentWriter(IDocumentData* document, const AttachmentStore& attachments, bool package)
    : document_(document), attachments_(attachments), package_(package)
{
}

// About what a task takes in the document with its resource and allocation;
// the room is only claimed from the system as it is written.
constexpr std::size_t kUnitsPerTask = 768;

// Writes the whole project, or with selectedOnly the selected tasks with their subtasks. The
// project element is opened in WriteHeader and closed here, after the last section.
HRESULT DocumentWriter::Write(bool selectedOnly, rux::xml::SaxWriter& out)
{
    out_ = &out;
    out.SetIndent(true);
    refusedText_.clear();
    // Zero means no task is being written, so a header text that is too long is reported as the
    // document's.
    currentTask_ = 0;
    RETURN_IF_FAILED(out.StartDocument());
    CComPtr<ITaskTree> tree;
    document_->get_TaskTree(&tree);
    if (!tree)
        return E_FAIL;
    // A flat list of the tasks in the document, for the resources and allocations; the nesting is
    // written by WriteTasks from the tree. The flags for a selection must stay the same as those
    // WriteTasks collects its IDs with, or the allocations would name other tasks than the file
    // holds.
    CComPtr<IEnumTasks> tasks;
    if (selectedOnly)
        RETURN_IF_FAILED(tree->EnumSelectedTasks(VARIANT_FALSE, VARIANT_TRUE, &tasks));
    else
        RETURN_IF_FAILED(tree->EnumTasks(&tasks));
    // The count only sizes the buffer, so failing to get it does not stop the write. For 1,000
    // tasks, room for 768,000 units is asked for.
    LONG count = 0;
    if (SUCCEEDED(tasks->get_Count(&count)) && count > 0)
        out.Reserve(std::size_t(count) * kUnitsPerTask);
    RETURN_IF_FAILED(WriteHeader(tree));
    RETURN_IF_FAILED(WriteTasks(tree, selectedOnly));
    // The last task's ID is still set after the tree; without this, a long resource text would be
    // blamed on that task.
    currentTask_ = 0;
    RETURN_IF_FAILED(WriteResources(tasks));
    RETURN_IF_FAILED(WriteAllocations(tasks));
    RETURN_IF_FAILED(out.EndElement(L"project"));
    return out.EndDocument();
}

// Opens the project element and writes everything that comes before the tasks. The element is left
// open for the sections that follow.
HRESULT DocumentWriter::WriteHeader(ITaskTree* tree)
{
    CComPtr<IDocumentProperties> properties;
    RETURN_IF_FAILED(document_->get_Properties(&properties));
    CComBSTR name, description, columns, guid, version;
    RETURN_IF_FAILED(properties->get_Name(&name));
    RETURN_IF_FAILED(properties->get_Description(&description));
    // Read here but written further down, as the text of ResourcesColsVector.
    RETURN_IF_FAILED(document_->get_PointerToCellVector(1, &columns));
    tree->get_GUID(&guid);
    RETURN_IF_FAILED(document_->get_DocumentVersion(&version));
    // A document that has no version of its own is written with this one.
    if (version.Length() == 0)
        version = L"2.5";

    list_.Clear();
    AddAttribute(list_, L"name", Text(name));
    AddAttribute(list_, L"document-guid", Text(guid));
    AddAttribute(list_, L"DocumentVersion", Text(version));
    RETURN_IF_FAILED(StartWithList(L"project"));
    RETURN_IF_FAILED(WriteTextElement(L"description", LineFeedText(description)));
    // A plain document has to carry the workbook as text. If the grids cannot be had, workbook
    // stays empty and the element is written without text.
    if (!package_) {
        CComPtr<IGrids> grids;
        CComBSTR workbook;
        if (SUCCEEDED(document_->get_Grids(&grids)) && grids)
            RETURN_IF_FAILED(grids->get_GridBuffer(&workbook));
        RETURN_IF_FAILED(WriteTextElement(L"gridbuffer", Text(workbook)));
    }
    RETURN_IF_FAILED(WriteCustomNames());
    CComPtr<IAttributes> attributes;
    RETURN_IF_FAILED(tree->get_Attributes(&attributes));
    RETURN_IF_FAILED(WriteAttributes(attributes));
    RETURN_IF_FAILED(WriteGrids());
    // Written as an empty element; the columns read above belong to the next one.
    RETURN_IF_FAILED(WriteTextElement(L"TaskColsVector", L""));
    RETURN_IF_FAILED(WriteTextElement(L"ResourcesColsVector", Text(columns)));
    // Before the pool and the tasks, whose dates are read in these calendars.
    RETURN_IF_FAILED(WriteCalendars(document_, *out_));
    CComBSTR poolPath;
    RETURN_IF_FAILED(document_->get_ResourcesPoolPath(&poolPath));
    return WriteTextElement(L"ResourcesPoolPath", Text(poolPath));
}

// Writes one CustomName element for each pair in the map. A document without a map writes none,
// which is not a failure.
HRESULT DocumentWriter::WriteCustomNames()
{
    CComPtr<ICustomNamesMap> names;
    RETURN_IF_FAILED(document_->GetCustomNamesMap(&names));
    if (!names)
        return S_OK;
    LONG count = 0;
    RETURN_IF_FAILED(names->get_CustomNamesCount(&count));
    for (LONG index = 0; index < count; ++index) {
        CComBSTR name, value;
        RETURN_IF_FAILED(names->GetParameterByIndex(index, &name, &value));
        RETURN_IF_FAILED(WriteNamedValue(L"CustomName", L"Name", name, L"Value", value));
    }
    return S_OK;
}

// Writes a grid element for each sheet, holding the sheet's attributes. The grids element is there
// even when the document has no grids.
HRESULT DocumentWriter::WriteGrids()
{
    RETURN_IF_FAILED(out_->StartElement(L"grids"));
    CComPtr<IGrids> grids;
    if (SUCCEEDED(document_->get_Grids(&grids)) && grids) {
        LONG count = 0;
        RETURN_IF_FAILED(grids->get_Count(&count));
        // Grids are numbered from 1, unlike the other collections here, which start at 0.
        for (LONG number = 1; number <= count; ++number) {
            CComPtr<IGrid> grid;
            CComPtr<IAttributes> attributes;
            // Cleared before the grid is fetched: if that fails, the element must not take over
            // what the previous one left in the list.
            list_.Clear();
            if (SUCCEEDED(grids->Item(number, &grid)) && grid) {
                CComBSTR name;
                grid->get_SheetName(&name);
                AddAttribute(list_, L"name", Text(name));
                grid->get_Attributes(&attributes);
            }
            // A grid that cannot be fetched still gets an empty element, so the file holds as many
            // as the count says: 3 grids with the second failing give 3 elements.
            RETURN_IF_FAILED(StartWithList(L"grid"));
            if (attributes)
                RETURN_IF_FAILED(WriteAttributes(attributes));
            RETURN_IF_FAILED(out_->EndElement(L"grid"));
        }
    }
    return out_->EndElement(L"grids");
}

// Writes each pair as an element of its own, named attributes, inside whatever element is open:
// the project, a grid, a task or a resource. It reuses list_, so the parent's start must already
// be written.
HRESULT DocumentWriter::WriteAttributes(IAttributes* attributes)
{
    LONG count = 0;
    RETURN_IF_FAILED(attributes->get_Count(&count));
    for (LONG index = 0; index < count; ++index) {
        CComBSTR name, value;
        RETURN_IF_FAILED(attributes->Item(index, &name, &value));
        RETURN_IF_FAILED(WriteNamedValue(L"attributes", L"name", name, L"value", value));
    }
    return S_OK;
}

// Writes an empty element with two attributes, a name and its value. The keys are passed in
// because custom names spell them with capitals and the attributes elements do not.
HRESULT DocumentWriter::WriteNamedValue(const wchar_t* element, const wchar_t* nameKey, BSTR name,
                                        const wchar_t* valueKey, BSTR value)
{
    list_.Clear();
    AddAttribute(list_, nameKey, Text(name));
    AddAttribute(list_, valueKey, Text(value));
    RETURN_IF_FAILED(StartWithList(element));
    return out_->EndElement(element);
}

// Records the IDs of the tasks a partial write will hold, for WriteDepends to check links against.
HRESULT DocumentWriter::CollectWrittenTasks(IEnumTasks* tasks)
{
    LONG count = 0;
    RETURN_IF_FAILED(tasks->get_Count(&count));
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        LONG id = 0;
        RETURN_IF_FAILED(tasks->Item(index, &task));
        RETURN_IF_FAILED(task->get_ID(&id));
        writtenTasks_.insert(id);
    }
    return S_OK;
}

// Writes the tasks element: the default color and the date correction setting as its attributes,
// then the task trees. A selection starts from the selected tasks, a full write from the roots.
HRESULT DocumentWriter::WriteTasks(ITaskTree* tree, bool selectedOnly)
{
    CComPtr<ITaskAppearance> appearance;
    LONG color = kNoColor;
    VARIANT_BOOL autocorrect = VARIANT_FALSE;
    RETURN_IF_FAILED(tree->get_DefaultTaskAppearance(&appearance));
    RETURN_IF_FAILED(appearance->get_Color(&color));
    RETURN_IF_FAILED(tree->get_AutocorrectTaskDates(&autocorrect));
    list_.Clear();
    if (color != kNoColor)
        AddAttribute(list_, L"color", ColorToText(color));
    AddAttribute(list_, L"autocorrect", BoolToText(autocorrect));
    RETURN_IF_FAILED(StartWithList(L"tasks"));
    if (selectedOnly) {
        // All IDs are collected before the first task is written, because a link can point
        // forward: if task 5 links to task 9, the link is written while 9 is still to come.
        CComPtr<IEnumTasks> written;
        RETURN_IF_FAILED(tree->EnumSelectedTasks(VARIANT_FALSE, VARIANT_TRUE, &written));
        RETURN_IF_FAILED(CollectWrittenTasks(written));
        filterLinks_ = true;
        // Each task listed here is written with its whole subtree, so the list must not hold a
        // task together with one of its ancestors, or that task would be written twice.
        CComPtr<IEnumTasks> selected;
        RETURN_IF_FAILED(tree->EnumSelectedTasks(VARIANT_TRUE, VARIANT_FALSE, &selected));
        LONG count = 0;
        RETURN_IF_FAILED(selected->get_Count(&count));
        for (LONG index = 0; index < count; ++index) {
            CComPtr<ITask> task;
            RETURN_IF_FAILED(selected->Item(index, &task));
            RETURN_IF_FAILED(WriteTaskWithSubtree(task));
        }
    } else {
        CComPtr<ITasks> roots;
        RETURN_IF_FAILED(tree->get_RootTasks(&roots));
        RETURN_IF_FAILED(WriteSubtree(roots));
    }
    return out_->EndElement(L"tasks");
}

// One list of tasks being written: the roots, or the subtasks of a task whose element is open.
struct DocumentWriter::OpenList {
    // Holds a reference, so the list lives as long as its level is open.
    CComPtr<ITasks> tasks;
    LONG count = 0;
    // Index of the task to write next; the list is finished when it reaches count.
    LONG next = 0;
    // True for the subtasks of a task, whose end is also the end of that task's element; false for
    // the roots, which have no task around them.
    bool closesTask = false;
};

// Writes all the given tasks with everything below them. The first list closes no element, since
// the tasks element is closed by WriteTasks.
HRESULT DocumentWriter::WriteSubtree(ITasks* tasks)
{
    std::vector<OpenList> open;
    RETURN_IF_FAILED(PushList(tasks, false, open));
    return WriteOpenLists(open);
}

// Writes one task and everything below it. Its element is opened first, and the list of its
// subtasks closes it when done.
HRESULT DocumentWriter::WriteTaskWithSubtree(ITask* task)
{
    std::vector<OpenList> open;
    RETURN_IF_FAILED(OpenTask(task, open));
    return WriteOpenLists(open);
}

// Adds a level to be written next. The count is read before the push, so a failure leaves the open
// levels as they were. The push may move the vector's elements, so references to them do not
// survive this call.
HRESULT DocumentWriter::PushList(ITasks* tasks, bool closesTask, std::vector<OpenList>& open)
{
    OpenList list;
    list.tasks = tasks;
    list.closesTask = closesTask;
    RETURN_IF_FAILED(tasks->get_Count(&list.count));
    open.push_back(std::move(list));
    return S_OK;
}

// Writes the task's element up to its subtasks, which it leaves to be written next.
HRESULT DocumentWriter::OpenTask(ITask* task, std::vector<OpenList>& open)
{
    // WriteTask leaves the task element open, so the links and then the subtasks are written
    // inside it.
    RETURN_IF_FAILED(WriteTask(task));
    RETURN_IF_FAILED(WriteDepends(task));
    CComPtr<ITasks> subtasks;
    RETURN_IF_FAILED(task->get_Subtasks(&subtasks));
    // The list is pushed even when there are no subtasks: it is the empty list that gets the
    // task's element closed.
    return PushList(subtasks, true, open);
}

// Nested tasks are followed with a list of the open levels rather than a call
// per level, so a tree of any depth is written.
HRESULT DocumentWriter::WriteOpenLists(std::vector<OpenList>& open)
{
    // The last list is the deepest open level. For task 1 with subtask 2: the roots give 1, whose
    // list is pushed; that list gives 2, whose empty list is pushed, popped and closes 2; then the
    // list of 1 runs out and closes 1, and the roots run out and close nothing.
    while (!open.empty()) {
        OpenList& list = open.back();
        if (list.next >= list.count) {
            // Copied out because pop_back destroys the list the reference names.
            const bool closesTask = list.closesTask;
            open.pop_back();
            if (closesTask)
                RETURN_IF_FAILED(out_->EndElement(L"task"));
            continue;
        }
        CComPtr<ITask> task;
        // The index moves on before OpenTask pushes a new level, since list may no longer be valid
        // after that.
        RETURN_IF_FAILED(list.tasks->Item(list.next++, &task));
        RETURN_IF_FAILED(OpenTask(task, open));
    }
    return S_OK;
}

// Writes the start of a task element with its attachments, notes and attributes. All values are
// read first, so a getter that fails up to there leaves no half-written start. The end is written
// in WriteOpenLists, after the subtasks.
HRESULT DocumentWriter::WriteTask(ITask* task)
{
    LONG id = 0, complete = 0, color = kNoColor;
    RuxPriority priority = prNone;
    DATE start = 0, end = 0;
    double duration = 0;
    RuxDurationUnit unit = duDay;
    VARIANT_BOOL milestone = VARIANT_FALSE, bitmapped = VARIANT_FALSE, collapsed = VARIANT_FALSE,
                 filtered = VARIANT_FALSE;
    CComBSTR name, notes, link, linkName, linkArguments, tabletData, user[4];
    CComPtr<ITaskAppearance> appearance;
    RETURN_IF_FAILED(task->get_ID(&id));
    // Set before the texts are read and checked, so that a refusal names this task.
    currentTask_ = id;
    RETURN_IF_FAILED(task->get_Name(&name));
    RETURN_IF_FAILED(task->get_Priority(&priority));
    RETURN_IF_FAILED(task->get_StartDate(&start));
    RETURN_IF_FAILED(task->get_EndDate(&end));
    RETURN_IF_FAILED(task->get_Duration(&duration));
    RETURN_IF_FAILED(task->get_DurationUnit(&unit));
    RETURN_IF_FAILED(task->get_PercentComplete(&complete));
    RETURN_IF_FAILED(task->get_IsMilestone(&milestone));
    RETURN_IF_FAILED(task->get_Notes(&notes));
    RETURN_IF_FAILED(task->get_Appearance(&appearance));
    RETURN_IF_FAILED(appearance->get_Color(&color));
    RETURN_IF_FAILED(task->get_Link(&link));
    RETURN_IF_FAILED(task->get_LinkName(&linkName));
    RETURN_IF_FAILED(task->get_LinkArguments(&linkArguments));
    for (short index = 0; index < 4; ++index)
        RETURN_IF_FAILED(task->get_UserProperty(index, &user[index]));
    RETURN_IF_FAILED(task->get_TabletData(&tabletData));
    RETURN_IF_FAILED(task->get_BitmappedTask(&bitmapped));
    RETURN_IF_FAILED(task->get_Collapsed(&collapsed));
    RETURN_IF_FAILED(task->get_Filtered(&filtered));

    list_.Clear();
    AddAttribute(list_, L"id", IntegerToText(id));
    AddAttribute(list_, L"name", Text(name));
    // No priority means no attribute. Otherwise the number written is one less than the enum's
    // value, so a value of 3 is written as 2, and a reader has to add the one back.
    if (priority != prNone)
        AddAttribute(list_, L"priority", IntegerToText(long(priority) - 1));
    AddAttribute(list_, L"start", Text(FormatDateText(start)));
    AddAttribute(list_, L"end", Text(FormatDateText(end)));
    AddAttribute(list_, L"duration", RealToText(duration));
    // The unit is written as the enum's number, so those numbers are part of the file format and
    // must not change.
    AddAttribute(list_, L"duration-unit", IntegerToText(long(unit)));
    AddAttribute(list_, L"complete", IntegerToText(complete));
    AddAttribute(list_, L"meeting", BoolToText(milestone));
    AddAttribute(list_, L"link", Text(link));
    AddAttribute(list_, L"linkname", Text(linkName));
    AddAttribute(list_, L"linkarguments", Text(linkArguments));
    for (int index = 0; index < 4; ++index)
        AddAttribute(list_, kUserPropertyNames[index], Text(user[index]));
    AddAttribute(list_, L"tablet-data", Text(tabletData));
    AddAttribute(list_, L"tablet-task", BoolToText(bitmapped));
    AddAttribute(list_, L"collapsed", BoolToText(collapsed));
    AddAttribute(list_, L"filtered", BoolToText(filtered));
    // A task without a color of its own says nothing, rather than writing the marker value as a
    // color.
    if (color != kNoColor)
        AddAttribute(list_, L"color", ColorToText(color));
    // Has to come before the attachments and attributes below, which clear and refill list_.
    RETURN_IF_FAILED(StartWithList(L"task"));
    RETURN_IF_FAILED(WriteTaskAttachments(task));
    // Notes are an element's text rather than an attribute, because XML parsers turn literal line
    // breaks in attribute values into spaces.
    RETURN_IF_FAILED(WriteTextElement(L"notes", LineFeedText(notes)));
    CComPtr<IAttributes> attributes;
    RETURN_IF_FAILED(task->get_Attributes(&attributes));
    return WriteAttributes(attributes);
}

// Writes the task's attachments, or nothing at all when it has none. Failures are kept in result
// instead of being returned at once, so that the attachments element is closed on every path once
// it is open.
HRESULT DocumentWriter::WriteTaskAttachments(ITask* task)
{
    CComPtr<IAttachments> attachments;
    LONG count = 0;
    RETURN_IF_FAILED(task->get_Attachments(&attachments));
    RETURN_IF_FAILED(attachments->get_Count(&count));
    if (count == 0)
        return S_OK;
    RETURN_IF_FAILED(out_->StartElement(L"attachments"));
    HRESULT result = S_OK;
    for (LONG index = 0; index < count && SUCCEEDED(result); ++index) {
        CComPtr<IAttachment> attachment;
        CComBSTR fileName, id;
        ULONGLONG modified = 0;
        if (FAILED(result = attachments->Item(index, &attachment)) ||
            FAILED(result = attachment->get_FileName(&fileName)) ||
            FAILED(result = attachment->get_TimeModified(&modified)) || FAILED(result = attachment->get_ID(&id)))
            break;
        // The attachment's ID is the key its working copy is stored under. It is written as
        // file_name, while the file's own name goes into attachment_name.
        const std::wstring key(Text(id));
        // An attachment without a working copy has nothing to store.
        if (attachments_.Find(key) == nullptr)
            continue;
        list_.Clear();
        AddAttribute(list_, L"file_name", key);
        AddAttribute(list_, L"attachment_name", Text(fileName));
        AddAttribute(list_, L"attachment_time_modified", std::to_wstring(modified));
        // A plain document carries the file itself as Base64, which takes four characters for
        // every three bytes: 300 bytes become 400 characters. In a package only the key and the
        // details are written.
        if (!package_) {
            std::vector<std::uint8_t> bytes;
            if (!attachments_.ReadBytes(key, bytes)) {
                // Saving without the file would restore it empty: the save fails instead.
                result = E_FAIL;
                break;
            }
            std::wstring data;
            Base64Encode(bytes.data(), int(bytes.size()), data);
            AddAttribute(list_, L"data", data);
        }
        if (FAILED(result = StartWithList(L"attachment")))
            break;
        result = out_->EndElement(L"attachment");
    }
    // The list is always closed, so a document that stops here is still well-formed.
    const HRESULT closed = out_->EndElement(L"attachments");
    // The first failure is what the caller gets; the result of closing counts only when everything
    // before it went well.
    return FAILED(result) ? result : closed;
}

// Writes a depend element for each successor of the task, with the successor's ID and the link's
// type. Predecessors are not written, so a link appears once, in the task it starts from.
HRESULT DocumentWriter::WriteDepends(ITask* task)
{
    CComPtr<ITaskDependencies> successors;
    LONG count = 0;
    RETURN_IF_FAILED(task->get_Successors(&successors));
    RETURN_IF_FAILED(successors->get_Count(&count));
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITaskDependency> dependency;
        CComPtr<ITask> pair;
        LONG pairId = 0;
        RuxDependencyType type = dtFinishToStart;
        RETURN_IF_FAILED(successors->Item(index, &dependency));
        RETURN_IF_FAILED(dependency->get_PairTask(&pair));
        RETURN_IF_FAILED(pair->get_ID(&pairId));
        RETURN_IF_FAILED(dependency->get_Type(&type));
        // Applies to a selection only. If tasks 5 and 6 are written and 5 also links to 9, the
        // link to 6 is kept and the one to 9 dropped.
        if (filterLinks_ && writtenTasks_.count(pairId) == 0)
            continue; // the file would name a task it does not hold
        list_.Clear();
        AddAttribute(list_, L"id", IntegerToText(pairId));
        AddAttribute(list_, L"type", IntegerToText(long(type)));
        RETURN_IF_FAILED(StartWithList(L"depend"));
        RETURN_IF_FAILED(out_->EndElement(L"depend"));
    }
    return S_OK;
}

// Without a pool, all the document's resources are written, even for a selection and even if no
// task uses them. The given tasks matter only when a pool is linked.
HRESULT DocumentWriter::WriteResources(IEnumTasks* tasks)
{
    CComBSTR poolPath;
    RETURN_IF_FAILED(document_->get_ResourcesPoolPath(&poolPath));
    CComPtr<IResources> resources;
    RETURN_IF_FAILED(document_->get_Resources(&resources));
    RETURN_IF_FAILED(out_->StartElement(L"resources"));
    if (poolPath.Length() == 0) {
        LONG count = 0;
        RETURN_IF_FAILED(resources->get_Count(&count));
        for (LONG index = 0; index < count; ++index) {
            CComPtr<IResource> resource;
            RETURN_IF_FAILED(resources->Item(index, &resource));
            RETURN_IF_FAILED(WriteResource(resource));
        }
    } else {
        // Linked to a pool: only the resources the written tasks use.
        std::set<long> written;
        LONG count = 0;
        RETURN_IF_FAILED(tasks->get_Count(&count));
        for (LONG index = 0; index < count; ++index) {
            CComPtr<ITask> task;
            CComPtr<ITaskResources> assigned;
            LONG assignedCount = 0;
            RETURN_IF_FAILED(tasks->Item(index, &task));
            RETURN_IF_FAILED(task->get_Resources(&assigned));
            RETURN_IF_FAILED(assigned->get_Count(&assignedCount));
            for (LONG item = 0; item < assignedCount; ++item) {
                CComPtr<ITaskResource> assignment;
                CComPtr<IResource> resource;
                LONG id = 0;
                RETURN_IF_FAILED(assigned->Item(item, &assignment));
                RETURN_IF_FAILED(assignment->get_Resource(&resource));
                RETURN_IF_FAILED(resource->get_ID(&id));
                // Insert reports true only for an ID not seen before, so a resource shared by two
                // tasks is written once, where the first of them uses it.
                if (written.insert(id).second)
                    RETURN_IF_FAILED(WriteResource(resource));
            }
        }
    }
    return out_->EndElement(L"resources");
}

// Writes one resource with its fields, its calendar when it has one, and its attributes inside the
// element.
HRESULT DocumentWriter::WriteResource(IResource* resource)
{
    LONG id = 0, load = 0;
    double cost = 0;
    CComBSTR name, unit, email, code, group, user[4];
    RETURN_IF_FAILED(resource->get_ID(&id));
    RETURN_IF_FAILED(resource->get_Name(&name));
    RETURN_IF_FAILED(resource->get_Unit(&unit));
    RETURN_IF_FAILED(resource->get_Cost(&cost));
    RETURN_IF_FAILED(resource->get_Load(&load));
    RETURN_IF_FAILED(resource->get_EMail(&email));
    RETURN_IF_FAILED(resource->get_Code(&code));
    RETURN_IF_FAILED(resource->get_Group(&group));
    for (LONG index = 0; index < 4; ++index)
        RETURN_IF_FAILED(resource->get_UserField(index, &user[index]));
    list_.Clear();
    AddAttribute(list_, L"id", IntegerToText(id));
    AddAttribute(list_, L"name", Text(name));
    AddAttribute(list_, L"unit", Text(unit));
    AddAttribute(list_, L"cost", RealToText(cost));
    AddAttribute(list_, L"load", IntegerToText(load));
    AddAttribute(list_, L"code", Text(code));
    AddAttribute(list_, L"group", Text(group));
    AddAttribute(list_, L"email", Text(email));
    for (int index = 0; index < 4; ++index)
        AddAttribute(list_, kUserFieldNames[index], Text(user[index]));
    // The calendar the resource works on, named by the GUID the calendars section keeps.
    CComPtr<ICalendar> calendar;
    CComBSTR calendarGuid;
    // Compared with S_OK because another success code such as S_FALSE is not taken to mean a
    // calendar. A resource whose calendar or GUID cannot be had is written without the attribute,
    // and the save goes on.
    if (resource->get_Calendar(&calendar) == S_OK && calendar && SUCCEEDED(calendar->get_GUID(&calendarGuid)) &&
        calendarGuid.Length() != 0)
        AddAttribute(list_, kResourceCalendarName, Text(calendarGuid));
    RETURN_IF_FAILED(StartWithList(L"resource"));
    CComPtr<IAttributes> attributes;
    RETURN_IF_FAILED(resource->get_Attributes(&attributes));
    RETURN_IF_FAILED(WriteAttributes(attributes));
    return out_->EndElement(L"resource");
}

// Writes one allocation for each resource assigned to a task: task 3 with resources 7 and 9 gives
// two elements. The IDs refer to the task and resource elements already written above.
HRESULT DocumentWriter::WriteAllocations(IEnumTasks* tasks)
{
    RETURN_IF_FAILED(out_->StartElement(L"allocations"));
    LONG count = 0;
    RETURN_IF_FAILED(tasks->get_Count(&count));
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        CComPtr<ITaskResources> assigned;
        LONG taskId = 0, assignedCount = 0;
        RETURN_IF_FAILED(tasks->Item(index, &task));
        RETURN_IF_FAILED(task->get_ID(&taskId));
        RETURN_IF_FAILED(task->get_Resources(&assigned));
        RETURN_IF_FAILED(assigned->get_Count(&assignedCount));
        for (LONG item = 0; item < assignedCount; ++item) {
            CComPtr<ITaskResource> assignment;
            CComPtr<IResource> resource;
            LONG resourceId = 0, units = 0;
            RETURN_IF_FAILED(assigned->Item(item, &assignment));
            RETURN_IF_FAILED(assignment->get_Resource(&resource));
            RETURN_IF_FAILED(resource->get_ID(&resourceId));
            RETURN_IF_FAILED(assignment->get_Units(&units));
            list_.Clear();
            AddAttribute(list_, L"task-id", IntegerToText(taskId));
            AddAttribute(list_, L"resource-id", IntegerToText(resourceId));
            // The units of this assignment; the load on a resource element is that resource's own.
            AddAttribute(list_, L"load", IntegerToText(units));
            RETURN_IF_FAILED(StartWithList(L"allocation"));
            RETURN_IF_FAILED(out_->EndElement(L"allocation"));
        }
    }
    return out_->EndElement(L"allocations");
}

// Writes an element that holds only text. An empty text still gives the element, without any
// characters in it.
HRESULT DocumentWriter::WriteTextElement(std::wstring_view name, std::wstring_view text)
{
    // The workbook's text is bounded by the document's size alone.
    if (text.size() > kMaxTextLength && name != L"gridbuffer")
        return RefuseLongText(name);
    RETURN_IF_FAILED(out_->StartElement(name));
    if (!text.empty())
        RETURN_IF_FAILED(out_->Characters(text));
    return out_->EndElement(name);
}

// Opens an element with the attributes in list_, after checking them all. Nothing is written when
// one is too long, and the caller has to close the element otherwise.
HRESULT DocumentWriter::StartWithList(std::wstring_view element)
{
    // An attachment's file in a plain document is no text: the attachments' bound holds it.
    const bool attachment = element == L"attachment";
    for (int index = 0; index < list_.Length(); ++index) {
        const rux::xml::SaxAttributes::Attribute& attribute = list_.At(index);
        // The exception needs both names to match: a data attribute on another element, or a long
        // attachment name, is still refused.
        if (attribute.value.size() > kMaxTextLength && !(attachment && attribute.qName == L"data"))
            return RefuseLongText(attribute.qName);
    }
    return out_->StartElement(element, list_);
}

// Keeps a message for the user naming the element or attribute that is too long, and always
// returns E_FAIL so that callers can return it directly.
HRESULT DocumentWriter::RefuseLongText(std::wstring_view name)
{
    const std::wstring what(name);
    wchar_t text[512];
    // The arguments must match the placeholders of the strings in order: the name, then the task's
    // ID in the task message only, then the limit.
    if (currentTask_ != 0)
        std::swprintf(text, std::size(text), AdapterString(sTaskTextTooLong).c_str(), what.c_str(), currentTask_,
                      static_cast<unsigned long long>(kMaxTextLength));
    else
        std::swprintf(text, std::size(text), AdapterString(sDocumentTextTooLong).c_str(), what.c_str(),
                      static_cast<unsigned long long>(kMaxTextLength));
    refusedText_ = text;
    return E_FAIL;
}

} // namespace rux::xmladapter

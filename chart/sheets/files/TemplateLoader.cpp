/*
 * Inserts a template, the Document.xml of a zip package, into the open chart. Load unpacks the
 * file, LoadDocument parses it and opens one undo step, and Insert picks the place for the tasks
 * and reads each project. Tasks are moved in time so that their working-time distance from the
 * template's earliest start is counted from startDate_ instead. The IDs in the template are not
 * those of the model: taskIds_ and resourceIds_ translate them, so allocations can be read only
 * after the tasks and resources they name. Dependencies are queued while tasks are read and linked
 * at the end of each project.
 */
#include "chart/sheets/files/TemplateLoader.h"

#include "chart/model/tasks/scheduling/SummaryDeferral.h"
#include "chart/model/undo/UndoTransactionScope.h"
#include "common/files/DocumentBounds.h"
#include "common/files/WidePath.h"
#include "common/settings/TraceLog.h"
#include "common/text/DateText.h"
#include "common/text/NewBstr.h"
#include "common/text/TextValues.h"
#include "platform/base/TextEncoding.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/zip/ZipReader.h"

#include <algorithm>
#include <cmath>
#include <new>

using rux::common::NewBstr;
using rux::common::ParseBool;
using rux::common::ParseDateText;
using rux::common::ParseDouble;
using rux::common::ParseHtmlColor;
using rux::common::ParseInteger;
using rux::common::PathFromWide;
using rux::common::WriteLogLine;
using rux::model::SummaryDeferral;
using rux::model::UndoTransactionScope;
using rux::xml::XmlDocument;
using rux::xml::XmlNode;

namespace rux::sheets {

namespace {

CComBSTR Text(const std::wstring& text)
{
    return NewBstr(text);
}

LONG Integer(const std::wstring& text)
{
    LONG value = 0;
    ParseInteger(text.c_str(), value);
    return value;
}

double Real(const std::wstring& text)
{
    DOUBLE value = 0;
    ParseDouble(text.c_str(), value);
    // An infinity or NaN would spread through durations and costs, so it becomes 0.
    return std::isfinite(value) ? value : 0;
}

DATE DateOf(const std::wstring& text)
{
    DATE date = 0;
    // 0 stands for no date, which is how EarliestStart reads it; 30 December 1899, the OLE date 0,
    // can therefore not be a start.
    return ParseDateText(text.c_str(), date) ? date : 0;
}

DATE Today()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    now.wHour = now.wMinute = now.wSecond = now.wMilliseconds = 0;
    DATE date = 0;
    SystemTimeToVariantTime(&now, &date);
    return date;
}

LONG IdOf(ITask* task)
{
    LONG id = 0;
    task->get_ID(&id);
    return id;
}

} // namespace

TemplateLoader::TemplateLoader(IGanttChartControl* control) : control_(control), startDate_(Today()) {}

HRESULT TemplateLoader::Load(const std::filesystem::path& package)
{
    rux::zip::ZipReader archive;
    // A template is a document: it keeps the bounds every document keeps.
    archive.SetMaxEntrySize(rux::common::kMaxDocumentBytes);
    std::vector<std::uint8_t> bytes;
    const bool opened = archive.Open(package);
    // The budget is worked out from the archive's size, so it is set after Open and before the
    // entry is unpacked. A failed Open is reported below, together with a missing entry.
    archive.SetMaxTotalSize(rux::common::PackageBudget(archive.ArchiveSize()));
    if (!opened || !archive.ReadEntry("Document.xml", &bytes)) {
        WriteLogLine(L"Template %s not read: %hs", package.wstring().c_str(), archive.ErrorText().c_str());
        return E_FAIL;
    }
    archive.Close();
    return LoadDocument(bytes);
}

HRESULT TemplateLoader::LoadDocument(std::span<const std::uint8_t> bytes)
{
    // No C++ exception leaves this method; it becomes an HRESULT, and unwinding closes the undo
    // step and the summary deferral on the way.
    try {
        XmlDocument document;
        bool loaded = false;
        // FF FE is the UTF-16 little-endian byte order mark: after it, the bytes 3C 00 are one
        // character, a less-than sign. Other input goes to LoadBytes as it is.
        if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
            std::optional<std::wstring> text = rux::WideFromUtf16Le(bytes.subspan(2));
            loaded = text && document.LoadText(*text);
        } else {
            loaded = document.LoadBytes(bytes);
        }
        if (!loaded || !document.DocumentElement())
            return E_FAIL;
        // The document is whole before the first change, so a bad one changes nothing.
        UndoTransactionScope transaction(L"ucLoadTemplate");
        // Summary tasks follow their new subtasks once, before the step closes.
        SummaryDeferral summaries;
        // The two scopes above close in reverse order of declaration, the summaries first.
        // Declared the other way round, the summary updates would fall outside the undo step.
        return Insert(document);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT TemplateLoader::Insert(XmlDocument& document)
{
    calendar_.Release();
    tree_.Release();
    HRESULT hr = control_->get_DefaultCalendar(&calendar_);
    // Success with a null pointer counts as failure here and below, so calendar_ and tree_ are
    // used later without a test.
    if (SUCCEEDED(hr) && !calendar_)
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = control_->get_TaskTree(&tree_);
    if (SUCCEEDED(hr) && !tree_)
        hr = E_FAIL;
    Target target;
    // Chosen once and passed on by reference: a second project continues at the position where the
    // first one ended.
    if (SUCCEEDED(hr))
        hr = ChooseTarget(target);
    // The document node's children: one or more projects (the root element is one of them).
    for (XmlNode node = document.FirstChild(); SUCCEEDED(hr) && node; node = node.NextSibling())
        if (node.NodeKind() == XmlNode::Kind::Element && node.Name() == L"project")
            hr = ReadProject(node, target);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT TemplateLoader::ChooseTarget(Target& target)
{
    CComPtr<ITask> selected;
    control_->get_SelectedTask(&selected);
    if (selected && belowSelected_) {
        HRESULT hr = selected->get_Subtasks(&target.tasks);
        return SUCCEEDED(hr) && !target.tasks ? E_FAIL : hr;
    }
    if (selected) {
        HRESULT hr = selected->get_ParentTasks(&target.tasks);
        if (SUCCEEDED(hr) && !target.tasks)
            hr = E_FAIL;
        LONG index = 0, count = 0;
        if (SUCCEEDED(hr))
            hr = selected->get_Index(&index);
        if (SUCCEEDED(hr))
            hr = target.tasks->get_Count(&count);
        // Directly after the selected task: index 1 of 4 gives position 2. The last one, index 3
        // of 4, gives -1, for which MakeTask calls no put_Index and the task stays where AddWithID
        // put it.
        target.position = index + 1 == count ? -1 : index + 1;
        return hr;
    }
    HRESULT hr = tree_->get_RootTasks(&target.tasks);
    if (SUCCEEDED(hr) && !target.tasks)
        hr = E_FAIL;
    LONG count = 0;
    if (SUCCEEDED(hr))
        hr = target.tasks->get_Count(&count);
    // With no task selected, belowSelected_ puts the template before the first root task;
    // otherwise -1 applies, as after a last task.
    target.position = belowSelected_ ? 0 : -1;
    return hr;
}

HRESULT TemplateLoader::ReadProject(XmlNode project, Target& target)
{
    HRESULT hr = S_OK;
    for (const XmlNode& child : project.ChildElements()) {
        const std::wstring name = child.Name();
        if (name == L"tasks") {
            // Needed before the first ReadTask, because PlaceTask measures from it. Each tasks
            // element has its own, so a later project is placed from startDate_ too.
            templateStart_ = EarliestStart(child);
            for (const XmlNode& task : child.ChildElements()) {
                hr = ReadTask(task, target.tasks, target.position);
                if (FAILED(hr))
                    return hr;
                // Keeps the template's order: from position 2, three top-level tasks go to 2, 3
                // and 4. Subtasks do not count.
                if (target.position != -1)
                    ++target.position;
            }
        } else if (name == L"resources") {
            for (const XmlNode& resource : child.ChildElements())
                if (FAILED(hr = ReadResource(resource)))
                    return hr;
        } else if (name == L"allocations") {
            for (const XmlNode& allocation : child.ChildElements())
                if (FAILED(hr = ReadAllocation(allocation)))
                    return hr;
        }
    }
    // Linked only now, as a task may depend on one that comes later in the file, and before the
    // next project, whose IDs may repeat and would overwrite entries of taskIds_.
    return LinkDependencies();
}

// The earliest start of the element and the task elements below it, 0 when
// none has one. Nested tasks are walked with a work list, not the call stack.
DATE TemplateLoader::EarliestStart(XmlNode element)
{
    DATE earliest = 0;
    std::vector<XmlNode> pending{element};
    while (!pending.empty()) {
        const XmlNode node = pending.back();
        pending.pop_back();
        const DATE start = DateOf(node.AttributeText(L"start"));
        // Starts of 45010, 0 and 45003 give 45003; the 0 is skipped as no date. The order of the
        // walk does not matter for a minimum.
        if (start != 0 && (earliest == 0 || start < earliest))
            earliest = start;
        for (XmlNode child = node.FirstChild(); child; child = child.NextSibling())
            if (child.NodeKind() == XmlNode::Kind::Element && child.Name() == L"task")
                pending.push_back(child);
    }
    return earliest;
}

// The task and the tasks nested in it, each made before its children are
// read, in document order. The open task elements are kept in a work list,
// so a template nested deeper than the call stack allows is read as well.
HRESULT TemplateLoader::ReadTask(XmlNode element, ITasks* tasks, LONG position)
{
    struct OpenTask {
        XmlNode next; // the next child node to read
        CComPtr<ITask> task;
        LONG templateId;
    };
    std::vector<OpenTask> open;
    CComPtr<ITask> task;
    LONG templateId = 0;
    HRESULT hr = MakeTask(element, tasks, position, task, templateId);
    if (FAILED(hr))
        return hr;
    open.push_back({element.FirstChild(), task, templateId});
    while (!open.empty()) {
        OpenTask& parent = open.back();
        const XmlNode child = parent.next;
        if (!child) {
            open.pop_back();
            continue;
        }
        // Advanced before the child is handled: push_back below may move the entries of open, and
        // parent must not be used after it.
        parent.next = child.NextSibling();
        if (child.NodeKind() != XmlNode::Kind::Element)
            continue;
        if (child.LocalName() != L"task") {
            hr = ReadTaskDetail(child, parent.task, parent.templateId);
        } else {
            CComPtr<ITasks> subtasks;
            CComPtr<ITask> subtask;
            hr = parent.task->get_Subtasks(&subtasks);
            if (SUCCEEDED(hr))
                hr = subtasks ? MakeTask(child, subtasks, -1, subtask, templateId) : E_FAIL;
            // The entry keeps its own copy of the ID. The local templateId is overwritten by each
            // nested task, while the parent's later dependencies still need the parent's.
            if (SUCCEEDED(hr))
                open.push_back({child.FirstChild(), subtask, templateId});
        }
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// The task of the element with its own values, none of its children yet.
HRESULT TemplateLoader::MakeTask(XmlNode element, ITasks* tasks, LONG position, CComPtr<ITask>& task, LONG& templateId)
{
    templateId = Integer(element.AttributeText(L"id"));
    HRESULT hr = tasks->AddWithID(-1, position, Text(element.AttributeText(L"name")), &task);
    if (FAILED(hr))
        return hr;
    if (!task)
        return E_FAIL;
    if (position != -1)
        task->put_Index(position);
    // The way from the template's ID to the model's, for allocations and links. When two tasks
    // carry the same ID, the later one takes the entry.
    taskIds_[templateId] = IdOf(task);

    hr = PlaceTask(element, task);
    if (FAILED(hr))
        return hr;
    const std::wstring priority = element.AttributeText(L"priority");
    // Priorities are one higher in the model than in the file: a text of 2 becomes RuxPriority(3).
    // An empty text would come out as 1, so it is given prNone instead. All four puts run before
    // the first failure is returned.
    const HRESULT puts[] = {
        task->put_Duration(Real(element.AttributeText(L"duration"))),
        task->put_DurationUnit(RuxDurationUnit(Integer(element.AttributeText(L"duration-unit")))),
        task->put_Priority(priority.empty() ? prNone : RuxPriority(Integer(priority) + 1)),
        task->put_PercentComplete(Integer(element.AttributeText(L"complete"))),
    };
    for (HRESULT each : puts)
        if (FAILED(each))
            return each;
    VARIANT_BOOL tablet = VARIANT_FALSE;
    if (ParseBool(Text(element.AttributeText(L"tablet-task")), tablet) && tablet == VARIANT_TRUE) {
        if (FAILED(hr = task->put_BitmappedTask(VARIANT_TRUE)) ||
            FAILED(hr = task->put_TabletData(Text(element.AttributeText(L"tablet-data")))))
            return hr;
    }
    const std::wstring color = element.AttributeText(L"color");
    COLORREF value = 0;
    // A colour text of another form leaves the task's colour as it is.
    if (!color.empty() && ParseHtmlColor(Text(color), value)) {
        CComPtr<ITaskAppearance> appearance;
        if (FAILED(hr = task->get_Appearance(&appearance)) ||
            (appearance && FAILED(hr = appearance->put_Color(LONG(value)))))
            return hr;
    }
    return S_OK;
}

HRESULT TemplateLoader::PlaceTask(XmlNode element, ITask* task)
{
    DATE start = DateOf(element.AttributeText(L"start"));
    // A start at midnight is measured to the end of the day before, so no working time of the start day counts.
    if (start == std::floor(start))
        start -= 1;
    // The distance is working time by the default calendar, not a difference of days, so a task
    // keeps its amount of working time from the start even when non-working days fall differently
    // in the new period. A start of 45003.0 has become 45002.0 by now; 45003.375 is unchanged.
    double distance = 0;
    DATE newStart = 0;
    HRESULT hr = calendar_->GetDurationFromStartEndDate(templateStart_, start, &distance);
    if (SUCCEEDED(hr))
        hr = calendar_->GetEndDateFromDuration(startDate_, distance, &newStart);
    if (SUCCEEDED(hr))
        hr = task->put_StartDate(newStart);
    return hr;
}

// A child element of a task other than a nested task: its notes, a dependency or an attribute.
HRESULT TemplateLoader::ReadTaskDetail(XmlNode child, ITask* task, LONG templateId)
{
    const std::wstring name = child.LocalName();
    if (name == L"notes")
        return task->put_Notes(Text(child.Text()));
    // Kept with template IDs, since the other task may not exist yet; LinkDependencies translates
    // them.
    if (name == L"depend")
        dependencies_.push_back(
            {templateId, Integer(child.AttributeText(L"id")), Integer(child.AttributeText(L"type"))});
    else if (name == L"attributes")
        return task->SetAttribute(Text(child.AttributeText(L"name")), Text(child.AttributeText(L"value")));
    return S_OK;
}

HRESULT TemplateLoader::ReadResource(XmlNode element)
{
    const LONG templateId = Integer(element.AttributeText(L"id"));
    CComBSTR name = Text(element.AttributeText(L"name"));
    CComPtr<IResources> resources;
    HRESULT hr = control_->get_Resources(&resources);
    if (FAILED(hr))
        return hr;
    if (!resources)
        return E_FAIL;
    CComPtr<IResource> resource;
    // A resource of this name is reused as it is: its cost, unit and other values stay, those in
    // the template are ignored, and just the ID is mapped.
    if (resources->ItemByName(name, &resource) == S_OK && resource) {
        LONG id = 0;
        resource->get_ID(&id);
        resourceIds_[templateId] = id;
        return S_OK;
    }
    resource.Release();
    if (FAILED(hr = resources->Add(name, &resource)))
        return hr;
    if (!resource)
        return E_FAIL;
    LONG id = 0;
    resource->get_ID(&id);
    resourceIds_[templateId] = id;
    const HRESULT puts[] = {
        resource->put_Name(name),
        // A cost rate is a real number; 12.75 stays 12.75.
        resource->put_Cost(Real(element.AttributeText(L"cost"))),
        resource->put_Unit(Text(element.AttributeText(L"unit"))),
        resource->put_Load(Integer(element.AttributeText(L"load"))),
        resource->put_EMail(Text(element.AttributeText(L"email"))),
        resource->put_Group(Text(element.AttributeText(L"group"))),
        resource->put_Code(Text(element.AttributeText(L"code"))),
        resource->put_UserField(0, Text(element.AttributeText(L"userfield1"))),
        resource->put_UserField(1, Text(element.AttributeText(L"userfield2"))),
        resource->put_UserField(2, Text(element.AttributeText(L"userfield3"))),
        resource->put_UserField(3, Text(element.AttributeText(L"userfield4"))),
    };
    for (HRESULT each : puts)
        if (FAILED(each))
            return each;
    return S_OK;
}

HRESULT TemplateLoader::ReadAllocation(XmlNode element)
{
    CComPtr<ITask> task;
    CComPtr<IResources> resources;
    CComPtr<IResource> resource;
    CComPtr<ITaskResources> assignments;
    CComPtr<ITaskResource> assignment;
    // Each step runs only when the one before succeeded and gave its object; otherwise the first
    // failure falls through to the return. ReadProject then stops the whole template.
    HRESULT hr = tree_->GetTask(taskIds_[Integer(element.AttributeText(L"task-id"))], &task);
    if (SUCCEEDED(hr))
        hr = task ? control_->get_Resources(&resources) : E_FAIL;
    if (SUCCEEDED(hr))
        hr = resources ? resources->ItemByID(resourceIds_[Integer(element.AttributeText(L"resource-id"))], &resource)
                       : E_FAIL;
    if (SUCCEEDED(hr))
        hr = resource ? task->get_Resources(&assignments) : E_FAIL;
    if (SUCCEEDED(hr))
        hr = assignments ? assignments->Add(resource, &assignment) : E_FAIL;
    if (SUCCEEDED(hr))
        hr = assignment ? assignment->put_Units(Integer(element.AttributeText(L"load"))) : E_FAIL;
    return hr;
}

HRESULT TemplateLoader::LinkDependencies()
{
    // Links the dependencies of this project only: earlier projects' links were made with them.
    std::vector<Dependency> pending;
    pending.swap(dependencies_);
    // A link the tree refuses is passed over; unlike an allocation, it does not stop the template.
    for (const Dependency& d : pending)
        tree_->DependencyLink(taskIds_[d.source], taskIds_[d.dependent], RuxDependencyType(d.type));
    return S_OK;
}

HRESULT LoadTemplate(IGanttChartControl* control, BSTR fileName, DATE startDate, VARIANT_BOOL belowSelected)
{
    if (control == nullptr)
        return S_OK;
    TemplateLoader loader(control);
    loader.SetStartDate(startDate);
    // Only VARIANT_TRUE, which is -1, selects this; a value of 1 does not.
    loader.SetBelowSelectedTask(belowSelected == VARIANT_TRUE);
    const std::wstring name = fileName != nullptr ? std::wstring(fileName, SysStringLen(fileName)) : L"";
    const HRESULT hr = loader.Load(PathFromWide(name));
    // A failed load is written to the log and still answered with S_OK, so a caller cannot tell
    // from the result whether anything was inserted.
    if (FAILED(hr))
        WriteLogLine(L"LoadTemplate %s: 0x%08X", name.c_str(), unsigned(hr));
    return S_OK;
}

} // namespace rux::sheets

/*
 * Writes the document's tasks as the text of a map, appending to one string that all methods share
 * through out_. Write sets the order: the head, the nested topics, the central topic's text, the
 * relationships and the closing style block. WriteTopic notes the OId given to each task in
 * topicIds_, and the relationships look their two ends up there, so topics must be complete before
 * any link is written. Attached files are not put into the text; each is handed to the attachment
 * sink with the entry name that the text refers to.
 */
#include "addins/exchange/mapferry/MapTextWriter.h"

#include "addins/exchange/mapferry/MapStyleBlock.h"
#include "addins/skeleton/HostCommands.h"
#include "platform/oleaut/text/ComBstr.h"

using rux::addin::TranslateKey;

namespace rux::mapferry {

namespace {

// Leaves the ap:Map element open for the style block to close. The prefixes ap, cor and xsi used
// by the elements further down are declared here.
constexpr const char* kHead =
    "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\" ?>  <ap:Map"
    " xmlns:ap=\"http://schemas.mindjet.com/MindManager/Application/2003\""
    " xmlns:cor=\"http://schemas.mindjet.com/MindManager/Core/2003\""
    " xmlns:pri=\"http://schemas.mindjet.com/MindManager/Primitive/2003\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xsi:schemaLocation=\"http://schemas.mindjet.com/MindManager/Application/2003"
    " http://schemas.mindjet.com/MindManager/Application/2003"
    " http://schemas.mindjet.com/MindManager/Core/2003 http://schemas.mindjet.com/MindManager/Core/2003"
    " http://schemas.mindjet.com/MindManager/Delta/2003 http://schemas.mindjet.com/MindManager/Delta/2003"
    " http://schemas.mindjet.com/MindManager/Primitive/2003"
    " http://schemas.mindjet.com/MindManager/Primitive/2003\">";

bool IsSet(VARIANT_BOOL value)
{
    // Any value but zero counts as set, not just VARIANT_TRUE, which is -1.
    return value != VARIANT_FALSE;
}

// The attachment's ID without its first and last character (the braces).
std::string AttachmentName(const BSTR id)
{
    std::wstring text(id == nullptr ? L"" : id);
    // "{12AB}" gives "12AB". A null ID or one shorter than two characters gives an empty name
    // instead of a substr past the end.
    text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::wstring();
    std::string name;
    AppendEscaped(name, text); // IDs are GUID texts: plain ASCII
    return name;
}

} // namespace

MapTextWriter::MapTextWriter(IDocumentData* document, OIdSource oids, AttachmentSink attachments)
    : document_(document), oids_(std::move(oids)), attachments_(std::move(attachments))
{
}

// Room for the whole text and every topic's OId at once: a large project's text, tens of
// megabytes, then neither moves as it grows nor passes through every size below its own.
void MapTextWriter::ReserveForTasks(ITaskTree* tree)
{
    // An estimate, not a limit: 10,000 tasks reserve 7,680,000 bytes, and a longer text still
    // grows as usual. For the same reason a failure below merely skips the reservation.
    constexpr std::size_t kBytesPerTopic = 768;
    CComPtr<IEnumTasks> all;
    LONG count = 0;
    if (FAILED(tree->EnumTasks(&all)) || !all || FAILED(all->get_Count(&count)) || count <= 0)
        return;
    out_->reserve(out_->size() + std::size_t(count) * kBytesPerTopic);
    topicIds_.reserve(std::size_t(count));
}

// Appends to text without clearing it. When an error is returned, text holds the part written so
// far, which is no complete map, so the caller must not use it.
HRESULT MapTextWriter::Write(std::string& text)
{
    out_ = &text;
    // A run that failed midway leaves its entries behind, and those would let links refer to
    // topics of the earlier text.
    topicIds_.clear();
    *out_ += kHead;
    *out_ += "<ap:OneTopic><ap:Topic>";
    CComPtr<IDocumentProperties> properties;
    CComBSTR title;
    if (SUCCEEDED(document_->get_Properties(&properties)) && properties)
        properties->get_Name(&title);
    CComPtr<ITaskTree> tree;
    if (HRESULT hr = document_->get_TaskTree(&tree); FAILED(hr) || !tree)
        return FAILED(hr) ? hr : E_FAIL;
    ReserveForTasks(tree);
    CComPtr<ITasks> roots;
    if (HRESULT hr = tree->get_RootTasks(&roots); FAILED(hr))
        return hr;
    // A null root list is no error: the map then has its central topic alone and no relationships
    // element.
    if (roots)
        if (HRESULT hr = WriteSubTopics(roots); FAILED(hr))
            return hr;
    // The title follows the subtopics, the same order WriteTopic uses. The fallback's temporary
    // BSTR lives until the call has returned, so its pointer is good for that long.
    if (HRESULT hr = WriteTopicText(title.Length() > 0 ? title.m_str : CComBSTR(L"Central topic").m_str); FAILED(hr))
        return hr;
    *out_ += "</ap:Topic></ap:OneTopic>";
    if (roots)
        if (HRESULT hr = WriteRelationships(roots); FAILED(hr))
            return hr;
    *out_ += MapStyleBlock();
    // The last lookup is done, so the OIds of a large project are not kept until the next run.
    topicIds_.clear();
    return S_OK;
}

HRESULT MapTextWriter::WriteSubTopics(ITasks* tasks)
{
    LONG count = 0;
    if (HRESULT hr = tasks->get_Count(&count); FAILED(hr))
        return hr;
    // A task without subtasks gets no element at all. If there are subtasks but all are filtered,
    // an empty one is written.
    if (count == 0)
        return S_OK;
    *out_ += "<ap:SubTopics>";
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITask> task;
        if (HRESULT hr = tasks->Item(i, &task); FAILED(hr) || !task)
            return FAILED(hr) ? hr : E_FAIL;
        VARIANT_BOOL filtered = VARIANT_FALSE;
        task->get_Filtered(&filtered);
        // A filtered task takes its whole branch out of the map, because its subtasks are reached
        // only through WriteTopic. If the flag cannot be read, it stays false and the task is
        // written.
        if (!IsSet(filtered))
            if (HRESULT hr = WriteTopic(task); FAILED(hr))
                return hr;
    }
    *out_ += "</ap:SubTopics>";
    return S_OK;
}

HRESULT MapTextWriter::WriteTopic(ITask* task)
{
    LONG id = 0;
    task->get_ID(&id);
    const std::string oid = NewOId();
    // Noted here for WriteTaskRelationships, which finds both ends of a link by task ID through
    // TopicOf.
    topicIds_[id] = oid;
    *out_ += "<ap:Topic OId=\"" + oid + "\" >";
    CComPtr<ITasks> subtasks;
    // Recursion follows the task tree, one level of calls for each level of nesting. A task whose
    // subtask list cannot be had is written as one without subtasks, but an error inside the list
    // ends the export.
    if (SUCCEEDED(task->get_Subtasks(&subtasks)) && subtasks)
        if (HRESULT hr = WriteSubTopics(subtasks); FAILED(hr))
            return hr;
    VARIANT_BOOL ink = VARIANT_FALSE;
    task->get_BitmappedTask(&ink);
    // A task with ink gets no text element: its drawing stands in for the name, and the task
    // information comes before it instead of after the name.
    if (!IsSet(ink)) {
        CComBSTR name;
        task->get_Name(&name);
        WriteTopicText(name);
        WriteTask(task);
    } else {
        WriteTask(task);
        WriteInk(task);
    }
    if (HRESULT hr = WriteAttachments(task); FAILED(hr))
        return hr;
    *out_ += "</ap:Topic>";
    return S_OK;
}

HRESULT MapTextWriter::WriteTopicText(const BSTR name)
{
    *out_ += "<ap:Text PlainText=\"";
    // A null BSTR is an empty string by convention, and building a string view from a null pointer
    // would be undefined.
    AppendEscaped(*out_, name == nullptr ? L"" : name);
    *out_ += "\"><ap:Font /></ap:Text>";
    return S_OK;
}

HRESULT MapTextWriter::WriteTask(ITask* task)
{
    // The values start at defaults because the results of the getters are not checked; one that
    // fails leaves its default in the text.
    LONG percent = 0;
    double duration = 0;
    DATE start = 0, end = 0;
    RuxPriority priority = prNone;
    task->get_PercentComplete(&percent);
    task->get_Duration(&duration);
    task->get_StartDate(&start);
    task->get_EndDate(&end);
    task->get_Priority(&priority);
    // Days to whole hours, rounded to the nearest: 0.33 days is 7.92 hours, and adding 0.5 before
    // the cut gives 8.
    const long hours = static_cast<long>(duration * 24 + 0.5);
    *out_ += "<ap:Task  TaskPercentage=\"" + std::to_string(percent) +
             "\" DurationUnit=\"urn:mindjet:Hour\" DurationHours=\"" + std::to_string(hours) + "\" StartDate=\"" +
             FormatMapDateTime(start) + "\" DeadlineDate=\"" + FormatMapDateTime(end) + "\" ";
    // A priority of 0 or less writes no attribute. A value of 3 gives "urn:mindjet:Prio3", whose
    // last digit PriorityDigit reads back.
    if (priority > 0)
        *out_ += " TaskPriority=\"urn:mindjet:Prio" + std::to_string(static_cast<int>(priority)) + "\"";
    // Adds an attribute to the ap:Task tag, so it has to run while that tag is still open.
    WriteResources(task);
    *out_ += " />";
    return S_OK;
}

// Writes the names as one attribute joined by commas, the form AssignResources splits again. With
// no assignments, or none that can be counted, the attribute is left out.
HRESULT MapTextWriter::WriteResources(ITask* task)
{
    CComPtr<ITaskResources> assignments;
    LONG count = 0;
    if (FAILED(task->get_Resources(&assignments)) || !assignments || FAILED(assignments->get_Count(&count)) ||
        count <= 0)
        return S_OK;
    *out_ += " Resources=\"";
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITaskResource> assignment;
        CComPtr<IResource> resource;
        CComBSTR name;
        if (SUCCEEDED(assignments->Item(i, &assignment)) && assignment &&
            SUCCEEDED(assignment->get_Resource(&resource)) && resource)
            resource->get_Name(&name);
        if (i > 0)
            *out_ += ",";
        // An assignment whose resource cannot be read still takes its place as an empty name:
        // "Ann,,Bob" when the second of three fails.
        AppendEscaped(*out_, name.m_str == nullptr ? L"" : name.m_str);
    }
    *out_ += "\"";
    return S_OK;
}

// The ink is written as the task holds it, with no encoding step here, so the task's data must
// already be base64. Missing data gives an empty element.
HRESULT MapTextWriter::WriteInk(ITask* task)
{
    CComBSTR ink;
    task->get_TabletData(&ink);
    *out_ += "<ap:InkGroup> <ap:InkData><cor:Base64 xsi:nil=\"false\">";
    AppendEscaped(*out_, ink.m_str == nullptr ? L"" : ink.m_str);
    *out_ += "</cor:Base64></ap:InkData></ap:InkGroup>";
    return S_OK;
}

HRESULT MapTextWriter::WriteAttachments(ITask* task)
{
    CComPtr<IAttachments> list;
    LONG count = 0;
    if (FAILED(task->get_Attachments(&list)) || !list || FAILED(list->get_Count(&count)) || count <= 0)
        return S_OK;
    *out_ += "<ap:AttachmentGroup>";
    for (LONG i = 0; i < count; ++i) {
        CComPtr<IAttachment> attachment;
        // Unlike an unreadable resource, an attachment that cannot be had ends the whole export
        // with an error.
        if (HRESULT hr = list->Item(i, &attachment); FAILED(hr) || !attachment)
            return FAILED(hr) ? hr : E_FAIL;
        CComBSTR fileName, id;
        LONG size = 0;
        ULONGLONG created = 0, modified = 0;
        attachment->get_FileName(&fileName);
        attachment->get_FileSize(&size);
        attachment->get_ID(&id);
        const std::string entry = "bin/" + AttachmentName(id) + ".bin";
        // The sink may be empty, in which case the text still names the entries but no file
        // contents are handed on.
        if (attachments_)
            attachments_(attachment, entry);
        attachment->get_TimeCreated(&created);
        attachment->get_TimeModified(&modified);
        *out_ += "<ap:AttachmentData Index=\"" + std::to_string(i) + "\" Dirty=\"0000000000000001\" FileName=\"";
        AppendEscaped(*out_, fileName.m_str == nullptr ? L"" : fileName.m_str);
        *out_ += "\" FileSize=\"" + std::to_string(size) + ".\" FileCreated=\"" + FormatFileTime(created) +
                 "\" FileModified=\"" + FormatFileTime(modified) + "\"><cor:Uri xsi:nil=\"false\">mmarch://" + entry +
                 "</cor:Uri></ap:AttachmentData>";
    }
    *out_ += "</ap:AttachmentGroup>";
    return S_OK;
}

// The element is written even when no link follows, as the links are found only while walking the
// tasks.
HRESULT MapTextWriter::WriteRelationships(ITasks* roots)
{
    *out_ += "<ap:Relationships>";
    if (HRESULT hr = WriteTaskRelationships(roots); FAILED(hr))
        return hr;
    *out_ += "</ap:Relationships>";
    return S_OK;
}

// Uses find and not the index operator, which would add an empty OId for a filtered task. The
// pointer goes into topicIds_ and holds because nothing is added there while relationships are
// written.
const std::string* MapTextWriter::TopicOf(LONG taskId) const
{
    const auto found = topicIds_.find(taskId);
    return found == topicIds_.end() ? nullptr : &found->second;
}

// Tasks in tree order, filtered ones too: a task's own links, then those of its
// sub-tasks. A link is written only when both its tasks have a topic in this map;
// a filtered task has none, and a reference to no topic would be a broken link.
HRESULT MapTextWriter::WriteTaskRelationships(ITasks* tasks)
{
    LONG count = 0;
    if (HRESULT hr = tasks->get_Count(&count); FAILED(hr))
        return hr;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITask> task;
        if (HRESULT hr = tasks->Item(i, &task); FAILED(hr) || !task)
            return FAILED(hr) ? hr : E_FAIL;
        LONG id = 0;
        task->get_ID(&id);
        CComPtr<ITaskDependencies> successors;
        LONG links = 0;
        // Only successors are followed, so a link is met at its predecessor and not a second time
        // at its other end.
        if (SUCCEEDED(task->get_Successors(&successors)) && successors)
            successors->get_Count(&links);
        for (LONG k = 0; k < links; ++k) {
            CComPtr<ITaskDependency> link;
            CComPtr<ITask> successor;
            RuxDependencyType type = dtFinishToStart;
            LONG successorId = 0;
            // A link that cannot be read is left out and the next one is tried, while an
            // unreadable task above ends the export.
            if (FAILED(successors->Item(k, &link)) || !link || FAILED(link->get_PairTask(&successor)) || !successor)
                continue;
            link->get_Type(&type);
            successor->get_ID(&successorId);
            const std::string* from = TopicOf(id);
            const std::string* to = TopicOf(successorId);
            if (from != nullptr && to != nullptr)
                WriteRelationship(*from, *to, type);
        }
        CComPtr<ITasks> subtasks;
        if (SUCCEEDED(task->get_Subtasks(&subtasks)) && subtasks)
            if (HRESULT hr = WriteTaskRelationships(subtasks); FAILED(hr))
                return hr;
    }
    return S_OK;
}

// Group 0 refers to the predecessor and group 1 to the successor, so swapping from and to would
// turn the link round. The relationship gets an OId of its own, which topicIds_ does not hold.
HRESULT MapTextWriter::WriteRelationship(const std::string& from, const std::string& to, RuxDependencyType type)
{
    *out_ += "<ap:Relationship OId=\"" + NewOId() +
             "\"><ap:ConnectionGroup Index=\"0\"><ap:Connection Dirty=\"0000000000000001\" CX=\"25.\" "
             "CY=\"3.\"><ap:ObjectReference OIdRef=\"" +
             from +
             "\"/></ap:Connection></ap:ConnectionGroup><ap:ConnectionGroup Index=\"1\"><ap:Connection "
             "Dirty=\"0000000000000001\" CX=\"25.\" CY=\"-3.\"><ap:ObjectReference OIdRef=\"" +
             to + "\" /></ap:Connection></ap:ConnectionGroup>";
    // Finish-to-start gets no label, which matches DependencyTypeOfLabel, where an empty label
    // gives that type.
    const wchar_t* label = type == dtStartToStart     ? L"SS"
                           : type == dtStartToFinish  ? L"SF"
                           : type == dtFinishToFinish ? L"FF"
                                                      : nullptr;
    if (label != nullptr) {
        const CComBSTR text = TranslateKey(document_, label);
        *out_ += "<ap:FloatingTopics><ap:Topic>";
        // If the translation is empty, the two-letter key itself becomes the label, so the type
        // still shows in the map.
        WriteTopicText(text.Length() > 0 ? text.m_str : CComBSTR(label).m_str);
        *out_ += "</ap:Topic></ap:FloatingTopics>";
    }
    *out_ += "</ap:Relationship>";
    return S_OK;
}

} // namespace rux::mapferry

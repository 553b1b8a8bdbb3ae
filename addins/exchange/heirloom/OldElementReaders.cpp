// The version-1 reader's elements: what each start tag puts into the document.

#include "addins/exchange/heirloom/HeirloomStrings.h"
#include "addins/exchange/heirloom/OldDocumentReader.h"
#include "addins/exchange/heirloom/VersionOneDate.h"

#include "common/files/DocumentBounds.h"
#include "common/text/LineBreaks.h"
#include "common/text/TextValues.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cwchar>
#include <limits>
#include <string>

using rux::common::CrLfFromLineFeeds;
using rux::common::kMaxTaskDepth;
using rux::common::ParseBool;
using rux::common::ParseDouble;
using rux::common::ParseHtmlColor;
using rux::common::ParseInteger;
using rux::xml::SaxAttributes;

namespace rux::heirloom {

namespace {

// A task's colour when it has none of its own.
constexpr LONG kNoOwnColor = 0x02000000;

// A null result means the attribute is absent, which callers keep apart from one that is present
// but empty: ReadProject leaves the document's name alone in the first case and puts an empty name
// in the second.
const std::wstring* Value(const SaxAttributes& attributes, std::wstring_view name)
{
    return attributes.ValueFromQName(name);
}

// The attribute's text, empty when it is absent.
CComBSTR Text(const SaxAttributes& attributes, std::wstring_view name)
{
    const std::wstring* value = Value(attributes, name);
    return CComBSTR(value == nullptr ? L"" : value->c_str());
}

// False for an absent attribute as well as for a malformed one. A malformed text may still have
// changed number to its leading digits, the behaviour AddResource relies on, so callers pass a
// scratch variable and take it over only on true.
bool Integer(const SaxAttributes& attributes, std::wstring_view name, LONG& number)
{
    const std::wstring* value = Value(attributes, name);
    return value != nullptr && ParseInteger(value->c_str(), number);
}

// An integer within [low, high] replaces value; anything else leaves it.
void IntegerWithin(const SaxAttributes& attributes, std::wstring_view name, LONG low, LONG high, LONG& value)
{
    LONG number = 0;
    // With complete="40" the caller's 0 becomes 40; with "150", "-1" or "abc" it stays 0. Callers
    // therefore set their default before the call.
    if (Integer(attributes, name, number) && number >= low && number <= high)
        value = number;
}

// The result is a view into the argument, so it must be used before the text behind it changes or
// goes away.
std::wstring_view Trimmed(std::wstring_view text)
{
    const wchar_t* blanks = L" \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    // A text of nothing but blanks ends here; substr would throw on a start of npos.
    if (first == std::wstring_view::npos)
        return {};
    // The last non-blank exists because the first one was found. For "  ab \n" first is 2 and the
    // last is 3, so two characters are kept.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

// An ID attribute: an integer above 0. A missing or other one fails the element
// with the task's or the resource's error.
HRESULT OldDocumentReader::RequireId(const SaxAttributes& attributes, std::wstring_view name, IdKind kind, LONG& id)
{
    const std::wstring* value = Value(attributes, name);
    if (value == nullptr)
        return Fail(HeirloomString(kind == IdKind::Task ? sMissingTaskId : sMissingResourceId));
    LONG number = 0;
    if (!ParseInteger(value->c_str(), number) || number <= 0)
        return Fail(HeirloomString(kind == IdKind::Task ? sInvalidTaskId : sInvalidResourceId));
    // Written only on success, so the caller's variable is unchanged when the element fails.
    id = number;
    return S_OK;
}

HRESULT OldDocumentReader::ReadProject(const SaxAttributes& attributes)
{
    // Name and GUID are replaced only when the file states them. Failing to reach the object that
    // holds them ends the element, while a refused put is passed over.
    if (const std::wstring* name = Value(attributes, L"name")) {
        CComPtr<IDocumentProperties> properties;
        if (HRESULT hr = document_->get_Properties(&properties); FAILED(hr))
            return hr;
        properties->put_Name(CComBSTR(name->c_str()));
    }
    if (const std::wstring* guid = Value(attributes, L"document-guid")) {
        CComPtr<ITaskTree> tree;
        if (HRESULT hr = document_->get_TaskTree(&tree); FAILED(hr))
            return hr;
        tree->put_GUID(CComBSTR(guid->c_str()));
    }
    // The state moves on last, so an element that fails leaves the reader in the state it had.
    state_ = stProject;
    return S_OK;
}

HRESULT OldDocumentReader::ReadTasks(const SaxAttributes& attributes)
{
    CComPtr<ITaskTree> tree;
    if (HRESULT hr = document_->get_TaskTree(&tree); FAILED(hr))
        return hr;
    COLORREF color = 0;
    CComBSTR colorText = Text(attributes, L"color");
    // A missing or unreadable colour leaves the document's default task colour as it was.
    if (ParseHtmlColor(colorText, color)) {
        CComPtr<ITaskAppearance> appearance;
        if (SUCCEEDED(tree->get_DefaultTaskAppearance(&appearance)) && appearance)
            appearance->put_Color(static_cast<LONG>(color));
    }
    // Unlike the colour, this is put even without the attribute: a file that does not mention it
    // turns date correction off in the open document.
    VARIANT_BOOL autocorrect = VARIANT_FALSE;
    if (const std::wstring* value = Value(attributes, L"autocorrect"))
        ParseBool(value->c_str(), autocorrect);
    tree->put_AutocorrectTaskDates(autocorrect);
    state_ = stTasks;
    return S_OK;
}

// Everything that can refuse the task by its ID or depth runs before the tree is touched, so a
// refused task leaves no half-filled entry. The attributes are then read into locals with
// defaults, the task is added, and the values are put on it.
HRESULT OldDocumentReader::ReadTask(const SaxAttributes& attributes)
{
    // Asked before the task is added, so the task at which the user stops is not in the document:
    // a stop at the 100th leaves 99.
    if (progress_ != nullptr && FAILED(progress_->TaskRead()))
        return E_ABORT;
    LONG fileId = 0;
    if (HRESULT hr = RequireId(attributes, L"id", IdKind::Task, fileId); FAILED(hr))
        return hr;
    // A document nested deeper would not open again.
    if (tasks_.size() >= kMaxTaskDepth) {
        wchar_t text[160];
        std::swprintf(text, 160, HeirloomString(sTooDeep).c_str(), static_cast<unsigned long long>(kMaxTaskDepth));
        return Fail(text);
    }
    // ParseVersionOneDate leaves its output alone on failure, so a missing start and an unreadable
    // one both give today.
    DATE start = TodayAtMidnight();
    if (const std::wstring* value = Value(attributes, L"start"))
        ParseVersionOneDate(*value, start);
    double duration = 1;
    if (const std::wstring* value = Value(attributes, L"duration")) {
        double number = 0;
        // A duration of 0 is taken; a negative or unreadable one keeps the default of 1.
        if (ParseDouble(value->c_str(), number) && number >= 0)
            duration = number;
    }
    // The model's priority is one above the file's number, so "2" is stored as 3. The largest LONG
    // is left out because adding 1 to it would overflow; it counts as no priority.
    LONG priority = prNone;
    if (LONG number = 0; Integer(attributes, L"priority", number) && number < std::numeric_limits<LONG>::max())
        priority = number + 1;
    LONG unit = duDay;
    // The check by range needs the duration units from duHour to duYear to be consecutive values;
    // a unit outside them leaves days.
    IntegerWithin(attributes, L"duration-unit", duHour, duYear, unit);
    LONG complete = 0;
    IntegerWithin(attributes, L"complete", 0, 100, complete);
    VARIANT_BOOL milestone = VARIANT_FALSE;
    if (const std::wstring* value = Value(attributes, L"meeting"))
        ParseBool(value->c_str(), milestone);
    COLORREF color = kNoOwnColor;
    CComBSTR colorText = Text(attributes, L"color");
    if (COLORREF parsed = 0; ParseHtmlColor(colorText, parsed))
        color = parsed;

    CComPtr<ITasks> siblings;
    HRESULT hr = S_OK;
    // With no task open the new one belongs at the top level, otherwise under the innermost open
    // task, which is the last in tasks_.
    if (tasks_.empty()) {
        CComPtr<ITaskTree> tree;
        hr = document_->get_TaskTree(&tree);
        if (SUCCEEDED(hr))
            hr = tree->get_RootTasks(&siblings);
    } else {
        hr = tasks_.back().task->get_Subtasks(&siblings);
    }
    CComPtr<ITask> task;
    // Position -1 appends, which keeps the file's order behind the tasks already there.
    if (SUCCEEDED(hr))
        hr = siblings->Add(-1, Text(attributes, L"name"), &task);
    if (FAILED(hr))
        return hr;
    // Guards the calls below against an Add that reports success but hands out no task.
    if (!task)
        return E_FAIL;
    LONG id = 0;
    task->get_ID(&id);
    // The document gives its own IDs, so the file's are kept only as keys to them. If a file ID
    // comes twice, the later task takes the entry over.
    taskIds_[fileId] = id;

    task->put_Priority(static_cast<RuxPriority>(priority));
    task->put_StartDate(start);
    const CComBSTR link = Text(attributes, L"link");
    task->CreateLink(link, link, CComBSTR(L""));
    const wchar_t* userProperties[] = {L"userprop1", L"userprop2", L"userprop3", L"userprop4"};
    // The file numbers these from 1 and the model from 0: userprop1 goes to index 0, userprop4 to
    // index 3.
    for (SHORT index = 0; index < 4; ++index)
        task->put_UserProperty(index, Text(attributes, userProperties[index]));
    task->put_Duration(duration);
    task->put_DurationUnit(static_cast<RuxDurationUnit>(unit));
    task->put_PercentComplete(complete);
    task->put_IsMilestone(milestone);
    CComPtr<ITaskAppearance> appearance;
    if (SUCCEEDED(task->get_Appearance(&appearance)) && appearance)
        appearance->put_Color(static_cast<LONG>(color));
    // From here on subtasks, links and notes attach to this task through tasks_.back(), so it is
    // pushed only once it exists.
    tasks_.push_back(OpenTask{fileId, task, false});
    state_ = stTask;
    return S_OK;
}

// Needs an open task: the enclosing task is the link's source and the id attribute names the
// dependent one.
HRESULT OldDocumentReader::ReadDepend(const SaxAttributes& attributes)
{
    LONG dependent = 0;
    if (HRESULT hr = RequireId(attributes, L"id", IdKind::Task, dependent); FAILED(hr))
        return hr;
    // Unknown link types are finish to start.
    LONG type = dtFinishToStart;
    IntegerWithin(attributes, L"type", dtStartToStart, dtFinishToFinish, type);
    // Both ends stay file IDs, since the dependent task may have no document ID yet. A depend with
    // id 7 inside task 3 is kept as source 3, dependent 7.
    links_.push_back(Link{tasks_.back().fileId, dependent, static_cast<RuxDependencyType>(type)});
    state_ = stDepend;
    return S_OK;
}

HRESULT OldDocumentReader::ReadResource(const SaxAttributes& attributes)
{
    LONG fileId = 0;
    if (HRESULT hr = RequireId(attributes, L"id", IdKind::Resource, fileId); FAILED(hr))
        return hr;
    CComPtr<IResources> resources;
    if (HRESULT hr = document_->get_Resources(&resources); FAILED(hr))
        return hr;
    const CComBSTR name = Text(attributes, L"name");
    // The model finds names whatever their letter case; a resource found is used as it is.
    CComPtr<IResource> existing;
    // A failed lookup counts as not found and leads to a new resource. For one that is found, only
    // the ID is mapped: the file's cost, load and other fields are ignored. Two file resources
    // named "Crane" and "crane" thus share one document ID.
    if (SUCCEEDED(resources->ItemByName(name, &existing)) && existing) {
        LONG id = 0;
        existing->get_ID(&id);
        resourceIds_[fileId] = id;
        currentResource_ = existing;
        state_ = stResource;
        return S_OK;
    }
    return AddResource(attributes, fileId, name);
}

HRESULT OldDocumentReader::AddResource(const SaxAttributes& attributes, LONG fileId, BSTR name)
{
    CComPtr<IResources> resources;
    if (HRESULT hr = document_->get_Resources(&resources); FAILED(hr))
        return hr;
    CComPtr<IResource> resource;
    if (HRESULT hr = resources->Add(name, &resource); FAILED(hr))
        return hr;
    if (!resource)
        return E_FAIL;
    LONG id = 0;
    resource->get_ID(&id);
    resourceIds_[fileId] = id;
    // The leading number counts also in a text that is not one ("12.5" costs 12);
    // without the attribute a resource costs nothing and works full time.
    LONG cost = 0;
    // The result of ParseInteger is left unchecked on purpose, because the leading number it
    // stores is wanted even when it returns false.
    if (const std::wstring* value = Value(attributes, L"cost"))
        ParseInteger(value->c_str(), cost);
    LONG load = 100;
    if (const std::wstring* value = Value(attributes, L"load"))
        ParseInteger(value->c_str(), load);
    resource->put_Name(name);
    resource->put_Cost(static_cast<double>(cost));
    resource->put_Unit(Text(attributes, L"unit"));
    resource->put_Load(load);
    resource->put_EMail(Text(attributes, L"email"));
    resource->put_Group(Text(attributes, L"group"));
    resource->put_Code(Text(attributes, L"code"));
    const wchar_t* userFields[] = {L"userfield1", L"userfield2", L"userfield3", L"userfield4"};
    for (LONG index = 0; index < 4; ++index)
        resource->put_UserField(index, Text(attributes, userFields[index]));
    currentResource_ = resource;
    state_ = stResource;
    return S_OK;
}

// Unlike a link, an assignment is made at once, so its IDs are looked up among the tasks and
// resources read so far. A failure at any step fails the element.
HRESULT OldDocumentReader::ReadAllocation(const SaxAttributes& attributes)
{
    LONG fileTask = 0;
    if (HRESULT hr = RequireId(attributes, L"task-id", IdKind::Task, fileTask); FAILED(hr))
        return hr;
    LONG fileResource = 0;
    if (HRESULT hr = RequireId(attributes, L"resource-id", IdKind::Resource, fileResource); FAILED(hr))
        return hr;
    LONG load = 100;
    // There is no upper limit, so 150 is kept; a negative or unreadable load becomes 100.
    IntegerWithin(attributes, L"load", 0, std::numeric_limits<LONG>::max(), load);
    CComPtr<ITaskTree> tree;
    CComPtr<IResources> resources;
    CComPtr<ITask> task;
    CComPtr<IResource> resource;
    CComPtr<ITaskResources> assignments;
    CComPtr<ITaskResource> assignment;
    HRESULT hr = document_->get_TaskTree(&tree);
    // Each step runs only while hr still holds success, and a null object behind a success code is
    // turned into E_FAIL before it is used.
    if (SUCCEEDED(hr))
        hr = tree->GetTask(TaskIdFor(fileTask), &task);
    if (SUCCEEDED(hr))
        hr = document_->get_Resources(&resources);
    if (SUCCEEDED(hr))
        hr = resources->ItemByID(ResourceIdFor(fileResource), &resource);
    if (SUCCEEDED(hr))
        hr = task ? task->get_Resources(&assignments) : E_FAIL;
    if (SUCCEEDED(hr))
        hr = assignments && resource ? assignments->Add(resource, &assignment) : E_FAIL;
    if (SUCCEEDED(hr))
        hr = assignment ? assignment->put_Units(load) : E_FAIL;
    if (FAILED(hr))
        return hr;
    state_ = stAllocation;
    return S_OK;
}

HRESULT OldDocumentReader::ReadCustomName(const SaxAttributes& attributes)
{
    CComPtr<ICustomNamesMap> names;
    HRESULT hr = document_->GetCustomNamesMap(&names);
    // These attribute names are capitalised, unlike the others read here, and XML names are
    // case-sensitive. A document that returns no map without an error just drops the name.
    if (SUCCEEDED(hr) && names)
        hr = names->SetParameter(Text(attributes, L"Name"), Text(attributes, L"Value"));
    if (FAILED(hr))
        return hr;
    CollectText(stCustomName);
    return S_OK;
}

HRESULT OldDocumentReader::ApplyAttribute(IAttributes* collection, const SaxAttributes& element)
{
    // An element without a value attribute still sets the attribute, with an empty text.
    if (collection == nullptr)
        return E_FAIL;
    return collection->SetAttribute(Text(element, L"name"), Text(element, L"value"));
}

// Stored text: trimmed, every line end as carriage return and line feed.
HRESULT OldDocumentReader::ApplyText(bool toNotes)
{
    // Trimmed returns a view into text_, so the converted copy has to be made before text_ is
    // cleared. Clearing it keeps this text out of the next one collected.
    const CComBSTR text = CrLfFromLineFeeds(Trimmed(text_));
    text_.clear();
    if (toNotes) {
        // Notes belong to the innermost open task, so tasks_ must not be empty when toNotes is
        // set.
        tasks_.back().task->put_Notes(text);
        return S_OK;
    }
    CComPtr<IDocumentProperties> properties;
    if (HRESULT hr = document_->get_Properties(&properties); FAILED(hr))
        return hr;
    properties->put_Description(text);
    return S_OK;
}

} // namespace rux::heirloom

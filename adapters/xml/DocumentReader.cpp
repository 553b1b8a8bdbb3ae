#include "adapters/xml/DocumentReader.h"

#include "adapters/xml/DocumentForm.h"
#include "adapters/xml/ValueTexts.h"
#include "adapters/xml/XmlAdapterStrings.h"

#include "common/Base64.h"
#include "common/DateText.h"
#include "common/LineBreaks.h"
#include "common/NewBstr.h"
#include "common/TextValues.h"
#include "common/WidePath.h"
#include "platform/oleaut/Bstr.h"
#include "platform/oleaut/ComBstr.h"
#include "platform/xml/SaxReader.h"
#include "platform/zip/ZipReader.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

using rux::common::Base64Decode;
using rux::common::CrLfFromLineFeeds;
using rux::common::NewBstr;
using rux::common::ParseBool;
using rux::common::ParseDateText;
using rux::common::ParseDouble;
using rux::common::ParseHtmlColor;
using rux::common::ParseInteger;
using rux::common::PathFromWide;
using rux::common::WideFromPath;

namespace rux::xmladapter {

namespace {

using rux::xml::SaxAttributes;

constexpr long kNoColor = 0x2000000;

// The value, or the empty text for an absent attribute; valid while the element is read.
const std::wstring& AttributeText(const SaxAttributes& attributes, std::wstring_view name)
{
    static const std::wstring none;
    const std::wstring* value = attributes.ValueFromQName(name);
    return value == nullptr ? none : *value;
}

// A null text for an absent attribute, as the model tells "not given" from "empty".
CComBSTR AttributeBstr(const SaxAttributes& attributes, std::wstring_view name)
{
    const std::wstring* value = attributes.ValueFromQName(name);
    return value == nullptr ? CComBSTR() : CComBSTR(*value);
}

// An attribute's text as the model takes it: null when the attribute is absent (the
// model tells "not given" from "empty"), the reader's one empty text when it is
// empty, else a text of its own. The model copies what it keeps.
class TextArgument {
public:
    TextArgument(const std::wstring* value, BSTR empty)
        : owned_(value != nullptr && !value->empty()),
          text_(!owned_ ? (value == nullptr ? nullptr : empty) : SysAllocStringLen(value->data(), UINT(value->size())))
    {
        if (owned_ && text_ == nullptr)
            throw std::bad_alloc();
    }
    ~TextArgument()
    {
        if (owned_)
            SysFreeString(text_);
    }
    TextArgument(const TextArgument&) = delete;
    TextArgument& operator=(const TextArgument&) = delete;
    operator BSTR() const { return text_; }

private:
    bool owned_;
    BSTR text_;
};

std::wstring_view TrimWhitespace(std::wstring_view text)
{
    const wchar_t* blanks = L" \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::wstring_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Stored multi-line text: trimmed, then every line end as carriage return and
// line feed, whether the file had line feeds alone or both.
CComBSTR MultiLineText(const std::wstring& collected)
{
    return CrLfFromLineFeeds(TrimWhitespace(collected));
}

// The name as the model compares resource names: letters a to z without regard to case.
void FoldName(std::wstring_view name, std::wstring& folded)
{
    folded.assign(name);
    for (wchar_t& c : folded)
        if (c >= L'a' && c <= L'z')
            c = wchar_t(c - L'a' + L'A');
}

std::wstring_view TextOf(BSTR text)
{
    return text == nullptr ? std::wstring_view() : std::wstring_view(text, SysStringLen(text));
}

DATE TodayAtMidnight()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    using namespace std::chrono;
    const sys_days day = year{local.tm_year + 1900} / month{unsigned(local.tm_mon + 1)} / unsigned(local.tm_mday);
    return DATE((day - sys_days(year{1899} / December / 30)).count());
}

// The attributes the reader looks up on each task, resource, allocation and
// link: each list in the order of its enumeration.
enum TaskAttribute : std::size_t {
    taId, taName, taPriority, taStart, taDuration, taDurationUnit, taComplete, taMeeting, taTabletTask, taCollapsed,
    taFiltered, taColor, taLinkName, taLink, taLinkArguments, taUserProperty, taTabletData = taUserProperty + 4
};
constexpr std::wstring_view kTaskAttributeNames[] = {
    L"id", L"name", L"priority", L"start", L"duration", L"duration-unit", L"complete", L"meeting", L"tablet-task",
    L"collapsed", L"filtered", L"color", L"linkname", L"link", L"linkarguments", kUserPropertyNames[0],
    kUserPropertyNames[1], kUserPropertyNames[2], kUserPropertyNames[3], L"tablet-data"};
enum ResourceAttribute : std::size_t { raId, raName, raCost, raLoad, raUnit, raEMail, raGroup, raCode, raUserField };
constexpr std::wstring_view kResourceAttributeNames[] = {
    L"id", L"name", L"cost", L"load", L"unit", L"email", L"group", L"code",
    kUserFieldNames[0], kUserFieldNames[1], kUserFieldNames[2], kUserFieldNames[3]};
enum AllocationAttribute : std::size_t { aaTaskId, aaResourceId, aaLoad };
constexpr std::wstring_view kAllocationAttributeNames[] = {L"task-id", L"resource-id", L"load"};
enum DependAttribute : std::size_t { daId, daType };
constexpr std::wstring_view kDependAttributeNames[] = {L"id", L"type"};
static_assert(std::size(kTaskAttributeNames) == taTabletData + 1 &&
              std::size(kResourceAttributeNames) == raUserField + 4);

// An ID attribute: an integer above 0.
enum class IdRead { Ok, Missing, Invalid };
IdRead ReadId(const std::wstring* text, long& id)
{
    if (text == nullptr)
        return IdRead::Missing;
    LONG value = 0;
    if (!ParseInteger(text->c_str(), value) || value <= 0)
        return IdRead::Invalid;
    id = value;
    return IdRead::Ok;
}

} // namespace

DocumentReader::DocumentReader(IDocumentData* document, AttachmentStore& attachments, rux::zip::ZipReader* package)
    : document_(document), attachments_(attachments), package_(package), emptyText_(NewBstr(L"")),
      taskAttributes_(kTaskAttributeNames), resourceAttributes_(kResourceAttributeNames),
      allocationAttributes_(kAllocationAttributeNames), dependAttributes_(kDependAttributeNames)
{
}

HRESULT DocumentReader::Parse(std::span<const std::uint8_t> bytes)
{
    rux::xml::SaxReader reader;
    reader.SetContentHandler(this);
    reader.SetErrorHandler(this);
    const HRESULT result = reader.ParseMemory(bytes);
    if (FAILED(result))
        document_->DeleteContents(VARIANT_FALSE);
    return result;
}

void DocumentReader::FatalError(const rux::xml::SaxError& error)
{
    wchar_t position[64];
    std::swprintf(position, 64, AdapterString(sLineColumn).c_str(), unsigned(error.line), unsigned(error.column));
    errorText_ = AdapterString(sLoadFailed) + L"\n" + error.message + position;
}

HRESULT DocumentReader::Fail(unsigned stringId)
{
    errorText_ = AdapterString(stringId);
    return E_FAIL;
}

HRESULT DocumentReader::StartDocument()
{
    depth_ = 0;
    state_ = rsDocument;
    done_ = 0;
    taskStack_.clear();
    links_.clear();
    resourceIds_.clear();
    // Nothing of an earlier document may receive this one's attributes or attachments.
    lastTask_.Release();
    currentResource_.Release();
    resourceNames_.clear();
    resourceNamesRead_ = false;
    // Once per document: every task without a start starts on the same day.
    today_ = TodayAtMidnight();
    for (AttributeSlots* slots : {&taskAttributes_, &resourceAttributes_, &allocationAttributes_, &dependAttributes_})
        slots->ForgetNames();
    return S_OK;
}

HRESULT DocumentReader::EndDocument()
{
    CComPtr<ITaskTree> tree;
    if (HRESULT hr = document_->get_TaskTree(&tree); FAILED(hr))
        return hr;
    for (const PendingLink& link : links_) {
        // A link to a task the file does not hold (an export of some tasks) is left out.
        VARIANT_BOOL sourceExists = VARIANT_FALSE, dependentExists = VARIANT_FALSE;
        tree->TaskIDExists(link.source, &sourceExists);
        tree->TaskIDExists(link.dependent, &dependentExists);
        if (!sourceExists || !dependentExists)
            continue;
        if (HRESULT hr = tree->DependencyLink(link.source, link.dependent, link.type); FAILED(hr))
            return hr;
    }
    return S_OK;
}

void DocumentReader::BeginText(State state)
{
    state_ = state;
    text_.clear();
}

HRESULT DocumentReader::Characters(std::wstring_view chunk)
{
    // Kept whole: a text arrives in pieces split anywhere, and trimming is done once at its end.
    if (depth_ == 0)
        text_.append(chunk);
    return S_OK;
}

HRESULT DocumentReader::StartElement(std::wstring_view, std::wstring_view localName, std::wstring_view,
                                     const SaxAttributes& attributes)
{
    if (depth_ > 0) {
        ++depth_;
        return S_OK;
    }
    const std::wstring_view name = localName;
    switch (state_) {
    case rsDocument:
        if (name == L"project" && !(done_ & rsProject)) {
            state_ = rsProject;
            return ReadProject(attributes);
        }
        break;
    case rsProject:
        return StartInProject(name, attributes);
    case rsTasks:
        if (name == L"task") {
            state_ = rsTask;
            return ReadTask(attributes);
        }
        break;
    case rsTask:
        return StartInTask(name, attributes);
    case rsResources:
        if (name == L"attributes") {
            if (currentResource_) {
                CComPtr<IAttributes> collection;
                if (SUCCEEDED(currentResource_->get_Attributes(&collection)))
                    ApplyAttribute(collection, attributes);
            }
            break;
        }
        if (name == L"resource") {
            state_ = rsResource;
            return ReadResource(attributes);
        }
        break;
    case rsResource:
        if (name == L"attributes" && currentResource_) {
            CComPtr<IAttributes> collection;
            if (SUCCEEDED(currentResource_->get_Attributes(&collection)))
                ApplyAttribute(collection, attributes);
        }
        break;
    case rsAllocations:
        if (name == L"allocation") {
            state_ = rsAllocation;
            return ReadAllocation(attributes);
        }
        break;
    case rsGrids:
        if (name == L"grid") {
            ++gridNumber_;
            state_ = rsGrid;
            return S_OK;
        }
        break;
    case rsGrid:
        if (name == L"attributes") {
            CComPtr<IGrids> grids;
            CComPtr<IGrid> grid;
            CComPtr<IAttributes> collection;
            if (SUCCEEDED(document_->get_Grids(&grids)) && grids && SUCCEEDED(grids->Item(gridNumber_, &grid)) &&
                grid && SUCCEEDED(grid->get_Attributes(&collection)) && collection)
                ApplyAttribute(collection, attributes);
        }
        break;
    case rsAttachments:
        if (name == L"attachment")
            return ReadAttachment(attributes);
        break;
    default:
        break;
    }
    Skip();
    return S_OK;
}

HRESULT DocumentReader::StartInProject(std::wstring_view name, const SaxAttributes& attributes)
{
    if (name == L"attributes") {
        ApplyLegacySheetAttribute(attributes);
    } else if (name == L"TaskColsVector" && !(done_ & rsTaskColsVector)) {
        BeginText(rsTaskColsVector);
        return S_OK;
    } else if (name == L"ResourcesColsVector" && !(done_ & rsResourcesColsVector)) {
        BeginText(rsResourcesColsVector);
        return S_OK;
    } else if (name == L"CustomName") {
        BeginText(rsCustomName);
        return ReadCustomName(attributes);
    } else if (name == L"gridbuffer" && !(done_ & rsGridBuffer)) {
        BeginText(rsGridBuffer);
        return S_OK;
    } else if (name == L"description" && !(done_ & rsDescription)) {
        BeginText(rsDescription);
        return S_OK;
    } else if (name == L"tasks") {
        state_ = rsTasks;
        return ReadTasks(attributes);
    } else if (name == L"resources") {
        state_ = rsResources;
        return S_OK;
    } else if (name == L"allocations") {
        state_ = rsAllocations;
        return S_OK;
    } else if (name == L"grids") {
        state_ = rsGrids;
        gridNumber_ = 0;
        return S_OK;
    } else if (name == L"ResourcesPoolPath") {
        BeginText(rsResourcesPoolPath);
        return S_OK;
    }
    Skip();
    return S_OK;
}

HRESULT DocumentReader::StartInTask(std::wstring_view name, const SaxAttributes& attributes)
{
    OpenTask& open = taskStack_.back();
    if (name == L"task")
        return ReadTask(attributes);
    if (name == L"notes" && !open.notesRead) {
        BeginText(rsNotes);
        return S_OK;
    }
    if (name == L"depend") {
        state_ = rsDepend;
        return ReadDepend(attributes);
    }
    if (name == L"attachments") {
        state_ = rsAttachments;
        return S_OK;
    }
    if (name == L"attributes") {
        CComPtr<IAttributes> collection;
        if (SUCCEEDED(open.task->get_Attributes(&collection)))
            ApplyAttribute(collection, attributes);
    }
    Skip();
    return S_OK;
}

HRESULT DocumentReader::EndElement(std::wstring_view, std::wstring_view localName, std::wstring_view)
{
    if (depth_ > 0) {
        --depth_;
        return S_OK;
    }
    switch (state_) {
    case rsProject:
        done_ |= rsProject;
        state_ = rsDocument;
        return S_OK;
    case rsTasks:
    case rsResources:
    case rsAllocations:
    case rsGrids:
    case rsCustomName:
        state_ = rsProject;
        return S_OK;
    case rsTask:
        taskStack_.pop_back();
        state_ = taskStack_.empty() ? rsTasks : rsTask;
        return S_OK;
    case rsDepend:
        state_ = rsTask;
        return S_OK;
    case rsResource:
        state_ = rsResources;
        return S_OK;
    case rsAllocation:
        state_ = rsAllocations;
        return S_OK;
    case rsGrid:
        state_ = rsGrids;
        return S_OK;
    case rsAttachments:
        if (localName == L"attachments")
            state_ = rsTask;
        return S_OK;
    default:
        return EndText();
    }
}

HRESULT DocumentReader::EndText()
{
    const State ended = state_;
    state_ = ended == rsNotes ? rsTask : rsProject;
    switch (ended) {
    case rsDescription: {
        done_ |= rsDescription;
        CComPtr<IDocumentProperties> properties;
        if (FAILED(document_->get_Properties(&properties)) || !properties)
            return S_OK;
        return properties->put_Description(MultiLineText(text_));
    }
    case rsNotes: {
        OpenTask& open = taskStack_.back();
        open.notesRead = true;
        if (TrimWhitespace(text_).empty())
            open.task->put_Notes(emptyText_);
        else
            open.task->put_Notes(MultiLineText(text_));
        return S_OK;
    }
    case rsGridBuffer: {
        done_ |= rsGridBuffer;
        CComPtr<IGrids> grids;
        if (HRESULT hr = document_->get_Grids(&grids); FAILED(hr) || !grids)
            return FAILED(hr) ? hr : E_FAIL;
        return grids->put_GridBuffer(CComBSTR(text_));
    }
    case rsTaskColsVector:
        done_ |= rsTaskColsVector;
        return S_OK;
    case rsResourcesColsVector:
        done_ |= rsResourcesColsVector;
        document_->put_PointerToCellVector(1, CComBSTR(text_));
        return S_OK;
    case rsResourcesPoolPath: {
        const CComBSTR path(TrimWhitespace(text_));
        document_->put_ResourcesPoolPath(path);
        document_->LoadResourcesPool(path);
        return S_OK;
    }
    default:
        return S_OK;
    }
}

HRESULT DocumentReader::ReadProject(const SaxAttributes& attributes)
{
    HRESULT result = S_OK;
    if (const std::wstring* name = attributes.ValueFromQName(L"name")) {
        CComPtr<IDocumentProperties> properties;
        result = document_->get_Properties(&properties);
        if (SUCCEEDED(result) && properties)
            result = properties->put_Name(CComBSTR(*name));
    }
    if (const std::wstring* guid = attributes.ValueFromQName(L"document-guid"))
        document_->SetGuid(CComBSTR(*guid));
    if (const std::wstring* version = attributes.ValueFromQName(L"DocumentVersion"))
        document_->put_DocumentVersion(CComBSTR(*version));
    return result;
}

HRESULT DocumentReader::ReadCustomName(const SaxAttributes& attributes)
{
    CComPtr<ICustomNamesMap> names;
    if (HRESULT hr = document_->GetCustomNamesMap(&names); FAILED(hr) || !names)
        return hr;
    return names->SetParameter(AttributeBstr(attributes, L"Name"), AttributeBstr(attributes, L"Value"));
}

HRESULT DocumentReader::ReadTasks(const SaxAttributes& attributes)
{
    CComPtr<ITaskTree> tree;
    if (HRESULT hr = document_->get_TaskTree(&tree); FAILED(hr))
        return hr;
    COLORREF color = 0;
    if (const std::wstring* text = attributes.ValueFromQName(L"color")) {
        CComBSTR colorText(*text);
        CComPtr<ITaskAppearance> appearance;
        if (ParseHtmlColor(colorText, color) && SUCCEEDED(tree->get_DefaultTaskAppearance(&appearance)))
            appearance->put_Color(LONG(color));
    }
    VARIANT_BOOL autocorrect = VARIANT_FALSE;
    ParseBool(AttributeText(attributes, L"autocorrect").c_str(), autocorrect);
    tree->put_AutocorrectTaskDates(autocorrect);
    return S_OK;
}

HRESULT DocumentReader::ReadTask(const SaxAttributes& attributes)
{
    AttributeSlots& a = taskAttributes_;
    a.Read(attributes);
    long id = 0;
    switch (ReadId(a.Value(taId), id)) {
    case IdRead::Missing: return Fail(sMissingTaskId);
    case IdRead::Invalid: return Fail(sInvalidTaskId);
    case IdRead::Ok: break;
    }
    DATE start = today_;
    double duration = 1;
    LONG unit = duDay, complete = 0, priority = prNone, number = 0;
    VARIANT_BOOL meeting = VARIANT_FALSE, tabletTask = VARIANT_FALSE, collapsed = VARIANT_FALSE,
                 filtered = VARIANT_FALSE;
    COLORREF color = kNoColor;

    if (ParseInteger(a.Text(taPriority).c_str(), number) && number >= 0 && number <= 8)
        priority = number + 1;  // values outside the nine priorities mean none
    DATE date = 0;
    if (ParseDateText(a.Text(taStart).c_str(), date))
        start = date;
    double real = 0;
    if (ParseDouble(a.Text(taDuration).c_str(), real) && real >= 0)
        duration = real;
    if (ParseInteger(a.Text(taDurationUnit).c_str(), number) && number >= 0 && number <= 4)
        unit = number;
    if (ParseInteger(a.Text(taComplete).c_str(), number) && number >= 0 && number <= 100)
        complete = number;
    ParseBool(a.Text(taMeeting).c_str(), meeting);
    ParseBool(a.Text(taTabletTask).c_str(), tabletTask);
    ParseBool(a.Text(taCollapsed).c_str(), collapsed);
    ParseBool(a.Text(taFiltered).c_str(), filtered);
    if (const std::wstring* text = a.Value(taColor)) {
        COLORREF parsed = 0;
        CComBSTR colorText(*text);
        if (ParseHtmlColor(colorText, parsed))
            color = parsed;
    }

    CComPtr<ITasks> collection;
    if (!taskStack_.empty()) {
        if (HRESULT hr = taskStack_.back().task->get_Subtasks(&collection); FAILED(hr))
            return hr;
    } else {
        CComPtr<ITaskTree> tree;
        if (HRESULT hr = document_->get_TaskTree(&tree); FAILED(hr))
            return hr;
        if (HRESULT hr = tree->get_RootTasks(&collection); FAILED(hr))
            return hr;
    }
    CComPtr<ITask> task;
    if (HRESULT hr = collection->AddWithID(id, -1, TextArgument(a.Value(taName), emptyText_), &task); FAILED(hr))
        return hr;
    if (!task)
        return E_FAIL;
    lastTask_ = task;

    task->put_Filtered(filtered);
    task->put_Priority(RuxPriority(priority));
    task->put_StartDate(start);
    // A task just made has no link: a step is needed only when the file gives one
    // (the writer puts the three texts, empty, on every task).
    if (!a.Text(taLinkName).empty() || !a.Text(taLink).empty() || !a.Text(taLinkArguments).empty())
        task->CreateLink(TextArgument(a.Value(taLinkName), emptyText_), TextArgument(a.Value(taLink), emptyText_),
                         TextArgument(a.Value(taLinkArguments), emptyText_));
    for (short index = 0; index < 4; ++index)
        task->put_UserProperty(index, TextArgument(a.Value(taUserProperty + std::size_t(index)), emptyText_));
    if (tabletTask) {
        task->put_BitmappedTask(VARIANT_TRUE);
        task->put_TabletData(TextArgument(a.Value(taTabletData), emptyText_));
    }
    task->put_Duration(duration);
    task->put_DurationUnit(RuxDurationUnit(unit));
    task->put_PercentComplete(complete);
    task->put_IsMilestone(meeting);
    CComPtr<ITaskAppearance> appearance;
    if (SUCCEEDED(task->get_Appearance(&appearance)) && appearance)
        appearance->put_Color(LONG(color));
    task->put_Collapsed(collapsed);
    taskStack_.push_back({id, task, false});
    return S_OK;
}

HRESULT DocumentReader::ReadDepend(const SaxAttributes& attributes)
{
    AttributeSlots& a = dependAttributes_;
    a.Read(attributes);
    long id = 0;
    switch (ReadId(a.Value(daId), id)) {
    case IdRead::Missing: return Fail(sMissingTaskId);
    case IdRead::Invalid: return Fail(sInvalidTaskId);
    case IdRead::Ok: break;
    }
    LONG type = dtFinishToStart;
    if (!ParseInteger(a.Text(daType).c_str(), type) || type < 0 || type > 3)
        type = dtFinishToStart;
    links_.push_back({taskStack_.back().id, id, RuxDependencyType(type)});
    return S_OK;
}

HRESULT DocumentReader::ReadResource(const SaxAttributes& attributes)
{
    AttributeSlots& a = resourceAttributes_;
    a.Read(attributes);
    long fileId = 0;
    switch (ReadId(a.Value(raId), fileId)) {
    case IdRead::Missing: return Fail(sMissingResourceId);
    case IdRead::Invalid: return Fail(sInvalidResourceId);
    case IdRead::Ok: break;
    }
    // Cost and load keep what the number parser read, 0 when the attribute is absent.
    double cost = 0;
    LONG load = 0;
    ParseDouble(a.Text(raCost).c_str(), cost);
    ParseInteger(a.Text(raLoad).c_str(), load);
    const TextArgument name(a.Value(raName), emptyText_);

    CComPtr<IResources> resources;
    if (HRESULT hr = document_->get_Resources(&resources); FAILED(hr))
        return hr;
    CComPtr<IResource> resource;
    FoldName(TextOf(name), foldedName_);
    if (HRESULT hr = FindResourceByName(resources, foldedName_, resource); FAILED(hr))
        return hr;
    if (resource) {
        // A resource of that name is already in the document (from its pool): it is reused as it is.
        LONG existing = 0;
        resource->get_ID(&existing);
        resourceIds_[fileId] = existing;
    } else {
        resource.Release();
        if (HRESULT hr = resources->Add(name, &resource); FAILED(hr))
            return hr;
        if (!resource)
            return E_FAIL;
        LONG added = 0;
        resource->get_ID(&added);
        resourceIds_[fileId] = added;
        resourceNames_.emplace(foldedName_, added);
        resource->put_Name(name);
        resource->put_Cost(cost);
        resource->put_Unit(TextArgument(a.Value(raUnit), emptyText_));
        resource->put_Load(load);
        resource->put_EMail(TextArgument(a.Value(raEMail), emptyText_));
        resource->put_Group(TextArgument(a.Value(raGroup), emptyText_));
        resource->put_Code(TextArgument(a.Value(raCode), emptyText_));
        for (LONG index = 0; index < 4; ++index)
            resource->put_UserField(index, TextArgument(a.Value(raUserField + std::size_t(index)), emptyText_));
    }
    currentResource_ = resource;
    return S_OK;
}

HRESULT DocumentReader::FindResourceByName(IResources* resources, const std::wstring& folded, CComPtr<IResource>& found)
{
    if (!resourceNamesRead_) {
        LONG count = 0;
        if (HRESULT hr = resources->get_Count(&count); FAILED(hr))
            return hr;
        std::wstring existingFolded;
        for (LONG index = 0; index < count; ++index) {
            CComPtr<IResource> resource;
            CComBSTR existing;
            LONG id = 0;
            if (FAILED(resources->Item(index, &resource)) || !resource || FAILED(resource->get_Name(&existing)) ||
                FAILED(resource->get_ID(&id)))
                continue;
            FoldName(TextOf(existing), existingFolded);
            resourceNames_.emplace(existingFolded, id);
        }
        resourceNamesRead_ = true;
    }
    const auto known = resourceNames_.find(folded);
    if (known == resourceNames_.end())
        return S_OK;
    return resources->ItemByID(known->second, &found);
}

HRESULT DocumentReader::ReadAllocation(const SaxAttributes& attributes)
{
    AttributeSlots& a = allocationAttributes_;
    a.Read(attributes);
    long taskId = 0, fileResourceId = 0;
    switch (ReadId(a.Value(aaTaskId), taskId)) {
    case IdRead::Missing: return Fail(sMissingTaskId);
    case IdRead::Invalid: return Fail(sInvalidTaskId);
    case IdRead::Ok: break;
    }
    switch (ReadId(a.Value(aaResourceId), fileResourceId)) {
    case IdRead::Missing: return Fail(sMissingResourceId);
    case IdRead::Invalid: return Fail(sInvalidResourceId);
    case IdRead::Ok: break;
    }
    const auto mapped = resourceIds_.find(fileResourceId);
    if (mapped == resourceIds_.end())
        return S_OK;  // an allocation of a resource the file does not list is left out
    LONG load = 0;
    if (!ParseInteger(a.Text(aaLoad).c_str(), load) || load < 0)
        load = 100;

    CComPtr<ITaskTree> tree;
    CComPtr<ITask> task;
    CComPtr<IResources> resources;
    CComPtr<IResource> resource;
    CComPtr<ITaskResources> assigned;
    CComPtr<ITaskResource> assignment;
    HRESULT hr = document_->get_TaskTree(&tree);
    if (SUCCEEDED(hr))
        hr = tree->GetTask(taskId, &task);
    if (SUCCEEDED(hr))
        hr = document_->get_Resources(&resources);
    if (SUCCEEDED(hr))
        hr = resources->ItemByID(mapped->second, &resource);
    if (SUCCEEDED(hr) && (!task || !resource))
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = task->get_Resources(&assigned);
    if (SUCCEEDED(hr))
        hr = assigned->Add(resource, &assignment);
    if (SUCCEEDED(hr) && assignment)
        hr = assignment->put_Units(load);
    return hr;
}

HRESULT DocumentReader::ReadAttachment(const SaxAttributes& attributes)
{
    if (!lastTask_)
        return S_OK;
    const std::wstring entryId = AttributeText(attributes, L"file_name");
    const std::wstring name = AttributeText(attributes, L"attachment_name");
    const std::filesystem::path target = attachments_.FreePathFor(name);
    if (!RestoreAttachmentFile(entryId, attributes, target)) {
        allRestored_ = false;
        return S_OK;
    }
    std::uint64_t modified = 0;
    ParseUnsigned64(AttributeText(attributes, L"attachment_time_modified"), modified);

    CComPtr<IAttachments> list;
    CComPtr<IAttachment> attachment;
    if (HRESULT hr = lastTask_->get_Attachments(&list); FAILED(hr))
        return hr;
    if (HRESULT hr = list->Add(CComBSTR(WideFromPath(target)), CComBSTR(SafeFileName(name)), &attachment);
        FAILED(hr))
        return hr;
    return attachment ? attachment->put_TimeModified(modified) : E_FAIL;
}

bool DocumentReader::RestoreAttachmentFile(const std::wstring& entryId, const SaxAttributes& attributes,
                                           const std::filesystem::path& target)
{
    if (package_ != nullptr) {
        const std::filesystem::path entryPath = PathFromWide(entryId);
        if (entryId.empty() || entryPath.empty())
            return false;
        const std::string entry = std::string("rux_attachments/") + entryPath.string();
        return package_->ExtractEntry(entry, target);
    }
    std::vector<BYTE> bytes;
    if (const std::wstring* data = attributes.ValueFromQName(L"data"); data != nullptr && !Base64Decode(*data, bytes))
        return false;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::error_code error;
        std::filesystem::remove(target, error);
        return false;
    }
    return true;
}

HRESULT DocumentReader::ApplyAttribute(IAttributes* collection, const SaxAttributes& attributes)
{
    return collection->SetAttribute(AttributeBstr(attributes, L"name"), AttributeBstr(attributes, L"value"));
}

void DocumentReader::ApplyLegacySheetAttribute(const SaxAttributes& attributes)
{
    const std::wstring name = AttributeText(attributes, L"name");
    const std::wstring value = AttributeText(attributes, L"value");
    if (value.empty())
        return;
    CComPtr<IGrids> grids;
    if (FAILED(document_->get_Grids(&grids)) || !grids)
        return;
    std::vector<long> numbers;
    for (std::size_t start = 0; start <= value.size();) {
        std::size_t comma = value.find(L',', start);
        if (comma == std::wstring::npos)
            comma = value.size();
        const std::wstring piece = value.substr(start, comma - start);
        if (!piece.empty())
            numbers.push_back(std::wcstol(piece.c_str(), nullptr, 10));
        start = comma + 1;
    }
    if (name == L"Formulas") {
        for (std::size_t index = 0; index + 2 < numbers.size(); index += 3) {
            CComPtr<IGrid> grid;
            CComPtr<IAttributes> sheetAttributes;
            if (FAILED(grids->Item(numbers[index], &grid)) || !grid ||
                FAILED(grid->get_Attributes(&sheetAttributes)) || !sheetAttributes)
                continue;
            CComBSTR formulas;
            sheetAttributes->GetAttribute(CComBSTR(L"Formulas"), &formulas);
            std::wstring updated = formulas.m_str == nullptr ? L"" : std::wstring(formulas.m_str);
            if (!updated.empty())
                updated += L",";
            updated += std::to_wstring(numbers[index + 1]) + L"," + std::to_wstring(numbers[index + 2]);
            if (FAILED(sheetAttributes->SetAttribute(CComBSTR(L"Formulas"), CComBSTR(updated))))
                return;
        }
        return;
    }
    for (long number : numbers) {
        CComPtr<IGrid> grid;
        CComPtr<IAttributes> sheetAttributes;
        if (SUCCEEDED(grids->Item(number, &grid)) && grid && SUCCEEDED(grid->get_Attributes(&sheetAttributes)) &&
            sheetAttributes)
            sheetAttributes->SetAttribute(CComBSTR(L"ProgID"), CComBSTR(name));
    }
}

} // namespace rux::xmladapter

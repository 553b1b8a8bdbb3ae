/*
 * Turns resource, attribute and allocation elements into calls on the document's model.
 * ReadResource finds or adds a resource, makes it the target of the ReadAttribute calls that
 * follow and records which document ID the file's ID stands for. ReadAllocation depends on that
 * map, so resources have to be read before the allocations that name them. Reset clears the map,
 * the current resource and the name index between documents. A bad ID leaves a message in the
 * shared error text, while a failing model call returns its HRESULT without one.
 */
#include "adapters/xml/ResourceSectionReader.h"

#include "adapters/xml/DocumentForm.h"
#include "adapters/xml/ElementValues.h"
#include "adapters/xml/ReadBounds.h"
#include "adapters/xml/XmlAdapterStrings.h"

#include "common/text/TextValues.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"

using rux::common::ParseDouble;
using rux::common::ParseInteger;

namespace rux::xmladapter {

namespace {

using rux::xml::SaxAttributes;

// The name as the model compares resource names: letters a to z without regard to case.
void FoldName(std::wstring_view name, std::wstring& folded)
{
    // Characters outside a to z stay as they are: "Café" becomes "CAFé" and so does not match
    // "CAFÉ". The caller's buffer is refilled, so one string can serve many names.
    folded.assign(name);
    for (wchar_t& c : folded)
        if (c >= L'a' && c <= L'z')
            c = wchar_t(c - L'a' + L'A');
}

// Views the BSTR's own memory, so the result must not outlive it. A null BSTR gives an empty view.
std::wstring_view TextOf(BSTR text)
{
    return text == nullptr ? std::wstring_view() : std::wstring_view(text, SysStringLen(text));
}

// The attributes the reader looks up on each resource and allocation: each
// list in the order of its enumeration.
enum ResourceAttribute : std::size_t {
    raId,
    raName,
    raCost,
    raLoad,
    raUnit,
    raEMail,
    raGroup,
    raCode,
    raUserField,
    // Leaves room for four user fields: raUserField is 8, the fields take slots 8 to 11 and the
    // calendar comes at 12.
    raCalendar = raUserField + 4
};
// The order must follow the enumeration. The assertion below compares the count alone, so two
// swapped names would still compile and their values would land in each other's slots.
constexpr std::wstring_view kResourceAttributeNames[] = {L"id",
                                                         L"name",
                                                         L"cost",
                                                         L"load",
                                                         L"unit",
                                                         L"email",
                                                         L"group",
                                                         L"code",
                                                         kUserFieldNames[0],
                                                         kUserFieldNames[1],
                                                         kUserFieldNames[2],
                                                         kUserFieldNames[3],
                                                         kResourceCalendarName};
enum AllocationAttribute : std::size_t { aaTaskId, aaResourceId, aaLoad };
constexpr std::wstring_view kAllocationAttributeNames[] = {L"task-id", L"resource-id", L"load"};
static_assert(std::size(kResourceAttributeNames) == raCalendar + 1);

// The document's calendar with the GUID, or none.
CComPtr<ICalendar> CalendarByGuid(IDocumentData* document, std::wstring_view guid)
{
    CComPtr<ICalendars> calendars;
    LONG count = 0;
    // An empty GUID ends the search here, before the model is asked for anything.
    if (guid.empty() || FAILED(document->get_Calendars(&calendars)) || !calendars ||
        FAILED(calendars->get_Count(&count)))
        return {};
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ICalendar> calendar;
        CComBSTR calendarGuid;
        // The match is exact, including letter case. A calendar that cannot be fetched or gives no
        // GUID is passed over, and the search goes on.
        if (SUCCEEDED(calendars->Item(index, &calendar)) && calendar && SUCCEEDED(calendar->get_GUID(&calendarGuid)) &&
            TextOf(calendarGuid) == guid)
            return calendar;
    }
    return {};
}

} // namespace

// The document, the empty text and the error text are held without ownership, so all three must
// outlive this reader.
ResourceSectionReader::ResourceSectionReader(IDocumentData* document, BSTR emptyText, std::wstring& errorText)
    : document_(document), emptyText_(emptyText), errorText_(errorText), resourceAttributes_(kResourceAttributeNames),
      allocationAttributes_(kAllocationAttributeNames)
{
}

void ResourceSectionReader::Reset()
{
    // IDs are local to a file: the same number in the next document may stand for another
    // resource.
    resourceIds_.clear();
    // Nothing of an earlier document may receive this one's attributes.
    currentResource_.Release();
    resourceNames_.clear();
    // Cleared together with the names, so that the next lookup indexes the resources of the
    // document again.
    resourceNamesRead_ = false;
    replacedValues_ = 0;
    resourceAttributes_.ForgetNames();
    allocationAttributes_.ForgetNames();
}

HRESULT ResourceSectionReader::Fail(unsigned stringId)
{
    errorText_ = AdapterString(stringId);
    return E_FAIL;
}

HRESULT ResourceSectionReader::ReadResource(const SaxAttributes& attributes)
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
    // Starting from 0 matters: an absent load stays 0, which is in range and not counted as
    // replaced. A load of -5 becomes 100 and is counted, while exactly kMaxPercent is kept.
    LONG load = 0;
    ParseDouble(a.Text(raCost).c_str(), cost);
    ParseInteger(a.Text(raLoad).c_str(), load);
    if (load < 0 || load > kMaxPercent) {
        load = 100; // the load of a new resource
        ++replacedValues_;
    }
    // Lives to the end of the method, as the lookup, Add and put_Name all use it. An absent and an
    // empty name fold to the same empty key.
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
        // Several file IDs may lead to one resource: if ID 3 is "Crane" and ID 7 is "CRANE", both
        // map to the same document ID, and the cost, load and other fields of the second element
        // are not applied.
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
        // The index is filled from the document just once, so a resource added here must be
        // entered by hand for later elements of the same name to find it.
        resourceNames_.emplace(foldedName_, added);
        resource->put_Name(name);
        resource->put_Cost(cost);
        // The temporary text is freed at the end of the statement, after the call has returned;
        // this relies on the model copying what it keeps.
        resource->put_Unit(TextArgument(a.Value(raUnit), emptyText_));
        resource->put_Load(load);
        resource->put_EMail(TextArgument(a.Value(raEMail), emptyText_));
        resource->put_Group(TextArgument(a.Value(raGroup), emptyText_));
        resource->put_Code(TextArgument(a.Value(raCode), emptyText_));
        for (LONG index = 0; index < 4; ++index)
            resource->put_UserField(index, TextArgument(a.Value(raUserField + std::size_t(index)), emptyText_));
        // A calendar the document does not hold leaves the resource on the one it was given.
        if (CComPtr<ICalendar> calendar = CalendarByGuid(document_, a.Text(raCalendar)))
            resource->put_Calendar(calendar);
    }
    // Set for a reused resource too, so the attributes elements that follow are applied to it
    // although its own fields were left alone.
    currentResource_ = resource;
    return S_OK;
}

// Success with found still null means that no resource has the name; a failure means that the
// model could not be asked. The name must already be folded.
HRESULT ResourceSectionReader::FindResourceByName(IResources* resources, const std::wstring& folded,
                                                  CComPtr<IResource>& found)
{
    // The first lookup indexes all resources of the document. The flag is set after the loop, so a
    // failed count leaves the index to be read at the next call.
    if (!resourceNamesRead_) {
        LONG count = 0;
        if (HRESULT hr = resources->get_Count(&count); FAILED(hr))
            return hr;
        std::wstring existingFolded;
        for (LONG index = 0; index < count; ++index) {
            CComPtr<IResource> resource;
            CComBSTR existing;
            LONG id = 0;
            // A resource that cannot give its name or ID is left out of the index instead of
            // failing the read.
            if (FAILED(resources->Item(index, &resource)) || !resource || FAILED(resource->get_Name(&existing)) ||
                FAILED(resource->get_ID(&id)))
                continue;
            FoldName(TextOf(existing), existingFolded);
            // emplace does not overwrite, so among resources whose names fold alike the first one
            // wins.
            resourceNames_.emplace(existingFolded, id);
        }
        resourceNamesRead_ = true;
    }
    const auto known = resourceNames_.find(folded);
    if (known == resourceNames_.end())
        return S_OK;
    return resources->ItemByID(known->second, &found);
}

void ResourceSectionReader::ReadAttribute(const SaxAttributes& attributes)
{
    // With no resource read since the last Reset, there is nothing to set the attribute on and it
    // is dropped.
    if (!currentResource_)
        return;
    CComPtr<IAttributes> collection;
    if (SUCCEEDED(currentResource_->get_Attributes(&collection)))
        ApplyAttribute(collection, attributes);
}

HRESULT ResourceSectionReader::ReadAllocation(const SaxAttributes& attributes, long& taskId)
{
    AttributeSlots& a = allocationAttributes_;
    a.Read(attributes);
    long fileResourceId = 0;
    // Set before the resource is looked up, so the caller has the task's ID even when the
    // allocation is then left out.
    taskId = 0;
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
        return S_OK; // an allocation of a resource the file does not list is left out
    LONG load = 0;
    // Unlike a resource's load, the parser's verdict counts here: text that is no number gives
    // 100, as does a value out of range, while a given 0 stays 0.
    if (!ParseInteger(a.Text(aaLoad).c_str(), load) || load < 0 || load > kMaxPercent) {
        if (!a.Text(aaLoad).empty())
            ++replacedValues_; // a load was given, and it is not taken
        load = 100;
    }

    CComPtr<ITaskTree> tree;
    CComPtr<ITask> task;
    CComPtr<IResources> resources;
    CComPtr<IResource> resource;
    CComPtr<ITaskResources> assigned;
    CComPtr<ITaskResource> assignment;
    // From here each step runs only if those before it succeeded, so the first failure is what the
    // caller gets.
    HRESULT hr = document_->get_TaskTree(&tree);
    if (SUCCEEDED(hr))
        hr = tree->GetTask(taskId, &task);
    if (SUCCEEDED(hr))
        hr = document_->get_Resources(&resources);
    if (SUCCEEDED(hr))
        hr = resources->ItemByID(mapped->second, &resource);
    // A call may succeed and still hand back no object; that is turned into a failure before
    // either pointer is used.
    if (SUCCEEDED(hr) && (!task || !resource))
        hr = E_FAIL;
    if (SUCCEEDED(hr))
        hr = task->get_Resources(&assigned);
    if (SUCCEEDED(hr))
        hr = assigned->Add(resource, &assignment);
    // A new assignment has the model's own load already: writing it again would only announce it and
    // refill its employment records with what they hold.
    LONG units = -1;
    // If the units cannot be read, the load is written anyway. The starting -1 can never equal a
    // load, which is 0 or more by now.
    if (SUCCEEDED(hr) && assignment && (FAILED(assignment->get_Units(&units)) || units != load))
        hr = assignment->put_Units(load);
    return hr;
}

} // namespace rux::xmladapter

/*
 * Turns a resource pool into an XML file and back. Saving builds the whole document in memory, in
 * the order calendars, documents, unassigned resource, resources, and writes it to disk as the
 * last step. Loading and merging share one reader, ReadResourcesPool, which handles the root's
 * children in file order. That order matters: a resource finds its calendar by GUID, and an
 * employment is taken only when the pool already lists its document, so calendars and documents
 * have to come before the resources that refer to them. A PoolContext made once per call carries
 * the control, its calendars and its pool.
 */
#include "chart/sheets/files/PoolFiles.h"

#include "chart/sheets/files/CalendarFiles.h"
#include "chart/sheets/files/XmlFileConventions.h"

#include "chart/model/resources/resource/FindCalendarByGuid.h"
#include "common/files/PoolFileCheck.h"
#include "common/files/WidePath.h"
#include "common/settings/TraceLog.h"
#include "common/text/NewBstr.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextValues.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/Bstr.h"

#include <array>
#include <string>

using rux::common::FormatDouble;
using rux::common::LoadPoolFile;
using rux::common::NewBstr;
using rux::common::PathFromWide;
using rux::common::PoolFileCheck;
using rux::common::PoolFileKind;
using rux::common::WriteLogLine;
using rux::model::FindCalendarByGuid;

namespace rux::sheets {

using rux::xml::XmlDocument;
using rux::xml::XmlNode;

namespace {

// The model counts user fields from 0 and the file from 1: index 0 is userfield1 and index 3 is
// userfield4. Writer and reader share this count.
constexpr int kUserFields = 4;

std::wstring BstrText(BSTR text)
{
    return text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

CComBSTR Text(const std::wstring& text)
{
    return NewBstr(text);
}

// The pool's project file of the document, empty when the pool does not know it.
std::wstring KnownFileOf(IResourcesPool* pool, BSTR guid)
{
    CComBSTR fileName;
    if (pool == nullptr || pool->GetFileNameByGuid(guid, &fileName) != S_OK)
        return {};
    return BstrText(fileName);
}

// Tests the GUID alone: a document listed with an empty file name passes here, while KnownFileOf
// gives an empty text for it.
bool IsDocumentInPool(IResourcesPool* pool, BSTR guid)
{
    CComBSTR fileName;
    return pool != nullptr && pool->GetFileNameByGuid(guid, &fileName) == S_OK;
}

// What one save or read needs from the control. The control is a borrowed pointer that the caller
// keeps alive; the calendars and the pool are counted references. Either of these two may be null,
// so code that uses them tests first.
struct PoolContext {
    IGanttChartControl* control;
    CComPtr<ICalendars> calendars;
    CComPtr<IResourcesPool> pool;
};

PoolContext ContextOf(IGanttChartControl* control)
{
    PoolContext context{control, nullptr, nullptr};
    control->get_Calendars(&context.calendars);
    control->get_ResourcesPool(&context.pool);
    return context;
}

// ---- writing

HRESULT WritePoolCalendars(XmlNode root, const PoolContext& context)
{
    XmlNode element = CreateChildElement(root, L"Calendars");
    if (!context.calendars)
        return S_OK;
    CComPtr<ICalendar> defaultCalendar;
    context.control->get_DefaultCalendar(&defaultCalendar);
    LONG count = 0;
    // The first call that fails ends the loop and is returned, and SaveResourcesPoolXml then stops
    // before it writes a file. Calendars are strict in this way; a resource that cannot be fetched
    // is just left out.
    HRESULT hr = context.calendars->get_Count(&count);
    for (LONG i = 0; SUCCEEDED(hr) && i < count; ++i) {
        CComPtr<ICalendar> calendar;
        hr = context.calendars->Item(i, &calendar);
        // The default calendar is told by its interface pointer, not by name or GUID.
        if (SUCCEEDED(hr))
            hr = WriteCalendarElement(element, calendar, PoolCalendarMarks{calendar.p == defaultCalendar.p});
    }
    return hr;
}

void WriteDocuments(XmlNode root, IResourcesPool* pool)
{
    if (pool == nullptr)
        return;
    CComBSTR guid, fileName;
    // The calls are given no position, so the pool itself keeps the place; do not start another
    // walk over the project files inside this loop. Any result but S_OK ends the walk, errors
    // included.
    for (HRESULT hr = pool->GetFirstProjectFile(&guid, &fileName); hr == S_OK;
         hr = pool->GetNextProjectFile(&guid, &fileName)) {
        XmlNode document = CreateChildElement(root, L"Document");
        document.SetAttribute(L"file-name", BstrText(fileName));
        document.SetAttribute(L"guid", BstrText(guid));
        // Taking the address of a CComBSTR does not free the string it holds, so both are emptied
        // before the next call fills them.
        guid.Empty();
        fileName.Empty();
    }
}

// One employment's values, collected before its element is made, so an employment that cannot be
// read in full leaves nothing behind in the file.
struct EmploymentValues {
    CComBSTR documentGuid, taskName, tabletData;
    LONG taskId = 0, id = 0, unit = 0;
    DATE start = 0, end = 0;
    double duration = 0;
    VARIANT_BOOL bitmapped = VARIANT_FALSE, filtered = VARIANT_FALSE;
};

HRESULT ReadEmploymentValues(IEmployment* employment, EmploymentValues& v)
{
    // A braced list is evaluated from first to last, so every getter is called even after one
    // fails; the loop then returns the first failure in this order.
    HRESULT results[] = {
        employment->get_DocumentGuid(&v.documentGuid),
        employment->get_TaskID(&v.taskId),
        employment->get_ID(&v.id),
        employment->get_TaskName(&v.taskName),
        employment->get_StartDate(&v.start),
        employment->get_EndDate(&v.end),
        employment->get_Duration(&v.duration),
        employment->get_BitmappedTask(&v.bitmapped),
        employment->get_TaskTabletData(&v.tabletData),
        employment->get_FilteredTask(&v.filtered),
        employment->get_Unit(&v.unit),
    };
    for (HRESULT hr : results)
        if (FAILED(hr))
            return hr;
    return S_OK;
}

void WriteEmployments(XmlNode element, IResource* resource, IResourcesPool* pool)
{
    CComPtr<IEmployments> employments;
    LONG count = 0;
    if (FAILED(resource->get_Employments(&employments)) || !employments || FAILED(employments->get_Count(&count)))
        return;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<IEmployment> employment;
        EmploymentValues v;
        if (FAILED(employments->Item(i, &employment)) || FAILED(ReadEmploymentValues(employment, v)))
            continue;
        // ReadEmployments takes an employment only when its document has a file name in the pool,
        // so one of an unknown document is not written.
        if (!IsDocumentInPool(pool, v.documentGuid))
            continue;
        XmlNode e = CreateChildElement(element, L"Employment");
        e.SetAttribute(L"document_guid", BstrText(v.documentGuid));
        e.SetAttribute(L"task_id", IntegerText(v.taskId));
        e.SetAttribute(L"id", IntegerText(v.id));
        e.SetAttribute(L"task_name", BstrText(v.taskName));
        // Dates go out as OLE date numbers, whole days since 30 December 1899 with the time as the
        // fraction: 45000.5 is noon on 15 March 2023.
        e.SetAttribute(L"start_date", FormatDouble(v.start));
        e.SetAttribute(L"end_date", FormatDouble(v.end));
        e.SetAttribute(L"duration", FormatDouble(v.duration));
        // VARIANT_TRUE is -1, so a set flag is written as -1 and ReadEmployments casts the same
        // number back.
        e.SetAttribute(L"bitmapped_task", IntegerText(v.bitmapped));
        e.SetAttribute(L"tablet_data", BstrText(v.tabletData));
        e.SetAttribute(L"filtered_task", IntegerText(v.filtered));
        e.SetAttribute(L"unit", IntegerText(v.unit));
    }
}

void WriteResourceElement(XmlNode root, const wchar_t* name, IResource* resource, IResourcesPool* pool)
{
    XmlNode element = CreateChildElement(root, name);
    LONG id = 0, load = 0;
    double cost = 0;
    CComBSTR resourceName, unit, code, group, email;
    std::array<CComBSTR, kUserFields> userFields;
    HRESULT hr = resource->get_ID(&id);
    HRESULT more[] = {resource->get_Name(&resourceName), resource->get_Unit(&unit), resource->get_Cost(&cost),
                      resource->get_Load(&load),         resource->get_Code(&code), resource->get_Group(&group),
                      resource->get_EMail(&email)};
    for (HRESULT each : more)
        if (SUCCEEDED(hr))
            hr = each;
    for (LONG i = 0; i < kUserFields && SUCCEEDED(hr); ++i)
        hr = resource->get_UserField(i, &userFields[std::size_t(i)]);
    if (FAILED(hr))
        return;
    // The model gives every resource a calendar; one without is written with an empty GUID.
    CComPtr<ICalendar> calendar;
    CComBSTR calendarGuid;
    if (SUCCEEDED(resource->get_Calendar(&calendar)) && calendar)
        calendar->get_GUID(&calendarGuid);

    element.SetAttribute(L"id", IntegerText(id));
    element.SetAttribute(L"name", BstrText(resourceName));
    element.SetAttribute(L"unit", BstrText(unit));
    element.SetAttribute(L"cost", FormatDouble(cost));
    element.SetAttribute(L"load", IntegerText(load));
    element.SetAttribute(L"code", BstrText(code));
    element.SetAttribute(L"group", BstrText(group));
    element.SetAttribute(L"email", BstrText(email));
    for (int i = 0; i < kUserFields; ++i)
        element.SetAttribute(L"userfield" + std::to_wstring(i + 1), BstrText(userFields[std::size_t(i)]));
    element.SetAttribute(L"calendar-guid", BstrText(calendarGuid));
    WriteEmployments(element, resource, pool);
}

// ---- reading

void ReadPoolCalendars(XmlNode element, const PoolContext& context)
{
    if (!context.calendars)
        return;
    for (const XmlNode& child : element.ChildElements()) {
        const std::wstring name = child.AttributeText(L"CalendarName");
        const std::wstring isDefault = child.AttributeText(L"CalendarDefault");
        const std::wstring guid = child.AttributeText(L"Guid");

        // An existing calendar of exactly this name, case included, wins: it keeps its own content
        // and GUID, and the one in the file is passed over, its default mark too. Resources that
        // carry the skipped GUID then find a calendar only if some calendar in the control has
        // that GUID.
        bool taken = false;
        LONG count = 0;
        // Counted again for each child, so a calendar added a moment ago is seen and a second one
        // of the same name is skipped.
        context.calendars->get_Count(&count);
        for (LONG i = 0; i < count && !taken; ++i) {
            CComPtr<ICalendar> existing;
            CComBSTR existingName;
            if (SUCCEEDED(context.calendars->Item(i, &existing)) && SUCCEEDED(existing->get_Name(&existingName)))
                taken = BstrText(existingName) == name;
        }
        if (taken)
            continue;
        CComPtr<ICalendar> calendar;
        if (FAILED(context.calendars->Add(Text(name), &calendar)) || !calendar)
            continue;
        // ReadResourceAttributes looks calendars up by this GUID. An empty one is not put, so the
        // calendar keeps what Add gave it.
        if (!guid.empty())
            calendar->put_GUID(Text(guid));
        if (FAILED(ReadCalendarContent(child, calendar)))
            WriteLogLine(L"Pool file: calendar \"%s\" read in part", name.c_str());
        if (isDefault == L"1")
            context.control->put_DefaultCalendar(calendar);
    }
}

void ReadEmployments(XmlNode element, IResource* resource, IResourcesPool* pool)
{
    CComPtr<IEmployments> employments;
    if (FAILED(resource->get_Employments(&employments)) || !employments)
        return;
    for (const XmlNode& child : element.ChildElements()) {
        if (child.LocalName() != L"Employment")
            continue;
        CComBSTR documentGuid = Text(child.AttributeText(L"document_guid"));
        // The document must already be listed with a file name. A Resource element that stands
        // before its Document element would therefore lose these employments, unless the pool knew
        // the document from before.
        if (KnownFileOf(pool, documentGuid).empty())
            continue;
        const LONG taskId = ReadIntegerText(child.AttributeText(L"task_id"));
        CComPtr<IEmployment> employment;
        // The same task of the same document is one employment, however often the pool is read.
        if (employments->Find(documentGuid, taskId, &employment) != S_OK || !employment) {
            employment.Release();
            if (FAILED(employments->Add(&employment)) || !employment)
                continue;
        }
        // Set on found and new employments alike. Document GUID and task ID are the pair that Find
        // looks for, so a new employment needs both to be recognised at the next read.
        employment->put_DocumentGuid(documentGuid);
        employment->put_TaskName(Text(child.AttributeText(L"task_name")));
        employment->put_ID(ReadIntegerText(child.AttributeText(L"id")));
        employment->put_TaskID(taskId);
        employment->put_StartDate(ReadRealText(child.AttributeText(L"start_date")));
        employment->put_EndDate(ReadRealText(child.AttributeText(L"end_date")));
        employment->put_Duration(ReadRealText(child.AttributeText(L"duration")));
        employment->put_BitmappedTask(VARIANT_BOOL(ReadIntegerText(child.AttributeText(L"bitmapped_task"))));
        employment->put_TaskTabletData(Text(child.AttributeText(L"tablet_data")));
        employment->put_FilteredTask(VARIANT_BOOL(ReadIntegerText(child.AttributeText(L"filtered_task"))));
        employment->put_Unit(ReadIntegerText(child.AttributeText(L"unit")));
    }
}

// Overwrites the resource's values with those of the element. The caller has already picked the
// resource, so the name is not set here, and the id attribute is not used.
void ReadResourceAttributes(XmlNode element, IResource* resource, const PoolContext& context)
{
    resource->put_Code(Text(element.AttributeText(L"code")));
    resource->put_Cost(ReadRealText(element.AttributeText(L"cost")));
    resource->put_EMail(Text(element.AttributeText(L"email")));
    resource->put_Group(Text(element.AttributeText(L"group")));
    resource->put_Load(ReadIntegerText(element.AttributeText(L"load")));
    resource->put_Unit(Text(element.AttributeText(L"unit")));
    for (int i = 0; i < kUserFields; ++i)
        resource->put_UserField(i, Text(element.AttributeText(L"userfield" + std::to_wstring(i + 1))));
    CComPtr<ICalendar> calendar;
    if (context.calendars &&
        SUCCEEDED(FindCalendarByGuid(context.calendars, Text(element.AttributeText(L"calendar-guid")), &calendar)) &&
        calendar)
        resource->put_Calendar(calendar);
    ReadEmployments(element, resource, context.pool);
}

void ReadResourcesPool(XmlNode root, const PoolContext& context, IResources* resources)
{
    for (const XmlNode& child : root.ChildElements()) {
        const std::wstring name = child.LocalName();
        if (name == L"Calendars") {
            ReadPoolCalendars(child, context);
        } else if (name == L"Document") {
            if (context.pool)
                context.pool->SetFileNameByGuid(Text(child.AttributeText(L"guid")),
                                                Text(child.AttributeText(L"file-name")));
        } else if (name == L"Resource") {
            CComBSTR resourceName = Text(child.AttributeText(L"name"));
            CComPtr<IResource> resource;
            // Resources are matched by name, so one that the control already holds is updated, and
            // two elements of one name end up in the same resource, where the later attribute
            // values win.
            if (resources->ItemByName(resourceName, &resource) != S_OK || !resource) {
                resource.Release();
                if (FAILED(resources->AddWithID(-1, resourceName, &resource)) || !resource)
                    continue;
            }
            ReadResourceAttributes(child, resource, context);
        } else if (name == L"UnassignedResource") {
            CComPtr<IResource> unassigned;
            if (SUCCEEDED(resources->get_UnassignedResource(&unassigned)) && unassigned)
                ReadResourceAttributes(child, unassigned, context);
        }
    }
}

// Only a file that is a pool file is read: a path can name any file.
bool LoadPoolDocument(XmlDocument& document, BSTR fileName)
{
    const PoolFileCheck check = LoadPoolFile(document, PathFromWide(BstrText(fileName)));
    if (check.kind == PoolFileKind::Pool)
        return true;
    WriteLogLine(L"Pool file not read: %s", check.reason.c_str());
    return false;
}

} // namespace

HRESULT SaveResourcesPoolXml(IGanttChartControl* control, BSTR fileName, IResources* resources)
{
    if (control == nullptr || resources == nullptr)
        return E_POINTER;
    const PoolContext context = ContextOf(control);
    XmlDocument document;
    XmlNode root = document.CreateRoot(L"Root", kParametersNamespace);
    HRESULT hr = WritePoolCalendars(root, context);
    if (FAILED(hr))
        return hr;
    WriteDocuments(root, context.pool);

    CComPtr<IResource> unassigned;
    if (SUCCEEDED(resources->get_UnassignedResource(&unassigned)) && unassigned)
        WriteResourceElement(root, L"UnassignedResource", unassigned, context.pool);
    LONG count = 0;
    hr = resources->get_Count(&count);
    if (FAILED(hr))
        return hr;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<IResource> resource;
        if (SUCCEEDED(resources->Item(i, &resource)) && resource)
            WriteResourceElement(root, L"Resource", resource, context.pool);
    }
    std::wstring error;
    // The first step that touches the disk; each earlier return leaves an existing file as it was.
    if (!SaveXmlFile(document, PathFromWide(BstrText(fileName)), &error)) {
        WriteLogLine(L"Pool file not written: %s", error.c_str());
        return E_FAIL;
    }
    return S_OK;
}

// Differs from MergeResourcesPoolXml just in the two pool calls around ReadResourcesPool;
// resources and calendars the control already holds are matched by name in both.
HRESULT LoadResourcesPoolXml(IGanttChartControl* control, BSTR fileName, IResources* resources)
{
    if (control == nullptr || resources == nullptr)
        return E_POINTER;
    XmlDocument document;
    if (!LoadPoolDocument(document, fileName))
        return E_FAIL;
    const PoolContext context = ContextOf(control);
    // The old document list goes only once the new file is known to read.
    if (context.pool)
        context.pool->ClearProjectsInfo();
    ReadResourcesPool(RootElement(document), context, resources);
    // Has to follow the read, which fills the document list. Employments were accepted on the
    // listed name alone, whether or not that file opens.
    if (context.pool)
        context.pool->ClearBadGuids();
    return S_OK;
}

HRESULT MergeResourcesPoolXml(IGanttChartControl* control, BSTR fileName, IResources* resources)
{
    if (control == nullptr || resources == nullptr)
        return E_POINTER;
    XmlDocument document;
    if (!LoadPoolDocument(document, fileName))
        return E_FAIL;
    // S_OK means that the file was a pool file, not that each item in it was taken over.
    ReadResourcesPool(RootElement(document), ContextOf(control), resources);
    return S_OK;
}

} // namespace rux::sheets

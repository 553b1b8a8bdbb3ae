/*
 * Brings a task's resource assignments in line with a typed text by comparing the names it has
 * with the names wanted. SetTaskResourcesFromText reads the present assignments, deletes the
 * unwanted ones, then passes the missing names to AddTaskResourceByName, which asks the context's
 * resource index and creates a resource when that finds none. Names are compared exactly, case
 * included. A failed read or add ends the work, and changes made before it stay.
 */
#include "addins/taskscope/edit/ResourcesInput.h"

#include "addins/taskscope/edit/DependInput.h"
#include "platform/oleaut/text/ComBstr.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace rux::taskscope {

namespace {

struct Assigned {
    std::wstring name;
    LONG id = 0;
};

std::wstring Text(const CComBSTR& text)
{
    return text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str, text.Length());
}

// A null assignment or resource counts as E_POINTER. On failure, out keeps the entries read so
// far.
HRESULT ReadAssigned(ITaskResources* assigned, std::vector<Assigned>& out)
{
    LONG count = 0;
    if (HRESULT hr = assigned->get_Count(&count); FAILED(hr))
        return hr;
    for (LONG at = 0; at < count; ++at) {
        CComPtr<ITaskResource> assignment;
        CComPtr<IResource> resource;
        CComBSTR name;
        Assigned entry;
        HRESULT hr = assigned->Item(at, &assignment);
        if (SUCCEEDED(hr))
            hr = assignment ? assignment->get_Resource(&resource) : E_POINTER;
        if (SUCCEEDED(hr))
            hr = resource ? resource->get_Name(&name) : E_POINTER;
        if (SUCCEEDED(hr))
            hr = resource->get_ID(&entry.id);
        if (FAILED(hr))
            return hr;
        entry.name = Text(name);
        out.push_back(entry);
    }
    return S_OK;
}

std::vector<std::wstring> WantedNames(const std::wstring& text)
{
    std::vector<std::wstring> names;
    std::size_t start = 0;
    // The loop also runs with start at the text's size: "A;" gives "A" and then an empty piece,
    // which is dropped, and start becomes 3, which ends it.
    while (start <= text.size()) {
        std::size_t end = text.find(L';', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring name = TrimText(text.substr(start, end - start));
        if (!name.empty())
            names.push_back(std::move(name));
        start = end + 1;
    }
    return names;
}

// Deletes the front assignment by its ID and reads the list again each time, since a deletion
// changes it. The number of former assignments bounds the loop even if a Delete fails.
HRESULT RemoveAll(ITaskResources* assigned, const std::vector<Assigned>& had)
{
    for (std::size_t times = 0; times < had.size(); ++times) {
        std::vector<Assigned> now;
        if (FAILED(ReadAssigned(assigned, now)) || now.empty())
            break;
        assigned->Delete(now.front().id);
    }
    return assigned->DeleteAll();
}

} // namespace

HRESULT AddTaskResourceByName(SheetContext& context, const std::wstring& nameText, ITaskResources* assigned)
{
    const std::wstring name = TrimText(nameText);
    if (name.empty())
        return S_OK;
    CComPtr<IResources> resources;
    HRESULT hr = context.document->get_Resources(&resources);
    if (SUCCEEDED(hr) && resources == nullptr)
        hr = E_POINTER;
    if (FAILED(hr))
        return hr;
    CComPtr<IResource> found = context.resourceIndex.Find(resources, name);
    if (found == nullptr) {
        if (hr = resources->Add(CComBSTR(name.c_str()), &found); FAILED(hr) || found == nullptr)
            return FAILED(hr) ? hr : E_POINTER;
        // The index learns of the new resource before the unit is set, so also when put_Unit then
        // fails.
        context.resourceIndex.Added(resources, found, name);
        CComBSTR flat;
        context.document->TranslateString(CComBSTR(L"sFlat"), &flat);
        if (hr = found->put_Unit(flat); FAILED(hr))
            return hr;
    }
    CComPtr<ITaskResource> assignment;
    return assigned->Add(found, &assignment);
}

HRESULT SetTaskResourcesFromText(SheetContext& context, const std::wstring& text, ITask* task)
{
    CComPtr<ITaskResources> assigned;
    HRESULT hr = task->get_Resources(&assigned);
    if (SUCCEEDED(hr) && assigned == nullptr)
        hr = E_POINTER;
    if (FAILED(hr))
        return hr;
    std::vector<Assigned> had;
    // This read comes before the first change, so a failure here leaves the assignments as they
    // were.
    if (hr = ReadAssigned(assigned, had); FAILED(hr))
        return hr;
    const std::vector<std::wstring> wanted = WantedNames(TrimText(text));
    if (wanted.empty())
        return RemoveAll(assigned, had);
    // With Drill and Mixer assigned and "Crane;Drill" typed, Mixer is deleted, Drill is left alone
    // and Crane is added.
    const std::unordered_set<std::wstring> wantedSet(wanted.begin(), wanted.end());
    std::unordered_set<std::wstring> hadSet;
    for (const Assigned& entry : had) {
        hadSet.insert(entry.name);
        if (wantedSet.count(entry.name) != 0)
            continue;
        CComPtr<ITaskResource> assignment;
        if (hr = assigned->ItemByID(entry.id, &assignment); FAILED(hr))
            return hr;
        assigned->Delete(entry.id);
    }
    for (const std::wstring& name : wanted) {
        if (hadSet.count(name) != 0)
            continue;
        // A name typed twice is assigned once.
        hadSet.insert(name);
        if (hr = AddTaskResourceByName(context, name, assigned); FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace rux::taskscope

#pragma once
// The resources of the document, sorted by ascending ID, and the unassigned
// resource, which is in no list and under which the work of tasks without
// assignments is recorded. Embedded in the chart control, whose reference
// count it shares.
//
// Adding, deleting and changing resources through IResources and IResource
// is recorded as undo units; AddResourceRecord, RemoveResourceRecord and
// FindByID are what those units do, without undo.

#include "chart/model/resources/resource/ResourcesRef.h"
#include "chart/model/resources/resource/RuxResource.h"

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rux::model {

class IResourcesSink;
class RuxTaskTree;

class RuxResources : public ComEmbeddedObject<DispatchImpl<IResources>> {
public:
    // The unassigned resource takes the default calendar of the moment.
    explicit RuxResources(IUnknown* outer);
    // Resources that clients still hold become detached.
    ~RuxResources() override;

    HRESULT get__NewEnum(IUnknown** enumerator) override;
    HRESULT Item(LONG index, IResource** resource) override;
    // E_INVALIDARG, with a null result, when no resource has that ID.
    HRESULT ItemByID(LONG id, IResource** resource) override;
    // The first resource whose name equals the name when both are upper-cased
    // in the letters a to z only; S_FALSE and a null result when none does.
    HRESULT ItemByName(BSTR name, IResource** resource) override;
    HRESULT get_Count(LONG* count) override;
    HRESULT Add(BSTR name, IResource** resource) override;
    // Recorded as ucAddResource; ID -1 takes the largest ID + 1, a taken ID gives E_FAIL.
    HRESULT AddWithID(LONG id, BSTR name, IResource** resource) override;
    // Removes the resource's assignments from every task and the resource, as one transaction "ucDeleteResource".
    HRESULT Delete(LONG id) override;
    // Removes every resource and its assignments without undo, then clears the
    // undo history, whose steps may name what is gone.
    HRESULT DeleteAll() override;
    HRESULT IsIncluded(LONG id, VARIANT_BOOL* included) override;
    HRESULT get_UnassignedResource(IResource** resource) override;
    HRESULT get_GUID(BSTR* guid) override;
    // A new GUID text: 24 base64 characters of a new GUID's bytes.
    HRESULT CreateNewGuid() override;

    // What the chart control hands the collection; each may be null.
    void SetSink(IResourcesSink* sink) noexcept { sink_ = sink; }
    IResourcesSink* Sink() const noexcept { return sink_; }
    // The tree whose tasks lose the assignments of a deleted resource.
    void SetTaskTree(RuxTaskTree* tree) noexcept { taskTree_ = tree; }
    // The control's calendars, where a resource's calendar is found again by its GUID.
    void SetCalendars(ICalendars* calendars) noexcept { calendars_ = calendars; }
    ICalendars* Calendars() const noexcept { return calendars_; }

    // Keeps the lookup by name in step when the listed resource id is renamed
    // from oldName to newName; called before the name is stored.
    void NoteRename(LONG id, BSTR oldName, BSTR newName);

    // The resource in the list with that ID, not counted; null when there is none.
    RuxResource* FindByID(LONG id) const noexcept;
    // Inserts a new resource without undo (ID -1: the largest + 1, or 1) and announces it;
    // E_FAIL when the ID is taken.
    HRESULT AddResourceRecord(LONG id, BSTR name, IResource** resource);
    // Takes the resource out without undo, announcing it first; S_FALSE when it is not in the list.
    HRESULT RemoveResourceRecord(LONG id);
    RuxResource& Unassigned() noexcept { return *unassigned_; }
    // A reference that units and assignment lists keep, which notices the collection's end.
    ResourcesRef Ref() const { return ResourcesRef(self_); }

private:
    // The place of id in the list, or where it would be inserted.
    std::size_t PlaceOf(LONG id) const noexcept;
    void Detach(RuxResource& resource);
    // Calls visit with the assignment list of every task of the tree, in ascending task ID order.
    template <class Visit>
    void ForEachTaskAssignments(Visit&& visit);

    CComPtr<RuxResource> unassigned_;
    // Sorted by ascending ID.
    std::vector<CComPtr<RuxResource>> list_;
    // The listed resources by upper-cased name, then ID: the first entry of a
    // name is the first resource of the list that has it.
    std::set<std::pair<std::wstring, LONG>> byName_;
    RuxTaskTree* taskTree_ = nullptr;
    CComBSTR guid_;
    IResourcesSink* sink_ = nullptr;
    CComPtr<ICalendars> calendars_;
    std::shared_ptr<RuxResources* const> self_;
};

} // namespace rux::model

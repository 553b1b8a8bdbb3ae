/*
 * Keeps the resources in list_ and hands them out by place, ID or name, with byName_ as a second
 * index for names. An add or a delete from a client becomes a unit run by the shared
 * RuxUndoManager, and the change itself lands in AddResourceRecord or RemoveResourceRecord, which
 * edit list_ and tell the sink. Lookups by ID go through PlaceOf, which relies on list_ staying
 * sorted, so an insertion must use the place it returns. DeleteAll goes round the units and
 * empties the collection directly.
 */
#include "chart/model/resources/resource/RuxResources.h"

#include "chart/model/core/BstrCopy.h"
#include "chart/model/core/IResourcesSink.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/core/OutParameters.h"
#include "chart/model/resources/assignments/RuxTaskResources.h"
#include "chart/model/resources/assignments/TaskAssignmentsLookup.h"
#include "chart/model/resources/resource/CallResults.h"
#include "chart/model/resources/resource/ucAddResource.h"
#include "chart/model/resources/resource/ucDeleteResource.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "chart/model/undo/UndoTransactionScope.h"
#include "common/text/Base64.h"
#include "platform/dispatch/EnumVariant.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>

using rux::common::Base64GuidText;

namespace rux::model {

namespace {

// Upper-cases the letters a to z only, as the C library does in its default
// character classification; every other character stays.
std::wstring UpperCasedLatin(BSTR text)
{
    // A null BSTR has length 0 and gives an empty string. The length comes from the BSTR and not
    // from a terminator, so embedded null characters are kept.
    std::wstring upper(text != nullptr ? text : L"", SysStringLen(text));
    for (wchar_t& c : upper)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    return upper;
}

} // namespace

RuxResources::RuxResources(IUnknown* outer)
    : ComEmbeddedObject(outer), unassigned_(MakeComObject<RuxResource>()),
      self_(std::make_shared<RuxResources* const>(this))
{
    // A constructor has no HRESULT to return, so the failure is thrown; the other methods use
    // unassigned_ without a null check.
    if (!unassigned_)
        throw std::bad_alloc();
    unassigned_->SetOwner(this);
    unassigned_->StoreCalendar(ModelContext::DefaultCalendar());
}

RuxResources::~RuxResources()
{
    // Goes first, so that references given out by Ref no longer lead here while the resources are
    // being detached.
    self_.reset();
    for (const CComPtr<RuxResource>& resource : list_)
        Detach(*resource);
    // Not passed to Detach, as it was never in the list. A client may still hold it, so its
    // pointer back to this object must go.
    unassigned_->SetOwner(nullptr);
}

// A resource leaving the list keeps its properties but no ID.
void RuxResources::Detach(RuxResource& resource)
{
    resource.MarkRemoved();
    resource.SetId(-1);
    resource.SetOwner(nullptr);
}

// The tasks are taken first, so that notification handlers may change the tree meanwhile.
template <class Visit>
void RuxResources::ForEachTaskAssignments(Visit&& visit)
{
    if (taskTree_ == nullptr)
        return;
    // Counted pointers, so that a task which a handler takes out of the tree is still alive when
    // its turn comes.
    std::vector<CComPtr<RuxTask>> tasks;
    tasks.reserve(taskTree_->TaskCount());
    taskTree_->ForEachTaskById([&](RuxTask* task) { tasks.emplace_back(task); });
    for (const CComPtr<RuxTask>& task : tasks)
        if (RuxTaskResources* assignments = TaskAssignments(task))
            visit(*assignments);
}

HRESULT RuxResources::get__NewEnum(IUnknown** enumerator)
{
    return CreateDispatchEnumerator(list_, enumerator);
}

HRESULT RuxResources::Item(LONG index, IResource** resource)
{
    if (resource == nullptr)
        return E_POINTER;
    *resource = nullptr;
    if (index < 0 || index >= static_cast<LONG>(list_.size()))
        return E_INVALIDARG;
    return HandOutCounted<IResource>(list_[static_cast<std::size_t>(index)], resource);
}

HRESULT RuxResources::ItemByID(LONG id, IResource** resource)
{
    if (resource == nullptr)
        return E_POINTER;
    *resource = nullptr;
    RuxResource* found = FindByID(id);
    if (found == nullptr)
        return E_INVALIDARG;
    return HandOutCounted<IResource>(found, resource);
}

HRESULT RuxResources::ItemByName(BSTR name, IResource** resource)
{
    if (resource == nullptr)
        return E_POINTER;
    *resource = nullptr;
    const std::wstring wanted = UpperCasedLatin(name);
    // No ID sorts before the smallest LONG, so lower_bound lands on the entry of the name with the
    // lowest ID: for "ann", with ANN entered for 3 and 7, it finds {ANN, 3}.
    for (auto entry = byName_.lower_bound({wanted, std::numeric_limits<LONG>::min()});
         entry != byName_.end() && entry->first == wanted; ++entry) {
        // An entry counts only if its ID is still listed and that resource still bears the name;
        // otherwise the next ID entered under the same name is tried.
        RuxResource* candidate = FindByID(entry->second);
        if (candidate != nullptr && UpperCasedLatin(candidate->Name()) == wanted)
            return HandOutCounted<IResource>(candidate, resource);
    }
    return S_FALSE;
}

void RuxResources::NoteRename(LONG id, BSTR oldName, BSTR newName)
{
    // Erasing a pair that is not there does nothing, so a first name needs no special case. A
    // change of case alone, Ann to ANN, erases {ANN, id} and enters it again.
    byName_.erase({UpperCasedLatin(oldName), id});
    byName_.emplace(UpperCasedLatin(newName), id);
}

HRESULT RuxResources::get_Count(LONG* count)
{
    return WriteOut(static_cast<LONG>(list_.size()), count);
}

HRESULT RuxResources::Add(BSTR name, IResource** resource)
{
    return AddWithID(-1, name, resource);
}

HRESULT RuxResources::AddWithID(LONG id, BSTR name, IResource** resource)
{
    return RuxUndoManager::Instance().ExecuteNew<ucAddResource>(Ref(), id, name, resource);
}

HRESULT RuxResources::Delete(LONG id)
{
    UndoTransactionScope transaction(L"ucDeleteResource");
    // Each removal is recorded by its own unit; tasks without the assignment record nothing.
    ForEachTaskAssignments([id](RuxTaskResources& assignments) {
        if (assignments.FindAssignment(id) != nullptr)
            assignments.Delete(id);
    });
    // Comes last, so that the resource is still in the list while its assignments are removed.
    return RuxUndoManager::Instance().Execute(std::make_unique<ucDeleteResource>(Ref(), id));
}

// Recording the assignment removals here would leave steps that can never be
// undone (their resources are gone unrecorded), and so would every earlier
// step that names a resource: the removals are not recorded and the history
// is cleared, as for the other wholesale changes of the model. Every resource
// is marked removed before the assignments go, so that handlers of those
// removals find it so.
HRESULT RuxResources::DeleteAll()
{
    return GuardedCall([&]() -> HRESULT {
        // Told while list_ is still complete, so a handler can still read the resources. No
        // OnResourceDelete follows for the single ones.
        if (sink_ != nullptr)
            sink_->OnResourcesCleared();
        for (const CComPtr<RuxResource>& resource : list_)
            resource->MarkRemoved();
        ForEachTaskAssignments([](RuxTaskResources& assignments) { assignments.RemoveEveryAssignment(); });
        // Moved out before the releases, so that code run by a release finds the collection
        // already empty. A moved-from vector has no promised content, hence the clear.
        std::vector<CComPtr<RuxResource>> removed = std::move(list_);
        list_.clear();
        byName_.clear();
        for (CComPtr<RuxResource>& resource : removed) {
            resource->SetId(-1);
            resource.Release();
        }
        // The unassigned resource itself stays. Its records go after the assignment removals
        // above, so that it ends without records even if those removals entered some.
        unassigned_->Employments().DeleteAll();
        RuxUndoManager::Instance().Clear();
        return S_OK;
    });
}

HRESULT RuxResources::IsIncluded(LONG id, VARIANT_BOOL* included)
{
    return WriteOut<VARIANT_BOOL>(FindByID(id) != nullptr ? VARIANT_TRUE : VARIANT_FALSE, included);
}

HRESULT RuxResources::get_UnassignedResource(IResource** resource)
{
    return HandOutCounted<IResource>(unassigned_, resource);
}

HRESULT RuxResources::get_GUID(BSTR* guid)
{
    if (guid == nullptr)
        return E_POINTER;
    *guid = CopyOfBstr(guid_).Detach();
    return S_OK;
}

HRESULT RuxResources::CreateNewGuid()
{
    GUID guid{};
    // On failure the GUID text held so far stays as it was.
    if (HRESULT hr = CoCreateGuid(&guid); FAILED(hr))
        return hr;
    guid_ = CComBSTR(Base64GuidText(guid));
    return guid_ ? S_OK : E_OUTOFMEMORY;
}

RuxResource* RuxResources::FindByID(LONG id) const noexcept
{
    // For an ID that is not listed PlaceOf gives an insertion place, which may be the end of the
    // list, so both the place and the ID found there are checked.
    const std::size_t place = PlaceOf(id);
    return place < list_.size() && list_[place]->Id() == id ? list_[place].p : nullptr;
}

// IDs are mostly consecutive from the first, so the place that gives is tried before a search.
std::size_t RuxResources::PlaceOf(LONG id) const noexcept
{
    if (!list_.empty()) {
        // Taken in 64 bits, since the difference of two distant LONGs can overflow. With IDs 1, 2,
        // 3 the ID 3 gives the guess 2, a hit; with 1, 2, 9 the ID 9 gives 8, beyond the list, and
        // the search below finds place 2.
        const long long guess = static_cast<long long>(id) - list_.front()->Id();
        if (guess >= 0 && guess < static_cast<long long>(list_.size()) && list_[std::size_t(guess)]->Id() == id)
            return std::size_t(guess);
    }
    // For an ID that is not listed this is the place of the next larger one: 5 among 1, 2, 9 gives
    // 2.
    const auto found =
        std::lower_bound(list_.begin(), list_.end(), id,
                         [](const CComPtr<RuxResource>& resource, LONG wanted) { return resource->Id() < wanted; });
    return std::size_t(found - list_.begin());
}

HRESULT RuxResources::AddResourceRecord(LONG id, BSTR name, IResource** resource)
{
    if (resource == nullptr)
        return E_POINTER;
    *resource = nullptr;
    return GuardedCall([&]() -> HRESULT {
        if (id == -1) {
            // The last ID is the largest because the list is sorted. After 1, 2, 9 the new ID is
            // 10: gaps are not filled. The largest LONG has no successor, so the add is refused
            // instead of overflowing.
            LONG largest = list_.empty() ? 0 : list_.back()->Id();
            if (largest == std::numeric_limits<LONG>::max())
                return E_FAIL;
            id = largest + 1;
        } else if (FindByID(id) != nullptr) {
            return E_FAIL;
        }
        CComPtr<RuxResource> added = MakeComObject<RuxResource>();
        if (!added)
            return E_OUTOFMEMORY;
        added->SetOwner(this);
        added->SetId(id);
        added->StoreText(rpName, name);
        added->StoreCalendar(ModelContext::DefaultCalendar());
        list_.insert(list_.begin() + std::ptrdiff_t(PlaceOf(id)), added);
        HandOutCounted<IResource>(added, resource);
        // Announced after the insertion, so that a handler finds the resource in the list.
        if (sink_ != nullptr)
            sink_->OnResourceAdd(added);
        return S_OK;
    });
}

HRESULT RuxResources::RemoveResourceRecord(LONG id)
{
    return GuardedCall([&]() -> HRESULT {
        // Counted, so that the object outlives its erasure from list_ and can still be changed
        // afterwards.
        CComPtr<RuxResource> resource(FindByID(id));
        // While a handler of the removal runs, the resource is still listed but already marked; a
        // nested removal of the same ID stops here with S_FALSE.
        if (!resource || resource->IsRemoved())
            return S_FALSE;
        resource->MarkRemoved();
        if (sink_ != nullptr)
            sink_->OnResourceDelete(resource);
        // A handler may have changed the list meanwhile.
        const std::size_t place = PlaceOf(id);
        if (place < list_.size() && list_[place] == resource.p) {
            list_.erase(list_.begin() + std::ptrdiff_t(place));
        }
        byName_.erase({UpperCasedLatin(resource->Name()), id});
        // Follows the erasure, since an ID of -1 amid list_ would break the ascending order that
        // PlaceOf searches by.
        resource->SetId(-1);
        return S_OK;
    });
}

} // namespace rux::model

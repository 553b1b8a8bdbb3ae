#include "chart/model/pool/RuxEmployments.h"

#include "chart/model/core/BstrCopy.h"
#include "chart/model/core/OutParameters.h"
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "platform/dispatch/EnumVariant.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/VarCompare.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>

namespace rux::model {

namespace {

// A list this long or shorter is searched in place; a longer one keeps an index. The
// records of a task's assignments are kept by the assignments, so a list is searched only
// when a record is entered or looked up from outside: a hash index for a resource of a
// dozen tasks would cost more memory than those searches cost time.
constexpr std::size_t kSearchedInPlace = 16;

// dynamic_cast<T*>, answered first by typeid for an object of exactly that class:
// records are refreshed on every change of a task, and that is the usual case.
template <class T, class Interface>
T* CastTo(Interface* object)
{
    if (object != nullptr && typeid(*object) == typeid(T))
        return static_cast<T*>(object);
    return dynamic_cast<T*>(object);
}

// Where a task's record belongs: the GUID of its tree's document and its ID.
// The model's own tree lends its GUID; another tree's is copied.
struct TaskDocument {
    CComPtr<ITaskTree> tree;
    CComBSTR copied;
    BSTR guid = nullptr;
    LONG taskId = -1;
};

// The document of the task; none for a task in no tree, and none while its
// tree deletes all its tasks, which skips the per-task record keeping.
std::optional<TaskDocument> ReadTaskDocument(ITask* task)
{
    TaskDocument document;
    // A task of this model is read in place: its tree holds it, and the tree lives while it does.
    if (auto* own = CastTo<RuxTask>(task)) {
        RuxTaskTree* tree = own->Tree();
        if (tree == nullptr || tree->IsClearing())
            return std::nullopt;
        document.guid = tree->Guid();
        document.taskId = own->Id();
        return document;
    }
    if (task == nullptr || FAILED(task->get_TaskTree(&document.tree)) || !document.tree)
        return std::nullopt;
    if (auto* ruxTree = CastTo<RuxTaskTree>(document.tree.p)) {
        if (ruxTree->IsClearing())
            return std::nullopt;
        document.guid = ruxTree->Guid();
    } else {
        if (FAILED(document.tree->get_GUID(&document.copied)))
            return std::nullopt;
        document.guid = document.copied;
    }
    if (FAILED(task->get_ID(&document.taskId)))
        return std::nullopt;
    return document;
}

// One copy of a document's GUID for the records of every collection: a task's record is checked
// against its document on every date change, and a copy per resource would be one more cold read
// for each (a large project has thousands of resources). The latest text is kept until another
// document's replaces it, and never destroyed, so that no text is freed at exit after what it
// relies on.
SharedGuid GuidOfEveryCollection(BSTR documentGuid)
{
    static SharedGuid* latest = new SharedGuid;
    if (!*latest || !SameBytes(**latest, documentGuid))
        *latest = SharedGuid::Make(CopyOfBstr(documentGuid));
    return *latest;
}

bool SameText(BSTR left, BSTR right)
{
    // Texts of equal characters are equal however the locale compares: the usual case, a document's
    // identifier against its own, is settled without it.
    const UINT length = SysStringLen(left);
    if (left != nullptr && right != nullptr && length == SysStringLen(right) && std::wmemcmp(left, right, length) == 0)
        return true;
    return VarBstrCmp(left, right, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
}

// A record's text is copied only when it differs from the one it holds:
// most refreshes follow a date change and leave the texts as they were.
void TakeText(CComBSTR& kept, BSTR fresh)
{
    if (!SameBytes(kept, fresh))
        kept = CopyOfBstr(fresh);
}

// The texts a record copies from its task: a task of this model lends its own,
// any other task hands out copies.
class TaskTexts {
public:
    explicit TaskTexts(ITask* task)
    {
        if (auto* own = CastTo<RuxTask>(task)) {
            name = own->Properties().name;
            tabletData = own->Properties().Texts().tabletData;
            return;
        }
        task->get_Name(&nameCopy_);
        task->get_TabletData(&tabletDataCopy_);
        name = nameCopy_;
        tabletData = tabletDataCopy_;
    }

    BSTR name = nullptr;
    BSTR tabletData = nullptr;

private:
    CComBSTR nameCopy_;
    CComBSTR tabletDataCopy_;
};

// Units of the task's assignment of the resource; 100 when there is none.
LONG AssignmentUnits(ITask* task, IResource* resource)
{
    LONG units = 100;
    if (auto* own = CastTo<RuxTask>(task)) {
        LONG resourceId = -1;
        if (resource != nullptr && SUCCEEDED(resource->get_ID(&resourceId)))
            if (const RuxTaskResource* assignment = own->Assignments().FindAssignment(resourceId))
                units = assignment->Units();
        return units;
    }
    CComPtr<ITaskResources> assignments;
    CComPtr<ITaskResource> assignment;
    LONG resourceId = -1;
    if (resource != nullptr && SUCCEEDED(task->get_Resources(&assignments)) && assignments &&
        SUCCEEDED(resource->get_ID(&resourceId)) && SUCCEEDED(assignments->ItemByID(resourceId, &assignment)) &&
        assignment)
        assignment->get_Units(&units);
    return units;
}

} // namespace

RuxEmployments::~RuxEmployments()
{
    LetGo(slots_);
}

HRESULT RuxEmployments::get__NewEnum(IUnknown** enumerator)
{
    Compact();
    return CreateDispatchEnumerator(slots_, enumerator);
}

HRESULT RuxEmployments::Item(LONG index, IEmployment** employment)
{
    if (employment == nullptr)
        return E_POINTER;
    *employment = nullptr;
    if (index < 0 || index >= Count())
        return E_FAIL;
    Compact();
    return HandOutCounted<IEmployment>(slots_[static_cast<std::size_t>(index)], employment);
}

HRESULT RuxEmployments::get_Count(LONG* count)
{
    return WriteOut(Count(), count);
}

HRESULT RuxEmployments::Add(IEmployment** employment)
{
    if (employment == nullptr)
        return E_POINTER;
    *employment = nullptr;
    try {
        CComPtr<RuxEmployment> record = MakeComObject<RuxEmployment>();
        if (!record)
            return E_OUTOFMEMORY;
        Append(record);
        return HandOutCounted<IEmployment>(record, employment);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT RuxEmployments::Find(BSTR documentGuid, LONG taskId, IEmployment** employment)
{
    if (employment == nullptr)
        return E_POINTER;
    *employment = nullptr;
    RuxEmployment* record = FindRecord(documentGuid, taskId);
    if (record == nullptr)
        return S_FALSE;
    return HandOutCounted<IEmployment>(record, employment);
}

HRESULT RuxEmployments::Delete(IEmployment* employment)
{
    if (employment == nullptr)
        return E_POINTER;
    auto* record = dynamic_cast<RuxEmployment*>(employment);
    if (record != nullptr && record->owner_ == this)
        Remove(record);
    return S_OK;
}

HRESULT RuxEmployments::DeleteByDocumentGuid(BSTR documentGuid)
{
    for (const CComPtr<RuxEmployment>& record : slots_)
        if (record && SameText(record->DocumentGuid(), documentGuid))
            TakeOut(record);
    Compact();
    return S_OK;
}

HRESULT RuxEmployments::DeleteAll()
{
    std::vector<CComPtr<RuxEmployment>> taken = std::move(slots_);
    slots_.clear();
    byTaskId_.clear();
    indexed_ = false;
    firstRekeyed_ = UINT32_MAX;
    count_ = 0;
    LetGo(taken);
    return S_OK;
}

template <class Earlier>
HRESULT RuxEmployments::ExtremeDate(DATE (RuxEmployment::*field)() const noexcept, Earlier earlier, DATE* date)
{
    if (date == nullptr)
        return E_POINTER;
    std::optional<DATE> extreme;
    for (const CComPtr<RuxEmployment>& record : slots_)
        if (record && (!extreme || earlier((record->*field)(), *extreme)))
            extreme = (record->*field)();
    if (!extreme)
        return S_FALSE;
    *date = *extreme;
    return S_OK;
}

HRESULT RuxEmployments::get_MinDate(DATE* date)
{
    return ExtremeDate(&RuxEmployment::StartDate, std::less<DATE>(), date);
}

HRESULT RuxEmployments::get_MaxDate(DATE* date)
{
    return ExtremeDate(&RuxEmployment::EndDate, std::greater<DATE>(), date);
}

RuxEmployment* RuxEmployments::SetTaskEmployment(ITask* task, IResource* resource, CComPtr<RuxEmployment> spare,
                                                 CComPtr<RuxEmployment>* kept)
{
    std::optional<TaskDocument> document = ReadTaskDocument(task);
    if (!document)
        return nullptr;
    RuxEmployment* record = KeptRecord(kept, document->guid, document->taskId);
    if (record == nullptr) {
        record = Enter(document->guid, document->taskId, std::move(spare));
        if (kept != nullptr)
            *kept = record;
    }
    if (record != nullptr)
        FillEmployment(task, *record, resource);
    return record;
}

void RuxEmployments::UpdateTaskEmployment(ITask* task, IResource* resource, bool datesOnly,
                                          CComPtr<RuxEmployment>* kept)
{
    std::optional<TaskDocument> document = ReadTaskDocument(task);
    if (!document)
        return;
    RuxEmployment* record = KeptRecord(kept, document->guid, document->taskId);
    if (record == nullptr)
        return;
    if (datesOnly)
        CopyTaskDates(task, *record);
    else
        FillEmployment(task, *record, resource);
}

RuxEmployment* RuxEmployments::UpdateTaskDates(const RuxTask& task, CComPtr<RuxEmployment>& kept, RuxEmployment* seen)
{
    const RuxTaskTree* tree = task.Tree();
    if (tree == nullptr || tree->IsClearing())
        return seen;
    RuxEmployment* record =
        IsStillFirst(seen, tree->Guid(), task.Id()) ? seen : KeptRecord(std::addressof(kept), tree->Guid(), task.Id());
    if (record != nullptr)
        CopyDates(task, *record);
    return record;
}

void RuxEmployments::CopyDates(const RuxTask& task, RuxEmployment& record)
{
    const RuxTaskProperties& dates = task.Properties();
    record.put_Duration(dates.duration);
    record.put_StartDate(dates.startDate);
    record.put_EndDate(dates.endDate);
}

CComPtr<RuxEmployment> RuxEmployments::TakeTaskEmployment(ITask* task, CComPtr<RuxEmployment>* kept)
{
    std::optional<TaskDocument> document = ReadTaskDocument(task);
    if (!document)
        return nullptr;
    CComPtr<RuxEmployment> record(KeptRecord(kept, document->guid, document->taskId));
    // The caller's hold goes first, so a record nobody else holds can be made anew.
    if (kept != nullptr)
        kept->Release();
    if (record)
        Remove(record);
    return record;
}

void RuxEmployments::CopyTaskDates(ITask* task, RuxEmployment& record)
{
    if (const auto* own = CastTo<RuxTask>(task)) {
        CopyDates(*own, record);
        return;
    }
    DOUBLE duration = 0;
    DATE start = 0, end = 0;
    task->get_Duration(&duration);
    task->get_StartDate(&start);
    task->get_EndDate(&end);
    record.put_Duration(duration);
    record.put_StartDate(start);
    record.put_EndDate(end);
}

void RuxEmployments::FillEmployment(ITask* task, RuxEmployment& record, IResource* resource)
{
    LONG taskId = -1;
    VARIANT_BOOL bitmapped = VARIANT_FALSE, filtered = VARIANT_FALSE;
    if (const auto* own = CastTo<RuxTask>(task)) {
        taskId = own->Id();
        bitmapped = own->Properties().bitmappedTask;
        filtered = own->Properties().filtered;
    } else {
        task->get_ID(&taskId);
        task->get_BitmappedTask(&bitmapped);
        task->get_Filtered(&filtered);
    }
    const TaskTexts texts(task);
    LONG units = AssignmentUnits(task, resource);

    CopyTaskDates(task, record);
    TakeText(record.values_.taskName, texts.name);
    TakeText(record.values_.taskTabletData, texts.tabletData);
    record.put_TaskID(taskId);
    record.put_BitmappedTask(bitmapped);
    record.put_FilteredTask(filtered);
    record.put_Unit(units);
}

RuxEmployment* RuxEmployments::FindRecord(BSTR documentGuid, LONG taskId) const
{
    if (!indexed_) {
        for (const CComPtr<RuxEmployment>& record : slots_)
            if (record && record->values_.taskId == taskId && SameText(record->DocumentGuid(), documentGuid))
                return record;
        return nullptr;
    }
    RuxEmployment* first = nullptr;
    const auto [begin, end] = byTaskId_.equal_range(taskId);
    for (auto entry = begin; entry != end; ++entry) {
        RuxEmployment* record = entry->second;
        if ((first == nullptr || record->slot_ < first->slot_) && SameText(record->DocumentGuid(), documentGuid))
            first = record;
    }
    return first;
}

RuxEmployment* RuxEmployments::KeptRecord(CComPtr<RuxEmployment>* kept, BSTR documentGuid, LONG taskId)
{
    if (kept == nullptr)
        return FindRecord(documentGuid, taskId);
    if (IsStillFirst(kept->p, documentGuid, taskId))
        return kept->p;
    RuxEmployment* record = FindRecord(documentGuid, taskId);
    *kept = record;
    return record;
}

// Records are only ever appended, so a kept record that was the first of its task stays
// the first unless an earlier one was rekeyed (or the kept one was, or it left).
bool RuxEmployments::IsStillFirst(const RuxEmployment* record, BSTR documentGuid, LONG taskId) const
{
    return record != nullptr && record->owner_ == this && record->slot_ < firstRekeyed_ &&
           record->values_.taskId == taskId && SameText(record->DocumentGuid(), documentGuid);
}

RuxEmployment* RuxEmployments::Enter(BSTR documentGuid, LONG taskId, CComPtr<RuxEmployment> spare)
{
    try {
        CComPtr<RuxEmployment> record;
        if (spare && spare->owner_ == nullptr && spare->IsHeldOnce()) {
            record = std::move(spare);
            record->Renew(ShareGuid(documentGuid), taskId);
        } else {
            record = MakeComObject<RuxEmployment>(ShareGuid(documentGuid), taskId);
        }
        if (!record)
            return nullptr;
        Append(record);
        return record;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

SharedGuid RuxEmployments::ShareGuid(BSTR documentGuid)
{
    if (!lastGuid_ || !SameBytes(*lastGuid_, documentGuid))
        lastGuid_ = GuidOfEveryCollection(documentGuid);
    return lastGuid_;
}

// Each record leaves and is released in the same step, so a long list is walked once.
void RuxEmployments::LetGo(std::vector<CComPtr<RuxEmployment>>& records) noexcept
{
    for (CComPtr<RuxEmployment>& record : records)
        if (record) {
            record->owner_ = nullptr;
            record.Release();
        }
}

void RuxEmployments::Append(RuxEmployment* record)
{
    slots_.emplace_back(record);
    record->owner_ = this;
    record->slot_ = static_cast<std::uint32_t>(slots_.size() - 1);
    record->rekeyed_ = 0;
    ++count_;
    Index(record);
}

// Once holes are the majority the list is compacted, so a run of removals
// costs linear time in total.
void RuxEmployments::Remove(RuxEmployment* record)
{
    TakeOut(record);
    if (count_ < slots_.size() / 2)
        Compact();
}

// The record's slot keeps a hole.
void RuxEmployments::TakeOut(RuxEmployment* record)
{
    CComPtr<RuxEmployment> held(record);
    Unindex(record);
    record->owner_ = nullptr;
    slots_[record->slot_].Release();
    --count_;
}

void RuxEmployments::Index(RuxEmployment* record)
{
    if (indexed_)
        byTaskId_.emplace(record->values_.taskId, record);
    else
        IndexWhenLong();
}

void RuxEmployments::IndexWhenLong()
{
    if (slots_.size() <= kSearchedInPlace)
        return;
    std::unordered_multimap<LONG, RuxEmployment*> index;
    index.reserve(slots_.size());
    for (const CComPtr<RuxEmployment>& record : slots_)
        if (record)
            index.emplace(record->values_.taskId, record);
    byTaskId_ = std::move(index);
    indexed_ = true;
}

void RuxEmployments::NoteRekeyed(RuxEmployment* record) noexcept
{
    record->rekeyed_ = 1;
    firstRekeyed_ = std::min(firstRekeyed_, std::uint32_t{record->slot_});
}

void RuxEmployments::Unindex(RuxEmployment* record)
{
    if (!indexed_)
        return;
    const auto [begin, end] = byTaskId_.equal_range(record->values_.taskId);
    for (auto entry = begin; entry != end; ++entry)
        if (entry->second == record) {
            byTaskId_.erase(entry);
            return;
        }
}

void RuxEmployments::Compact()
{
    if (count_ == slots_.size())
        return;
    std::erase_if(slots_, [](const CComPtr<RuxEmployment>& record) { return !record; });
    firstRekeyed_ = UINT32_MAX;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i]->slot_ = static_cast<std::uint32_t>(i);
        if (slots_[i]->rekeyed_ && firstRekeyed_ == UINT32_MAX)
            firstRekeyed_ = static_cast<std::uint32_t>(i);
    }
}

} // namespace rux::model

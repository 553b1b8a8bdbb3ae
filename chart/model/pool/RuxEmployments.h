#pragma once
// The employment records of one resource, in insertion order. The records of
// the open document follow its tasks and assignments (SetTaskEmployment and
// its neighbours below); records of other documents come from the pool file.
// Nothing here is recorded for undo.
//
// A resource may be employed in every task of a large project, so once the
// list is longer than a few records a record is found through an index by
// task ID, and removing one leaves a hole that is closed the next time the
// list is read by position. Most resources have a record or two, searched in
// place without an index.

#include "chart/model/pool/RuxEmployment.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace rux::model {

class RuxTask;

class RuxEmployments : public ComObject<DispatchImpl<IEmployments>> {
public:
    RuxEmployments() = default;
    // Records that clients still hold leave the collection.
    ~RuxEmployments() override;

    HRESULT get__NewEnum(IUnknown** enumerator) override;
    // E_FAIL outside 0..Count-1.
    HRESULT Item(LONG index, IEmployment** employment) override;
    HRESULT get_Count(LONG* count) override;
    // Appends a new record with the next employment ID.
    HRESULT Add(IEmployment** employment) override;
    // The first record of that document and task; S_FALSE and a null result when there is none.
    HRESULT Find(BSTR documentGuid, LONG taskId, IEmployment** employment) override;
    // Removes that record; S_OK, doing nothing, for a record of another collection.
    HRESULT Delete(IEmployment* employment) override;
    HRESULT DeleteByDocumentGuid(BSTR documentGuid) override;
    HRESULT DeleteAll() override;
    // Earliest start and latest end of all records; S_FALSE, out unwritten, when there is none.
    HRESULT get_MinDate(DATE* date) override;
    HRESULT get_MaxDate(DATE* date) override;

    // Enters or refreshes the record of the task in its tree's document and returns it (not
    // counted; null when there is none). Nothing happens for a task in no tree or while its
    // tree deletes all tasks. A new record may be made of spare, a record taken out of a
    // collection, when nobody else holds it.
    //
    // kept, where given, is what the caller holds of the task's record between calls: the
    // record is found through it while it still is the task's first record here, else by
    // search, and kept then holds the record found (or nothing). A task's assignment keeps
    // its record so, which spares the search on every change of the task.
    RuxEmployment* SetTaskEmployment(ITask* task, IResource* resource, CComPtr<RuxEmployment> spare = nullptr,
                                     CComPtr<RuxEmployment>* kept = nullptr);
    // Refreshes the record of the task only when there is one; with datesOnly its dates and duration
    // alone, what a change of nothing but the task's dates leaves out of date.
    void UpdateTaskEmployment(ITask* task, IResource* resource, bool datesOnly = false,
                              CComPtr<RuxEmployment>* kept = nullptr);
    // As UpdateTaskEmployment(task, resource, true, &kept) for the model's own task, read directly.
    // seen is the record kept held when the caller last looked: while that still is the task's
    // first record here it is written without reading kept. Returns the record kept holds afterwards.
    RuxEmployment* UpdateTaskDates(const RuxTask& task, CComPtr<RuxEmployment>& kept, RuxEmployment* seen);
    void UpdateTaskDates(const RuxTask& task, CComPtr<RuxEmployment>& kept) { UpdateTaskDates(task, kept, kept.p); }
    // Deletes the record of the task.
    void RemoveTaskEmployment(ITask* task, CComPtr<RuxEmployment>* kept = nullptr) { TakeTaskEmployment(task, kept); }
    // Deletes the record of the task and hands it back; null when there was none. kept lets it go.
    CComPtr<RuxEmployment> TakeTaskEmployment(ITask* task, CComPtr<RuxEmployment>* kept = nullptr);
    // Copies the task's data and the units of its assignment of resource (100 without one) into record.
    static void FillEmployment(ITask* task, RuxEmployment& record, IResource* resource);
    // Copies the task's start, end and duration alone into record.
    static void CopyTaskDates(ITask* task, RuxEmployment& record);

    LONG Count() const noexcept { return static_cast<LONG>(count_); }
    // The first record of that document and task, not counted; null when there is none.
    RuxEmployment* FindRecord(BSTR documentGuid, LONG taskId) const;
    // The first record of that document and task as FindRecord gives it, found through kept
    // while kept still is that record; kept then holds the record found (or nothing).
    RuxEmployment* KeptRecord(CComPtr<RuxEmployment>* kept, BSTR documentGuid, LONG taskId);

private:
    friend class RuxEmployment;

    // Whether record, kept by a caller, is still the first record of that document and task here.
    bool IsStillFirst(const RuxEmployment* record, BSTR documentGuid, LONG taskId) const;
    static void CopyDates(const RuxTask& task, RuxEmployment& record);

    // Appends a record for that document and task, made of spare when nobody else holds it; null when out of memory.
    RuxEmployment* Enter(BSTR documentGuid, LONG taskId, CComPtr<RuxEmployment> spare);
    // The GUID's text for a new record: the one the last record was made with
    // when it is the same (throws std::bad_alloc).
    SharedGuid ShareGuid(BSTR documentGuid);
    // Detaches and releases every record of records.
    static void LetGo(std::vector<CComPtr<RuxEmployment>>& records) noexcept;
    void Append(RuxEmployment* record);
    void Remove(RuxEmployment* record);
    void TakeOut(RuxEmployment* record);
    void Index(RuxEmployment* record);
    void Unindex(RuxEmployment* record);
    // A held record's task ID or document GUID was put: from its place on, a kept record may no
    // longer be the first of its task, so those are searched again.
    void NoteRekeyed(RuxEmployment* record) noexcept;
    // Builds the index once the list outgrows a search in place.
    void IndexWhenLong();
    // The first value of field in the order of earlier; S_FALSE when there is no record.
    template <class Earlier>
    HRESULT ExtremeDate(DATE (RuxEmployment::*field)() const noexcept, Earlier earlier, DATE* date);
    // Closes the holes left by removals, so positions are those of the list.
    void Compact();

    // Records in insertion order; removed ones leave null until Compact.
    std::vector<CComPtr<RuxEmployment>> slots_;
    std::size_t count_ = 0;
    // Every record by task ID once indexed_ is set; empty before.
    std::unordered_multimap<LONG, RuxEmployment*> byTaskId_;
    bool indexed_ = false;
    // The first place of a record that was rekeyed while held; records kept by callers before
    // it are still the first of their task.
    std::uint32_t firstRekeyed_ = UINT32_MAX;
    SharedGuid lastGuid_;
};

} // namespace rux::model

#pragma once
// One employment record: a task of some document in which a resource works,
// with copies of the task's name, dates, duration, ink data, flags and the
// assignment's units, so that a resource's load can be shown across documents
// without opening them.
//
// Every new record takes the next number of the process-wide employment
// counter; putting a larger ID raises the counter to it, so IDs are not reused
// within a process (they are not checked for uniqueness).

#include "chart/model/pool/EmploymentRecord.h"
#include "chart/model/pool/SharedGuid.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace rux::model {

class RuxEmployments;

class RuxEmployment : public ComObject<DispatchImpl<IEmployment>> {
public:
    // A record with the next employment ID and an empty document GUID; throws std::bad_alloc.
    RuxEmployment();
    // A record with the next employment ID for that document and task; the
    // GUID's text is shared with the other records made for the same document.
    RuxEmployment(SharedGuid documentGuid, LONG taskId) noexcept;

    // Puts store the value (texts copied) and return S_OK; gets give E_POINTER for a null out pointer.
    HRESULT get_ID(LONG* id) override;
    HRESULT put_ID(LONG id) override;
    HRESULT get_DocumentGuid(BSTR* guid) override;
    HRESULT put_DocumentGuid(BSTR guid) override;
    HRESULT get_TaskID(LONG* taskId) override;
    HRESULT put_TaskID(LONG taskId) override;
    HRESULT get_StartDate(DATE* date) override;
    HRESULT put_StartDate(DATE date) override;
    HRESULT get_EndDate(DATE* date) override;
    HRESULT put_EndDate(DATE date) override;
    HRESULT get_Duration(DOUBLE* days) override;
    HRESULT put_Duration(DOUBLE days) override;
    HRESULT get_TaskName(BSTR* name) override;
    HRESULT put_TaskName(BSTR name) override;
    // A null out pointer is answered with S_OK, as the task's own TabletData get does.
    HRESULT get_TaskTabletData(BSTR* data) override;
    HRESULT put_TaskTabletData(BSTR data) override;
    HRESULT get_BitmappedTask(VARIANT_BOOL* bitmapped) override;
    HRESULT put_BitmappedTask(VARIANT_BOOL bitmapped) override;
    HRESULT get_FilteredTask(VARIANT_BOOL* filtered) override;
    HRESULT put_FilteredTask(VARIANT_BOOL filtered) override;
    HRESULT get_Unit(LONG* unit) override;
    HRESULT put_Unit(LONG unit) override;

    LONG TaskId() const noexcept { return values_.taskId; }
    BSTR DocumentGuid() const noexcept { return sharedGuid_ ? sharedGuid_->m_str : values_.documentGuid.m_str; }
    DATE StartDate() const noexcept { return values_.startDate; }
    DATE EndDate() const noexcept { return values_.endDate; }

    // The largest employment ID handed out or put in this process.
    static LONG HighestId() noexcept;

    // Whether the caller's reference is the only one, so that nobody could see the record change.
    bool IsHeldOnce();
    // Makes a record that left its collection new again: the next employment ID, that
    // document and task, every other value as a new record has it, except the texts,
    // which the fill that must follow compares before it copies.
    void Renew(SharedGuid documentGuid, LONG taskId);

private:
    friend class RuxEmployments;

    // The collection that holds the record has it at slot_. First, so that it takes the room
    // the alignment leaves after the reference count: a large project has a record per task.
    std::uint32_t slot_ : 31 = 0;
    // Its task ID or document GUID was put while the collection held it: it may
    // now come before a record its task's assignment keeps as the first of that task.
    std::uint32_t rekeyed_ : 1 = 0;

    // The document GUID is kept in values_ only when it was put; the records a
    // collection makes for a document share one copy of it instead.
    EmploymentRecord values_;
    SharedGuid sharedGuid_;

    // The collection that holds the record; null when it is in none.
    RuxEmployments* owner_ = nullptr;
};

// The records of a large project fill the allocator's 96-byte size class; the next one is 112.
static_assert(sizeof(RuxEmployment) <= 96, "an employment record outgrows its allocation size class");

} // namespace rux::model

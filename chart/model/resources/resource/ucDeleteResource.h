#pragma once
// Undo unit of a resource taken out of the collection. Do records what the
// resource holds - texts, cost, load, user fields, the GUID of its calendar,
// its attributes and its employment records (by then only those of other
// documents: the assignments went first, by their own units) - and Undo makes
// a new resource under the same ID from it.

#include "chart/model/pool/EmploymentRecord.h"
#include "chart/model/resources/resource/ResourcesRef.h"
#include "chart/model/undo/RuxUndoUnit.h"

#include <array>
#include <utility>
#include <vector>

namespace rux::model {

class RuxResource;

class ucDeleteResource : public RuxUndoUnit {
public:
    ucDeleteResource(ResourcesRef resources, LONG resourceId);

    // S_FALSE, recording nothing, when no resource has the ID.
    HRESULT Do() override;
    // Gives the new resource its calendar only when that calendar still exists;
    // the step never stays half done.
    HRESULT Undo() override;

private:
    HRESULT Record(RuxResource& resource);
    HRESULT RecordEmployments(RuxResource& resource);
    void Restore(RuxResource& resource);
    void RestoreCalendar(RuxResource& resource);
    void RestoreEmployments(RuxResource& resource);

    ResourcesRef resources_;
    LONG resourceId_;
    bool removed_ = false;
    CComBSTR name_, unit_, email_, code_, group_;
    std::array<CComBSTR, 4> userFields_;
    DOUBLE cost_ = 0;
    LONG load_ = 0;
    CComBSTR calendarGuid_;
    std::vector<EmploymentRecord> employments_;
    std::vector<std::pair<CComBSTR, CComBSTR>> attributes_;
};

} // namespace rux::model

#pragma once
// The resource pool of the chart control: the name of the pool file last
// loaded or merged, and the documents that share the pool, as a map from a
// document's GUID to its project file, ordered by the user's locale. Reading
// and writing the pool file is left to the owner's pool-file services; only a
// failed save is reported.

#include "chart/model/pool/ResourcesPoolOwner.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLibDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/text/ComBstr.h"

#include <map>

namespace rux::model {

class RuxResourcesPool : public ComObject<DispatchImpl<IResourcesPool>> {
public:
    // The control sets itself after creating the pool and clears it (null) before it dies.
    void SetOwner(ResourcesPoolOwner* owner) noexcept { owner_ = owner; }

    HRESULT get_FileName(BSTR* fileName) override;
    // Stores the name; loads nothing.
    HRESULT put_FileName(BSTR fileName) override;
    // S_FALSE, out unwritten, when the GUID is not in the map.
    HRESULT GetFileNameByGuid(BSTR guid, BSTR* fileName) override;
    // Maps the GUID to the file; a different document mapped to the same file is erased first.
    HRESULT SetFileNameByGuid(BSTR guid, BSTR fileName) override;
    // Forgets the document and deletes its employment records in every resource.
    HRESULT EraseGuid(BSTR guid) override;
    // Stores the name and, unless it is empty, loads the pool file; always S_OK.
    HRESULT LoadResourcesPool(BSTR fileName) override;
    // Stores the name and merges the pool file; always S_OK.
    HRESULT MergeResourcesPool(BSTR fileName) override;
    // Writes the pool file unless the name is empty; a file that cannot be written
    // gives the owner's failure. FileName is not changed.
    HRESULT SaveResourcesPool(BSTR fileName) override;
    // The walk over the map, in key order; S_FALSE at its end.
    HRESULT GetFirstProjectFile(BSTR* guid, BSTR* fileName) override;
    HRESULT GetNextProjectFile(BSTR* guid, BSTR* fileName) override;
    HRESULT ClearProjectsInfo() override;
    // Erases every document whose project file cannot be opened for reading.
    HRESULT ClearBadGuids() override;

private:
    struct GuidOrder {
        bool operator()(const CComBSTR& left, const CComBSTR& right) const;
    };
    using ProjectFiles = std::map<CComBSTR, CComBSTR, GuidOrder>;

    void DeleteEmploymentsOf(BSTR guid);

    ResourcesPoolOwner* owner_ = nullptr;
    CComBSTR fileName_;
    ProjectFiles projectFiles_;
    // The walk remembers the key it reported last, so erasing entries never leaves it dangling.
    bool walkStarted_ = false;
    bool walkAtStart_ = false;
    CComBSTR walkLastKey_;
};

} // namespace rux::model

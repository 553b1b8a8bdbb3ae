/*
 * Keeps the documents that share the pool as a map from GUID to project file, and takes a
 * document's employment records away when it is erased from that map. SetFileNameByGuid and
 * ClearBadGuids both drop documents through EraseGuid, which has DeleteEmploymentsOf visit the
 * owner's resources before the entry goes. Loading, merging and saving hand the file name and the
 * owner's resource list to the owner. GetFirstProjectFile must start a walk before
 * GetNextProjectFile reports anything, and the two share the walk fields.
 */
#include "chart/model/pool/RuxResourcesPool.h"

#include "chart/model/core/BstrCopy.h"
#include "platform/base/TextEncoding.h"
#include "platform/oleaut/text/VarCompare.h"

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rux::model {

namespace {

// Compares as GuidOrder does, same locale and no flags, so texts equal here are one key in the
// map.
bool SameText(BSTR left, BSTR right)
{
    return VarBstrCmp(left, right, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
}

bool IsEmpty(BSTR text)
{
    return SysStringLen(text) == 0;
}

// Whether the file exists as a regular file and can be opened for reading.
// The open does not wait: a pool file may name a pipe that has no writer.
bool CanOpenForReading(BSTR fileName)
{
    std::optional<std::string> path = rux::Utf8FromWide(std::wstring_view(fileName, SysStringLen(fileName)));
    if (!path || path->empty())
        return false;
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat status {};
    // The type is read from the open descriptor, so it is that of the file just opened. A
    // directory also opens read-only, and S_ISREG is what turns it away.
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ::close(fd);
    return regular;
}

HRESULT CopyText(BSTR text, BSTR* out)
{
    *out = CopyOfBstr(text).Detach();
    return S_OK;
}

} // namespace

bool RuxResourcesPool::GuidOrder::operator()(const CComBSTR& left, const CComBSTR& right) const
{
    return VarBstrCmp(left, right, LOCALE_USER_DEFAULT, 0) == VARCMP_LT;
}

HRESULT RuxResourcesPool::get_FileName(BSTR* fileName)
{
    if (fileName == nullptr)
        return E_POINTER;
    return CopyText(fileName_, fileName);
}

HRESULT RuxResourcesPool::put_FileName(BSTR fileName)
{
    fileName_ = CopyOfBstr(fileName);
    return S_OK;
}

HRESULT RuxResourcesPool::GetFileNameByGuid(BSTR guid, BSTR* fileName)
{
    if (fileName == nullptr)
        return E_POINTER;
    auto found = projectFiles_.find(CopyOfBstr(guid));
    if (found == projectFiles_.end())
        return S_FALSE;
    return CopyText(found->second, fileName);
}

// One file belongs to one document: a different document already mapped to
// the file is erased with its employment records. The document that already
// has this mapping keeps its records.
HRESULT RuxResourcesPool::SetFileNameByGuid(BSTR guid, BSTR fileName)
{
    // A copy, because EraseGuid destroys the map key it would otherwise refer to. The erase waits
    // until the loop is over for the same reason. With A mapped to f, mapping B to f erases A and
    // then enters B.
    CComBSTR previousOwner;
    for (const auto& [knownGuid, knownFile] : projectFiles_)
        if (SameText(knownFile, fileName)) {
            previousOwner = knownGuid;
            break;
        }
    if (!IsEmpty(previousOwner) && !SameText(previousOwner, guid))
        EraseGuid(previousOwner);
    projectFiles_[CopyOfBstr(guid)] = CopyOfBstr(fileName);
    return S_OK;
}

HRESULT RuxResourcesPool::EraseGuid(BSTR guid)
{
    auto found = projectFiles_.find(CopyOfBstr(guid));
    if (found == projectFiles_.end())
        return S_OK;
    // Reached only for a GUID in the map; an unknown one returns above and its records stay.
    DeleteEmploymentsOf(guid);
    // Searches by key again, so nothing depends on found after the calls into the resources.
    projectFiles_.erase(CopyOfBstr(guid));
    return S_OK;
}

void RuxResourcesPool::DeleteEmploymentsOf(BSTR guid)
{
    IResources* resources = owner_ != nullptr ? owner_->PoolResources() : nullptr;
    if (resources == nullptr)
        return;
    std::vector<CComPtr<IResource>> employers;
    LONG count = 0;
    resources->get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        CComPtr<IResource> resource;
        if (SUCCEEDED(resources->Item(i, &resource)) && resource)
            employers.push_back(resource);
    }
    // The unassigned resource has a getter of its own; adding it here makes the document's
    // unassigned work go too.
    CComPtr<IResource> unassigned;
    if (SUCCEEDED(resources->get_UnassignedResource(&unassigned)) && unassigned)
        employers.push_back(unassigned);
    for (const CComPtr<IResource>& resource : employers) {
        CComPtr<IEmployments> employments;
        if (SUCCEEDED(resource->get_Employments(&employments)) && employments)
            employments->DeleteByDocumentGuid(guid);
    }
}

HRESULT RuxResourcesPool::LoadResourcesPool(BSTR fileName)
{
    // Stored before the checks, so an empty name clears FileName although nothing is loaded.
    fileName_ = CopyOfBstr(fileName);
    if (IsEmpty(fileName) || owner_ == nullptr)
        return S_OK;
    owner_->LoadResourcesPoolXml(fileName, owner_->PoolResources());
    return S_OK;
}

HRESULT RuxResourcesPool::MergeResourcesPool(BSTR fileName)
{
    fileName_ = CopyOfBstr(fileName);
    if (owner_ != nullptr)
        owner_->MergeResourcesPoolXml(fileName, owner_->PoolResources());
    return S_OK;
}

HRESULT RuxResourcesPool::SaveResourcesPool(BSTR fileName)
{
    if (IsEmpty(fileName) || owner_ == nullptr)
        return S_OK;
    const HRESULT hr = owner_->SaveResourcesPoolXml(fileName, owner_->PoolResources());
    return FAILED(hr) ? hr : S_OK;
}

HRESULT RuxResourcesPool::GetFirstProjectFile(BSTR* guid, BSTR* fileName)
{
    if (guid == nullptr || fileName == nullptr)
        return E_POINTER;
    walkStarted_ = true;
    walkAtStart_ = true;
    return GetNextProjectFile(guid, fileName);
}

HRESULT RuxResourcesPool::GetNextProjectFile(BSTR* guid, BSTR* fileName)
{
    if (guid == nullptr || fileName == nullptr)
        return E_POINTER;
    if (!walkStarted_)
        return S_FALSE;
    // Continues after the last reported key, whether or not it is still in the map: with A, B and
    // C, erasing A after it was reported still gives B next.
    auto next = walkAtStart_ ? projectFiles_.begin() : projectFiles_.upper_bound(walkLastKey_);
    if (next == projectFiles_.end()) {
        walkStarted_ = false;
        return S_FALSE;
    }
    walkAtStart_ = false;
    walkLastKey_ = next->first;
    CopyText(next->first, guid);
    return CopyText(next->second, fileName);
}

HRESULT RuxResourcesPool::ClearProjectsInfo()
{
    // Employment records stay. A walk under way finds its end at the next call.
    projectFiles_.clear();
    return S_OK;
}

HRESULT RuxResourcesPool::ClearBadGuids()
{
    CComBSTR guid, fileName;
    for (HRESULT hr = GetFirstProjectFile(&guid, &fileName); hr == S_OK; hr = GetNextProjectFile(&guid, &fileName)) {
        if (!CanOpenForReading(fileName))
            EraseGuid(guid);
        // The walk overwrites both pointers without freeing what they held, so they must be empty
        // before the next call.
        guid.Empty();
        fileName.Empty();
    }
    return S_OK;
}

} // namespace rux::model

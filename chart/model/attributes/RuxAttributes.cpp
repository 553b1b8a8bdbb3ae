/*
 * Stores name and value texts in an ordered map. A write through SetAttribute goes straight into
 * the map while no task ID is set, and otherwise runs as a command in the undo manager; SetValue
 * and DeleteAll bypass undo. Release also lets an owner's holder drop the map once nobody else
 * uses it and it is empty.
 */
#include "chart/model/attributes/RuxAttributes.h"

#include "chart/model/core/BstrCopy.h"
#include "chart/model/tasks/task/ucModifyTaskAttr.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "platform/oleaut/text/VarCompare.h"

#include <iterator>

namespace rux::model {

bool RuxAttributes::NameOrder::operator()(const CComBSTR& left, const CComBSTR& right) const
{
    return VarBstrCmp(left, right, LOCALE_USER_DEFAULT, 0) == VARCMP_LT;
}

CComPtr<RuxAttributes> RuxAttributes::Create()
{
    return MakeComObject<RuxAttributes>();
}

HRESULT RuxAttributes::Item(LONG index, BSTR* name, BSTR* value)
{
    if (index < 0 || index >= static_cast<LONG>(values_.size()))
        return E_INVALIDARG;
    if (name == nullptr || value == nullptr)
        return E_POINTER;
    auto pair = std::next(values_.begin(), index);
    *name = pair->first.Copy();
    *value = pair->second.Copy();
    return S_OK;
}

HRESULT RuxAttributes::get_Count(LONG* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = static_cast<LONG>(values_.size());
    return S_OK;
}

HRESULT RuxAttributes::DeleteAll()
{
    values_.clear();
    return S_OK;
}

HRESULT RuxAttributes::GetAttribute(BSTR name, BSTR* value)
{
    if (value == nullptr)
        return E_POINTER;
    // find, unlike operator[], adds nothing, so reading an absent name leaves the map and its
    // count alone.
    auto found = values_.find(CopyOfBstr(name));
    if (found == values_.end()) {
        *value = SysAllocString(L"");
        return *value != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    return found->second.CopyTo(value);
}

HRESULT RuxAttributes::SetAttribute(BSTR name, BSTR value)
{
    if (taskId_ == -1) {
        SetValue(name, value);
        return S_OK;
    }
    return RuxUndoManager::Instance().ExecuteNew<ucModifyTaskAttr>(taskId_, name, value);
}

ULONG RuxAttributes::Release()
{
    // The object goes with its last reference, so left is tested before any member is read.
    const ULONG left = ComObject::Release();
    // One reference left: when it is the holder's and the map is empty, the holder's goes too.
    if (left != 1 || holder_ == nullptr || holder_->p != this || !values_.empty())
        return left;
    // Works from a local pointer and clears holder_ first, since releasing the holder comes back
    // into this method and ends the object.
    CComPtr<RuxAttributes>* holder = holder_;
    holder_ = nullptr;
    holder->Release();
    return 0;
}

void RuxAttributes::SetValue(BSTR name, BSTR value)
{
    values_[CopyOfBstr(name)] = CopyOfBstr(value);
}

} // namespace rux::model

// Where the control object meets the rest of the module: its construction,
// the sheet window it makes, and IDispatch answered through the dispatch table,
// the view brought up to date after every call.

#include "platform/spread/control/SpreadControl.h"

#include "platform/spread/automation/DispatchTable.h"
#include "platform/spread/automation/SpreadHandlers.h"
#include "platform/spread/control/SpreadCall.h"
#include "platform/spread/control/SpreadMemberSupport.h"
#include "platform/spread/view/SpreadView.h"

#include "platform/base/HResult.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/Bstr.h"

#include <vector>

namespace rux::spread {

SpreadControl::SpreadControl() : events_(AddConnectionPoint(ISpreadSheetEvents::iid))
{
    workbook_.SetCustomFunctionHandler(this);
}

SpreadControl::~SpreadControl()
{
    view_.reset();
    workbook_.SetCustomFunctionHandler(nullptr);
}

HRESULT SpreadControl::CreateControlWindow(HWND parent, const RECT& rect, HWND* window)
{
    if (window == nullptr)
        return E_POINTER;
    *window = ShowIn(parent, rect);
    return *window != nullptr ? S_OK : E_FAIL;
}

HWND SpreadControl::ShowIn(HWND parent, const RECT& rect)
{
    if (view_ == nullptr)
        view_ = std::make_unique<SpreadView>(*this);
    return view_->ShowIn(parent, rect);
}

bool SpreadControl::EndOpenEdit()
{
    // Keeps the control alive should a sink release it while the edit's events run.
    CComPtr<ISpreadSheet> self(this);
    const bool ended = interaction_.EndEditInPlace();
    if (view_ != nullptr)
        view_->ModelChanged();
    return ended;
}

HRESULT SpreadControl::GetTypeInfoCount(UINT* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT SpreadControl::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info != nullptr)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT SpreadControl::GetIDsOfNames(REFIID, LPOLESTR* names, UINT nameCount, LCID, DISPID* dispIds)
{
    if (names == nullptr || dispIds == nullptr || nameCount == 0)
        return E_POINTER;
    const SpreadMember* found = FindSpreadMemberByName(names[0]);
    dispIds[0] = found != nullptr ? found->id : DISPID_UNKNOWN;
    for (UINT i = 1; i < nameCount; ++i)
        dispIds[i] = DISPID_UNKNOWN;
    return found != nullptr && nameCount == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT SpreadControl::Invoke(DISPID dispId, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                              EXCEPINFO* exception, UINT* argError)
{
    const SpreadMember* member = FindSpreadMember(dispId);
    if (member == nullptr)
        return DISP_E_MEMBERNOTFOUND;
    if (result != nullptr)
        VariantInit(result);
    // Keeps the control alive should a sink release it while a member runs.
    CComPtr<ISpreadSheet> self(this);
    SpreadCall call(flags, params, result, argError);
    HRESULT hr = member->handler(*this, call, *member);
    // A property read leaves the sheet as it was: the window is not asked to paint again. Handlers of
    // many events read the active cell and the columns around each cell they write.
    if (view_ != nullptr && flags != DISPATCH_PROPERTYGET)
        view_->ModelChanged();
    return SpreadCall::Finish(hr, exception);
}

HRESULT SpreadControl::InvokeOnSheet(SHORT sheet, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception)
{
    int index = 0;
    if (!SheetIndexFromNumber(*this, sheet, &index))
        return SpreadCall::Finish(SpreadError(E_INVALIDARG, L"No sheet has the number " + std::to_wstring(sheet)),
                                  exception);
    const int saved = state_.workingSheet;
    state_.workingSheet = index;
    const HRESULT hr = Invoke(id, ISpreadSheet::iid, 0, flags, params, result, exception, nullptr);
    // A member that removed sheets may have taken the one found before: the call's failure wins.
    if (saved >= workbook_.SheetCount())
        return FAILED(hr) ? hr
                          : SpreadCall::Finish(
                                SpreadError(E_INVALIDARG, L"No sheet has the number " + std::to_wstring(saved + 1)),
                                exception);
    state_.workingSheet = saved;
    return hr;
}

HRESULT SpreadControl::SetTextOnSheet(SHORT sheet, LONG col, LONG row, BSTR text, EXCEPINFO* exception)
{
    int index = 0;
    if (!SheetIndexFromNumber(*this, sheet, &index))
        return SpreadCall::Finish(SpreadError(E_INVALIDARG, L"No sheet has the number " + std::to_wstring(sheet)),
                                  exception);
    // As Invoke on that sheet: the control kept alive while the member runs, the view told afterwards. The
    // text goes to that sheet's cell by its index, without making it the working sheet for the while.
    CComPtr<ISpreadSheet> self(this);
    const HRESULT hr = members::SetCellText(*this, index, col, row, text);
    if (view_ != nullptr)
        view_->ModelChanged();
    return SpreadCall::Finish(hr, exception);
}

HRESULT SpreadControl::SaveWorkbookBytes(const SHORT* withoutContent, LONG count, BSTR* bytes, EXCEPINFO* exception)
{
    CComPtr<ISpreadSheet> self(this);
    std::vector<int> frames;
    for (LONG at = 0; withoutContent != nullptr && at < count; ++at) {
        int index = 0;
        if (SheetIndexFromNumber(*this, withoutContent[at], &index))
            frames.push_back(index);
    }
    return SpreadCall::Finish(members::SaveWorkbookBytes(*this, frames, bytes), exception);
}

} // namespace rux::spread

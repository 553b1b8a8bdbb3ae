#include "platform/spread/control/SpreadControl.h"

#include "platform/spread/control/SpreadCall.h"
#include "platform/spread/automation/DispatchTable.h"
#include "platform/spread/view/SpreadView.h"

#include "platform/com/ErrorInfo.h"
#include "platform/com/HResult.h"
#include "platform/oleaut/Bstr.h"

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
    if (view_ != nullptr)
        view_->ModelChanged();
    return SpreadCall::Finish(hr, exception);
}

HRESULT SpreadControl::Fire(DISPID event, std::vector<CComVariant> arguments)
{
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    return events_.FireDispatch(event, &params);
}

CellValue SpreadControl::CallCustomFunction(const std::wstring& name, const std::vector<CellValue>& arguments,
                                            int sheet, std::int32_t col, std::int32_t row)
{
    (void)sheet;
    calls_.push_back(PendingCall{arguments, std::nullopt});
    LONG status = 0;
    CComVariant statusArgument;
    statusArgument.vt = VT_I4 | VT_BYREF;
    statusArgument.plVal = &status;
    Fire(SpreadEvent::CustomFunction,
         {CComVariant(name.c_str()), CComVariant(static_cast<short>(arguments.size())), CComVariant(static_cast<int>(col)),
          CComVariant(static_cast<int>(row)), statusArgument});
    statusArgument.vt = VT_EMPTY;
    PendingCall call = std::move(calls_.back());
    calls_.pop_back();
    if (status == 1)
        return CellValue::FromError(FormulaError::Custom);
    if (status == 2 || !call.result)
        return CellValue::Empty();
    const VARIANT& result = *call.result;
    switch (result.vt) {
    case VT_EMPTY: return CellValue::Empty();
    case VT_BSTR: return CellValue::FromText(result.bstrVal != nullptr ? std::wstring(result.bstrVal, SysStringLen(result.bstrVal)) : L"");
    case VT_BOOL: return CellValue::FromBoolean(result.boolVal != VARIANT_FALSE);
    default: {
        CComVariant number;
        if (SUCCEEDED(number.ChangeType(VT_R8, &result)))
            return CellValue::FromNumber(number.dblVal);
        return CellValue::FromError(FormulaError::Value);
    }
    }
}

} // namespace rux::spread

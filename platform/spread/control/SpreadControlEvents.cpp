// The control's events: raising them through its connection point, and
// answering a formula's custom function through the CustomFunction event.

#include "platform/spread/control/SpreadControl.h"

#include "platform/oleaut/text/Bstr.h"

namespace rux::spread {

// The reversed list holds plain VARIANT copies that share strings and pointers with the arguments.
// The arguments still own them and live until the sinks have returned, so nothing is freed twice.
HRESULT SpreadControl::Fire(DISPID event, std::vector<CComVariant> arguments)
{
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    return events_.FireDispatch(event, &params);
}

// Runs synchronously: the sinks find the arguments through CurrentCall and leave their result
// there before Fire returns.
CellValue SpreadControl::CallCustomFunction(const std::wstring& name, const std::vector<CellValue>& arguments,
                                            int sheet, std::int32_t col, std::int32_t row)
{
    (void)sheet;
    // Calls form a stack, since a sink may cause another custom function to be evaluated.
    // CurrentCall sees the innermost one, and each push here is matched by the pop below.
    calls_.push_back(PendingCall{arguments, std::nullopt});
    LONG status = 0;
    CComVariant statusArgument;
    statusArgument.vt = VT_I4 | VT_BYREF;
    statusArgument.plVal = &status;
    Fire(SpreadEvent::CustomFunction,
         {CComVariant(name.c_str()), CComVariant(static_cast<short>(arguments.size())),
          CComVariant(static_cast<int>(col)), CComVariant(static_cast<int>(row)), statusArgument});
    statusArgument.vt = VT_EMPTY;
    // The entry is moved out before the pop destroys it.
    PendingCall call = std::move(calls_.back());
    calls_.pop_back();
    // Status 1 gives an error and status 2 an empty cell, even if a result was set. With another
    // status the result counts, and no result means empty.
    if (status == 1)
        return CellValue::FromError(FormulaError::Custom);
    if (status == 2 || !call.result)
        return CellValue::Empty();
    const VARIANT& result = *call.result;
    switch (result.vt) {
    case VT_EMPTY: return CellValue::Empty();
    case VT_BSTR:
        return CellValue::FromText(
            result.bstrVal != nullptr ? std::wstring(result.bstrVal, SysStringLen(result.bstrVal)) : L"");
    case VT_BOOL: return CellValue::FromBoolean(result.boolVal != VARIANT_FALSE);
    default: {
        // Other types count as numbers if they convert, so a VT_I2 of 7 becomes 7.0; the rest
        // become a value error.
        CComVariant number;
        if (SUCCEEDED(number.ChangeType(VT_R8, &result)))
            return CellValue::FromNumber(number.dblVal);
        return CellValue::FromError(FormulaError::Value);
    }
    }
}

} // namespace rux::spread

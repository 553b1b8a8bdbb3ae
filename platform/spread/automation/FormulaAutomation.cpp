// Dispatch members of computing: recalculation, custom functions (declaring
// them, and the arguments and result of the one being answered) and custom names.

#include "platform/spread/automation/SpreadHandlers.h"
#include "platform/spread/control/SpreadMemberSupport.h"
#include "platform/spread/formulas/FormulaEvaluator.h"

#include <cmath>

namespace rux::spread::members {

HRESULT ReCalc(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    HRESULT hr = NoArguments(call);
    if (SUCCEEDED(hr))
        control.Book().RecalcAll();
    return hr;
}

HRESULT ReCalcCell(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG values[2] = {};
    HRESULT hr = ReadLongs(call, 2, values);
    if (FAILED(hr))
        return hr;
    // Whether there is a formula is noted before the recalculation, so the cell pointer is not
    // needed once the workbook has been worked on. A cell that does not exist counts as having
    // none, and the answer reports this, not whether the value changed.
    const Cell* cell = control.WorkingSheet().Find(values[0], values[1]);
    bool hasFormula = cell != nullptr && cell->HasFormula();
    control.Book().RecalcCell(control.State().workingSheet, values[0], values[1]);
    call.ReturnBool(hasFormula);
    return S_OK;
}

HRESULT AddCustomFunction(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    std::wstring name;
    LONG count = 0;
    HRESULT hr = call.Check(2, 2);
    if (SUCCEEDED(hr))
        hr = call.Text(0, &name);
    if (SUCCEEDED(hr))
        hr = call.Long(1, &count);
    if (SUCCEEDED(hr))
        call.ReturnBool(control.Book().AddCustomFunction(name, count));
    return hr;
}

// The argument of the custom function being answered, as a 32-bit integer.
HRESULT CustomFunctionLongArgument(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG index = 0;
    HRESULT hr = ReadLongs(call, 1, &index);
    if (FAILED(hr))
        return hr;
    SpreadControl::PendingCall* pending = control.CurrentCall();
    // Arguments are numbered from 1: with two of them, 1 and 2 are valid and 0 and 3 are refused.
    // Outside a custom function call there is no pending entry, and any number is refused.
    if (pending == nullptr || index < 1 || index > static_cast<LONG>(pending->arguments.size()))
        return SpreadError(E_INVALIDARG, L"No custom function argument has that number");
    double number = 0;
    CellValue error;
    // A value that is no number, or whose size exceeds 2147483647, answers 0 instead of an error,
    // which keeps the cast below within range.
    if (!FormulaEvaluator::ToNumber(pending->arguments[static_cast<std::size_t>(index - 1)], &number, &error) ||
        std::fabs(number) > 2147483647.0)
        number = 0;
    // Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2.
    call.ReturnLong(static_cast<LONG>(std::trunc(number)));
    return S_OK;
}

HRESULT CustomFunctionResult(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    CComVariant value;
    HRESULT hr = call.Check(1, 1);
    if (SUCCEEDED(hr))
        hr = call.Variant(0, &value);
    if (FAILED(hr))
        return hr;
    SpreadControl::PendingCall* pending = control.CurrentCall();
    if (pending == nullptr)
        return SpreadError(E_UNEXPECTED, L"No custom function is being answered");
    // Only stored in the pending call here; setting it again before the function is finished
    // replaces the earlier result.
    pending->result = value;
    return S_OK;
}

HRESULT SetCustomName(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    std::wstring name;
    std::wstring value;
    // Each step runs only if the one before succeeded, so the workbook is not touched unless both
    // texts were read.
    HRESULT hr = call.Check(2, 2);
    if (SUCCEEDED(hr))
        hr = call.Text(0, &name);
    if (SUCCEEDED(hr))
        hr = call.Text(1, &value);
    if (SUCCEEDED(hr))
        call.ReturnBool(control.Book().SetCustomName(name, value, nullptr));
    return hr;
}

} // namespace rux::spread::members

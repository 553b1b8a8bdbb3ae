// The raise operations of _IGridEvents on one user sheet.

#include "chart/sheets/grids/RuxGrid.h"

#include <utility>

namespace rux::sheets {

// IDispatch expects arguments last to first, hence the reversed list. Its VARIANTs are shallow
// copies that free nothing; the strings and references belong to arguments, which must outlive the
// call.
HRESULT RuxGrid::Fire(DISPID event, std::vector<CComVariant> arguments)
{
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    HRESULT hr = events_.FireDispatch(event, &params);
    // By-reference arguments point into the raiser's variables: they are not freed here.
    for (CComVariant& argument : arguments)
        if ((argument.vt & VT_BYREF) != 0)
            argument.vt = VT_EMPTY;
    return hr;
}

HRESULT RuxGrid::FireCell(DISPID event, LONG col, LONG row)
{
    return Fire(event, {I4(col), I4(row)});
}

HRESULT RuxGrid::Fire_DrawItem(const std::vector<LONG>& values)
{
    std::vector<CComVariant> arguments;
    // The value at index 2 is sent as unsigned, the others as signed longs.
    for (std::size_t i = 0; i < values.size(); ++i)
        arguments.push_back(i == 2 ? CComVariant(static_cast<unsigned int>(values[i])) : I4(values[i]));
    return Fire(5, std::move(arguments));
}

HRESULT RuxGrid::Fire_EditMode(LONG col, LONG row, SHORT mode, VARIANT_BOOL changeMade)
{
    // Comparing first yields a bool, which becomes a VT_BOOL; a bare VARIANT_BOOL is a short and
    // would arrive as a number.
    return Fire(6, {I4(col), I4(row), CComVariant(static_cast<short>(mode)), CComVariant(changeMade != VARIANT_FALSE)});
}

HRESULT RuxGrid::Fire_CustomFunction(BSTR name, SHORT parameterCount, LONG col, LONG row, LONG* status)
{
    CComVariant text;
    text.vt = VT_BSTR;
    // Copying by length keeps embedded nulls and turns a null name into an empty string.
    text.bstrVal = SysAllocStringLen(name, name != nullptr ? SysStringLen(name) : 0);
    if (text.bstrVal == nullptr) {
        // On failed allocation an error value takes the name's place, so the event is still raised
        // with five arguments.
        text.vt = VT_ERROR;
        text.scode = E_OUTOFMEMORY;
    }
    return Fire(7, {text, CComVariant(static_cast<short>(parameterCount)), I4(col), I4(row), ByRef(VT_I4, status)});
}

HRESULT RuxGrid::Fire_KeyDown(SHORT* keyCode, SHORT shift)
{
    // The key code goes by reference, so a handler can change it for the caller.
    return Fire(8, {ByRef(VT_I2, keyCode), CComVariant(static_cast<short>(shift))});
}

HRESULT RuxGrid::Fire_RightClick(LONG x, LONG y, VARIANT_BOOL* handled)
{
    return Fire(9, {I4(x), I4(y), ByRef(VT_BOOL, handled)});
}

HRESULT RuxGrid::Fire_LeaveCell(LONG col, LONG row, LONG newCol, LONG newRow, VARIANT_BOOL* cancel)
{
    // Marks the time during which handlers run. Restoring the previous value, and not false, keeps
    // the mark set when a nested raise returns inside an outer one.
    const bool wasLeaving = std::exchange(leavingCell_, true);
    const HRESULT hr = Fire(13, {I4(col), I4(row), I4(newCol), I4(newRow), ByRef(VT_BOOL, cancel)});
    leavingCell_ = wasLeaving;
    return hr;
}

HRESULT RuxGrid::Fire_BeforeEditMode(LONG col, LONG row, LONG action, VARIANT* cursorPosition, VARIANT* cancel)
{
    // Both are references to whole VARIANTs, so a handler may change the type as well as the
    // value.
    return Fire(14, {I4(col), I4(row), I4(action), ByRef(VT_VARIANT, cursorPosition), ByRef(VT_VARIANT, cancel)});
}

HRESULT RuxGrid::Fire_FillSelectedTasks(IEnumTasks* tasks)
{
    // The variant holds its own reference to the enumerator until the call is over.
    return Fire(15, {CComVariant(static_cast<IDispatch*>(tasks))});
}

HRESULT RuxGrid::Fire_FillSelectedTaskID(LONG* taskId)
{
    return Fire(16, {ByRef(VT_I4, taskId)});
}

// Serves the events that share these four arguments; the caller picks which by its id.
HRESULT RuxGrid::Fire_Mouse(DISPID event, SHORT button, SHORT shift, LONG x, LONG y)
{
    return Fire(event, {CComVariant(static_cast<short>(button)), CComVariant(static_cast<short>(shift)), I4(x), I4(y)});
}

HRESULT RuxGrid::Fire_HandleKeyDown(SHORT keyCode, VARIANT_BOOL* handled)
{
    return Fire(22, {CComVariant(static_cast<short>(keyCode)), ByRef(VT_BOOL, handled)});
}

} // namespace rux::sheets

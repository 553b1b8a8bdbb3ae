#pragma once
// Shapes shared by the dispatch table's handlers: typed properties over a
// getter and a setter, and the control's error reporting.

#include "platform/spread/control/SpreadCall.h"
#include "platform/spread/control/SpreadControl.h"

#include "platform/base/HResult.h"
#include "platform/dispatch/ErrorInfo.h"

#include <string>

namespace rux::spread {

inline HRESULT SpreadError(HRESULT result, const std::wstring& description)
{
    return ReportError(result, L"Spreadsheet", description.c_str(), ISpreadSheet::iid);
}

// A method without arguments that answers nothing.
inline HRESULT NoArguments(SpreadCall& call)
{
    return call.Check(0, 0);
}

template <class Get, class Set>
HRESULT LongProperty(SpreadCall& call, Get get, Set set)
{
    if (call.IsPut()) {
        LONG value = 0;
        HRESULT hr = call.Check(1, 1);
        if (SUCCEEDED(hr))
            hr = call.Long(0, &value);
        return SUCCEEDED(hr) ? set(value) : hr;
    }
    HRESULT hr = call.Check(0, 0);
    if (SUCCEEDED(hr))
        call.ReturnLong(get());
    return hr;
}

// A 16-bit integer property: read as any integer, answered as VT_I2.
template <class Get, class Set>
HRESULT ShortProperty(SpreadCall& call, Get get, Set set)
{
    if (call.IsPut())
        return LongProperty(call, get, set);
    HRESULT hr = call.Check(0, 0);
    if (SUCCEEDED(hr))
        call.ReturnShort(static_cast<SHORT>(get()));
    return hr;
}

template <class Get, class Set>
HRESULT BoolProperty(SpreadCall& call, Get get, Set set)
{
    if (call.IsPut()) {
        bool value = false;
        HRESULT hr = call.Check(1, 1);
        if (SUCCEEDED(hr))
            hr = call.Bool(0, &value);
        return SUCCEEDED(hr) ? set(value) : hr;
    }
    HRESULT hr = call.Check(0, 0);
    if (SUCCEEDED(hr))
        call.ReturnBool(get());
    return hr;
}

template <class Get, class Set>
HRESULT TextProperty(SpreadCall& call, Get get, Set set)
{
    if (call.IsPut()) {
        std::wstring value;
        HRESULT hr = call.Check(1, 1);
        if (SUCCEEDED(hr))
            hr = call.Text(0, &value);
        return SUCCEEDED(hr) ? set(value) : hr;
    }
    HRESULT hr = call.Check(0, 0);
    if (SUCCEEDED(hr))
        call.ReturnText(get());
    return hr;
}

// A real property; float selects VT_R4 answers.
template <class Get, class Set>
HRESULT RealProperty(SpreadCall& call, Get get, Set set, bool asFloat)
{
    if (call.IsPut()) {
        double value = 0;
        HRESULT hr = call.Check(1, 1);
        if (SUCCEEDED(hr))
            hr = call.Double(0, &value);
        return SUCCEEDED(hr) ? set(value) : hr;
    }
    HRESULT hr = call.Check(0, 0);
    if (SUCCEEDED(hr)) {
        if (asFloat)
            call.ReturnFloat(static_cast<float>(get()));
        else
            call.ReturnDouble(get());
    }
    return hr;
}

// Checks for `count` integer arguments and reads them all.
inline HRESULT ReadLongs(SpreadCall& call, UINT count, LONG* values)
{
    HRESULT hr = call.Check(count, count);
    for (UINT i = 0; SUCCEEDED(hr) && i < count; ++i)
        hr = call.Long(i, &values[i]);
    return hr;
}

// Sheet numbers travel from 1; false when no sheet has the number.
inline bool SheetIndexFromNumber(SpreadControl& control, LONG number, int* index)
{
    if (number < 1 || number > control.Book().SheetCount())
        return false;
    *index = static_cast<int>(number - 1);
    return true;
}

} // namespace rux::spread

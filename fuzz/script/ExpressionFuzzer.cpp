// Input: the bytes of an expression, one character each (so every code unit
// below 256 is reached). It goes through the evaluator object exactly as a
// formula does; the result is a text or an error, never anything else, and a
// parsed expression evaluates the same twice (nothing is kept between runs).

#include "platform/script/ScriptControl.h"

#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <string>

namespace {

std::wstring EvalText(IScriptControl* control, const wchar_t* text)
{
    CComVariant result;
    if (control->Eval(CComBSTR(text), &result) != S_OK || result.vt != VT_BSTR)
        std::abort();
    return result.bstrVal != nullptr ? std::wstring(result.bstrVal) : std::wstring();
}

std::wstring Calculate(IScriptControl* control, const std::wstring& expression)
{
    control->AddCode(CComBSTR(L"function CalculateStatement()\r\nCalculateStatement = \"\"\r\nend function"));
    const std::wstring code = L"function CalculateStatement()\r\non error resume next\r\nCalculateStatement = CStr(" +
                              expression + L")\r\nend function";
    control->AddCode(CComBSTR(std::wstring_view(code)));
    if (control->ExecuteStatement(CComBSTR(L"Resultate = CalculateStatement")) != S_OK)
        std::abort();
    const std::wstring description = EvalText(control, L"err.description");
    if (!description.empty())
        return L"error " + EvalText(control, L"CStr(err.number)");
    return EvalText(control, L"CStr(Resultate)");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::wstring expression;
    expression.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
        expression += wchar_t(data[i]);
    static CComPtr<rux::script::ScriptControl> control = MakeComObject<rux::script::ScriptControl>();
    const std::wstring first = Calculate(control, expression);
    // Date reads the clock, which may pass midnight between the two runs.
    std::wstring lower = expression;
    for (wchar_t& c : lower)
        c = wchar_t(std::towlower(wint_t(c)));
    if (lower.find(L"date") == std::wstring::npos && Calculate(control, expression) != first)
        std::abort();
    return 0;
}

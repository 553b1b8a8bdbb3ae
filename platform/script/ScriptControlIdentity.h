#pragma once
// The expression evaluator's object: the class id and interface under which
// the user sheets create it. Its members follow the script control's shape,
// but it runs no scripts: code is accepted only in the few fixed shapes the
// formula evaluation writes, and only expressions are evaluated (see
// ExpressionEvaluator.h for the language).

#include "platform/com/interfaces/Guid.h"
#include "platform/com/interfaces/Unknown.h"
#include "platform/oleaut/variant/Variant.h"

#include <string_view>

struct IScriptControl : IUnknown {
    static constexpr IID iid = MakeGuid("0E59F1D3-1FBE-11D0-8FF2-00A0D10038BC");
    // The four settings are kept and read back; they change nothing.
    virtual HRESULT get_Language(BSTR* language) = 0;
    virtual HRESULT put_Language(BSTR language) = 0;
    virtual HRESULT get_AllowUI(VARIANT_BOOL* allow) = 0;
    virtual HRESULT put_AllowUI(VARIANT_BOOL allow) = 0;
    virtual HRESULT get_Timeout(LONG* milliseconds) = 0;
    virtual HRESULT put_Timeout(LONG milliseconds) = 0;
    virtual HRESULT get_UseSafeSubset(VARIANT_BOOL* safe) = 0;
    virtual HRESULT put_UseSafeSubset(VARIANT_BOOL safe) = 0;
    // Defines the calculation function; any other code is a script error (a failure
    // HRESULT) and leaves the definition in force as it was.
    virtual HRESULT AddCode(BSTR code) = 0;
    // Runs "Resultate = CalculateStatement"; any other statement is a script error.
    virtual HRESULT ExecuteStatement(BSTR statement) = 0;
    // "err.description", "CStr(err.number)" or "CStr(Resultate)" as a text; any other is a script error.
    virtual HRESULT Eval(BSTR expression, VARIANT* result) = 0;
};

inline constexpr CLSID CLSID_ScriptControl = MakeGuid("0E59F1D5-1FBE-11D0-8FF2-00A0D10038BC");
inline constexpr const wchar_t* ScriptControlProgId = L"RuxScript.Evaluator.1";
inline constexpr const wchar_t* ScriptControlVersionIndependentProgId = L"RuxScript.Evaluator";
// The only texts the object accepts: the two calculation functions (the
// expression goes between start and end), the run statement and the three
// texts read back. Lines are joined by CR LF.
namespace ScriptCode {
inline constexpr std::wstring_view EmptyFunction =
    L"function CalculateStatement()\r\nCalculateStatement = \"\"\r\nend function";
inline constexpr std::wstring_view ExpressionFunctionStart =
    L"function CalculateStatement()\r\non error resume next\r\nCalculateStatement = CStr(";
inline constexpr std::wstring_view ExpressionFunctionEnd = L")\r\nend function";
inline constexpr std::wstring_view RunStatement = L"Resultate = CalculateStatement";
inline constexpr std::wstring_view ErrorDescription = L"err.description";
inline constexpr std::wstring_view ErrorNumber = L"CStr(err.number)";
inline constexpr std::wstring_view Result = L"CStr(Resultate)";
} // namespace ScriptCode

// A refused text and a failed compilation answer this (the facility of control errors, syntax error).
inline constexpr HRESULT SCRIPT_E_SYNTAX = HRESULT(0x800A03EAu);

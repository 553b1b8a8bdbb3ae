/*
 * Stands in for a script engine by comparing incoming texts with fixed ones and evaluating one
 * parsed expression. The calls build on each other: AddCode stores the tree, ExecuteStatement
 * evaluates it into result_ and error_, and Eval hands those out as text. A new definition leaves
 * the last result and error readable until the next accepted statement clears them.
 */
#include "platform/script/ScriptControl.h"

#include "platform/oleaut/text/Bstr.h"

#include <new>

namespace rux::script {

namespace {

std::wstring_view View(BSTR text)
{
    // A null BSTR counts as the empty string. The view borrows the caller's buffer, so it must not
    // outlive the call.
    return text != nullptr ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view();
}

HRESULT PutText(std::wstring_view text, BSTR* target)
{
    if (target == nullptr)
        return E_POINTER;
    *target = SysAllocStringLen(text.data(), UINT(text.size()));
    // A null result is an allocation failure only if there was text to copy; for empty text a null
    // BSTR already means "".
    return *target != nullptr || text.empty() ? S_OK : E_OUTOFMEMORY;
}

} // namespace

ScriptControl::ScriptControl(ExpressionEvaluator::Clock clock) : evaluator_(std::move(clock)) {}

HRESULT ScriptControl::get_Language(BSTR* language)
{
    return PutText(language_, language);
}

HRESULT ScriptControl::put_Language(BSTR language)
{
    language_ = View(language);
    return S_OK;
}

HRESULT ScriptControl::get_AllowUI(VARIANT_BOOL* allow)
{
    if (allow == nullptr)
        return E_POINTER;
    *allow = allowUI_;
    return S_OK;
}

HRESULT ScriptControl::put_AllowUI(VARIANT_BOOL allow)
{
    allowUI_ = allow;
    return S_OK;
}

HRESULT ScriptControl::get_Timeout(LONG* milliseconds)
{
    if (milliseconds == nullptr)
        return E_POINTER;
    *milliseconds = timeout_;
    return S_OK;
}

HRESULT ScriptControl::put_Timeout(LONG milliseconds)
{
    timeout_ = milliseconds;
    return S_OK;
}

HRESULT ScriptControl::get_UseSafeSubset(VARIANT_BOOL* safe)
{
    if (safe == nullptr)
        return E_POINTER;
    *safe = useSafeSubset_;
    return S_OK;
}

HRESULT ScriptControl::put_UseSafeSubset(VARIANT_BOOL safe)
{
    useSafeSubset_ = safe;
    return S_OK;
}

HRESULT ScriptControl::AddCode(BSTR code)
{
    const std::wstring_view text = View(code);
    if (text == ScriptCode::EmptyFunction) {
        defined_ = true;
        expression_.reset();
        return S_OK;
    }
    // The length test comes first so that the subtraction below cannot wrap around, whatever the
    // two constants hold.
    if (text.size() < ScriptCode::ExpressionFunctionStart.size() + ScriptCode::ExpressionFunctionEnd.size() ||
        !text.starts_with(ScriptCode::ExpressionFunctionStart) || !text.ends_with(ScriptCode::ExpressionFunctionEnd))
        return SCRIPT_E_SYNTAX;
    const std::wstring_view expression = text.substr(ScriptCode::ExpressionFunctionStart.size(),
                                                     text.size() - ScriptCode::ExpressionFunctionStart.size() -
                                                         ScriptCode::ExpressionFunctionEnd.size());
    try {
        // Assigned only once parsing has returned, so either exception leaves both expression_ and
        // defined_ as they were.
        expression_ = ParseExpression(expression);
        defined_ = true;
        return S_OK;
    } catch (const ScriptError&) {
        return SCRIPT_E_SYNTAX; // the definition in force stays
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT ScriptControl::ExecuteStatement(BSTR statement)
{
    if (View(statement) != ScriptCode::RunStatement)
        return SCRIPT_E_SYNTAX;
    // Cleared only after the statement is accepted; a refused one keeps the earlier result and
    // error.
    error_ = {};
    result_ = {};
    if (!defined_)
        return S_OK; // an undefined name is Empty
    if (!expression_) {
        result_ = ScriptValue::String({});
        return S_OK;
    }
    // The function resumes after an error: its result stays Empty and the error is kept.
    try {
        // ToText runs inside the try as well. For 1/0 the call still returns S_OK, and Eval then
        // gives "11" for the number and "" for the result.
        result_ = ScriptValue::String(evaluator_.Evaluate(*expression_).ToText());
    } catch (const ScriptError& error) {
        error_ = error;
    } catch (const std::bad_alloc&) {
        error_ = {7, L"Out of memory"};
    }
    return S_OK;
}

HRESULT ScriptControl::Eval(BSTR expression, VARIANT* result)
{
    if (result == nullptr)
        return E_POINTER;
    // Done before the text is checked, so a refused expression leaves an empty variant.
    // VariantInit frees nothing: the caller must not pass a variant that still owns something.
    VariantInit(result);
    const std::wstring_view text = View(expression);
    std::wstring value;
    if (text == ScriptCode::ErrorDescription)
        value = error_.description;
    else if (text == ScriptCode::ErrorNumber)
        value = std::to_wstring(error_.number);
    else if (text == ScriptCode::Result)
        value = result_.ToText();
    else
        return SCRIPT_E_SYNTAX;
    BSTR bstr = nullptr;
    const HRESULT hr = PutText(value, &bstr);
    if (FAILED(hr))
        return hr;
    // Set only after the allocation succeeded; from here the caller owns the string and releases
    // it with VariantClear.
    result->vt = VT_BSTR;
    result->bstrVal = bstr;
    return S_OK;
}

} // namespace rux::script

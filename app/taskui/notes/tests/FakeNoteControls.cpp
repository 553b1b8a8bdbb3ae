/*
 * Answers the rich-text control's automation calls from the fields of FakeRichText, without any
 * real control behind them. Invoke switches on the DISPID: some calls hand a field back through
 * the result or a by-reference argument, others store their arguments in a field. The small
 * helpers above it hide the VARIANT work: the reversed argument order, BSTR ownership and the
 * result the caller may leave out.
 */
#include "app/taskui/notes/tests/FakeNoteControls.h"

namespace rux::notes::testing {

namespace {

// The positional argument `index` (0 = first); arguments come last first.
VARIANT& Arg(DISPPARAMS* params, UINT index)
{
    // IDispatch passes arguments in reverse, so with two arguments index 0 is rgvarg[1] and index
    // 1 is rgvarg[0].
    return params->rgvarg[params->cArgs - 1 - index];
}

long Long(DISPPARAMS* params, UINT index)
{
    return Arg(params, index).lVal;
}

void PutText(VARIANT& out, const std::wstring& value)
{
    // The caller's string is replaced, so the old one is freed first; it must be a valid BSTR or
    // null, not an uninitialised pointer.
    SysFreeString(*out.pbstrVal);
    *out.pbstrVal = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
}

std::wstring Text(const VARIANT& value)
{
    // A null BSTR counts as the empty string. Taking the length from the BSTR keeps embedded
    // nulls.
    return value.bstrVal ? std::wstring(value.bstrVal, SysStringLen(value.bstrVal)) : std::wstring();
}

void Set(VARIANT* result, long value)
{
    if (!result)
        return;
    VariantInit(result);
    result->vt = VT_I4;
    result->lVal = value;
}

} // namespace

HRESULT FakeRichText::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                             UINT*)
{
    switch (id) {
    case 4: return S_OK;
    case 28:
        if (flags & DISPATCH_PROPERTYPUT) {
            // A property put passes the new value as the last argument, which is rgvarg[0].
            text = Text(params->rgvarg[0]);
            return S_OK;
        }
        if (result) {
            VariantInit(result);
            result->vt = VT_BSTR;
            result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        }
        return S_OK;
    case 74: format = static_cast<int>(Long(params, 0)); return S_OK;
    case 255: Set(result, holdsText ? 1 : 0); return S_OK;
    case 172:
        // The code is recorded and success reported, but the text stays as it was.
        runs.push_back(static_cast<int>(Long(params, 0)));
        Set(result, 1);
        return S_OK;
    case 323: Set(result, 1); return S_OK;
    case 324: Set(result, 0); return S_OK;
    case 180:
        PutText(Arg(params, 0), linkText);
        PutText(Arg(params, 1), linkTarget);
        Set(result, linkTarget.empty() ? 0 : 1);
        return S_OK;
    case 402:
        *Arg(params, 0).plVal = static_cast<LONG>(selected.size());
        Set(result, selected.empty() ? 0 : 77);
        return S_OK;
    case 403: PutText(Arg(params, 0), selected); return S_OK;
    case 158: return S_OK;
    case 345: insertedLinks.emplace_back(Text(Arg(params, 0)), Text(Arg(params, 1))); return S_OK;
    case 219: Set(result, caret); return S_OK;
    case 310: caretMoves.push_back(Long(params, 0)); return S_OK;
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

} // namespace rux::notes::testing

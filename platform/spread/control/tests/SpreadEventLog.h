#pragma once
// An event sink for the tests that writes each event of the control as
// "id(arguments)" (by-reference arguments as "&") and answers some of them.

#include "platform/spread/control/tests/SpreadDispatch.h"

#include "platform/com/objects/ComObject.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/spread/control/SpreadInterfaces.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rux::spread::testing {

// Writes each event as "name(arguments)" and answers by-reference arguments as told.
class EventLog : public ComObject<ISpreadSheetEvents> {
public:
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        std::wstring entry = std::to_wstring(id) + L"(";
        for (UINT i = params->cArgs; i-- > 0;) {
            VARIANT& argument = params->rgvarg[i];
            if (argument.vt & VT_BYREF)
                entry += L"&";
            else
                entry += AsText(argument);
            if (i > 0)
                entry += L",";
        }
        log.push_back(entry + L")");
        if (id == SpreadEvent::LeaveCell && cancelLeave)
            *params->rgvarg[0].pboolVal = VARIANT_TRUE;
        if (id == SpreadEvent::BeforeEditMode && cancelEdit) {
            VariantClear(params->rgvarg[0].pvarVal);
            params->rgvarg[0].pvarVal->vt = VT_BOOL;
            params->rgvarg[0].pvarVal->boolVal = VARIANT_TRUE;
        }
        if (id == SpreadEvent::KeyDown && swallowKeys)
            *params->rgvarg[1].piVal = 0;
        if (id == SpreadEvent::CustomFunction && onCustomFunction)
            std::exchange(onCustomFunction, nullptr)();
        if (id == SpreadEvent::EditMode && params->cArgs == 4 && AsText(params->rgvarg[1]) == L"1" && onEnterEdit)
            std::exchange(onEnterEdit, nullptr)();
        if (id == SpreadEvent::EditMode && params->cArgs == 4 && AsText(params->rgvarg[1]) == L"0" && onLeaveEdit)
            std::exchange(onLeaveEdit, nullptr)();
        if (id == SpreadEvent::TextTipFetch) {
            *params->rgvarg[1].pbstrVal = SysAllocString(L"tip text");
            *params->rgvarg[0].pboolVal = VARIANT_TRUE;
        }
        return S_OK;
    }

    std::vector<std::wstring> Take()
    {
        std::vector<std::wstring> taken;
        taken.swap(log);
        return taken;
    }

    std::vector<std::wstring> log;
    bool cancelLeave = false;
    bool cancelEdit = false;
    bool swallowKeys = false;
    // Run once, at the next CustomFunction event.
    std::function<void()> onCustomFunction;
    // Run once, when the next edit begins (EditMode entering).
    std::function<void()> onEnterEdit;
    // Run once, when the next edit ends (EditMode leaving).
    std::function<void()> onLeaveEdit;
};

} // namespace rux::spread::testing

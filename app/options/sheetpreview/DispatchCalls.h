#pragma once
// Late-bound calls on a control reached by dispatch id, as the sheet preview
// and its page setup make them on the spreadsheet and the preview control.
// Failures of single calls are the callee's to report; callers that need a
// value fall back to the one they give.

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <string>
#include <vector>

namespace rux::options {

class DispatchCalls {
public:
    explicit DispatchCalls(IDispatch* target) : target_(target) {}
    IDispatch* Target() const { return target_; }

    // A property put; index holds the property's arguments before the value, in order.
    HRESULT Put(DISPID id, const CComVariant& value, std::vector<CComVariant> index = {}) const;
    HRESULT Get(DISPID id, CComVariant* value, std::vector<CComVariant> index = {}) const;
    HRESULT Call(DISPID id, std::vector<CComVariant> arguments = {}) const;
    LONG GetLong(DISPID id, LONG fallback = 0) const;
    std::wstring GetText(DISPID id) const;

private:
    CComPtr<IDispatch> target_;
};

} // namespace rux::options

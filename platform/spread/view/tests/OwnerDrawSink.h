#pragma once
// A sink of the control's events that draws owner-drawn cells as a sheet's
// owner does, for the window and printing tests.

#include "platform/spread/control/tests/SpreadDispatch.h"
#include "platform/spread/control/tests/SpreadEventLog.h"

#include "platform/gdi/objects/Gdi.h"
#include "platform/spread/control/SpreadInterfaces.h"

#include <string>
#include <vector>

namespace rux::spread::testing {

// Draws owner-drawn cells as a sheet's owner does: reads the cell through the
// control, then fills the cell's rectangle (given in twips) on the device context.
class OwnerDrawSink : public EventLog {
public:
    explicit OwnerDrawSink(IDispatch* control) : control_(control) {}

    HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override
    {
        EventLog::Invoke(id, iid, lcid, flags, params, result, exception, argError);
        if (id != SpreadEvent::DrawItem)
            return S_OK;
        // Arguments arrive last first: style, bottom, right, top, left, device context, row, column.
        std::vector<LONG> values;
        for (UINT i = params->cArgs; i-- > 0;)
            values.push_back(AsLong(params->rgvarg[i]));
        calls.push_back(values);
        Put(control_, 22, CComVariant(values[0]));
        Put(control_, 102, CComVariant(values[1]));
        texts.push_back(AsText(Get(control_, -517)));
        HDC dc = HandleFromLong<HDC>(values[2]);
        int dpi = GetDeviceCaps(dc, LOGPIXELSX);
        RECT rect{values[3] * dpi / 1440, values[4] * dpi / 1440, values[5] * dpi / 1440, values[6] * dpi / 1440};
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
        return S_OK;
    }

    std::vector<std::vector<LONG>> calls;
    std::vector<std::wstring> texts;

private:
    IDispatch* control_;
};

} // namespace rux::spread::testing

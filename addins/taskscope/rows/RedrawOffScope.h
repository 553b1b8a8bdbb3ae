#pragma once
// Holds the sheet's drawing while rows change: when drawing was on, turns it
// off with the active cell's highlight, and turns both on again when it ends.
// A nested scope finds drawing off and leaves it to the outer one.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

namespace rux::taskscope {

class RedrawOffScope {
public:
    explicit RedrawOffScope(IGrid* sheet);
    RedrawOffScope(const RedrawOffScope&) = delete;
    RedrawOffScope& operator=(const RedrawOffScope&) = delete;
    ~RedrawOffScope();

private:
    CComPtr<IGrid> sheet_;
    VARIANT_BOOL redraw_ = VARIANT_FALSE;
};

} // namespace rux::taskscope

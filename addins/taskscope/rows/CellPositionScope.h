#pragma once
// Keeps the sheet's operation cell: reads Row and Col when made and puts Col,
// then Row, back when it ends, on every path.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

namespace rux::taskscope {

class CellPositionScope {
public:
    explicit CellPositionScope(IGrid* sheet);
    CellPositionScope(const CellPositionScope&) = delete;
    CellPositionScope& operator=(const CellPositionScope&) = delete;
    ~CellPositionScope();

private:
    CComPtr<IGrid> sheet_;
    LONG col_ = 0;
    LONG row_ = 0;
};

} // namespace rux::taskscope

#pragma once
// Small helpers over the project view's sheet: guards that put the operation
// cell and the redraw state back, a task's depth, and the nearest shown row.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

namespace rux::taskscope {

// Keeps the sheet's operation cell and puts it back when it ends.
class CellPositionScope {
public:
    explicit CellPositionScope(IGrid* sheet);
    ~CellPositionScope();
    CellPositionScope(const CellPositionScope&) = delete;
    CellPositionScope& operator=(const CellPositionScope&) = delete;

private:
    CComPtr<IGrid> sheet_;
    LONG col_ = 0;
    LONG row_ = 0;
};

// Turns the sheet's redraw off while it lives, when it was on.
class RedrawOffScope {
public:
    explicit RedrawOffScope(IGrid* sheet);
    ~RedrawOffScope();
    RedrawOffScope(const RedrawOffScope&) = delete;
    RedrawOffScope& operator=(const RedrawOffScope&) = delete;

private:
    CComPtr<IGrid> sheet_;
    VARIANT_BOOL redraw_ = VARIANT_FALSE;
};

// The number of ancestors: 0 for a top-level task.
LONG TaskDepth(ITask* task);
// The nearest row above row that is not hidden, never the caption row; -1 when none.
LONG FindPrevVisibleRow(IGrid* sheet, LONG row);
bool RowIsHidden(IGrid* sheet, LONG row);

} // namespace rux::taskscope

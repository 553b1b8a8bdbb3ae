/*
 * Walks the cells of a TimelineCellSource one per call, with S_FALSE at the end. The cells are
 * fetched anew on each call, so a layout made between two calls is read from the same index on;
 * Reset goes back to the start and picks print or screen cells.
 */
#include "chart/control/timeline/TimelineCellCursors.h"

namespace rux::control {

HRESULT TimelinePeriodCursor::Next(LONG* x)
{
    if (x == nullptr)
        return E_POINTER;
    const auto& cells = PeriodSource().CellsFor(print_).periods;
    if (cursor_ >= cells.size())
        return S_FALSE;
    *x = cells[cursor_++].x;
    return S_OK;
}

HRESULT TimelinePeriodCursor::Reset(LONG printCells)
{
    cursor_ = 0;
    print_ = printCells != 0;
    return S_OK;
}

HRESULT TimelineSubperiodCursor::Next(LONG* x, LONG* value)
{
    if (x == nullptr || value == nullptr)
        return E_POINTER;
    const auto& cells = SubperiodSource().CellsFor(print_).subperiods;
    if (cursor_ >= cells.size())
        return S_FALSE;
    const SubperiodCell& cell = cells[cursor_++];
    *x = cell.x;
    switch (SubperiodSource().CurrentSubperiodType()) {
    // The hour mark is turned round, so 0 means working time for hours as it does for days.
    case stHour: *value = cell.mark != 0 ? 0 : 1; break;
    case stDay: *value = cell.mark; break;
    case stWeek: *value = cell.day; break;
    default: *value = cell.month; break;
    }
    return S_OK;
}

HRESULT TimelineSubperiodCursor::Reset(LONG printCells)
{
    cursor_ = 0;
    print_ = printCells != 0;
    return S_OK;
}

} // namespace rux::control

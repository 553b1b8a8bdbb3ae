#pragma once
// The value cells of a task row through the add-in's value formatting, with the
// options and pictures of the shared state.

#include "addins/taskscope/sheet/SheetContext.h"

namespace rux::taskscope {

// At sheet set-up: the pictures, unit names and view options are read again.
void PrepareRowValues(SheetContext& context);
CComBSTR DurationText(SheetContext& context, ITask* task);
// The Duration text of a duration in days shown in the unit.
CComBSTR DurationTextOf(SheetContext& context, double duration, RuxDurationUnit unit);
// Reads the hours per duration unit once for every DurationText until it ends; one opened inside another
// uses the outer one's.
class DurationHoursScope {
public:
    explicit DurationHoursScope(SheetContext& context);
    DurationHoursScope(const DurationHoursScope&) = delete;
    DurationHoursScope& operator=(const DurationHoursScope&) = delete;
    ~DurationHoursScope();

private:
    SheetContext& context_;
    bool outer_;
};
HRESULT SetNoteCell(SheetContext& context, ITask* task, LONG row);
HRESULT SetAttachmentCell(SheetContext& context, ITask* task, LONG row);

} // namespace rux::taskscope

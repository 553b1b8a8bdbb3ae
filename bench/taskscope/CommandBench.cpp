// The project view's commands on a filled sheet of N rows: one pointer move of
// a row drag, a row dropped onto another with the refill that follows, the
// export's picture swap both ways, and input from list on a name cell.

#include "addins/taskscope/commands/DraggedTaskMove.h"
#include "addins/taskscope/commands/ExportPreparation.h"
#include "addins/taskscope/commands/InputFromList.h"
#include "addins/taskscope/commands/RowDrag.h"
#include "addins/taskscope/sheet/RowEvents.h"
#include "addins/taskscope/sheet/SheetColumns.h"
#include "addins/taskscope/sheet/SheetContext.h"
#include "bench/support/BenchTiming.h"
#include "platform/win/messages/InputState.h"
#include "platform/win/messages/VirtualKeys.h"

namespace ts = rux::taskscope;

namespace {

// The pixel row inside a row's body, 96 pixels per inch.
LONG BodyOf(IGrid* sheet, LONG row)
{
    LONG x = 0, y = 0, width = 0, height = 0;
    sheet->GetCellPos(1, row, &x, &y, &width, &height);
    return (y + height) * 96 / 1440 - 2;
}

} // namespace

void RunCommandSteps(ts::SheetContext& context, long size)
{
    IGrid* sheet = context.sheet;
    rux::win::InputState::Instance().SetKeyDown(VK_CONTROL, true);
    ts::RowDrag drag(context);
    CheckResult(drag.MouseDown(40, BodyOf(sheet, 2)), "MouseDown");
    const LONG rows[2] = {BodyOf(sheet, 6), BodyOf(sheet, 12)};
    drag.MouseMove(40, rows[1]);
    PrintStep("drag_hit", size, MedianMilliseconds(21, [&](int round) { drag.MouseMove(40, rows[round % 2]); }), 3);
    rux::win::InputState::Instance().SetKeyDown(VK_CONTROL, false);
    drag.MouseMove(40, rows[0]);

    // Row 3 onto row 8 (both top-level or both inside the first group), then the refill of the move.
    TimeStep("drop_move", size, 1, [&] {
        LONG id = 0;
        context.rows.TaskAt(3)->get_ID(&id);
        ts::MoveDraggedTask(context.tree, context.rows, 3, 8, true);
        ts::OnTaskMove(context, id);
    });

    TimeStep("export_prepare", size, 1, [&] {
        CheckResult(ts::PrepareExport(context, VARIANT_TRUE), "Export before");
        CheckResult(ts::PrepareExport(context, VARIANT_FALSE), "Export after");
    });

    sheet->SetActiveCell(ts::ColumnOf(sheet, L"Task Name"), context.rows.Count() / 2);
    TimeStep("list_task_names", size, 1, [&] { CheckResult(ts::InputFromList(context), "InputFromList"); });
}

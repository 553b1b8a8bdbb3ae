/*
 * Pictures the Excel import dialog on a workbook fixed at build time, then the cell type dialog.
 * The first one's scope ends before the second is made, so they never exist together.
 */
#include "tools/shellshots/ExcelShots.h"
#include "tools/pictures/Pictures.h"

#include "app/options/excelimport/ImportTasksFromExcelDialog.h"
#include "app/options/projectgrid/CellTypeDialog.h"

bool SaveExcelShots(IGanttChartControl& chart, QWidget& owner, const QDir& folder)
{
    // Stays false when the import dialog cannot be created; the cell type picture is still
    // attempted.
    bool ok = false;
    {
        rux::excelimport::ImportTasksFromExcelDialog import(RUX_EXCEL_WORKBOOK, &chart);
        if (import.Create(&owner)) {
            import.Window()->resize(760, 420);
            import.LeaveCell(1, 9); // the user moved to the column of predecessors
            Settle();
            ok = Save(import.Window()->grab(), folder, "excel-task-import.png");
            import.DestroyWindow();
        }
    }
    rux::projectgrid::CellTypeDialog cellType;
    cellType.cellType = 0;
    cellType.dateFormat = 1;
    if (!cellType.Create(&owner))
        return false;
    Settle();
    ok = Save(cellType.Window()->grab(), folder, "cell-type.png") && ok;
    cellType.DestroyWindow();
    return ok;
}

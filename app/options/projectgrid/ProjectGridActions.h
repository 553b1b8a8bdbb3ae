#pragma once
// The bodies of the sheet commands of the formatting bar and of the sheets'
// context menu, and of the two Excel imports of the File menu. Every body
// reads the sheet state afresh from the chart control: its active sheet, its
// sheet collection's helpers, or the document's spreadsheet itself. Bodies
// answer S_OK, or S_FALSE when the chart control gives no spreadsheet; update
// bodies fill the enabled flag and the check state.

#include "app/options/sheethost/SpreadsheetCalls.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <functional>
#include <string>

namespace rux::projectgrid {

class ProjectGridActions {
public:
    // chart gives the document's chart control, or null while there is none.
    explicit ProjectGridActions(std::function<IGanttChartControl*()> chart);

    // What "Parameters" opens: the document parameters sheet, set by the program.
    void SetParametersCommand(std::function<HRESULT()> open) { parameters_ = std::move(open); }

    // Helpers the program's other update rules use.
    VARIANT_BOOL IsActiveSheetEditable();
    VARIANT_BOOL IsFormattingBarEnabled();
    static void SelectGridBlock(IGrid* grid);
    static void SelectActiveCell(IGrid* grid);

    // File > Import: a workbook chosen in an open-file dialog, then the dialog of the import.
    HRESULT OnFileImportFromExcel();
    HRESULT OnFileImportTasksFromExcel();
    HRESULT UpdateImportFromExcel(VARIANT_BOOL* enabled, RuxCheckState* check);

    // Columns 1 to 10 of the project sheet; the chart library keeps no such state, so these change nothing.
    HRESULT ToggleColumn(LONG column);
    HRESULT UpdateColumn(LONG column, VARIANT_BOOL* enabled, RuxCheckState* check);
    // Where the cursor goes after Enter: right (true) or down.
    HRESULT ToggleDirection(bool right);
    HRESULT UpdateDirection(bool right, VARIANT_BOOL* enabled, RuxCheckState* check);

    HRESULT OnProjectGridClear();
    HRESULT UpdateWhenEditable(VARIANT_BOOL* enabled, RuxCheckState* check);
    // Bold, italic or underline by the active cell's state, for the whole selected block.
    HRESULT ToggleFont(RuxFormatBarControlType font);
    HRESULT UpdateFont(RuxFormatBarControlType font, VARIANT_BOOL* enabled, RuxCheckState* check);
    // Alignment 0 left, 2 centre, 1 right, for every cell of the block but pictures.
    HRESULT Align(LONG alignment);
    HRESULT UpdateAlign(LONG alignment, VARIANT_BOOL* enabled, RuxCheckState* check);
    HRESULT OnProjectGridInputFromList();
    HRESULT UpdateInputFromList(VARIANT_BOOL* enabled, RuxCheckState* check);
    HRESULT OnProjectGridPasteLink();
    HRESULT OnProjectGridEditNames();
    HRESULT OnProjectGridParameters();
    HRESULT OnProjectGridCellType();
    HRESULT OnProjectGridAddRow();
    HRESULT OnProjectGridDeleteRow();
    // Whole rows or whole columns selected, on an editable sheet.
    HRESULT UpdateRowOrColumn(VARIANT_BOOL* enabled, RuxCheckState* check);
    HRESULT UpdateAlways(VARIANT_BOOL* enabled, RuxCheckState* check);

private:
    CComPtr<IGrid> ActiveGrid();
    CComPtr<IGanttChartGrid> ChartGrid();
    sheethost::SpreadsheetCalls DocumentSheet();
    // A question with Yes and No, No the default.
    static bool AskYes(const std::wstring& text);
    std::wstring AskForWorkbook();

    std::function<IGanttChartControl*()> chart_;
    std::function<HRESULT()> parameters_;
};

} // namespace rux::projectgrid

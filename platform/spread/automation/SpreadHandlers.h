/*
 * Gives the dispatch handlers one common signature, so a table row can pair a member with any of
 * them; only SetCellText and SaveWorkbookBytes differ, being helpers with arguments of their own.
 * A handler gets the control, the call with its arguments and result, and the table row it was
 * reached through. Where several rows share a handler, it tells them apart by the row's id or
 * reads the row's detail, whose meaning is the handler's own. Results go back through the call and
 * failures as the HRESULT. Handlers such as SheetName and LineSize act on the working sheet, so a
 * caller selects that through WorkingSheet first.
 */
#pragma once
// The handlers of the control's dispatch table (DispatchTable.cpp), each in
// the file of its area beside it: cells, structure, formulas, sheets, the
// sheet window, printing, files and transfer (CellAutomation.cpp and so on).

#include "platform/spread/automation/DispatchTable.h"
#include "platform/spread/workbook/CellStyle.h"

#include <span>

namespace rux::spread::members {

// How a shared handler reads and answers a style setting: the detail of its table row.
enum ValueKind { Long = 0, Short = 1, Flag = 2, Text = 3, Real = 4, Float = 5 };

// Packs two values into one table detail: the field in the low eight bits and the kind above them.
// Field 5 read as a Flag, kind 2, gives 5 | 512 = 517; masking with 0xFF returns the 5 and
// shifting right by eight the 2. A field number above 255 would run into the kind.
constexpr int StyleDetail(StyleField field, ValueKind kind)
{
    return static_cast<int>(field) | (kind << 8);
}

// Takes the top left cell and the size in columns and rows, not a second corner. The answer is
// FALSE when the span does not fit the sheet or meets an existing one.
HRESULT AddCellSpan(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT AddCustomFunction(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT Addressing(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT AutoCalc(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT BlockMode(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT BlockText(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT CellFormula(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT CellFromPoint(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT CellNote(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT CellPicture(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT CellPosition(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT CellText(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT CellValueText(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
// Has no arguments: the block is the one addressed beforehand through the control's state, whereas
// ClearRange is given its corners.
HRESULT ClearAddressedBlock(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT ClearRange(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT ClientArea(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
// Answers with a column number from 1 up, or -1 when no column carries the id.
HRESULT ColumnFromId(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT ComboSelection(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT CopyBlock(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT CreateSheetWindow(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT CustomFunctionLongArgument(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT CustomFunctionResult(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT EditMode(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT EditingFlags(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT ExcelBookImport(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT ExcelSheetImport(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT ExcelSheetList(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT ExportExcel(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT ExportHtmlBook(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT GetNumber(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
// Only block number 0 exists; its corners come back through four by-reference arguments.
HRESULT GetSelection(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT GetText(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT HoldsForeignWorkbook(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT IsExcelFile(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
// Works on the addressed columns or rows, whereas LineSize takes its column or row as an argument.
HRESULT LineFlag(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT LineSize(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT LoadResourcePicture(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT LoadWorkbook(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT PasteBlock(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT PrintFlag(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT PrintNumber(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT PrintPageCount(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT PrintSheet(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
// Sets where PrintSheet sends its output, so it has to be called before it. A print file takes
// precedence over a printer name.
HRESULT PrintDestination(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT PrintText(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT Protect(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT ReCalc(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT ReCalcCell(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT Refresh(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
// The cell passed must be the top left one of the span; another cell inside it removes nothing.
HRESULT RemoveCellSpan(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT ResetSheet(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
// Also resets the control's state, so a host has to choose its working sheet and address its cells
// again afterwards.
HRESULT ResetWorkbook(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT RowHeaderCols(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT RowsAndColumns(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT SaveWorkbook(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT SetActiveCell(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT SetCellBorder(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT SetCustomName(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT SetNumber(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT SetSelection(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT SetText(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
// What SetText does with a text once its cell is known: into the cell of the sheet at that index (the
// working sheet for SetText itself), or the failure.
HRESULT SetCellText(SpreadControl& control, int sheet, LONG col, LONG row, const wchar_t* text);
// What SaveFile writes, as the bytes of a BSTR of that byte length; the sheets at the indexes in
// withoutContent as their frames only (WorkbookFile::Save).
HRESULT SaveWorkbookBytes(SpreadControl& control, std::span<const int> withoutContent, BSTR* bytes);
HRESULT SheetCount(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
// Sheet numbers count from 1, and a refused change is reported as FALSE and not as an error.
HRESULT SheetMethods(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT SheetName(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT SheetSize(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT ShownSheet(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT StoredMethod(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
// Shares one map of values with StoredMethod, keyed by dispatch id, so an id should belong to only
// one of the two.
HRESULT StoredSetting(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT StyleSetting(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT TwipsToSize(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT ViewPosition(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
HRESULT WindowHandle(SpreadControl& control, SpreadCall& call, const SpreadMember& member);
// The choice stays in force for later calls until it is changed, the workbook is reset or the
// sheet count falls below it.
HRESULT WorkingSheet(SpreadControl& control, SpreadCall& call, const SpreadMember& member);

} // namespace rux::spread::members

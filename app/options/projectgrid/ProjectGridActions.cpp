/*
 * Carries out the sheet commands and answers their enabled and checked queries, along two routes
 * into the same document. Font, clear and direction commands use the chart's grid interfaces,
 * while alignment, cell type and row or column commands drive the spreadsheet control directly.
 * Both routes are stateful: a cell or block is addressed first and the next property read or write
 * applies to it, so the order of calls matters. Direct work on the spreadsheet runs inside a scope
 * that aims it at the shown sheet and afterwards puts the earlier target back.
 */
#include "app/options/projectgrid/ProjectGridActions.h"

#include "app/options/excelimport/ImportExcelSheetDialog.h"
#include "app/options/excelimport/ImportTasksFromExcelDialog.h"
#include "app/options/projectgrid/CellTypeDialog.h"
#include "app/options/projectgrid/NamedReferencesDialog.h"

#include "common/settings/Translator.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/services/DialogServices.h"

#include <vector>

using rux::common::Translator;

namespace rux::projectgrid {

namespace spread = sheethost::spread;

namespace {

std::wstring Tr(std::wstring_view key)
{
    return Translator::Translate(key);
}

// An update query may pass null for an output it does not want; the write is then skipped.
// SetCheck does the same for the check state.
void SetFlag(VARIANT_BOOL* flag, bool value)
{
    if (flag != nullptr)
        *flag = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void SetCheck(RuxCheckState* check, bool value)
{
    if (check != nullptr)
        *check = value ? csChecked : csUnchecked;
}

// The document's spreadsheet addresses its shown sheet while a command works on it.
class ShownSheetScope {
public:
    // Members are initialised before the body runs, so the earlier target is saved before the
    // sheet is aimed elsewhere. Only a reference to the calls object is kept, so that object must
    // outlive the scope; the commands declare it first.
    explicit ShownSheetScope(const sheethost::SpreadsheetCalls& sheet)
        : sheet_(sheet), previous_(sheet.Get(spread::Sheet))
    {
        sheet_.Put(spread::Sheet, sheet_.Get(spread::ActiveSheet));
    }
    ~ShownSheetScope()
    {
        // An empty variant holds no earlier target, so there is nothing to write back.
        if (previous_.vt != VT_EMPTY)
            sheet_.Put(spread::Sheet, previous_);
    }
    // A copy would put the earlier target back a second time, possibly while the command is still
    // working on the shown sheet.
    ShownSheetScope(const ShownSheetScope&) = delete;
    ShownSheetScope& operator=(const ShownSheetScope&) = delete;

private:
    const sheethost::SpreadsheetCalls& sheet_;
    CComVariant previous_;
};

// Inclusive corners of the selection as the control reports them. A row of -1 means whole columns
// are selected, a col of -1 whole rows, and -1 in both the whole sheet.
struct SelectedBlock {
    LONG col = 0;
    LONG col2 = 0;
    LONG row = 0;
    LONG row2 = 0;
};

// The result is filled by position, so the four reads must keep the order of the fields. All are
// LONG, and a swapped pair would still compile.
SelectedBlock ReadBlock(const sheethost::SpreadsheetCalls& sheet)
{
    return {sheet.GetLong(spread::SelBlockCol), sheet.GetLong(spread::SelBlockCol2), sheet.GetLong(spread::SelBlockRow),
            sheet.GetLong(spread::SelBlockRow2)};
}

// Codes other than italic and underline fall through to bold. WriteFont has the same default, so a
// toggle reads and writes the same attribute.
HRESULT ReadFont(IGrid* grid, RuxFormatBarControlType font, VARIANT_BOOL* value)
{
    switch (font) {
    case FontItalicCtrl: return grid->get_FontItalic(value);
    case FontUnderlineCtrl: return grid->get_FontUnderline(value);
    default: return grid->get_FontBold(value);
    }
}

HRESULT WriteFont(IGrid* grid, RuxFormatBarControlType font, VARIANT_BOOL value)
{
    switch (font) {
    case FontItalicCtrl: return grid->put_FontItalic(value);
    case FontUnderlineCtrl: return grid->put_FontUnderline(value);
    default: return grid->put_FontBold(value);
    }
}

// Turns the sheet's alignment number into the format bar code the chart is notified with: 2 gives
// centre, 1 right, and 0 or another number left.
RuxFormatBarControlType AlignmentCode(LONG alignment)
{
    return alignment == 2 ? HACenterCtrl : alignment == 1 ? HARightCtrl : HALeftCtrl;
}

} // namespace

// The function is stored, not its result, so each command asks again for the current chart. The
// pointer it returns is borrowed: nothing here releases it.
ProjectGridActions::ProjectGridActions(std::function<IGanttChartControl*()> chart) : chart_(std::move(chart)) {}

// Gives null when there is no chart, no sheet collection or no active sheet; callers test the
// result before using it.
CComPtr<IGrid> ProjectGridActions::ActiveGrid()
{
    CComPtr<IGrid> grid;
    IGanttChartControl* chart = chart_ ? chart_() : nullptr;
    CComPtr<IGrids> grids;
    if (chart && SUCCEEDED(chart->get_Grids(&grids)) && grids)
        grids->get_ActiveGrid(&grid);
    return grid;
}

CComPtr<IGanttChartGrid> ProjectGridActions::ChartGrid()
{
    CComPtr<IGanttChartGrid> grid;
    if (IGanttChartControl* chart = chart_ ? chart_() : nullptr)
        chart->get_GanttChartGrid(&grid);
    return grid;
}

// Without a chart the result wraps a null dispatch pointer, so callers test the returned object
// before they use it.
sheethost::SpreadsheetCalls ProjectGridActions::DocumentSheet()
{
    CComPtr<IDispatch> control;
    if (IGanttChartControl* chart = chart_ ? chart_() : nullptr)
        chart->GetSpreadSheetControl(&control);
    return sheethost::SpreadsheetCalls(control);
}

VARIANT_BOOL ProjectGridActions::IsActiveSheetEditable()
{
    VARIANT_BOOL editable = VARIANT_FALSE;
    // A failed call resets the value, whatever it may have written first. No grid and no answer
    // both count as not editable.
    if (CComPtr<IGrid> grid = ActiveGrid(); grid && FAILED(grid->get_EnableEdit(&editable)))
        editable = VARIANT_FALSE;
    return editable;
}

VARIANT_BOOL ProjectGridActions::IsFormattingBarEnabled()
{
    VARIANT_BOOL enabled = VARIANT_FALSE;
    if (CComPtr<IGrid> grid = ActiveGrid(); grid && FAILED(grid->get_EnableFormatingBar(&enabled)))
        enabled = VARIANT_FALSE;
    return enabled;
}

// Makes the user's selection the target of the next property write. Block mode stays on when this
// returns, so the caller has to turn it off, as ToggleFont does.
void ProjectGridActions::SelectGridBlock(IGrid* grid)
{
    LONG col = 0;
    LONG col2 = 0;
    LONG row = 0;
    LONG row2 = 0;
    grid->get_SelBlockCol(&col);
    grid->get_SelBlockCol2(&col2);
    grid->get_SelBlockRow(&row);
    grid->get_SelBlockRow2(&row2);
    grid->put_Col(col);
    grid->put_Row(row);
    grid->put_Col2(col2);
    grid->put_Row2(row2);
    grid->put_BlockMode(VARIANT_TRUE);
}

// Sets only Col and Row, not the block's far corner or block mode, so it is meant for reading one
// cell.
void ProjectGridActions::SelectActiveCell(IGrid* grid)
{
    LONG col = 0;
    LONG row = 0;
    grid->get_ActiveCol(&col);
    grid->get_ActiveRow(&row);
    grid->put_Col(col);
    grid->put_Row(row);
}

// Returns an empty string both on cancel and on failure, which the import commands take as nothing
// to do.
std::wstring ProjectGridActions::AskForWorkbook()
{
    // The translated filter separates its parts with bars, where the Windows dialog wants null
    // characters: "Books|*.xls" becomes Books, null, *.xls.
    std::wstring pairs = Tr(L"sExcelImportFilter");
    for (wchar_t& c : pairs) {
        if (c == L'|')
            c = L'\0';
    }
    // The filter list must end in two nulls: this one, and the terminator that c_str supplies.
    pairs.push_back(L'\0');
    // The leading null means no file name is proposed. A path that does not fit into the 4096
    // characters makes the call fail, which looks like a cancel to the callers.
    std::vector<wchar_t> file(4096, L'\0');
    OPENFILENAMEW request;
    request.lpstrFilter = pairs.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = file.data();
    request.nMaxFile = static_cast<DWORD>(file.size());
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    return GetOpenFileNameW(&request) ? std::wstring(file.data()) : std::wstring();
}

HRESULT ProjectGridActions::OnFileImportFromExcel()
{
    const std::wstring path = AskForWorkbook();
    if (path.empty())
        return S_OK;
    excelimport::ImportExcelSheetDialog dialog(path, chart_ ? chart_() : nullptr);
    dialog.DoModal();
    return S_OK;
}

HRESULT ProjectGridActions::OnFileImportTasksFromExcel()
{
    const std::wstring path = AskForWorkbook();
    if (path.empty())
        return S_OK;
    excelimport::ImportTasksFromExcelDialog dialog(path, chart_ ? chart_() : nullptr);
    dialog.DoModal();
    return S_OK;
}

HRESULT ProjectGridActions::UpdateImportFromExcel(VARIANT_BOOL* enabled, RuxCheckState*)
{
    SetFlag(enabled, IsActiveSheetEditable() == VARIANT_TRUE);
    return S_OK;
}

HRESULT ProjectGridActions::ToggleColumn(LONG column)
{
    CComPtr<IGanttChartGrid> grid = ChartGrid();
    if (!grid)
        return S_OK;
    // Starts as hidden, so if the read leaves it untouched the call after it asks for the column
    // to be shown.
    VARIANT_BOOL visible = VARIANT_FALSE;
    grid->get_ProjectGridVisibleColumn(column, &visible);
    grid->put_ProjectGridVisibleColumn(column, visible == VARIANT_TRUE ? VARIANT_FALSE : VARIANT_TRUE);
    return S_OK;
}

// The command counts as enabled even without a grid; the check is then cleared.
HRESULT ProjectGridActions::UpdateColumn(LONG column, VARIANT_BOOL* enabled, RuxCheckState* check)
{
    SetFlag(enabled, true);
    VARIANT_BOOL visible = VARIANT_FALSE;
    if (CComPtr<IGanttChartGrid> grid = ChartGrid())
        grid->get_ProjectGridVisibleColumn(column, &visible);
    SetCheck(check, visible == VARIANT_TRUE);
    return S_OK;
}

// Right and down are two separate flags, and flipping one does not touch the other here. The
// result of the put is handed back to the caller.
HRESULT ProjectGridActions::ToggleDirection(bool right)
{
    CComPtr<IGanttChartGrid> grid = ChartGrid();
    if (!grid)
        return S_OK;
    VARIANT_BOOL current = VARIANT_FALSE;
    if (right) {
        grid->get_AlwaysRight(&current);
        return grid->put_AlwaysRight(current == VARIANT_TRUE ? VARIANT_FALSE : VARIANT_TRUE);
    }
    grid->get_AlwaysDown(&current);
    return grid->put_AlwaysDown(current == VARIANT_TRUE ? VARIANT_FALSE : VARIANT_TRUE);
}

HRESULT ProjectGridActions::UpdateDirection(bool right, VARIANT_BOOL* enabled, RuxCheckState* check)
{
    // Without a chart both outputs keep the values the caller gave them.
    IGanttChartControl* chart = chart_ ? chart_() : nullptr;
    if (!chart)
        return S_OK;
    // The tasks view is not among the views that enable the command, so a failed read leaves it
    // disabled.
    RuxGanttChartView view = gcTasksView;
    chart->get_CurrentView(&view);
    SetFlag(enabled, view == gcResourcesView || view == gcFieldNamesView || view == gcTaskscope);
    VARIANT_BOOL current = VARIANT_FALSE;
    if (CComPtr<IGanttChartGrid> grid = ChartGrid())
        right ? grid->get_AlwaysRight(&current) : grid->get_AlwaysDown(&current);
    SetCheck(check, current == VARIANT_TRUE);
    return S_OK;
}

HRESULT ProjectGridActions::OnProjectGridClear()
{
    CComPtr<IGrid> grid = ActiveGrid();
    VARIANT_BOOL editable = VARIANT_FALSE;
    if (!grid || FAILED(grid->get_EnableEdit(&editable)) || editable != VARIANT_TRUE)
        return S_OK;
    LONG col = 0;
    LONG col2 = 0;
    LONG row = 0;
    LONG row2 = 0;
    grid->get_SelBlockCol(&col);
    grid->get_SelBlockRow(&row);
    grid->get_SelBlockCol2(&col2);
    grid->get_SelBlockRow2(&row2);
    // The corners go in as column and row pairs, not in the column, column, row, row order that
    // ReadBlock uses.
    return grid->ClearRange(col, row, col2, row2, VARIANT_FALSE);
}

HRESULT ProjectGridActions::UpdateWhenEditable(VARIANT_BOOL* enabled, RuxCheckState*)
{
    SetFlag(enabled, IsActiveSheetEditable() == VARIANT_TRUE);
    return S_OK;
}

HRESULT ProjectGridActions::UpdateAlways(VARIANT_BOOL* enabled, RuxCheckState*)
{
    SetFlag(enabled, true);
    return S_OK;
}

// The active cell decides for the whole block: if it is bold among plain cells, the entire block
// becomes plain, rather than each cell being flipped.
HRESULT ProjectGridActions::ToggleFont(RuxFormatBarControlType font)
{
    CComPtr<IGrid> grid = ActiveGrid();
    if (!grid)
        return S_OK;
    SelectActiveCell(grid);
    VARIANT_BOOL value = VARIANT_FALSE;
    ReadFont(grid, font, &value);
    // The state had to be read before this, because from here on the address is the block and no
    // longer the active cell.
    SelectGridBlock(grid);
    WriteFont(grid, font, value == VARIANT_TRUE ? VARIANT_FALSE : VARIANT_TRUE);
    // Left on, block mode would make later property writes hit the whole block instead of one
    // cell.
    grid->put_BlockMode(VARIANT_FALSE);
    if (IGanttChartControl* chart = chart_ ? chart_() : nullptr)
        chart->CellFormatChanged(font);
    return S_OK;
}

// Moves the grid's Col and Row to the active cell and does not put them back, so code that depends
// on an address must set it again after an update query. Without a grid the outputs stay
// untouched.
HRESULT ProjectGridActions::UpdateFont(RuxFormatBarControlType font, VARIANT_BOOL* enabled, RuxCheckState* check)
{
    CComPtr<IGrid> grid = ActiveGrid();
    if (!grid)
        return S_OK;
    SetFlag(enabled, IsFormattingBarEnabled() == VARIANT_TRUE);
    SelectActiveCell(grid);
    VARIANT_BOOL value = VARIANT_FALSE;
    ReadFont(grid, font, &value);
    SetCheck(check, value == VARIANT_TRUE);
    return S_OK;
}

// Goes cell by cell rather than in block mode because picture cells inside the block have to be
// left out. The first failed call ends both loops, yet the chart is still notified and the answer
// is S_OK.
HRESULT ProjectGridActions::Align(LONG alignment)
{
    const sheethost::SpreadsheetCalls sheet = DocumentSheet();
    if (!sheet)
        return S_FALSE;
    {
        // The enclosing braces end this scope before the chart is notified, so the sheet's earlier
        // target is back by then.
        ShownSheetScope shown(sheet);
        const SelectedBlock block = ReadBlock(sheet);
        bool failed = false;
        for (LONG row = block.row; row <= block.row2 && !failed; ++row) {
            failed = FAILED(sheet.Put(spread::Row, int(row)));
            for (LONG col = block.col; col <= block.col2 && !failed; ++col) {
                failed = FAILED(sheet.Put(spread::Col, int(col)));
                CComVariant type;
                if (!failed)
                    failed = FAILED(sheet.Invoke(spread::CellType, DISPATCH_PROPERTYGET, {}, &type));
                // A picture cell is passed over without setting failed, so the loop goes on to the
                // next cell.
                if (!failed && sheethost::SpreadsheetCalls::AsLong(type) != spread::PictureCell)
                    failed = FAILED(sheet.Put(spread::TypeHAlign, int(alignment)));
            }
        }
    }
    if (IGanttChartControl* chart = chart_ ? chart_() : nullptr)
        chart->CellFormatChanged(AlignmentCode(alignment));
    return S_OK;
}

HRESULT ProjectGridActions::UpdateAlign(LONG alignment, VARIANT_BOOL* enabled, RuxCheckState* check)
{
    SetFlag(enabled, IsFormattingBarEnabled() == VARIANT_TRUE);
    const sheethost::SpreadsheetCalls sheet = DocumentSheet();
    if (!sheet)
        return S_OK;
    ShownSheetScope shown(sheet);
    // The alignment read below applies to the addressed cell. The active column and row are those
    // of the shown sheet, since the scope is already in place.
    sheet.Address(sheet.GetLong(spread::ActiveCol), sheet.GetLong(spread::ActiveRow));
    SetCheck(check, sheet.GetLong(spread::TypeHAlign) == alignment);
    return S_OK;
}

HRESULT ProjectGridActions::OnProjectGridInputFromList()
{
    CComPtr<IGanttChartGrid> grid = ChartGrid();
    return grid ? grid->SetInputFromList() : S_OK;
}

HRESULT ProjectGridActions::UpdateInputFromList(VARIANT_BOOL* enabled, RuxCheckState*)
{
    // Stays false when there is no grid, which disables the command.
    VARIANT_BOOL can = VARIANT_FALSE;
    if (CComPtr<IGanttChartGrid> grid = ChartGrid())
        grid->CanSetInputFromList(&can);
    SetFlag(enabled, can == VARIANT_TRUE);
    return S_OK;
}

HRESULT ProjectGridActions::OnProjectGridPasteLink()
{
    if (CComPtr<IGanttChartGrid> grid = ChartGrid())
        grid->PasteLink();
    return S_OK;
}

HRESULT ProjectGridActions::OnProjectGridEditNames()
{
    IGanttChartControl* chart = chart_ ? chart_() : nullptr;
    CComPtr<ICustomNamesMap> names;
    // The names map is a further interface of the chart control itself. The smart pointer takes
    // over the reference that QueryInterface adds.
    if (!chart || FAILED(chart->QueryInterface(ICustomNamesMap::iid, reinterpret_cast<void**>(&names))) || !names)
        return E_FAIL;
    CComPtr<IGanttChartGrid> grid = ChartGrid();
    CComBSTR selection;
    if (grid)
        grid->GetStrCellsPointer(&selection);
    NamedReferencesDialog dialog(names, selection ? std::wstring(selection) : std::wstring());
    dialog.DoModal();
    // Runs after Cancel as well as OK, because the dialog's answer is not looked at.
    if (grid)
        grid->RefreshCustomFunctions();
    return S_OK;
}

HRESULT ProjectGridActions::OnProjectGridParameters()
{
    // Calling an empty std::function would throw, so a command that was never set answers S_OK.
    return parameters_ ? parameters_() : S_OK;
}

HRESULT ProjectGridActions::OnProjectGridCellType()
{
    const sheethost::SpreadsheetCalls sheet = DocumentSheet();
    if (!sheet)
        return S_FALSE;
    CellTypeDialog dialog;
    // This type is offered when there is no active grid or its cell type cannot be read.
    LONG type = 1;
    if (CComPtr<IGrid> grid = ActiveGrid()) {
        SelectActiveCell(grid);
        CellTypeConstants read = CellTypeEdit;
        if (SUCCEEDED(grid->get_CellType(&read)))
            type = read;
    }
    dialog.cellType = type;
    {
        // This scope closes before the dialog opens, so the sheet is not left aimed elsewhere
        // while the user decides. A second scope is opened after OK.
        ShownSheetScope shown(sheet);
        sheet.Address(sheet.GetLong(spread::ActiveCol), sheet.GetLong(spread::ActiveRow));
        if (type == spread::NumberCell)
            dialog.decimalPlaces = sheet.GetLong(spread::TypeNumberDecPlaces);
        if (type == spread::DateCell) {
            const LONG format = sheet.GetLong(spread::TypeDateFormat);
            // The dialog uses 0 for the control's default date format and takes other numbers
            // unchanged; the write after OK reverses this.
            dialog.dateFormat = format == spread::DefaultDateFormat ? 0 : format;
        }
    }
    if (dialog.DoModal() != IDOK)
        return S_OK;
    ShownSheetScope shown(sheet);
    // The dialog showed the active cell's settings, but the choice goes to the whole selected
    // block.
    const SelectedBlock block = ReadBlock(sheet);
    sheet.Put(spread::BlockMode, true);
    sheet.Put(spread::Col, int(block.col));
    sheet.Put(spread::Row, int(block.row));
    sheet.Put(spread::Col2, int(block.col2));
    sheet.Put(spread::Row2, int(block.row2));
    // The type is set before its options, since decimal places and date format belong to number
    // and date cells.
    sheet.Put(spread::CellType, int(dialog.cellType));
    if (dialog.cellType == spread::NumberCell)
        sheet.Put(spread::TypeNumberDecPlaces, short(dialog.decimalPlaces));
    if (dialog.cellType == spread::DateCell)
        sheet.Put(spread::TypeDateFormat, int(dialog.dateFormat == 0 ? spread::DefaultDateFormat : dialog.dateFormat));
    // Block mode goes off before the recalculation and before the scope ends, so later calls
    // address single cells again.
    sheet.Put(spread::BlockMode, false);
    sheet.Call(spread::ReCalc);
    return S_OK;
}

HRESULT ProjectGridActions::OnProjectGridAddRow()
{
    const sheethost::SpreadsheetCalls sheet = DocumentSheet();
    if (!sheet)
        return S_FALSE;
    ShownSheetScope shown(sheet);
    // The control always reports an active cell, so the selection says which:
    // whole columns insert a column, whole rows a row.
    const SelectedBlock block = ReadBlock(sheet);
    // With columns 3 to 4 selected, block.row is -1 and block.col is 3, so only col is set and a
    // single column is inserted at the active one, however many are selected. An ordinary cell
    // block leaves both at -1 and inserts nothing.
    const LONG col = block.row == -1 ? sheet.GetLong(spread::ActiveCol) : -1;
    const LONG row = block.col == -1 ? sheet.GetLong(spread::ActiveRow) : -1;
    if (col != -1)
        sheet.Call(spread::InsertCols, {int(col), 1});
    if (row != -1)
        sheet.Call(spread::InsertRows, {int(row), 1});
    return S_OK;
}

HRESULT ProjectGridActions::OnProjectGridDeleteRow()
{
    // The question comes before the selection is read, so answering No touches nothing.
    if (!AskYes(Tr(L"sDeleteRows")))
        return S_OK;
    const sheethost::SpreadsheetCalls sheet = DocumentSheet();
    if (!sheet)
        return S_FALSE;
    ShownSheetScope shown(sheet);
    const SelectedBlock block = ReadBlock(sheet);
    // Only whole columns or whole rows, never the whole sheet.
    if (block.row == -1 && block.col != -1)
        sheet.Call(spread::DeleteCols, {int(block.col), int(block.col2 - block.col + 1)});
    // Both corners are included, hence the added 1: rows 4 to 6 give a start of 4 and a count of
    // 3.
    if (block.col == -1 && block.row != -1)
        sheet.Call(spread::DeleteRows, {int(block.row), int(block.row2 - block.row + 1)});
    return S_OK;
}

HRESULT ProjectGridActions::UpdateRowOrColumn(VARIANT_BOOL* enabled, RuxCheckState*)
{
    // On a sheet that cannot be edited the flag is not written, so the caller's initial value
    // stands.
    if (IsActiveSheetEditable() != VARIANT_TRUE)
        return S_OK;
    const sheethost::SpreadsheetCalls sheet = DocumentSheet();
    if (!sheet)
        return S_OK;
    ShownSheetScope shown(sheet);
    const SelectedBlock block = ReadBlock(sheet);
    // Exactly one of the two must be -1: whole rows give true, while an ordinary block such as
    // column 2, row 3, or the whole sheet, gives false.
    SetFlag(enabled, (block.col == -1) != (block.row == -1));
    return S_OK;
}

bool ProjectGridActions::AskYes(const std::wstring& text)
{
    // Only an explicit Yes counts; a box that cannot be shown returns 0 and is taken as No.
    return MessageBoxW(nullptr, text.c_str(), Tr(L"sAppTitle").c_str(),
                       MB_YESNO | MB_DEFBUTTON2 | MB_ICONINFORMATION) == IDYES;
}

} // namespace rux::projectgrid

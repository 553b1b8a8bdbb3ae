// Telling Excel files apart and putting a read sheet into a workbook.

#include "platform/spread/files/ExcelExchange.h"

#include "platform/spread/formulas/FormulaParser.h"

#include <algorithm>
#include <fstream>

namespace rux::spread {

namespace {

enum class ExcelKind { None, Xlsx, Xls };

// Tells the kind by the first eight bytes, not by the file's extension. A file that cannot be
// opened or is shorter than eight bytes fails the read and gives None.
ExcelKind KindOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char magic[8] = {};
    if (!in.read(reinterpret_cast<char*>(magic), sizeof magic))
        return ExcelKind::None;
    // ZIP archives of other kinds start the same way, so one that is no workbook passes here too
    // and is left for ReadXlsx to judge.
    if (magic[0] == 'P' && magic[1] == 'K' && magic[2] == 3 && magic[3] == 4)
        return ExcelKind::Xlsx;
    static constexpr unsigned char kCompoundFile[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    return std::equal(std::begin(magic), std::end(magic), kCompoundFile) ? ExcelKind::Xls : ExcelKind::None;
}

} // namespace

// Reads the whole workbook into a session it then drops, so a true answer costs as much as an
// import. A file of another kind is turned away by its first bytes.
bool IsExcelWorkbook(const std::filesystem::path& file)
{
    ExcelImportSession session;
    std::wstring error;
    return KindOf(file) != ExcelKind::None && ReadExcelWorkbook(file, &session, &error);
}

bool ReadExcelWorkbook(const std::filesystem::path& file, ExcelImportSession* session, std::wstring* error)
{
    switch (KindOf(file)) {
    case ExcelKind::Xlsx: return ReadXlsx(file, session, error);
    case ExcelKind::Xls: return ReadXls(file, session, error);
    case ExcelKind::None: break;
    }
    *error = L"The file is neither an .xlsx nor an .xls workbook";
    return false;
}

void PutImportedSheet(Workbook& workbook, int sheet, const ImportedSheet& imported)
{
    Sheet& target = workbook.SheetAt(sheet);
    workbook.ClearBlock(sheet, CellBlock{0, 0, kMaxSheetColumns, kMaxSheetRows}, false);
    std::int32_t lastCol = 1;
    std::int32_t lastRow = 1;
    for (const ImportedCell& cell : imported.cells) {
        lastCol = std::max(lastCol, cell.col);
        lastRow = std::max(lastRow, cell.row);
    }
    // The sheet grows to hold the read cells but does not shrink: with 10 columns now, a last read
    // column of 25 gives 25, and one of 3 leaves 10. The inner min stops the growth at the sheet
    // limits; the Contains test below passes over cells outside the sheet.
    target.SetMaxCols(std::max(target.MaxCols(), std::min(lastCol, kMaxSheetColumns)));
    target.SetMaxRows(std::max(target.MaxRows(), std::min(lastRow, kMaxSheetRows)));
    CellStyle dateStyle;
    dateStyle.cellType = static_cast<std::int32_t>(CellType::Date);
    std::uint32_t dateIndex = workbook.Styles().Intern(dateStyle);
    // Placed row by row, left to right (as the file order may be anything), the later of two at one address last.
    std::vector<const ImportedCell*> ordered;
    ordered.reserve(imported.cells.size());
    for (const ImportedCell& cell : imported.cells)
        ordered.push_back(&cell);
    // The sort must be stable: two cells at one address compare equal, and another sort could put
    // the earlier of them last.
    std::stable_sort(ordered.begin(), ordered.end(), [](const ImportedCell* a, const ImportedCell* b) {
        return a->row != b->row ? a->row < b->row : a->col < b->col;
    });
    for (const ImportedCell* each : ordered) {
        // Within the loop this name hides the parameter and means one cell, not the sheet.
        const ImportedCell& imported = *each;
        if (!target.Contains(imported.col, imported.row))
            continue;
        Cell& cell = target.At(imported.col, imported.row);
        cell.SetValue(imported.value);
        if (imported.isDate) {
            cell.style = dateIndex;
            cell.flags |= Cell::HasStyle;
        }
        // Formulas this control can read are kept; the others stay as their last values.
        if (!imported.formula.empty()) {
            FormulaParseResult parsed = ParseFormula(imported.formula);
            if (parsed.tree) {
                cell.Extra().formula = imported.formula;
                cell.FindExtra()->tree = FormulaTree(std::move(parsed.tree));
            }
        }
    }
    workbook.FormulasChanged();
    workbook.Touch();
}

} // namespace rux::spread

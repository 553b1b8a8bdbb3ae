#pragma once
// A workbook: its sheets, the shared styles, custom names and custom
// functions, and formula recalculation. Sheets are numbered from 0 here; the
// dispatch surface numbers them from 1.

#include "platform/spread/formulas/CustomFunctionHandler.h"
#include "platform/spread/workbook/Recalculator.h"
#include "platform/spread/workbook/Sheet.h"
#include "platform/spread/workbook/StylePool.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rux::spread {

struct CustomName {
    std::wstring text; // as given
    FormulaTree tree;  // parsed; null when the text does not parse
};

class Workbook {
public:
    Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    int SheetCount() const { return static_cast<int>(sheets_.size()); }
    Sheet& SheetAt(int index) { return *sheets_[static_cast<std::size_t>(index)]; }
    const Sheet& SheetAt(int index) const { return *sheets_[static_cast<std::size_t>(index)]; }
    bool IsSheet(int index) const { return index >= 0 && index < SheetCount(); }
    int SheetIndexOfId(std::uint32_t id) const;
    // The first sheet with that name, ignoring case; -1 when none.
    int FindSheet(const std::wstring& name) const;
    // Count from 1 to 32767; new sheets are named "Sheet<n>".
    bool SetSheetCount(int count);
    bool InsertSheets(int at, int count);
    bool DeleteSheets(int at, int count);
    // Moves count sheets from `from` so that they stand before the sheet that was at `before`.
    bool MoveSheets(int from, int count, int before);

    StylePool& Styles() { return styles_; }
    const StylePool& Styles() const { return styles_; }
    const CellStyle& StyleAt(int sheet, std::int32_t col, std::int32_t row) const;

    // Cell content. Texts starting with "=" become formulas; a formula that does
    // not parse leaves the cell as it was and says why in *error.
    bool SetCellText(int sheet, std::int32_t col, std::int32_t row, std::wstring_view text, std::wstring* error);
    bool SetCellFormula(int sheet, std::int32_t col, std::int32_t row, const std::wstring& formula,
                        std::wstring* error);
    void SetCellValue(int sheet, std::int32_t col, std::int32_t row, CellValue value);
    void SetCellNote(int sheet, std::int32_t col, std::int32_t row, const std::wstring& note);
    // The cell's value, its formula evaluated first when it is stale and recalculation is automatic.
    CellValue ValueAt(int sheet, std::int32_t col, std::int32_t row);
    // The text the cell shows, formatted by its type.
    std::wstring TextAt(int sheet, std::int32_t col, std::int32_t row);

    bool SetCustomName(const std::wstring& name, const std::wstring& value, std::wstring* error);
    const std::map<std::wstring, CustomName>& CustomNames() const { return names_; }
    bool AddCustomFunction(const std::wstring& name, int parameterCount);
    const std::map<std::wstring, int>& CustomFunctions() const { return functions_; }
    void SetCustomFunctionHandler(CustomFunctionHandler* handler) { handler_ = handler; }
    CustomFunctionHandler* Handler() const { return handler_; }

    // Automatic recalculation of the whole workbook; each sheet can also turn it off for itself.
    bool AutoCalc() const { return autoCalc_; }
    bool AutoCalcOn(int sheet) const { return autoCalc_ && SheetAt(sheet).AutoCalc(); }
    void SetAutoCalc(bool value);
    void RecalcAll() { recalculator_.RecalcAll(); }
    void RecalcCell(int sheet, std::int32_t col, std::int32_t row);
    // After cells were written directly through Sheet: record formulas and recalculate.
    void FormulasChanged()
    {
        if (autoCalc_)
            recalculator_.RecalcAll(true);
        else
            recalculator_.Rebuild();
    }

    // After the workbook moved or dropped cells itself (rows and columns inserted or deleted, a sheet
    // made smaller): the same, over the formulas already known rather than over every cell.
    void FormulasKept()
    {
        if (autoCalc_)
            recalculator_.RecalcAll(true, false);
        else
            recalculator_.Rebuild(true, false);
    }

    void InsertRows(int sheet, std::int32_t row, std::int32_t count);
    void DeleteRows(int sheet, std::int32_t row, std::int32_t count);
    void InsertCols(int sheet, std::int32_t col, std::int32_t count);
    void DeleteCols(int sheet, std::int32_t col, std::int32_t count);
    void ClearBlock(int sheet, const CellBlock& block, bool dataOnly);

    // The sheet shown to the user.
    int ActiveSheet() const { return activeSheet_; }
    void SetActiveSheet(int index) { activeSheet_ = index; }
    // Control settings kept with the workbook, by the dispatch id that sets them.
    std::map<std::int32_t, StyleValue>& Settings() { return settings_; }
    const std::map<std::int32_t, StyleValue>& Settings() const { return settings_; }

    // Back to one empty sheet, no names or functions.
    void Reset();
    // Takes over everything other holds (other is left empty); formula results are kept as they are.
    void TakeContentFrom(Workbook& other);
    // Counts every change of content or structure, so a holder can tell whether it was edited.
    std::uint64_t Revision() const { return revision_; }
    void Touch() { ++revision_; }

private:
    friend class Recalculator;
    friend class WorkbookFile;
    std::unique_ptr<Sheet> MakeSheet();
    // What follows a new value in a cell: its formula dropped, its readers told.
    void ValueWritten(Cell& cell, int sheet, std::int32_t col, std::int32_t row);
    void AdjustReferences(int sheet, bool rows, std::int32_t at, std::int32_t delta);

    std::vector<std::unique_ptr<Sheet>> sheets_;
    std::uint32_t nextSheetId_ = 1;
    StylePool styles_;
    std::map<std::wstring, CustomName> names_; // by upper-case name
    std::map<std::wstring, int> functions_;    // upper-case name -> parameter count
    CustomFunctionHandler* handler_ = nullptr;
    bool autoCalc_ = true;
    int activeSheet_ = 0;
    std::map<std::int32_t, StyleValue> settings_;
    std::uint64_t revision_ = 0;
    Recalculator recalculator_;
};

} // namespace rux::spread

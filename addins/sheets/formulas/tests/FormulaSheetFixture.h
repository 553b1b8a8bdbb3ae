#pragma once
// A real chart control in a window of its own with one sheet, the evaluator
// module registered, and the formula objects over them as the user-sheets
// add-in holds them.

#include "addins/sheets/formulas/EnteredValueTypes.h"
#include "addins/sheets/formulas/FormulaCellEditor.h"
#include "addins/sheets/formulas/FormulaCellList.h"
#include "addins/sheets/formulas/FormulaEvaluator.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLibDispatch.h"
#include "platform/base/WinHandles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rux::formulas::tests {

class FormulaSheetFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A number cell, or a text cell.
    void PutNumber(LONG column, LONG row, double value);
    void PutText(LONG column, LONG row, const std::wstring& text);
    // The user types text into the cell: it enters edit mode, takes the text and leaves.
    void Type(LONG column, LONG row, const std::wstring& text);
    // Every listed cell entered and left again, as selecting the sheet does.
    void Recalculate();

    std::wstring TextOf(LONG column, LONG row) const;
    std::wstring NoteOf(LONG column, LONG row) const;
    std::wstring FormulaOf(LONG column, LONG row) const;
    CellTypeConstants TypeOf(LONG column, LONG row) const;

    HWND frame = nullptr;
    CComPtr<IGanttChartControl> control;
    CComPtr<IGrids> sheets;
    CComPtr<IGrid> sheet;
    CComPtr<ICustomNamesMap> names;
    CComPtr<IScriptControl> script;
    std::unique_ptr<FormulaEvaluator> evaluator;
    std::unique_ptr<EnteredValueTypes> types;
    std::unique_ptr<FormulaCellEditor> editor;
    FormulaCellList cells;
};

} // namespace rux::formulas::tests

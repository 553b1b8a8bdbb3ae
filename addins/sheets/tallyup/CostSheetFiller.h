#pragma once
// The total-cost sheet's contents, rebuilt from the task tree: a title, the
// two column headers, a row for every root task and every task with subtasks
// (its name indented by two blanks a level, fixed and variable cost), then
// the subtotals and the total. The sheet grows to hold them all; it never
// shrinks. Results of the sheet and task calls are not tested: a cost that
// cannot be read counts as 0.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <vector>

namespace rux::sheets {

// The translated texts the sheet shows.
struct CostSheetTexts {
    CComBSTR title;     // "sTallyupCaption"
    CComBSTR fixed;     // "sTallyupFixed"
    CComBSTR variable;  // "sTallyupVariable"
    CComBSTR subtotals; // "sTallyupSubtotals"
    CComBSTR total;     // "sTallyupTotal"
    CComBSTR inkTask;   // "sTabletTask": the name of a task written in ink
};

CostSheetTexts LoadCostSheetTexts(IDocumentData* document);

class CostSheetFiller {
public:
    CostSheetFiller(ITaskTree* tree, IGrid* sheet, const CostSheetTexts& texts);

    // Lays out and fills the whole sheet.
    void Fill();
    // The row after the last task row of the last fill.
    LONG NextRow() const { return nextRow_; }

private:
    void SetUpSheet();
    void WriteHeaders();
    void FillCostRows();
    // A row of a root or a task with subtasks, and its cost.
    struct CostRow {
        CComPtr<ITask> task;
        LONG level;
        bool group;
        double fixed, variable;
    };
    void CollectCostRows(ITask* task, LONG level, double& fixed, double& variable);
    void WriteCostRows();
    void WriteCostRow(const CostRow& row);
    void SetNameWeights();
    void WriteCostTotals();
    void SumRootCosts(double& fixed, double& variable);

    void At(LONG col, LONG row);
    // Bold on or off for the cell.
    void SetCellBold(LONG col, LONG row, bool bold);
    void SetCurrencyCell(LONG col, LONG row);
    // Bold on or off, or the currency type, for the cells from (col, row) to (col2, row2).
    void SetRangeBold(LONG col, LONG row, LONG col2, LONG row2, bool bold);
    void SetRangeCurrency(LONG col, LONG row, LONG col2, LONG row2);
    // Addresses the cells from (col, row) to (col2, row2) in block mode, which the caller ends.
    void BeginBlock(LONG col, LONG row, LONG col2, LONG row2);

    ITaskTree* tree_;
    IGrid* sheet_;
    const CostSheetTexts& texts_;
    LONG nextRow_ = 0;
    std::vector<CostRow> rows_;
};

} // namespace rux::sheets

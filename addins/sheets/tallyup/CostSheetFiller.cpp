#include "addins/sheets/tallyup/CostSheetFiller.h"

#include "addins/skeleton/HostCommands.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

using rux::addin::TranslateKey;

namespace rux::sheets {

namespace {

constexpr LONG kColumns = 5;
constexpr LONG kNameColumn = 2;
constexpr LONG kFixedColumn = 3;
constexpr LONG kVariableColumn = 4;
constexpr LONG kFirstTaskRow = 3;
constexpr OLE_COLOR kBorderColour = 0xFFFFFFFF;
constexpr LONG kSolidBorder = 1;
constexpr LONG kOutlineBorder = 0;
constexpr LONG kEveryCellBorder = 15;

bool IsFiltered(ITask* task)
{
    VARIANT_BOOL filtered = VARIANT_FALSE;
    return SUCCEEDED(task->get_Filtered(&filtered)) && filtered == VARIANT_TRUE;
}

// As the task model rounds a cost.
double RoundToCent(double value)
{
    return std::floor(value * 100 + 0.5) * 0.01;
}

void ReadCost(ITask* task, double& fixed, double& variable)
{
    fixed = 0;
    variable = 0;
    if (FAILED(task->GetCost(&fixed, &variable))) {
        fixed = 0;
        variable = 0;
    }
}

// A cost column is 10 characters wide, and wider when its bold caption needs it: a bold letter takes about a
// fifth more than a digit of the default font, the width's unit, and the caption keeps a character free.
double CaptionColumnWidth(const CComBSTR& caption)
{
    return std::max(10.0, std::ceil(caption.Length() * 1.2) + 1);
}

} // namespace

CostSheetTexts LoadCostSheetTexts(IDocumentData* document)
{
    return {TranslateKey(document, L"sTallyupCaption"),  TranslateKey(document, L"sTallyupFixed"),
            TranslateKey(document, L"sTallyupVariable"), TranslateKey(document, L"sTallyupSubtotals"),
            TranslateKey(document, L"sTallyupTotal"),    TranslateKey(document, L"sTabletTask")};
}

CostSheetFiller::CostSheetFiller(ITaskTree* tree, IGrid* sheet, const CostSheetTexts& texts)
    : tree_(tree), sheet_(sheet), texts_(texts)
{
}

void CostSheetFiller::Fill()
{
    nextRow_ = 0;
    SetUpSheet();
    WriteHeaders();
    FillCostRows();
    WriteCostTotals();
    sheet_->put_ActiveCellHighlightStyle(1);
    sheet_->put_ReDraw(VARIANT_TRUE);
}

void CostSheetFiller::At(LONG col, LONG row)
{
    sheet_->put_Col(col);
    sheet_->put_Row(row);
}

void CostSheetFiller::SetUpSheet()
{
    sheet_->put_MaxCols(kColumns);
    sheet_->put_ReDraw(VARIANT_FALSE);
    sheet_->put_ActiveCellHighlightStyle(0);
    sheet_->put_RowHeight(2, 20);
    sheet_->put_RowHeight(1, 25);
    sheet_->put_ColWidth(1, 10);
    sheet_->put_ColWidth(kNameColumn, 35);
    sheet_->put_ColWidth(kVariableColumn, CaptionColumnWidth(texts_.variable));
    sheet_->put_ColWidth(kFixedColumn, CaptionColumnWidth(texts_.fixed));
    At(-1, -1);
    CComBSTR font;
    sheet_->get_DefaultFontName(&font);
    sheet_->put_FontName(font);
    sheet_->put_CellType(CellTypeEdit);
    sheet_->ClearRange(-1, -1, -1, -1, VARIANT_TRUE);
    sheet_->SetCellBorder(-1, -1, -1, -1, kOutlineBorder, kBorderColour, kSolidBorder);
    sheet_->put_AutoClipboard(VARIANT_FALSE);
    sheet_->put_AllowUserFormulas(VARIANT_TRUE);
    sheet_->put_AutoCalc(VARIANT_TRUE);
    sheet_->put_AllowColMove(VARIANT_FALSE);
}

void CostSheetFiller::WriteHeaders()
{
    At(kNameColumn, 1);
    sheet_->put_FontSize(20);
    CComBSTR font;
    sheet_->get_DefaultFontName(&font);
    sheet_->put_FontName(font);
    sheet_->put_FontBold(VARIANT_TRUE);
    sheet_->put_Text(texts_.title);
    At(kFixedColumn, 2);
    sheet_->put_Text(texts_.fixed);
    At(kVariableColumn, 2);
    sheet_->put_Text(texts_.variable);
    SetCellBold(kFixedColumn, 2, true);
    SetCellBold(kVariableColumn, 2, true);
}

void CostSheetFiller::FillCostRows()
{
    nextRow_ = kFirstTaskRow;
    rows_.clear();
    CComPtr<ITasks> roots;
    LONG count = 0;
    if (FAILED(tree_->get_RootTasks(&roots)) || !roots || FAILED(roots->get_Count(&count)))
        return;
    for (LONG at = 0; at < count; ++at) {
        CComPtr<ITask> task;
        double fixed = 0, variable = 0;
        if (SUCCEEDED(roots->Item(at, &task)) && task && !IsFiltered(task))
            CollectCostRows(task, 0, fixed, variable);
    }
    // The sheet grows to hold every row and the total, three rows below the last.
    const LONG lastRow = kFirstTaskRow + static_cast<LONG>(rows_.size()) + 3;
    LONG maxRows = 0;
    if (SUCCEEDED(sheet_->get_MaxRows(&maxRows)) && maxRows < lastRow)
        sheet_->put_MaxRows(lastRow);
    WriteCostRows();
}

// One walk of the tree: the rows in tree order, and each task's cost made from
// its subtasks' costs as the task itself sums them (each summary rounded to the
// cent), so no subtree is walked again for the rows above it.
void CostSheetFiller::CollectCostRows(ITask* task, LONG level, double& fixed, double& variable)
{
    CComPtr<ITasks> subtasks;
    LONG count = 0;
    if (FAILED(task->get_Subtasks(&subtasks)) || !subtasks || FAILED(subtasks->get_Count(&count)))
        count = 0;
    std::size_t row = rows_.size();
    if (count > 0 || level == 0)
        rows_.push_back({CComPtr<ITask>(task), level, count > 0, 0, 0});
    else
        row = SIZE_MAX;
    double sumFixed = 0, sumVariable = 0;
    bool anyShown = false;
    for (LONG at = 0; at < count; ++at) {
        CComPtr<ITask> subtask;
        if (SUCCEEDED(subtasks->Item(at, &subtask)) && subtask && !IsFiltered(subtask)) {
            double subFixed = 0, subVariable = 0;
            CollectCostRows(subtask, level + 1, subFixed, subVariable);
            sumFixed += subFixed;
            sumVariable += subVariable;
            anyShown = true;
        }
    }
    VARIANT_BOOL summary = VARIANT_FALSE;
    if (anyShown && SUCCEEDED(task->get_HasNonFilteredSubtasks(&summary)) && summary == VARIANT_TRUE) {
        fixed = RoundToCent(sumFixed);
        variable = RoundToCent(sumVariable);
    } else {
        ReadCost(task, fixed, variable);
    }
    if (row != SIZE_MAX) {
        rows_[row].fixed = fixed;
        rows_[row].variable = variable;
    }
}

// The rows are written once every cost is known, each setting over as many rows as it can take: the cost
// cells' type first, since a new type reads the cells' texts again, then the texts and values top to bottom,
// then the weights, every cell given its own.
void CostSheetFiller::WriteCostRows()
{
    if (rows_.empty())
        return;
    const LONG lastRow = kFirstTaskRow + static_cast<LONG>(rows_.size()) - 1;
    SetRangeCurrency(kFixedColumn, kFirstTaskRow, kVariableColumn, lastRow);
    for (const CostRow& row : rows_)
        WriteCostRow(row);
    SetNameWeights();
    SetRangeBold(kFixedColumn, kFirstTaskRow, kVariableColumn, lastRow, false);
}

void CostSheetFiller::WriteCostRow(const CostRow& entry)
{
    const LONG row = nextRow_;
    sheet_->SetText(kFixedColumn, row, CComVariant(entry.fixed));
    sheet_->SetText(kVariableColumn, row, CComVariant(entry.variable));
    VARIANT_BOOL ink = VARIANT_FALSE;
    CComBSTR name;
    if (SUCCEEDED(entry.task->get_BitmappedTask(&ink)) && ink == VARIANT_TRUE)
        name = texts_.inkTask;
    else
        entry.task->get_Name(&name);
    std::wstring text(static_cast<size_t>(2 * entry.level), L' ');
    if (name.m_str != nullptr)
        text.append(name.m_str, name.Length());
    At(kNameColumn, row);
    sheet_->put_Text(CComBSTR(text));
    nextRow_ = row + 1;
}

// Group names bold, the other names plain: one block for each run of rows of equal weight.
void CostSheetFiller::SetNameWeights()
{
    std::size_t first = 0;
    for (std::size_t at = 1; at <= rows_.size(); ++at)
        if (at == rows_.size() || rows_[at].group != rows_[first].group) {
            SetRangeBold(kNameColumn, kFirstTaskRow + static_cast<LONG>(first), kNameColumn,
                         kFirstTaskRow + static_cast<LONG>(at) - 1, rows_[first].group);
            first = at;
        }
}

void CostSheetFiller::WriteCostTotals()
{
    const LONG n = nextRow_;
    SetCellBold(kNameColumn, n + 1, false);
    SetCellBold(kNameColumn, n + 3, true);
    SetCellBold(kFixedColumn, n + 3, true);
    At(kNameColumn, n + 1);
    sheet_->put_Text(texts_.subtotals);
    At(kNameColumn, n + 3);
    sheet_->put_Text(texts_.total);
    double fixed = 0, variable = 0;
    SumRootCosts(fixed, variable);
    SetCellBold(kFixedColumn, n + 1, false);
    SetCellBold(kVariableColumn, n + 1, false);
    SetCurrencyCell(kFixedColumn, n + 1);
    SetCurrencyCell(kVariableColumn, n + 1);
    sheet_->SetFloat(kFixedColumn, n + 1, fixed);
    sheet_->SetFloat(kVariableColumn, n + 1, variable);
    SetCurrencyCell(kFixedColumn, n + 3);
    sheet_->SetFloat(kFixedColumn, n + 3, fixed + variable);
    sheet_->SetCellBorder(kNameColumn, 2, kVariableColumn, n + 3, kEveryCellBorder, kBorderColour, kSolidBorder);
}

void CostSheetFiller::SumRootCosts(double& fixed, double& variable)
{
    // The shown roots are the rows of level 0, in order.
    fixed = 0;
    variable = 0;
    for (const CostRow& row : rows_)
        if (row.level == 0) {
            fixed += row.fixed;
            variable += row.variable;
        }
}

void CostSheetFiller::SetCellBold(LONG col, LONG row, bool bold)
{
    SetRangeBold(col, row, col, row, bold);
}

void CostSheetFiller::SetRangeBold(LONG col, LONG row, LONG col2, LONG row2, bool bold)
{
    BeginBlock(col, row, col2, row2);
    sheet_->put_FontBold(bold ? VARIANT_TRUE : VARIANT_FALSE);
    sheet_->put_BlockMode(VARIANT_FALSE);
}

void CostSheetFiller::SetRangeCurrency(LONG col, LONG row, LONG col2, LONG row2)
{
    BeginBlock(col, row, col2, row2);
    sheet_->put_CellType(CellTypeCurrency);
    sheet_->put_BlockMode(VARIANT_FALSE);
}

void CostSheetFiller::BeginBlock(LONG col, LONG row, LONG col2, LONG row2)
{
    sheet_->put_Col(col);
    sheet_->put_Row(row);
    sheet_->put_Col2(col2);
    sheet_->put_Row2(row2);
    sheet_->put_BlockMode(VARIANT_TRUE);
}

void CostSheetFiller::SetCurrencyCell(LONG col, LONG row)
{
    At(col, row);
    sheet_->put_CellType(CellTypeCurrency);
}

} // namespace rux::sheets

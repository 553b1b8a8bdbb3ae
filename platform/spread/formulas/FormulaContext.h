#pragma once
// What a formula sees of its workbook while it is evaluated.

#include "platform/spread/formulas/FormulaNode.h"
#include "platform/spread/values/CellValue.h"
#include "platform/spread/values/SheetLines.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rux::spread {

class FormulaContext {
public:
    virtual ~FormulaContext() = default;
    // The sheet a reference names (empty: ownSheet); -1 when no sheet has that name.
    virtual int ResolveSheet(const std::wstring& name, int ownSheet) = 0;
    // The current value of a cell, its formula brought up to date first.
    virtual CellValue ValueAt(int sheet, std::int32_t col, std::int32_t row) = 0;
    // Calls visit for the current value of every cell of the block that holds one, row by row.
    virtual void ForEachValueIn(int sheet, const CellBlock& block,
                                const std::function<void(const CellValue&)>& visit) = 0;
    // The tree a custom name stands for (upper-case name), null when it is not defined.
    virtual const FormulaNode* NameDefinition(const std::wstring& name) = 0;
    virtual bool IsCustomFunction(const std::wstring& name) = 0;
    // Asks the host for a custom function's result for the cell (sheet, col, row).
    virtual CellValue CallCustomFunction(const std::wstring& name, const std::vector<CellValue>& arguments, int sheet,
                                         std::int32_t col, std::int32_t row) = 0;
};

} // namespace rux::spread

#pragma once
// Evaluates a formula tree for one cell against its workbook.

#include "platform/spread/formulas/FormulaContext.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace rux::spread {

class FormulaEvaluator {
public:
    FormulaEvaluator(FormulaContext& context, int sheet, std::int32_t col, std::int32_t row);

    // The formula's result; an empty result reads as 0, as a reference to an empty cell does.
    CellValue Evaluate(const FormulaNode& node);

    // Used by the functions:
    CellValue Value(const FormulaNode& node);
    // Calls visit for the node's value, or for every non-empty cell of a range.
    void ForEachValue(const FormulaNode& node, const std::function<void(const CellValue&)>& visit);
    // Number of a value: numbers and truth values as they are, empty as 0,
    // texts that read as numbers; false (with *error set) otherwise.
    static bool ToNumber(const CellValue& value, double* number, CellValue* error);
    static std::wstring ToText(const CellValue& value);

private:
    CellValue NodeValue(const FormulaNode& node);
    CellValue Binary(const FormulaNode& node);
    CellValue Arithmetic(const std::wstring& op, const CellValue& left, const CellValue& right);
    CellValue Compare(const std::wstring& op, const CellValue& left, const CellValue& right);
    CellValue NameValue(const FormulaNode& node);
    CellValue Call(const FormulaNode& node);

    FormulaContext& context_;
    int sheet_;
    std::int32_t col_;
    std::int32_t row_;
    int depth_ = 0;
    // Names worked out in this evaluation; empty while a name is being worked out.
    std::map<std::wstring, std::optional<CellValue>> names_;
};

} // namespace rux::spread

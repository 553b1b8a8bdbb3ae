#pragma once
// The built-in functions of formulas.

#include "platform/spread/formulas/FormulaEvaluator.h"

#include <optional>

namespace rux::spread {

// The result of a built-in function (upper-case name), nullopt when no built-in has the name.
std::optional<CellValue> CallBuiltinFunction(const FormulaNode& call, FormulaEvaluator& evaluator);

} // namespace rux::spread

#pragma once
// Answers the custom functions that formulas call: the control turns each call
// into its CustomFunction event.

#include "platform/spread/values/CellValue.h"

#include <string>
#include <vector>

namespace rux::spread {

class CustomFunctionHandler {
public:
    virtual ~CustomFunctionHandler() = default;
    // The result of name(arguments) for the formula in (col, row) of the sheet
    // (index from 0); name is spelled as the formula writes it.
    virtual CellValue CallCustomFunction(const std::wstring& name, const std::vector<CellValue>& arguments, int sheet,
                                         std::int32_t col, std::int32_t row) = 0;
};

} // namespace rux::spread

#pragma once
// The binary operators and negation of the expression language, with the
// conversions of their operands: "+" joins two texts, adds otherwise; a date
// plus or minus a number stays a date; comparisons of two texts compare
// their characters, of numbers their values, and a number is less than a text.

#include "platform/script/ScriptValue.h"

#include <string_view>

namespace rux::script {

// sign: one of ^ * / \ MOD + - & = <> < > <= >=. Raises ScriptError.
ScriptValue ApplyBinary(std::wstring_view sign, const ScriptValue& left, const ScriptValue& right);
ScriptValue Negate(const ScriptValue& value);
// A number rounded to a whole 32-bit number, halves to even; Overflow beyond the range.
LONG ToLong(double value);

} // namespace rux::script

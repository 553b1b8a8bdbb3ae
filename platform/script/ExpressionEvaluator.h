#pragma once
// The expression evaluator behind the user sheets' formulas. It understands
// one expression at a time, never a statement:
//   literals   12, 2.5, 1E3, "text" (a quote inside doubled), #3/5/2007#, #2007-03-05 14:30#,
//              True, False, Empty
//   operators  ^, unary -, * /, \ (whole division), Mod, + -, & (joins texts),
//              = <> < > <= >=, parentheses
//   functions  Day, Month, Year, Weekday, Date, DateDiff, CStr, CDbl, Int, Abs, Round
// A name it does not know is Empty ("A1&B1" gives ""); calling an unknown
// function is a type mismatch. Nothing creates objects, reads or writes files,
// or keeps anything from one evaluation to the next; an expression's length,
// nesting and size are bounded.

#include "platform/script/ExpressionTree.h"

#include <functional>
#include <optional>

namespace rux::script {

class ExpressionEvaluator {
public:
    // The current date and time as an OLE date, for Date; the local clock unless replaced.
    using Clock = std::function<double()>;
    explicit ExpressionEvaluator(Clock clock = {});

    // The value of a parsed expression; raises ScriptError.
    ScriptValue Evaluate(const ExpressionNode& node) const;
    // Parses and evaluates; raises ScriptError.
    ScriptValue Evaluate(std::wstring_view text) const;

private:
    ScriptValue Name(const ExpressionNode& node) const;
    ScriptValue Call(const ExpressionNode& node) const;

    Clock clock_;
};

// The local date and time as an OLE date.
double LocalNow();

} // namespace rux::script

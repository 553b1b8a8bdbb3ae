#pragma once
// A value of the expression language: Empty, a Boolean, a number, a date (an
// OLE date) or a text, and the conversions between them. A failed conversion
// or operation raises ScriptError with the number and description a script
// would see in its error object.

#include "platform/base/WinTypes.h"

#include <string>
#include <string_view>

namespace rux::script {

struct ScriptError {
    LONG number = 0;
    std::wstring description;
};

// The errors the evaluator raises, by their usual numbers.
namespace ScriptErrors {
ScriptError TypeMismatch(const std::wstring& name = {}); // 13
ScriptError DivisionByZero();                            // 11
ScriptError Overflow();                                  // 6
ScriptError InvalidArgument();                           // 5
ScriptError WrongArgumentCount();                        // 450
ScriptError SyntaxError();                               // 1002
ScriptError UnterminatedString();                        // 1033
ScriptError TooComplex();                                // 28: nesting, length or steps over their bounds
} // namespace ScriptErrors

// A name as the language compares it: upper-cased.
std::wstring UpperName(std::wstring_view name);

class ScriptValue {
public:
    enum class Type { Empty, Boolean, Number, Date, String };

    ScriptValue() = default;
    static ScriptValue Boolean(bool value);
    static ScriptValue Number(double value); // raises Overflow for an infinite or undefined number
    static ScriptValue Date(double value);   // raises Overflow outside the valid dates
    static ScriptValue String(std::wstring value);

    Type type() const { return type_; }
    bool IsNumeric() const { return type_ == Type::Boolean || type_ == Type::Number || type_ == Type::Date; }
    const std::wstring& Text() const { return text_; }
    double Raw() const { return number_; }

    // Empty 0, True -1, a date its serial, a text read as a number in the user's locale.
    double ToNumber() const;
    // The text as CStr gives it, in the C locale: "2.5", "1E+16", "True", "3/5/2007".
    std::wstring ToText() const;
    // The OLE date: a date, a number in range, or a text read as a date (else as a number).
    double ToDate() const;

private:
    Type type_ = Type::Empty;
    double number_ = 0; // the number, the date, or -1/0 for a Boolean
    std::wstring text_;
};

} // namespace rux::script

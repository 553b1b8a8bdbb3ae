/*
 * Applies an operator by its sign, after converting the operands to what that operator needs:
 * texts for "&", whole 32-bit numbers for "\" and MOD, doubles for other arithmetic. "+" and the
 * comparisons look at the operand types first, since two texts are joined or compared without
 * becoming numbers. Results go through the ScriptValue factories, so an infinite sum, product or
 * power turns into Overflow there.
 */
#include "platform/script/ScriptOperators.h"

#include <cmath>
#include <cstdint>

namespace rux::script {

namespace {

using Type = ScriptValue::Type;

ScriptValue NumberOrDate(double value, bool date)
{
    return date ? ScriptValue::Date(value) : ScriptValue::Number(value);
}

ScriptValue Add(const ScriptValue& left, const ScriptValue& right)
{
    // Joining needs a text on both sides: "2" + "3" is "23", but "2" + 3 converts the text and
    // gives 5. Empty beside a text leaves that text unchanged.
    if (left.type() == Type::String && right.type() == Type::String)
        return ScriptValue::String(left.Text() + right.Text());
    if (left.type() == Type::String && right.type() == Type::Empty)
        return left;
    if (right.type() == Type::String && left.type() == Type::Empty)
        return right;
    // True when exactly one side is a date; the sum of two dates is a plain number.
    const bool date = (left.type() == Type::Date) != (right.type() == Type::Date);
    return NumberOrDate(left.ToNumber() + right.ToNumber(), date);
}

ScriptValue Subtract(const ScriptValue& left, const ScriptValue& right)
{
    // A date less a number is a date; a date less a date is a number of days.
    const bool date = left.type() == Type::Date && right.type() != Type::Date;
    return NumberOrDate(left.ToNumber() - right.ToNumber(), date);
}

ScriptValue Divide(double left, double right)
{
    // Tested here because the floating-point quotient would be infinite or undefined, and Number
    // would report both as Overflow. Only 0/0 keeps that error.
    if (right == 0)
        throw left == 0 ? ScriptErrors::Overflow() : ScriptErrors::DivisionByZero();
    return ScriptValue::Number(left / right);
}

ScriptValue Power(double base, double exponent)
{
    const double result = std::pow(base, exponent);
    // A negative base with a fractional exponent, such as (-8)^0.5, has no real result. It must be
    // caught before Number, which would raise Overflow for it.
    if (std::isnan(result))
        throw ScriptErrors::InvalidArgument();
    return ScriptValue::Number(result);
}

ScriptValue WholeDivide(const ScriptValue& left, const ScriptValue& right, bool remainder)
{
    const LONG dividend = ToLong(left.ToNumber());
    const LONG divisor = ToLong(right.ToNumber());
    if (divisor == 0)
        throw ScriptErrors::DivisionByZero();
    const std::int64_t a = dividend;
    const std::int64_t b = divisor;
    return ScriptValue::Number(double(remainder ? a % b : a / b));
}

// -1, 0 or 1.
int Compare(const ScriptValue& left, const ScriptValue& right)
{
    const bool leftText = left.type() == Type::String;
    const bool rightText = right.type() == Type::String;
    if (leftText || rightText) {
        if (leftText && rightText)
            return left.Text().compare(right.Text()) < 0 ? -1 : left.Text() == right.Text() ? 0 : 1;
        const ScriptValue& other = leftText ? right : left;
        if (other.type() == Type::Empty) {
            const std::wstring& text = leftText ? left.Text() : right.Text();
            const int order = text.empty() ? 0 : 1; // Empty compares as ""
            // order is seen from the text's side, so it is negated when the text is on the right.
            return leftText ? order : -order;
        }
        return leftText ? 1 : -1; // a number is less than a text
    }
    // No text is left here; Empty counts as 0 and True as -1, so True is less than Empty.
    const double a = left.ToNumber();
    const double b = right.ToNumber();
    return a < b ? -1 : a > b ? 1 : 0;
}

bool CompareHolds(std::wstring_view sign, int order)
{
    if (sign == L"=")
        return order == 0;
    if (sign == L"<>")
        return order != 0;
    if (sign == L"<")
        return order < 0;
    if (sign == L">")
        return order > 0;
    if (sign == L"<=")
        return order <= 0;
    // Reached for ">=", but also for any sign not tested above, so callers must pass only the
    // listed signs.
    return order >= 0;
}

} // namespace

LONG ToLong(double value)
{
    const double rounded = std::nearbyint(value); // the default mode rounds halves to even
    // Written as a negated range so that NaN, which fails every comparison, also raises Overflow.
    // The rounded value is tested: 2147483647.4 fits, 2147483647.5 does not.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        throw ScriptErrors::Overflow();
    return LONG(rounded);
}

ScriptValue Negate(const ScriptValue& value)
{
    // The result is a number even for a date or a Boolean: negating True gives 1.
    return ScriptValue::Number(-value.ToNumber());
}

ScriptValue ApplyBinary(std::wstring_view sign, const ScriptValue& left, const ScriptValue& right)
{
    if (sign == L"&")
        return ScriptValue::String(left.ToText() + right.ToText());
    if (sign == L"+")
        return Add(left, right);
    if (sign == L"-")
        return Subtract(left, right);
    if (sign == L"*")
        return ScriptValue::Number(left.ToNumber() * right.ToNumber());
    if (sign == L"/")
        return Divide(left.ToNumber(), right.ToNumber());
    if (sign == L"^")
        return Power(left.ToNumber(), right.ToNumber());
    if (sign == L"\\")
        return WholeDivide(left, right, false);
    if (sign == L"MOD")
        return WholeDivide(left, right, true);
    // Every sign not handled above is taken as a comparison.
    return ScriptValue::Boolean(CompareHolds(sign, Compare(left, right)));
}

} // namespace rux::script

/*
 * Holds the built-in worksheet functions and finds them by upper-cased name. CallBuiltinFunction
 * hands the chosen function its argument trees unevaluated, together with the evaluator, so each
 * function decides what to work out and whether a range is read cell by cell. Functions over many
 * values go through ForEachValue, often by way of FoldNumbers, and those with a fixed list of
 * numbers go through Numbers, which also checks how many there are. Failures are returned as error
 * values; an empty optional means only that the name is not in the table, which lets the caller
 * try custom functions.
 */
#include "platform/spread/formulas/FormulaFunctions.h"

#include "platform/oleaut/text/OleDate.h"

#include <cmath>
#include <cwctype>
#include <limits>
#include <unordered_map>

namespace rux::spread {

namespace {

using Arguments = std::vector<std::unique_ptr<FormulaNode>>;
using Function = CellValue (*)(const Arguments&, FormulaEvaluator&);

// Folds the numbers of all arguments (ranges cell by cell); texts in ranges are
// skipped, a text given directly must read as a number; the first error wins.
template <class Fold>
CellValue FoldNumbers(const Arguments& arguments, FormulaEvaluator& evaluator, Fold fold)
{
    // Serves as both result and stop flag. Success returns an empty value, so callers test IsError
    // and then use what their fold has gathered.
    CellValue error;
    for (const auto& argument : arguments) {
        // Decides how texts are treated: SUM("5") adds 5, while a cell holding the text "5" inside
        // A1:A3 is skipped. A reference to one cell is not a range node, so its text has to read
        // as a number.
        bool isRange = argument->kind == FormulaNode::Kind::Range;
        evaluator.ForEachValue(*argument, [&](const CellValue& value) {
            // The visit cannot be broken off from here, so the remaining cells of a range are
            // passed over once an error is found.
            if (error.IsError())
                return;
            if (value.IsError()) {
                error = value;
                return;
            }
            if (isRange && (value.IsText() || value.IsEmpty()))
                return;
            double number = 0.0;
            // A text that does not read as a number sets error here, which ends the fold like an
            // error found in a cell.
            if (FormulaEvaluator::ToNumber(value, &number, &error))
                fold(number);
        });
        // Later arguments are not worked out at all after an error.
        if (error.IsError())
            return error;
    }
    return CellValue::Empty();
}

CellValue Sum(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    double total = 0.0;
    CellValue error = FoldNumbers(arguments, evaluator, [&](double n) { total += n; });
    return error.IsError() ? error : CellValue::FromNumber(total);
}

CellValue Product(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    double total = 1.0;
    CellValue error = FoldNumbers(arguments, evaluator, [&](double n) { total *= n; });
    return error.IsError() ? error : CellValue::FromNumber(total);
}

CellValue Min(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    // Infinity marks that no number has been seen yet; if it is still there at the end, the result
    // is 0, as for a range that holds only texts.
    double least = std::numeric_limits<double>::infinity();
    CellValue error = FoldNumbers(arguments, evaluator, [&](double n) { least = std::min(least, n); });
    if (error.IsError())
        return error;
    return CellValue::FromNumber(std::isinf(least) ? 0.0 : least);
}

CellValue Max(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    // Starting from 0 would be wrong when all numbers are negative: MAX(-3,-7) has to give -3.
    double most = -std::numeric_limits<double>::infinity();
    CellValue error = FoldNumbers(arguments, evaluator, [&](double n) { most = std::max(most, n); });
    if (error.IsError())
        return error;
    return CellValue::FromNumber(std::isinf(most) ? 0.0 : most);
}

CellValue Average(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    double total = 0.0;
    // Counts only the numbers that reached the fold, so cells holding 2, a text and 4 give 6 / 2 =
    // 3. With no number at all the division is replaced by an error.
    int count = 0;
    CellValue error = FoldNumbers(arguments, evaluator, [&](double n) {
        total += n;
        ++count;
    });
    if (error.IsError())
        return error;
    return count == 0 ? CellValue::FromError(FormulaError::DivideByZero) : CellValue::FromNumber(total / count);
}

// Looks only at the kind of each value and does not use FoldNumbers, so errors are passed over
// where SUM would return them.
CellValue Count(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    int count = 0;
    for (const auto& argument : arguments)
        evaluator.ForEachValue(*argument, [&](const CellValue& value) { count += value.IsNumber() ? 1 : 0; });
    return CellValue::FromNumber(count);
}

// Errors count here, as they are not empty. Empty cells in a range are never visited, but a
// reference to a single empty cell is, and adds 0.
CellValue CountA(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    int count = 0;
    for (const auto& argument : arguments)
        evaluator.ForEachValue(*argument, [&](const CellValue& value) { count += value.IsEmpty() ? 0 : 1; });
    return CellValue::FromNumber(count);
}

// Any number but 0 is true, and texts follow ToNumber's rules. When it fails, *truth keeps its old
// value and *error says why.
bool Truth(const CellValue& value, bool* truth, CellValue* error)
{
    double number = 0.0;
    if (!FormulaEvaluator::ToNumber(value, &number, error))
        return false;
    *truth = number != 0.0;
    return true;
}

CellValue If(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    if (arguments.size() < 2 || arguments.size() > 3)
        return CellValue::FromError(FormulaError::Value);
    bool condition = false;
    CellValue error;
    if (!Truth(evaluator.Value(*arguments[0]), &condition, &error))
        return error;
    // Only the chosen branch is worked out, so an error in the other one does no harm:
    // IF(A1=0,0,1/A1) gives 0 when A1 is 0. Without a third argument a false condition gives
    // FALSE.
    if (condition)
        return evaluator.Value(*arguments[1]);
    return arguments.size() == 3 ? evaluator.Value(*arguments[2]) : CellValue::FromBoolean(false);
}

CellValue Logical(const Arguments& arguments, FormulaEvaluator& evaluator, bool all)
{
    if (arguments.empty())
        return CellValue::FromError(FormulaError::Value);
    // Starts from the value that changes nothing: true for AND, false for OR.
    bool result = all;
    CellValue error;
    for (const auto& argument : arguments) {
        // A decided result does not end the loop, so a later error still wins: OR(TRUE,1/0) gives
        // the division error.
        evaluator.ForEachValue(*argument, [&](const CellValue& value) {
            bool truth = false;
            if (!error.IsError() && Truth(value, &truth, &error))
                result = all ? (result && truth) : (result || truth);
        });
        if (error.IsError())
            return error;
    }
    return CellValue::FromBoolean(result);
}

CellValue And(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    return Logical(arguments, evaluator, true);
}
CellValue Or(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    return Logical(arguments, evaluator, false);
}

// Reads exactly `count` numeric arguments.
bool Numbers(const Arguments& arguments, FormulaEvaluator& evaluator, std::size_t count, double* numbers,
             CellValue* error)
{
    // The count is checked before anything is worked out, so a call with the wrong number of
    // arguments has no other effect.
    if (arguments.size() != count) {
        *error = CellValue::FromError(FormulaError::Value);
        return false;
    }
    // Stops at the first argument that fails; the entries from there on keep what the caller put
    // in them.
    for (std::size_t i = 0; i < count; ++i)
        if (!FormulaEvaluator::ToNumber(evaluator.Value(*arguments[i]), &numbers[i], error))
            return false;
    return true;
}

// Taking the operation as a template argument gives each instance the plain Function signature
// that the table needs.
template <double (*Apply)(double)>
CellValue OneNumber(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    double number = 0.0;
    CellValue error;
    if (!Numbers(arguments, evaluator, 1, &number, &error))
        return error;
    return CellValue::FromNumber(Apply(number));
}

// OneNumber needs a function of exactly this signature, while std::fabs has overloads for several
// types.
double Absolute(double n)
{
    return std::fabs(n);
}
// Rounds toward minus infinity, so INT(-2.5) is -3 and not -2.
double Floor(double n)
{
    return std::floor(n);
}

CellValue Not(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    double number = 0.0;
    CellValue error;
    if (!Numbers(arguments, evaluator, 1, &number, &error))
        return error;
    // An empty cell reads as 0, so NOT of it is TRUE.
    return CellValue::FromBoolean(number == 0.0);
}

CellValue SquareRoot(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    double number = 0.0;
    CellValue error;
    if (!Numbers(arguments, evaluator, 1, &number, &error))
        return error;
    // Checked beforehand, because std::sqrt would give NaN for a negative number and not an error.
    return number < 0 ? CellValue::FromError(FormulaError::Number) : CellValue::FromNumber(std::sqrt(number));
}

// Rounds half away from zero at `digits` decimals (negative: tens, hundreds).
double RoundAt(double number, double digits, int direction)
{
    // Fractions of digits are dropped, so 2.9 means 2. With -1 the scale is 0.1: 25 becomes 2.5,
    // rounds to 3 and is scaled back to 30.
    double scale = std::pow(10.0, std::trunc(digits));
    double scaled = number * scale;
    // Remove the noise of binary fractions such as 2.675 * 100 = 267.49999...
    double cleaned = std::round(scaled * 1e9) / 1e9;
    // Up means away from zero and down toward it: -2.1 goes to -3 or to -2. The cleaning matters
    // here too, as 1.1 * 100 comes out slightly above 110 and std::ceil would make it 111.
    double rounded = direction == 0  ? std::round(cleaned)
                     : direction > 0 ? (cleaned < 0 ? std::floor(cleaned) : std::ceil(cleaned))
                                     : std::trunc(cleaned);
    return rounded / scale;
}

template <int Direction>
CellValue Round(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    double numbers[2] = {0.0, 0.0};
    CellValue error;
    // Without a second argument the digits stay 0, so ROUND(2.5) gives 3. Any count other than one
    // or two fails in the check for two.
    if (arguments.size() == 1) {
        if (!Numbers(arguments, evaluator, 1, numbers, &error))
            return error;
    } else if (!Numbers(arguments, evaluator, 2, numbers, &error)) {
        return error;
    }
    return CellValue::FromNumber(RoundAt(numbers[0], numbers[1], Direction));
}

CellValue Modulo(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    double numbers[2] = {0.0, 0.0};
    CellValue error;
    if (!Numbers(arguments, evaluator, 2, numbers, &error))
        return error;
    if (numbers[1] == 0.0)
        return CellValue::FromError(FormulaError::DivideByZero);
    // The result takes the sign of the divisor: MOD(-7,3) is -7 - 3 * -3 = 2, where std::fmod
    // would give -1, and MOD(7,-3) is -2.
    return CellValue::FromNumber(numbers[0] - numbers[1] * std::floor(numbers[0] / numbers[1]));
}

CellValue Length(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    if (arguments.size() != 1)
        return CellValue::FromError(FormulaError::Value);
    CellValue value = evaluator.Value(*arguments[0]);
    // Has to come before ToText, which would turn the error into its visible text and so give that
    // text's length.
    if (value.IsError())
        return value;
    return CellValue::FromNumber(static_cast<double>(FormulaEvaluator::ToText(value).size()));
}

CellValue Concatenate(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    std::wstring text;
    for (const auto& argument : arguments) {
        // Each argument must be a single value; a range comes back from Value as an error and ends
        // the joining.
        CellValue value = evaluator.Value(*argument);
        if (value.IsError())
            return value;
        text += FormulaEvaluator::ToText(value);
    }
    return CellValue::FromText(std::move(text));
}

// Dates are day numbers (0 is 30 December 1899), as in the cells. A month or
// day past its range carries into the next, as in DATE(2005,13,1).
CellValue DateOf(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    double numbers[3] = {0.0, 0.0, 0.0};
    CellValue error;
    if (!Numbers(arguments, evaluator, 3, numbers, &error))
        return error;
    if (!std::isfinite(numbers[0]) || !std::isfinite(numbers[1]) || !std::isfinite(numbers[2]) ||
        std::fabs(numbers[0]) > 1e5 || std::fabs(numbers[1]) > 1e6 || std::fabs(numbers[2]) > 1e8)
        return CellValue::FromError(FormulaError::Number);
    // Counts months from January of year 0, so carrying is plain arithmetic. DATE(2005,13,1) gives
    // 24072, which splits into year 2006 and remainder 0, January; month 0 of 2005 gives 24059,
    // December 2004.
    const double months = std::floor(numbers[0]) * 12 + std::floor(numbers[1]) - 1;
    SYSTEMTIME first{};
    first.wYear = static_cast<WORD>(std::floor(months / 12));
    first.wMonth = static_cast<WORD>(months - std::floor(months / 12) * 12 + 1);
    first.wDay = 1;
    DOUBLE date = 0.0;
    if (months < 0 || !SystemTimeToVariantTime(&first, &date))
        return CellValue::FromError(FormulaError::Number);
    // Days are added to the first of the month, so they may run past its end or before its start:
    // DATE(2005,2,30) is 1 February plus 29 days, 2 March, and day 0 is the last day of the month
    // before.
    return CellValue::FromNumber(date + std::floor(numbers[2]) - 1);
}

CellValue Today(const Arguments& arguments, FormulaEvaluator&)
{
    if (!arguments.empty())
        return CellValue::FromError(FormulaError::Value);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Clearing the time leaves a whole day number, so TODAY() equals the DATE of the same day.
    now.wHour = now.wMinute = now.wSecond = now.wMilliseconds = 0;
    DOUBLE date = 0.0;
    SystemTimeToVariantTime(&now, &date);
    return CellValue::FromNumber(date);
}

enum class DatePart { Year, Month, Day, Weekday };

// The part is fixed at compile time, so that each one has its own entry of the common signature in
// the table.
template <DatePart Part>
CellValue PartOfDate(const Arguments& arguments, FormulaEvaluator& evaluator)
{
    double number = 0.0;
    CellValue error;
    if (!Numbers(arguments, evaluator, 1, &number, &error))
        return error;
    // Drops the time of day: 45000.75 is read as day 45000.
    const double day = std::floor(number);
    SYSTEMTIME time{};
    if (!std::isfinite(day) || !VariantTimeToSystemTime(day, &time))
        return CellValue::FromError(FormulaError::Number);
    switch (Part) {
    case DatePart::Year: return CellValue::FromNumber(time.wYear);
    case DatePart::Month: return CellValue::FromNumber(time.wMonth);
    case DatePart::Day: return CellValue::FromNumber(time.wDay);
    case DatePart::Weekday: // 1 is Sunday; day 0 was a Saturday
        // The remainder is taken with floor so that it stays from 0 to 6 for days before day 0 as
        // well. Day 0 gives 6 + 1 = 7, Saturday; day 1 gives 0 + 1 = 1, Sunday; day -1 gives 6,
        // Friday.
        return CellValue::FromNumber(day + 6 - std::floor((day + 6) / 7) * 7 + 1);
    }
    return CellValue::FromError(FormulaError::Value);
}

// The table is built on the first call and shared by all later ones. Its keys must be in upper
// case, because CallBuiltinFunction looks names up in that form.
const std::unordered_map<std::wstring, Function>& Functions()
{
    static const std::unordered_map<std::wstring, Function> functions{
        {L"SUM", &Sum},
        {L"PRODUCT", &Product},
        {L"MIN", &Min},
        {L"MAX", &Max},
        {L"AVERAGE", &Average},
        {L"COUNT", &Count},
        {L"COUNTA", &CountA},
        {L"IF", &If},
        {L"AND", &And},
        {L"OR", &Or},
        {L"NOT", &Not},
        {L"ABS", &OneNumber<&Absolute>},
        {L"INT", &OneNumber<&Floor>},
        {L"SQRT", &SquareRoot},
        {L"ROUND", &Round<0>},
        {L"ROUNDUP", &Round<1>},
        {L"ROUNDDOWN", &Round<-1>},
        {L"MOD", &Modulo},
        {L"LEN", &Length},
        {L"CONCATENATE", &Concatenate},
        {L"DATE", &DateOf},
        {L"TODAY", &Today},
        {L"YEAR", &PartOfDate<DatePart::Year>},
        {L"MONTH", &PartOfDate<DatePart::Month>},
        {L"DAY", &PartOfDate<DatePart::Day>},
        {L"WEEKDAY", &PartOfDate<DatePart::Weekday>},
    };
    return functions;
}

} // namespace

std::optional<CellValue> CallBuiltinFunction(const FormulaNode& call, FormulaEvaluator& evaluator)
{
    std::wstring upper;
    for (wchar_t c : call.text)
        upper += static_cast<wchar_t>(std::towupper(c));
    auto found = Functions().find(upper);
    // Kept apart from an error value, so that the caller can still look for a custom function of
    // this name.
    if (found == Functions().end())
        return std::nullopt;
    return found->second(call.children, evaluator);
}

} // namespace rux::spread

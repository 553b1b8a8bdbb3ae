/*
 * Builds the typed values of the language and converts between them, raising ScriptError where a
 * conversion fails. The factories keep the rules the rest relies on: a Number is finite and a Date
 * lies in the OLE range. Texts are read with the user's locale but written with a fixed US English
 * profile, so a value turned into text need not read back the same under another locale.
 */
#include "platform/script/ScriptValue.h"

#include "platform/oleaut/text/DatePicture.h"
#include "platform/oleaut/text/DateTextParser.h"
#include "platform/oleaut/text/NumberText.h"
#include "platform/oleaut/text/OleDate.h"

#include <cmath>
#include <cwctype>

namespace rux::script {

namespace ScriptErrors {
ScriptError TypeMismatch(const std::wstring& name)
{
    return {13, name.empty() ? L"Type mismatch" : L"Type mismatch: '" + name + L"'"};
}
ScriptError DivisionByZero()
{
    return {11, L"Division by zero"};
}
ScriptError Overflow()
{
    return {6, L"Overflow"};
}
ScriptError InvalidArgument()
{
    return {5, L"Invalid procedure call or argument"};
}
ScriptError WrongArgumentCount()
{
    return {450, L"Wrong number of arguments or invalid property assignment"};
}
ScriptError SyntaxError()
{
    return {1002, L"Syntax error"};
}
ScriptError UnterminatedString()
{
    return {1033, L"Unterminated string constant"};
}
ScriptError TooComplex()
{
    return {28, L"Out of stack space"};
}
} // namespace ScriptErrors

namespace {

const LocaleProfile& CProfile()
{
    // Built once, on first use, and independent of the user's settings.
    static const LocaleProfile profile = EnglishUnitedStatesProfile();
    return profile;
}

// Date and time in the C locale: the date alone at midnight, the time alone on day 0.
std::wstring DateText(double date)
{
    SYSTEMTIME t{};
    if (!VariantTimeToSystemTime(date, &t))
        throw ScriptErrors::Overflow();
    const bool dayZero = t.wYear == 1899 && t.wMonth == 12 && t.wDay == 30;
    const bool midnight = t.wHour == 0 && t.wMinute == 0 && t.wSecond == 0;
    std::wstring text;
    if (!dayZero)
        text = FormatDatePicture(t, CProfile().shortDatePattern, CProfile());
    if (!dayZero && !midnight)
        text += L' ';
    // Serial 0 is both day 0 and midnight; without the second condition its text would be empty.
    if (!midnight || dayZero)
        text += FormatDatePicture(t, CProfile().timePattern, CProfile());
    return text;
}

bool TextToDate(const std::wstring& text, double* date)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const auto fields = ParseDateTimeText(text, CurrentLocale()->Profile(), now.wYear);
    if (!fields)
        return false;
    SYSTEMTIME t{};
    // Starting from day 0 makes a time alone a pure fraction: 06:00 becomes 0.25.
    t.wYear = 1899, t.wMonth = 12, t.wDay = 30;
    if (fields->hasDate) {
        // The ranges are tested before the casts to WORD, which would wrap a negative or oversized
        // field into a plausible one.
        if (fields->year < 100 || fields->year > 9999 || fields->month < 1 || fields->month > 12 || fields->day < 1 ||
            fields->day > 31)
            return false;
        t.wYear = WORD(fields->year), t.wMonth = WORD(fields->month), t.wDay = WORD(fields->day);
    }
    if (fields->hasTime)
        t.wHour = WORD(fields->hour), t.wMinute = WORD(fields->minute), t.wSecond = WORD(fields->second);
    return SystemTimeToVariantTime(&t, date) != 0;
}

} // namespace

std::wstring UpperName(std::wstring_view name)
{
    // Works on a copy, one character at a time, so the length stays the same. Function names and
    // DateDiff intervals are compared in this form.
    std::wstring upper(name);
    for (wchar_t& c : upper)
        c = wchar_t(std::towupper(wint_t(c)));
    return upper;
}

ScriptValue ScriptValue::Boolean(bool value)
{
    ScriptValue v;
    v.type_ = Type::Boolean;
    // True is -1 in arithmetic, so True + 1 is 0.
    v.number_ = value ? -1 : 0;
    return v;
}

ScriptValue ScriptValue::Number(double value)
{
    // Arithmetic results meet their overflow check here: 1E308 * 10 is infinite and raises
    // Overflow, so the operators need no test of their own.
    if (!std::isfinite(value))
        throw ScriptErrors::Overflow();
    ScriptValue v;
    v.type_ = Type::Number;
    // Negative zero also equals 0, so negating 0 stores a plain 0.
    v.number_ = value == 0 ? 0 : value;
    return v;
}

ScriptValue ScriptValue::Date(double value)
{
    if (!IsOleDateInRange(value))
        throw ScriptErrors::Overflow();
    ScriptValue v;
    v.type_ = Type::Date;
    v.number_ = value;
    return v;
}

ScriptValue ScriptValue::String(std::wstring value)
{
    ScriptValue v;
    v.type_ = Type::String;
    v.text_ = std::move(value);
    return v;
}

double ScriptValue::ToNumber() const
{
    // All other types keep their value in number_; for Empty it is still the initial 0.
    if (type_ != Type::String)
        return number_;
    HRESULT error = S_OK;
    const auto parsed = ParseNumberText(text_, CurrentLocale()->Profile(), &error);
    // The parser's error code separates a number too large from a text that is no number.
    if (!parsed)
        throw error == DISP_E_OVERFLOW ? ScriptErrors::Overflow() : ScriptErrors::TypeMismatch();
    switch (parsed->kind) {
    case ParsedNumber::Kind::Signed: return double(parsed->signedValue);
    case ParsedNumber::Kind::Unsigned: return double(parsed->unsignedValue);
    // Only a real can be infinite, so this kind leaves the switch for the check below, while the
    // whole kinds return at once.
    case ParsedNumber::Kind::Real: break;
    }
    if (!std::isfinite(parsed->realValue))
        throw ScriptErrors::Overflow();
    return parsed->realValue;
}

std::wstring ScriptValue::ToText() const
{
    switch (type_) {
    case Type::Empty: return {};
    case Type::Boolean: return number_ != 0 ? L"True" : L"False";
    case Type::Number: return FormatReal(number_, 15, CProfile());
    case Type::Date: return DateText(number_);
    case Type::String: return text_;
    }
    return {};
}

double ScriptValue::ToDate() const
{
    double date = number_;
    // A text is tried as a date first and as a number second, so one that is neither raises the
    // error of ToNumber.
    if (type_ == Type::String && !TextToDate(text_, &date))
        date = ToNumber();
    // Applies to each type: Empty gives day 0 and True the day before it. A number beyond the OLE
    // range is a TypeMismatch here, whereas the Date factory raises Overflow for the same value.
    if (!IsOleDateInRange(date))
        throw ScriptErrors::TypeMismatch();
    return date;
}

} // namespace rux::script

#include "addins/sheets/formulas/EnteredValueTypes.h"

#include "common/text/TextValues.h"
#include "platform/oleaut/text/CLocaleNumbers.h"
#include "platform/oleaut/text/Locale.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <algorithm>
#include <cwchar>

using rux::common::ParseInteger;

namespace rux::formulas {

namespace {

constexpr std::size_t kLongestPatternText = 256;

// A locale text as a literal of the pattern: every sign the pattern syntax uses is escaped.
std::wstring Literal(const std::wstring& text)
{
    std::wstring out;
    for (wchar_t c : text) {
        if (std::wcschr(L"\\^$.|?*+()[]{}", c) != nullptr && c != L'\0')
            out += L'\\';
        out += c;
    }
    return out;
}

int GroupInteger(const std::wssub_match& group)
{
    const std::wstring digits = group.str();
    // More digits than any field holds read as a number no date or amount takes.
    if (digits.size() > 9)
        return -1;
    return int(std::wcstol(digits.c_str(), nullptr, 10));
}

// The sign, the whole and the fraction digits as one number: "-", 12 and "50" give -12.5. A zero has no
// sign: "-0,00" is 0.
double Amount(const std::wssub_match& minus, const std::wssub_match& whole, const std::wssub_match& fraction)
{
    std::wstring text = whole.str();
    if (fraction.matched)
        text += L'.' + fraction.str();
    const double amount = CLocaleWcstod(text.c_str(), nullptr);
    return minus.length() > 0 && amount != 0 ? -amount : amount;
}

bool ValidDate(int year, int month, int day, double* date)
{
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    if (year < 100)
        year += year < 31 ? 2000 : 1900;
    if (year > 9999)
        return false;
    SYSTEMTIME t{};
    t.wYear = WORD(year), t.wMonth = WORD(month), t.wDay = WORD(day);
    return SystemTimeToVariantTime(&t, date) != 0;
}

} // namespace

struct EnteredValueTypes::Patterns {
    std::wregex date;
    std::wregex currency;
    std::wregex fraction;
};

EnteredValueLocale CurrentEnteredValueLocale()
{
    const LocaleProfile& profile = CurrentLocale()->Profile();
    EnteredValueLocale locale;
    locale.dateSeparator = profile.dateSeparator;
    // The order of the day, month and year pictures of the short date pattern.
    const std::wstring& pattern = profile.shortDatePattern;
    const std::size_t day = pattern.find(L'd');
    const std::size_t month = pattern.find(L'M');
    const std::size_t year = pattern.find(L'y');
    if (year < month && year < day)
        locale.dateOrder = EnteredValueLocale::DateOrder::YearMonthDay;
    else if (day < month)
        locale.dateOrder = EnteredValueLocale::DateOrder::DayMonthYear;
    locale.decimalSeparator = profile.decimalSeparator;
    locale.monetaryDecimalSeparator = profile.monetaryDecimalSeparator;
    locale.currencySymbol = profile.currencySymbol;
    locale.currencySymbolFirst = profile.currencySymbolFirst;
    return locale;
}

EnteredValueTypes::EnteredValueTypes(const EnteredValueLocale& locale)
    : patterns_(std::make_unique<Patterns>()), locale_(locale)
{
    // Each pattern is the whole text: a value with letters or digits before or after it is text, since
    // reading it would throw away what the user typed. A date and an amount behind its currency symbol
    // may have blanks before them. An amount or a number may have a minus before it.
    const std::wstring date = Literal(locale.dateSeparator);
    patterns_->date = std::wregex(L"[ \t]*([0-9]+)" + date + L"([0-9]+)" + date + L"([0-9]+)");
    const std::wstring amount = L"([0-9]+)(" + Literal(locale.monetaryDecimalSeparator) + L"([0-9]+))?";
    const std::wstring symbol = Literal(locale.currencySymbol);
    patterns_->currency =
        std::wregex(locale.currencySymbolFirst ? L"[ \t]*(-?)" + symbol + amount : L"(-?)" + amount + symbol);
    patterns_->fraction = std::wregex(L"(-?)([0-9]+)(" + Literal(locale.decimalSeparator) + L"([0-9]+))");
}

EnteredValueTypes::~EnteredValueTypes() = default;

EnteredValue EnteredValueTypes::Classify(std::wstring_view view) const
{
    const std::wstring text(view);
    LONG whole = 0;
    // No date or amount is this long; the patterns would only cost time (and stack) on it.
    if (text.size() > kLongestPatternText)
        return ParseInteger(text.c_str(), whole) ? EnteredValue{EnteredValue::Kind::Number, double(whole), 0}
                                                 : EnteredValue{};
    std::wsmatch match;
    if (std::regex_match(text, match, patterns_->date)) {
        const int first = GroupInteger(match[1]);
        const int second = GroupInteger(match[2]);
        const int third = GroupInteger(match[3]);
        int year = third, month = first, day = second;
        if (locale_.dateOrder == EnteredValueLocale::DateOrder::DayMonthYear)
            day = first, month = second;
        else if (locale_.dateOrder == EnteredValueLocale::DateOrder::YearMonthDay)
            year = first, month = second, day = third;
        double date = 0;
        if (!ValidDate(year, month, day, &date))
            return {};
        return {EnteredValue::Kind::Date, date, 0};
    }
    if (std::regex_match(text, match, patterns_->currency))
        return {EnteredValue::Kind::Currency, Amount(match[1], match[2], match[4]), 0};
    if (std::regex_match(text, match, patterns_->fraction))
        return {EnteredValue::Kind::Number, Amount(match[1], match[2], match[4]),
                SHORT(std::min<std::size_t>(match[4].length(), 0x7FFF))};
    if (ParseInteger(text.c_str(), whole))
        return {EnteredValue::Kind::Number, double(whole), 0};
    return {};
}

void EnteredValueTypes::TypeEnteredValue(IGrid* sheet, std::wstring_view text) const
{
    if (sheet == nullptr)
        return;
    LONG column = 0;
    LONG row = 0;
    sheet->get_Col(&column);
    sheet->get_Row(&row);
    const EnteredValue value = Classify(text);
    switch (value.kind) {
    case EnteredValue::Kind::Date: {
        sheet->put_CellType(CellTypeDate);
        CComVariant date;
        date.vt = VT_DATE;
        date.date = value.number;
        sheet->SetText(column, row, date);
        break;
    }
    case EnteredValue::Kind::Currency:
        sheet->put_CellType(CellTypeCurrency);
        sheet->SetFloat(column, row, value.number);
        break;
    case EnteredValue::Kind::Number:
        sheet->put_CellType(CellTypeNumber);
        sheet->put_TypeNumberDecPlaces(value.decimals);
        sheet->SetFloat(column, row, value.number);
        break;
    case EnteredValue::Kind::Text:
        sheet->put_CellType(CellTypeEdit);
        sheet->put_TypeEditLen(1024);
        break;
    }
}

} // namespace rux::formulas

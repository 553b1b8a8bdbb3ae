#pragma once
// The locale service: how dates, times and numbers are written in the user's
// locale and how texts sort. Date and number conversions ask CurrentLocale();
// tests install a fixed locale with SetCurrentLocale.

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace rux {

// Patterns are pictures: d dd ddd dddd, M MM MMM MMMM, y yy yyyy, h hh H HH,
// m mm, s ss, t tt; text in single quotes is copied as it is.
struct LocaleProfile {
    std::wstring shortDatePattern;
    std::wstring timePattern;
    std::wstring dateSeparator;
    std::wstring timeSeparator;
    std::wstring decimalSeparator;
    std::wstring thousandsSeparator;
    // Amounts of money: the decimal separator, the symbol, and whether the symbol
    // stands right before a positive amount ("$1.1") rather than elsewhere.
    std::wstring monetaryDecimalSeparator;
    std::wstring currencySymbol;
    bool currencySymbolFirst = true;
    std::wstring amDesignator;
    std::wstring pmDesignator;
    std::array<std::wstring, 7> dayNames; // Sunday first
    std::array<std::wstring, 7> abbreviatedDayNames;
    std::array<std::wstring, 12> monthNames; // January first
    std::array<std::wstring, 12> abbreviatedMonthNames;
    int firstDayOfWeek = 6; // 0 Monday .. 6 Sunday
};

// The profile of English (United States), also used for the "C" locale.
LocaleProfile EnglishUnitedStatesProfile();

class Locale {
public:
    virtual ~Locale() = default;
    virtual const LocaleProfile& Profile() const = 0;
    // Linguistic order: negative, 0 or positive. Two different texts may
    // collate equal; callers that need a strict order break the tie themselves.
    virtual int Collate(std::wstring_view left, std::wstring_view right, bool ignoreCase) const = 0;
};

// The locale of the process (LC_ALL, LC_* and LANG) unless one was installed.
std::shared_ptr<const Locale> CurrentLocale();
// Installs a locale for the whole process; null goes back to the process locale.
void SetCurrentLocale(std::shared_ptr<const Locale> locale);

} // namespace rux

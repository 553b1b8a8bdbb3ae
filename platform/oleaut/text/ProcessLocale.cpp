/*
 * Builds the process's locale from the environment and translates its strftime patterns into date
 * pictures. MakeProcessLocale starts from the English (United States) profile and lets the time,
 * numeric and monetary categories overwrite their own fields, unless a category is the plain C
 * locale. Texts come from nl_langinfo_l and are widened under the same locale handle, which
 * therefore has to stay open until everything has been copied out. The collation is passed on by
 * name to ProfileLocale, which opens its own handle.
 */
#include "platform/oleaut/text/ProcessLocale.h"

#include "platform/oleaut/text/ProfileLocale.h"

#include <clocale>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <locale.h>

namespace rux {
namespace {

// The "C." prefix covers variants such as C.UTF-8. A missing or empty name counts as plain too, so
// the defaults stay.
bool IsPlainCLocale(const char* name)
{
    return !name || !*name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 ||
           std::strncmp(name, "C.", 2) == 0;
}

// The name belongs to the locale object and must be copied before freelocale.
const char* CategoryName(int category, locale_t locale)
{
    return nl_langinfo_l(_NL_LOCALE_NAME(category), locale);
}

std::wstring WideFromLocaleText(const char* text, locale_t locale)
{
    std::wstring out;
    if (!text)
        return out;
    // mbsrtowcs decodes by the calling thread's locale, so that is switched for the conversion and
    // must be restored on the way out.
    const locale_t previous = uselocale(locale);
    std::mbstate_t state{};
    const char* source = text;
    // A first pass with no destination just counts. Bytes that are invalid in the locale's
    // encoding give -1 and leave the result empty.
    const std::size_t length = std::mbsrtowcs(nullptr, &source, 0, &state);
    if (length != std::size_t(-1)) {
        out.resize(length);
        source = text;
        state = {};
        std::mbsrtowcs(out.data(), &source, length, &state);
    }
    uselocale(previous);
    return out;
}

std::wstring Text(nl_item item, locale_t locale)
{
    return WideFromLocaleText(nl_langinfo_l(item, locale), locale);
}

// The first character that is no picture letter, quote or blank: "dd.MM.yyyy" gives ".". The
// fallback serves pictures without one.
std::wstring FirstLiteral(std::wstring_view picture, std::wstring_view fallback)
{
    for (wchar_t c : picture)
        if (!std::wcschr(L"dMyhHmsgt' ", c))
            return std::wstring(1, c);
    return std::wstring(fallback);
}

// First weekday as 0 Monday .. 6 Sunday: glibc counts from a reference day
// (a Sunday, 19971130, or a Monday, 19971201) starting at 1.
int FirstDayOfWeek(locale_t locale)
{
    const int first = static_cast<unsigned char>(nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, locale)[0]);
    // glibc returns this item as a number in the pointer itself, so the pointer is converted and
    // must not be dereferenced.
    const auto reference =
        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_TIME_WEEK_1STDAY, locale)));
    const int referenceFromSunday = reference == 19971201 ? 1 : 0;
    // With the Sunday reference, first = 2 gives 1 here and 0, Monday, below; with the Monday
    // reference, first = 1 gives the same.
    const int fromSunday = ((first - 1 + referenceFromSunday) % 7 + 7) % 7;
    return (fromSunday + 6) % 7;
}

// Dates written in the short pattern are read back, from files too, so the
// year keeps all its digits even where the locale writes two.
std::wstring WithFourDigitYears(std::wstring pattern)
{
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] == L'%' && pattern[i + 1] == L'y')
            pattern[i + 1] = L'Y';
        // Steps over the conversion character, so the "y" in "%%y" stays literal.
        if (pattern[i] == L'%')
            ++i;
    }
    return pattern;
}

void ReadTimeCategory(LocaleProfile& p, locale_t locale)
{
    // Needed first, because either of the next two patterns may contain %r.
    const std::wstring ampm = PictureFromStrftime(Text(T_FMT_AMPM, locale), L"hh:mm:ss tt");
    p.shortDatePattern = PictureFromStrftime(WithFourDigitYears(Text(D_FMT, locale)), ampm);
    p.timePattern = PictureFromStrftime(Text(T_FMT, locale), ampm);
    // Both separators are taken from the finished pictures, so these lines must follow the pattern
    // assignments.
    p.dateSeparator = FirstLiteral(p.shortDatePattern, L"/");
    p.timeSeparator = FirstLiteral(p.timePattern, L":");
    p.amDesignator = Text(AM_STR, locale);
    p.pmDesignator = Text(PM_STR, locale);
    for (int i = 0; i < 7; ++i) {
        p.dayNames[i] = Text(DAY_1 + i, locale);
        p.abbreviatedDayNames[i] = Text(ABDAY_1 + i, locale);
    }
    for (int i = 0; i < 12; ++i) {
        p.monthNames[i] = Text(MON_1 + i, locale);
        p.abbreviatedMonthNames[i] = Text(ABMON_1 + i, locale);
    }
    p.firstDayOfWeek = FirstDayOfWeek(locale);
}

// An empty decimal mark keeps the default, but an empty thousands separator is taken over: it
// means the locale doesn't group digits.
void ReadNumericCategory(LocaleProfile& p, locale_t locale)
{
    const std::wstring decimal = Text(RADIXCHAR, locale);
    if (!decimal.empty())
        p.decimalSeparator = decimal;
    p.thousandsSeparator = Text(THOUSEP, locale);
}

// Empty texts keep the defaults. The two position items hold raw byte values, so they are compared
// with the numbers 1 and 0, not with digit characters.
void ReadMonetaryCategory(LocaleProfile& p, locale_t locale)
{
    const std::wstring decimal = Text(MON_DECIMAL_POINT, locale);
    if (!decimal.empty())
        p.monetaryDecimalSeparator = decimal;
    const std::wstring symbol = Text(CURRENCY_SYMBOL, locale);
    if (!symbol.empty())
        p.currencySymbol = symbol;
    // Right before the amount: it precedes it with no blank between.
    p.currencySymbolFirst = nl_langinfo_l(P_CS_PRECEDES, locale)[0] == 1 &&
                            nl_langinfo_l(P_SEP_BY_SPACE, locale)[0] == 0;
}

// Literal text goes into the picture as it is, or as one quoted run when
// it holds a picture letter or a quote.
void AppendLiteral(std::wstring& literal, std::wstring& out)
{
    // " de " holds a "d" and becomes "' de '", while ". " is copied as it is. An empty run adds
    // nothing, so callers needn't test for one.
    if (literal.find_first_of(L"dMyhHmsgt'") == std::wstring::npos) {
        out += literal;
    } else {
        out += L'\'';
        for (wchar_t c : literal)
            out += c == L'\'' ? std::wstring(L"''") : std::wstring(1, c);
        out += L'\'';
    }
    literal.clear();
}

} // namespace

// Collects literal text until a conversion begins, then writes the picture letters for it: "%-d de
// %B" becomes "d' de 'MMMM".
std::wstring PictureFromStrftime(std::wstring_view pattern, std::wstring_view ampmPattern)
{
    std::wstring out;
    std::wstring literal;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t c = pattern[i];
        // A lone "%" at the end has no conversion and is kept as text.
        if (c != L'%' || i + 1 == pattern.size()) {
            literal += c;
            continue;
        }
        // Pending text has to go out before the conversion's letters to keep the order.
        AppendLiteral(literal, out);
        wchar_t conversion = pattern[++i];
        bool padded = true;
        // Skips flags and modifiers. "-" and "_" turn off zero padding, so "%-d" gives "d"; "E",
        // "O" and "0" change nothing.
        while ((conversion == L'-' || conversion == L'_' || conversion == L'E' || conversion == L'O' ||
                conversion == L'0') &&
               i + 1 < pattern.size()) {
            if (conversion == L'-' || conversion == L'_')
                padded = false;
            conversion = pattern[++i];
        }
        switch (conversion) {
        case L'd': out += padded ? L"dd" : L"d"; break;
        case L'e': out += L"d"; break;
        case L'm': out += padded ? L"MM" : L"M"; break;
        case L'b':
        case L'h': out += L"MMM"; break;
        case L'B': out += L"MMMM"; break;
        case L'a': out += L"ddd"; break;
        case L'A': out += L"dddd"; break;
        case L'Y': out += L"yyyy"; break;
        case L'y': out += L"yy"; break;
        case L'H': out += padded ? L"HH" : L"H"; break;
        case L'k': out += L"H"; break;
        case L'I': out += padded ? L"hh" : L"h"; break;
        case L'l': out += L"h"; break;
        case L'M': out += L"mm"; break;
        case L'S': out += L"ss"; break;
        case L'p':
        case L'P': out += L"tt"; break;
        case L'D': out += L"MM/dd/yy"; break;
        case L'F': out += L"yyyy-MM-dd"; break;
        case L'T': out += L"HH:mm:ss"; break;
        case L'R': out += L"HH:mm"; break;
        // Already a picture, so it is inserted without another conversion.
        case L'r': out += ampmPattern; break;
        case L'n':
        case L't': out += L' '; break;
        case L'%': out += L'%'; break;
        default: break; // zone names, week numbers and the like are left out
        }
    }
    AppendLiteral(literal, out);
    return out;
}

std::shared_ptr<const Locale> MakeProcessLocale()
{
    LocaleProfile profile = EnglishUnitedStatesProfile();
    std::string collationName;
    // The empty name selects the environment's settings without changing the global locale. If one
    // of them isn't installed the call fails and the whole default profile stands.
    const locale_t locale = newlocale(LC_ALL_MASK, "", locale_t(0));
    if (locale) {
        if (!IsPlainCLocale(CategoryName(LC_TIME, locale)))
            ReadTimeCategory(profile, locale);
        if (!IsPlainCLocale(CategoryName(LC_NUMERIC, locale)))
            ReadNumericCategory(profile, locale);
        if (!IsPlainCLocale(CategoryName(LC_MONETARY, locale)))
            ReadMonetaryCategory(profile, locale);
        if (const char* name = CategoryName(LC_COLLATE, locale); !IsPlainCLocale(name))
            collationName = name;
        freelocale(locale);
    }
    return std::make_shared<ProfileLocale>(std::move(profile), collationName);
}

} // namespace rux

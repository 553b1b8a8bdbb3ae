/*
 * Holds the one locale that the whole process shares and builds the English (United States)
 * profile. CurrentLocale makes the process locale on first use, and again after SetCurrentLocale
 * was given null; the mutex guards each access to the pointer.
 */
#include "platform/oleaut/text/Locale.h"

#include "platform/oleaut/text/ProcessLocale.h"

#include <mutex>

namespace rux {
namespace {

std::mutex currentLocaleMutex;
std::shared_ptr<const Locale> currentLocale;

} // namespace

LocaleProfile EnglishUnitedStatesProfile()
{
    LocaleProfile p;
    p.shortDatePattern = L"M/d/yyyy";
    p.timePattern = L"h:mm:ss tt";
    p.dateSeparator = L"/";
    p.timeSeparator = L":";
    p.decimalSeparator = L".";
    p.thousandsSeparator = L",";
    p.monetaryDecimalSeparator = L".";
    p.currencySymbol = L"$";
    p.currencySymbolFirst = true;
    p.amDesignator = L"AM";
    p.pmDesignator = L"PM";
    p.dayNames = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday"};
    p.abbreviatedDayNames = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};
    p.monthNames = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                    L"July",    L"August",   L"September", L"October", L"November", L"December"};
    p.abbreviatedMonthNames = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                               L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    p.firstDayOfWeek = 6;
    return p;
}

std::shared_ptr<const Locale> CurrentLocale()
{
    std::lock_guard lock(currentLocaleMutex);
    // MakeProcessLocale runs with the mutex held, so it must not call CurrentLocale or
    // SetCurrentLocale: a thread cannot lock a std::mutex twice.
    if (!currentLocale)
        currentLocale = MakeProcessLocale();
    // The copy keeps the locale alive for the caller even if another one is installed meanwhile.
    return currentLocale;
}

void SetCurrentLocale(std::shared_ptr<const Locale> locale)
{
    std::lock_guard lock(currentLocaleMutex);
    currentLocale = std::move(locale);
}

} // namespace rux

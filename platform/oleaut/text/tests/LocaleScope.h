/*
 * Supplies a German profile and a guard that makes a locale current until the guard is destroyed.
 * The guard does not remember the locale before it: its destructor installs null, so the end of an
 * inner scope also ends the effect of an outer one.
 */
#pragma once
// Installs a fixed locale for the length of a test.

#include "platform/oleaut/text/Locale.h"
#include "platform/oleaut/text/ProfileLocale.h"

#include <memory>

namespace rux::test {

// Starts from the English profile, so a field not assigned below keeps its English value.
inline LocaleProfile GermanProfile()
{
    LocaleProfile p = EnglishUnitedStatesProfile();
    p.shortDatePattern = L"dd.MM.yyyy";
    p.timePattern = L"HH:mm:ss";
    p.dateSeparator = L".";
    p.decimalSeparator = L",";
    p.thousandsSeparator = L".";
    p.monetaryDecimalSeparator = L",";
    p.monthNames = {L"Januar", L"Februar", L"März",      L"April",   L"Mai",      L"Juni",
                    L"Juli",   L"August",  L"September", L"Oktober", L"November", L"Dezember"};
    p.abbreviatedMonthNames = {L"Jan", L"Feb", L"Mär", L"Apr", L"Mai", L"Jun",
                               L"Jul", L"Aug", L"Sep", L"Okt", L"Nov", L"Dez"};
    p.firstDayOfWeek = 0;
    return p;
}

class LocaleScope {
public:
    explicit LocaleScope(std::shared_ptr<const Locale> locale) { SetCurrentLocale(std::move(locale)); }
    // Wraps the profile in a shared ProfileLocale and hands it to the constructor above, which
    // installs it.
    explicit LocaleScope(LocaleProfile profile) : LocaleScope(std::make_shared<ProfileLocale>(std::move(profile))) {}
    ~LocaleScope() { SetCurrentLocale(nullptr); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
};

} // namespace rux::test

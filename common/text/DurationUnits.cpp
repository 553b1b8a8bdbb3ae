/*
 * Converts spans between days of 24 hours and a duration unit by way of hours. The overloads that
 * take a parameter map read the hours per unit from it and hand over to the overloads that take
 * them ready-made, where the arithmetic is. Going from days, the span is first rounded to whole
 * hours, and the choice of the best unit rests on the same rounding; going to days, nothing is
 * rounded.
 */
#include "common/text/DurationUnits.h"

#include "common/text/NewBstr.h"

#include <cmath>

namespace rux::common {

namespace {

constexpr double HoursPerDay = 24.0;

void ReadHours(IParametersMap* parameters, BSTR name, double& hours)
{
    double value = 0;
    // Read into a local first, so a refused value leaves the default in hours. Only S_OK counts:
    // another success code is treated as missing.
    if (parameters->GetParameter(name, &value) == S_OK && std::isfinite(value) && value > 0)
        hours = value;
}

// The names of the hours per unit, made once: duration arithmetic reads them
// for every date it works out, and the map only reads a name it is given.
struct HoursNames {
    CComBSTR daily = NewBstr(L"daily");
    CComBSTR weekly = NewBstr(L"weekly");
    CComBSTR monthly = NewBstr(L"monthly");
    CComBSTR yearly = NewBstr(L"yearly");
};

const HoursNames& Names()
{
    static const HoursNames names;
    return names;
}

// Whole hours of a span in days, half an hour rounding up.
double WholeHours(double days)
{
    // Floor makes halves go up for negative spans too: -0.5 hours gives 0, not -1.
    return std::floor(days * HoursPerDay + 0.5);
}

bool IsWhole(double value)
{
    return std::floor(value) == value;
}

} // namespace

HoursPerUnit ReadHoursPerUnit(IParametersMap* parameters)
{
    HoursPerUnit hours;
    if (parameters == nullptr)
        return hours;
    const HoursNames& names = Names();
    ReadHours(parameters, names.daily, hours.daily);
    ReadHours(parameters, names.weekly, hours.weekly);
    ReadHours(parameters, names.monthly, hours.monthly);
    ReadHours(parameters, names.yearly, hours.yearly);
    return hours;
}

double DaysToDurationUnits(IParametersMap* parameters, double days, RuxDurationUnit unit)
{
    // Checked here because ReadHoursPerUnit would answer a null map with the defaults, and the
    // result would not be 0.
    if (parameters == nullptr)
        return 0;
    return DaysToDurationUnits(ReadHoursPerUnit(parameters), days, unit);
}

double DaysToDurationUnits(const HoursPerUnit& perUnit, double days, RuxDurationUnit unit)
{
    const double hours = WholeHours(days);
    double value = 0;
    switch (unit) {
    case duHour: value = hours; break;
    case duDay: value = hours / perUnit.daily; break;
    case duWeek: value = hours / perUnit.weekly; break;
    case duMonth: value = hours / perUnit.monthly; break;
    case duYear: value = hours / perUnit.yearly; break;
    default: value = hours / HoursPerDay; break;
    }
    // Rounds to hundredths: 100 hours at 176 a month are 0.568..., so 57 * 0.01.
    return std::floor(value * 100 + 0.5) * 0.01;
}

double DurationUnitsToDays(IParametersMap* parameters, double value, RuxDurationUnit unit)
{
    return DurationUnitsToDays(ReadHoursPerUnit(parameters), value, unit);
}

double DurationUnitsToDays(const HoursPerUnit& perUnit, double value, RuxDurationUnit unit)
{
    switch (unit) {
    case duHour: return value / HoursPerDay;
    case duDay: return value * perUnit.daily / HoursPerDay;
    case duWeek: return value * perUnit.weekly / HoursPerDay;
    case duMonth: return value * perUnit.monthly / HoursPerDay;
    case duYear: return value * perUnit.yearly / HoursPerDay;
    default: return value;
    }
}

RuxDurationUnit BestDurationUnit(IParametersMap* parameters, double days)
{
    return BestDurationUnit(ReadHoursPerUnit(parameters), days);
}

RuxDurationUnit BestDurationUnit(const HoursPerUnit& perUnit, double days)
{
    const double hours = WholeHours(days);
    // Largest unit first, as a span that fits a large unit often fits smaller ones too. With the
    // defaults, 176 hours are also 22 days but give duMonth, while 48 hours fail year, month and
    // week and give duDay.
    if (IsWhole(hours / perUnit.yearly))
        return duYear;
    if (IsWhole(hours / perUnit.monthly))
        return duMonth;
    if (IsWhole(hours / perUnit.weekly))
        return duWeek;
    if (IsWhole(hours / perUnit.daily))
        return duDay;
    return duHour;
}

void RoundToWholeHours(double& days)
{
    days = WholeHours(days) / HoursPerDay;
}

} // namespace rux::common

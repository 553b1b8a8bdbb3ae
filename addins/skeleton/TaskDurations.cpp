/*
 * Converts durations between days and a task's unit through a table of hours per unit. The
 * document overloads fetch the parameter map, the map overloads read the table from it, and the
 * arithmetic runs on that table. A missing map or table is passed on as null or nullopt and ends
 * as 0.
 */
#include "addins/skeleton/TaskDurations.h"

#include "platform/oleaut/text/ComBstr.h"

#include <array>
#include <cmath>
#include <optional>

namespace rux::addin {

namespace {

constexpr double kHour = 0.041666666666666664; // one hour in days

// Guards the array index, since a unit's number is its place in HoursPerUnit.
bool IsUnit(RuxDurationUnit unit)
{
    return unit >= duHour && unit <= duYear;
}

} // namespace

// A missing name answers S_FALSE with no value.
std::optional<HoursPerUnit> ReadHoursPerUnit(IParametersMap* map)
{
    if (map == nullptr)
        return std::nullopt;
    HoursPerUnit hours{1, 0, 0, 0, 0};
    const wchar_t* const names[] = {L"daily", L"weekly", L"monthly", L"yearly"};
    for (size_t i = 0; i < 4; ++i) {
        double value = 0;
        // A FAILED test would let S_FALSE through and store 0 hours.
        if (map->GetParameter(CComBSTR(names[i]), &value) != S_OK)
            return std::nullopt;
        hours[i + 1] = value;
    }
    return hours;
}

CComPtr<IParametersMap> ParametersMapOf(IDocumentData* document)
{
    CComPtr<IParametersMap> map;
    if (document == nullptr || FAILED(document->get_ParametersMap(&map)))
        map.Release();
    return map;
}

double ConvertDuration(IDocumentData* document, double days, RuxDurationUnit unit)
{
    return ConvertDuration(ParametersMapOf(document), days, unit);
}

double ConvertDuration(IParametersMap* parameters, double days, RuxDurationUnit unit)
{
    return ConvertDuration(ReadHoursPerUnit(parameters), days, unit);
}

double ConvertDuration(const std::optional<HoursPerUnit>& hours, double days, RuxDurationUnit unit)
{
    if (!hours)
        return 0;
    const double whole = std::floor(days * 24 + 0.5) * kHour;
    if (!IsUnit(unit))
        return std::floor(whole * 100 + 0.5) * 0.01;
    const double perUnit = (*hours)[static_cast<size_t>(unit)];
    // The negated comparison catches NaN too.
    if (!(perUnit > 0) || !std::isfinite(perUnit))
        return 0; // no unit of no hours: 0 as for a value that cannot be read
    // 2400 is 24 hours times 100 for the two decimals: 0.5 days at 8 hours daily gives 0.5 / 8 *
    // 2400 = 150, so 1.5.
    return std::floor(whole / perUnit * 2400 + 0.5) * 0.01;
}

double ConvertDurationToDays(IDocumentData* document, double value, RuxDurationUnit unit)
{
    return ConvertDurationToDays(ParametersMapOf(document), value, unit);
}

double ConvertDurationToDays(IParametersMap* parameters, double value, RuxDurationUnit unit)
{
    const auto hours = ReadHoursPerUnit(parameters);
    if (!hours)
        return 0;
    if (!IsUnit(unit))
        return value;
    // 1.5 units of 8 hours are 12 hours, so 0.5 days.
    return value * (*hours)[static_cast<size_t>(unit)] * kHour;
}

} // namespace rux::addin

/*
 * Turns a duration in days into the text a cell shows, and loads the unit names that text uses.
 * The FormatDuration overloads for a document and for a map each resolve their source and pass on
 * to the one taking the hours per unit, where the form is chosen. The names are passed in, so a
 * caller gets them from LoadDurationUnitNames first and can use them for many texts.
 */
#include "addins/taskscope/formatting/DurationTexts.h"

#include "addins/taskscope/formatting/ViewOptions.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ShownNumbers.h"

#include <array>
#include <cmath>
#include <cwchar>
#include <optional>

namespace rux::taskscope {

namespace {

bool IsUnit(RuxDurationUnit unit)
{
    return unit >= duHour && unit <= duYear;
}

std::wstring UnitName(const DurationUnitNames& names, RuxDurationUnit unit)
{
    const auto index = static_cast<size_t>(unit);
    // An unknown unit, a list too short for it or a null string gives an empty name; the text then
    // ends after the number and its space.
    if (!IsUnit(unit) || index >= names.size() || names[index].m_str == nullptr)
        return {};
    return names[index].m_str;
}

CComBSTR Text(const std::wstring& text)
{
    return CComBSTR(text.c_str());
}

CComBSTR ShortText(const std::optional<HoursPerUnit>& hours, double days, RuxDurationUnit unit,
                   const DurationUnitNames& unitNames)
{
    const std::wstring name = UnitName(unitNames, unit);
    std::wstring text = ShownNumber(ConvertDuration(hours, days, unit)) + L" ";
    // front() needs a non-empty string, so a unit without a name adds no letter.
    if (!name.empty())
        text.push_back(name.front());
    return Text(text);
}

} // namespace

CComBSTR FormatDurationShort(IParametersMap* parameters, double days, RuxDurationUnit unit,
                             const DurationUnitNames& unitNames)
{
    return ShortText(ReadHoursPerUnit(parameters), days, unit, unitNames);
}

CComBSTR FormatDuration(IDocumentData* document, double days, RuxDurationUnit unit, LONG durationFormat,
                        const DurationUnitNames& unitNames)
{
    return FormatDuration(ParametersMapOf(document), days, unit, durationFormat, unitNames);
}

CComBSTR FormatDuration(IParametersMap* parameters, double days, RuxDurationUnit unit, LONG durationFormat,
                        const DurationUnitNames& unitNames)
{
    return FormatDuration(ReadHoursPerUnit(parameters), days, unit, durationFormat, unitNames);
}

CComBSTR FormatDuration(const std::optional<HoursPerUnit>& hours, double days, RuxDurationUnit unit,
                        LONG durationFormat, const DurationUnitNames& unitNames)
{
    if (durationFormat == kDurationFull)
        return Text(ShownNumber(ConvertDuration(hours, days, unit)) + L" " + UnitName(unitNames, unit));
    if (durationFormat == kDurationShort)
        return ShortText(hours, days, unit, unitNames);
    // This form ignores the task's unit and cuts toward zero: 36.9 hours give "36", and -0.5 gives
    // "0".
    const double whole = std::trunc(ConvertDuration(hours, days, duHour));
    // The test keeps the cast within a 32-bit long; a NaN fails it too and, like a value too
    // large, shows as "0".
    return Text(std::to_wstring(std::fabs(whole) < 2147483648.0 ? static_cast<long>(whole) : 0L));
}

DurationUnitNames LoadDurationUnitNames(IDocumentData* document)
{
    // In RuxDurationUnit order: hour, day, week, month, year.
    const wchar_t* const keys[] = {L"sDurUnitHour", L"sDurUnitDay", L"sDurUnitWeek", L"sDurUnitMonth", L"sDurUnitYear"};
    DurationUnitNames names;
    for (const wchar_t* key : keys)
        names.emplace_back(key);
    for (CComBSTR& name : names) {
        CComBSTR translated;
        // Without a document the loop ends on its first pass, and the keys themselves serve as
        // names.
        if (document == nullptr || FAILED(document->TranslateString(name, &translated)))
            break;
        name = translated;
    }
    return names;
}

} // namespace rux::taskscope

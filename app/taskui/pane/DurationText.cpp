/*
 * Turns typed durations into days and a unit, and days back into text. Both directions share the
 * letter array, whose order must match the RuxDurationUnit values, since an index is cast to a
 * unit and back.
 */
#include "app/taskui/pane/DurationText.h"

#include "common/text/DurationUnits.h"
#include "platform/dialogs/DialogEnvironment.h"

#include <cwchar>
#include <cwctype>

using rux::common::DaysToDurationUnits;
using rux::common::DurationUnitsToDays;

namespace rux::pane {

UnitLetters TranslatedUnitLetters()
{
    UnitLetters letters;
    const wchar_t* keys[] = {L"sUnitHour", L"sUnitDay", L"sUnitWeek", L"sUnitMonth", L"sUnitYear"};
    for (size_t index = 0; index < letters.size(); ++index)
        letters[index] = dialogs::TranslateText(keys[index]);
    return letters;
}

// "2 w" reads 2, skips the space and matches W at index 2; whatever follows the letter is ignored.
std::optional<TypedDuration> ParseDurationText(const std::wstring& text, const UnitLetters& letters,
                                               RuxDurationUnit defaultUnit, IParametersMap* parameters)
{
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    // The number is read at single precision, as the editors always have.
    const float number = std::wcstof(start, &end);
    // The negated comparison also turns away NaN, which wcstof can read.
    if (end == start || !(number >= 0))
        return std::nullopt;
    while (*end != L'\0' && std::iswspace(static_cast<wint_t>(*end)))
        ++end;
    TypedDuration typed;
    typed.unit = defaultUnit;
    if (*end != L'\0') {
        const wint_t letter = std::towupper(static_cast<wint_t>(*end));
        for (size_t index = 0; index < letters.size(); ++index) {
            // An empty translation has no first character to compare, and the earlier unit wins a
            // shared letter.
            if (!letters[index].empty() && std::towupper(static_cast<wint_t>(letters[index][0])) == letter) {
                typed.unit = static_cast<RuxDurationUnit>(index);
                break;
            }
        }
    }
    typed.days = DurationUnitsToDays(parameters, number, typed.unit);
    return typed;
}

std::wstring FormatDurationText(double days, RuxDurationUnit unit, const UnitLetters& letters,
                                IParametersMap* parameters)
{
    wchar_t text[64] = {};
    // A unit outside the letters shows the day letter, index 1.
    const size_t index = static_cast<size_t>(unit) < letters.size() ? static_cast<size_t>(unit) : 1;
    std::swprintf(text, 64, L"%g %ls", DaysToDurationUnits(parameters, days, unit), letters[index].c_str());
    return text;
}

} // namespace rux::pane

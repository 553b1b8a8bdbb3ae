/*
 * Turns a typed duration into days with a unit, and back into text. Both directions index the same
 * letters by RuxDurationUnit and leave the hours per unit to the shared conversions, which read
 * them from the parameter map. The unit travels with the days, so a value can be shown in the unit
 * it was typed in.
 */
#include "app/taskui/durationtext/DurationText.h"

#include "common/text/DurationUnits.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/oleaut/text/ShownNumbers.h"

#include <cwctype>

using rux::common::DaysToDurationUnits;
using rux::common::DurationUnitsToDays;

namespace rux::taskui {

UnitLetters TranslatedUnitLetters()
{
    return {dialogs::TranslateText(L"sUnitHour"), dialogs::TranslateText(L"sUnitDay"),
            dialogs::TranslateText(L"sUnitWeek"), dialogs::TranslateText(L"sUnitMonth"),
            dialogs::TranslateText(L"sUnitYear")};
}

std::optional<TaskDuration> ParseDurationText(const std::wstring& text, const UnitLetters& letters,
                                              RuxDurationUnit defaultUnit, IParametersMap* parameters)
{
    const auto typed = ReadTypedNumberAndLetter(text);
    if (!typed)
        return std::nullopt;
    const auto number = static_cast<float>(typed->number); // read in single precision
    if (number < 0)
        return std::nullopt;
    RuxDurationUnit unit = defaultUnit;
    if (typed->letter != 0) {
        const wint_t letter = std::towupper(wint_t(typed->letter));
        for (int index = duHour; index <= duYear; ++index) {
            const std::wstring& candidate = letters[size_t(index)];
            // An empty translation has no first character and is skipped. For "2w" the loop stops
            // at the week: 80 hours by default, or 3.33 days.
            if (!candidate.empty() && std::towupper(wint_t(candidate[0])) == letter) {
                unit = RuxDurationUnit(index);
                break;
            }
        }
    }
    return TaskDuration{DurationUnitsToDays(parameters, number, unit), unit};
}

std::wstring FormatDurationText(const TaskDuration& duration, const UnitLetters& letters, IParametersMap* parameters)
{
    // A unit outside the five would index past the letters, so it takes the day's letter.
    const size_t index = duration.unit >= duHour && duration.unit <= duYear ? size_t(duration.unit) : size_t(duDay);
    return ShownNumber(DaysToDurationUnits(parameters, duration.days, duration.unit)) + L" " + letters[index];
}

} // namespace rux::taskui

#include "app/taskui/durationtext/DurationText.h"

#include "common/text/DurationUnits.h"
#include "platform/dialogs/DialogEnvironment.h"

#include <cwchar>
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
    float number = 0;
    wchar_t word[2] = {};
    const int read = std::swscanf(text.c_str(), L"%g%1ls", &number, word);
    if (read < 1 || number < 0)
        return std::nullopt;
    RuxDurationUnit unit = defaultUnit;
    if (read == 2) {
        const wint_t letter = std::towupper(wint_t(word[0]));
        for (int index = duHour; index <= duYear; ++index) {
            const std::wstring& candidate = letters[size_t(index)];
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
    const size_t index = duration.unit >= duHour && duration.unit <= duYear ? size_t(duration.unit) : size_t(duDay);
    wchar_t text[96] = {};
    std::swprintf(text, std::size(text), L"%g %ls", DaysToDurationUnits(parameters, duration.days, duration.unit),
                  letters[index].c_str());
    return text;
}

} // namespace rux::taskui

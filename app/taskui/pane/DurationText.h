#pragma once
// The duration as the task editors show and read it: a number and a unit
// letter ("2 w"). The letters are the translations of the five unit keys; a
// typed letter is matched, ignoring case, against their first characters.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <array>
#include <optional>
#include <string>

namespace rux::pane {

// Hour, day, week, month and year, in that order.
using UnitLetters = std::array<std::wstring, 5>;

// The letters in the user's language.
UnitLetters TranslatedUnitLetters();

struct TypedDuration {
    double days = 0;
    RuxDurationUnit unit = duDay;
};

// A number, not negative, then an optional letter: the days (through the
// document's hours per unit) and the unit, which stays defaultUnit without a
// letter or with one no unit starts with. Empty when no number leads the text.
std::optional<TypedDuration> ParseDurationText(const std::wstring& text, const UnitLetters& letters,
                                               RuxDurationUnit defaultUnit, IParametersMap* parameters);

// "2 w": the days in the unit and its letter.
std::wstring FormatDurationText(double days, RuxDurationUnit unit, const UnitLetters& letters,
                                IParametersMap* parameters);

} // namespace rux::pane

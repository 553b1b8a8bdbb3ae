#pragma once
// The duration text of the task editors: a number and an optional unit letter,
// read as "%g%1s" with the letter matched, upper-cased, against the first
// character of each translated unit letter (hour, day, week, month, year, the
// first match wins); shown as "%g %s" of the value in its unit and the letter.
// The number is read whole and shown with the user's decimal mark; after it
// only blanks and one word, whose first letter is the unit letter, may follow.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

#include <array>
#include <optional>
#include <string>

namespace rux::taskui {

// The unit letters, indexed by RuxDurationUnit.
using UnitLetters = std::array<std::wstring, 5>;

// The translations of "sUnitHour", "sUnitDay", "sUnitWeek", "sUnitMonth" and "sUnitYear".
UnitLetters TranslatedUnitLetters();

struct TaskDuration {
    double days = 0; // working time in days of 24 hours
    RuxDurationUnit unit = duDay;
};

// Empty for a text without a number or with a negative one. No letter, or one
// that matches no unit, gives defaultUnit.
std::optional<TaskDuration> ParseDurationText(const std::wstring& text, const UnitLetters& letters,
                                              RuxDurationUnit defaultUnit, IParametersMap* parameters);

std::wstring FormatDurationText(const TaskDuration& duration, const UnitLetters& letters, IParametersMap* parameters);

} // namespace rux::taskui

#pragma once
// Durations as the project view shows them, in the forms of its view options;
// the conversion to the task's unit is the add-ins' shared rule.

#include "addins/skeleton/TaskDurations.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <optional>
#include <vector>

namespace rux::taskscope {

// The unit names, indexed by RuxDurationUnit (hour, day, week, month, year).
using DurationUnitNames = std::vector<CComBSTR>;

using rux::addin::ConvertDuration;
using rux::addin::ConvertDurationToDays;
using rux::addin::HoursPerUnit;
using rux::addin::ParametersMapOf;
using rux::addin::ReadHoursPerUnit;

// By the form: full "1.5 days" ("%g %s"), short "1.5 d", or whole hours "36", the number with the user's
// decimal mark; with the hours per unit read from the map, or read before for many durations.
CComBSTR FormatDuration(const std::optional<HoursPerUnit>& hours, double days, RuxDurationUnit unit,
                        LONG durationFormat, const DurationUnitNames& unitNames);
CComBSTR FormatDuration(IParametersMap* parameters, double days, RuxDurationUnit unit, LONG durationFormat,
                        const DurationUnitNames& unitNames);
CComBSTR FormatDuration(IDocumentData* document, double days, RuxDurationUnit unit, LONG durationFormat,
                        const DurationUnitNames& unitNames);
CComBSTR FormatDurationShort(IParametersMap* parameters, double days, RuxDurationUnit unit,
                             const DurationUnitNames& unitNames);

// The five unit keys in RuxDurationUnit order, each replaced by its
// translation; the first failing translation leaves it and the later ones as keys.
DurationUnitNames LoadDurationUnitNames(IDocumentData* document);

} // namespace rux::taskscope

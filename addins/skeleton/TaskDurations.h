#pragma once
// Durations as the add-ins show them. A stored duration is working time in
// days of 24 hours; it is shown in the task's unit as whole hours divided by
// the hours of one unit ("daily", "weekly", "monthly", "yearly" of the
// document's parameter map), to two decimals. Every call given the map reads it
// again; a map or any of the four values missing gives 0, whatever the unit.
// Many durations at once read the hours once and convert with them.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

#include <array>
#include <optional>

namespace rux::addin {

// Hours of one unit, indexed by RuxDurationUnit (hour, day, week, month, year).
using HoursPerUnit = std::array<double, 5>;

// The document's parameter map; null when it cannot be had.
CComPtr<IParametersMap> ParametersMapOf(IDocumentData* document);

// The hours per unit of the map; nothing when the map or one of the four values cannot be read.
std::optional<HoursPerUnit> ReadHoursPerUnit(IParametersMap* parameters);
// ConvertDuration with hours read before; nothing read gives 0.
double ConvertDuration(const std::optional<HoursPerUnit>& hours, double days, RuxDurationUnit unit);

// The duration rounded to whole hours, in the unit, rounded to 0.01; a unit
// above the five gives days. 0 when the hours per unit cannot be read.
double ConvertDuration(IParametersMap* parameters, double days, RuxDurationUnit unit);
double ConvertDuration(IDocumentData* document, double days, RuxDurationUnit unit);
// The value in the unit as days, not rounded; a unit above the five takes the
// value as days. 0 when the hours per unit cannot be read.
double ConvertDurationToDays(IParametersMap* parameters, double value, RuxDurationUnit unit);
double ConvertDurationToDays(IDocumentData* document, double value, RuxDurationUnit unit);

} // namespace rux::addin

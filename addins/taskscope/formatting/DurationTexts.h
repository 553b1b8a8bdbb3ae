#pragma once
// Durations as the project view shows them. A stored duration is working time
// in days of 24 hours; it is shown in the task's unit as whole hours divided by
// the hours of one unit ("daily", "weekly", "monthly", "yearly" of the
// document's parameter map), to two decimals. Every call reads the map again;
// a map or any of the four values missing gives 0, whatever the unit.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <vector>

namespace rux::taskscope {

// The unit names, indexed by RuxDurationUnit (hour, day, week, month, year).
using DurationUnitNames = std::vector<CComBSTR>;

// The document's parameter map; null when it cannot be had.
CComPtr<IParametersMap> ParametersMapOf(IDocumentData* document);

// The duration rounded to whole hours, in the unit, rounded to 0.01; a unit
// above the five gives days. 0 when the hours per unit cannot be read.
double ConvertDuration(IParametersMap* parameters, double days, RuxDurationUnit unit);
double ConvertDuration(IDocumentData* document, double days, RuxDurationUnit unit);
// The value in the unit as days, not rounded; a unit above the five takes the
// value as days. 0 when the hours per unit cannot be read.
double ConvertDurationToDays(IParametersMap* parameters, double value, RuxDurationUnit unit);
double ConvertDurationToDays(IDocumentData* document, double value, RuxDurationUnit unit);

// By the form: full "1.5 days" ("%g %s"), short "1.5 d", or whole hours "36".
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

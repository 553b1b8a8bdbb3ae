#pragma once
// Conversions of working time between days of 24 hours (an OLE date span: 8
// working hours are 8/24 day) and the duration units, through the working
// hours per unit of a parameter map ("daily", "weekly", "monthly", "yearly").
// An hour is always one hour. The chart library passes the chart control's
// map, the main program the map it took from the control.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::common {

// Working hours of a day, week, month and year.
struct HoursPerUnit {
    double daily = 8;
    double weekly = 40;
    double monthly = 176;
    double yearly = 2112;
};

// The four values of the map. A value that is missing, not above 0 or not
// finite keeps its default above, so no conversion ever divides by zero.
HoursPerUnit ReadHoursPerUnit(IParametersMap* parameters);

// The span rounded to whole hours, in the unit, rounded to 0.01; a unit
// outside the five gives days. 0 when there is no map.
double DaysToDurationUnits(IParametersMap* parameters, double days, RuxDurationUnit unit);
// The same with the hours per unit already read.
double DaysToDurationUnits(const HoursPerUnit& perUnit, double days, RuxDurationUnit unit);

// The value in days, not rounded; a unit outside the five takes the value as
// days. Without a map the default hours per unit apply.
double DurationUnitsToDays(IParametersMap* parameters, double value, RuxDurationUnit unit);
// The same with the hours per unit already read.
double DurationUnitsToDays(const HoursPerUnit& perUnit, double value, RuxDurationUnit unit);

// The largest unit of which the span (rounded to whole hours) is a whole
// number: year, month, week, day, else hour. A zero span is a whole number of years.
RuxDurationUnit BestDurationUnit(IParametersMap* parameters, double days);
// The same with the hours per unit already read.
RuxDurationUnit BestDurationUnit(const HoursPerUnit& perUnit, double days);

// Rounds a date or a span in days, half up, to the nearest whole hour.
void RoundToWholeHours(double& days);

} // namespace rux::common

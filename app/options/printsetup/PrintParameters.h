#pragma once
// What the print parameters sheet reads from the chart control and writes back
// on OK: the chart's print layout (behind IChartPrintSettings), the print
// range, the six print flags of the sheets (properties of the spreadsheet) and
// the limits of the automatic print scale (on the chart pane).

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/com/activation/ComPtr.h"

#include <array>
#include <string>

namespace rux::options {

// The print page's values.
struct ChartPrintValues {
    DATE start = 0;
    DATE end = 0;
    SHORT zoom = 1; // 1 to 6 for 100% to 600%, used at a zoom step
    SHORT pagesAcross = 1;
    SHORT pagesDown = 1;
    VARIANT_BOOL margins = VARIANT_FALSE;
    VARIANT_BOOL headerOnEveryPage = VARIANT_FALSE;
    VARIANT_BOOL adjustMode = VARIANT_TRUE; // -1 prints at the zoom step, 0 fits the pages across and down
    VARIANT_BOOL landscape = VARIANT_FALSE;
    std::wstring header;
    std::wstring footer;
};

// The spreadsheet's print properties in the order of the grid print page's
// boxes: column headers, row headers, border, colours, grid lines, shadows.
inline constexpr std::array<DISPID, 6> kSheetPrintFlagIds = {80, 92, 79, 81, 83, 93};
using SheetPrintFlags = std::array<bool, 6>;

// The print scale page's values.
struct PrintScaleValues {
    RuxPrintScale scale = psAutomatic;
    LONG days = 0;
    LONG weeks = 0;
    LONG months = 0;
};

ChartPrintValues ReadChartPrintValues(IGanttChartControl& chart);

// Has the chart control copy its stored flags into the spreadsheet, then reads
// them from there; false, with every flag cleared, when there is no spreadsheet.
bool ReadSheetPrintFlags(IGanttChartControl& chart, SheetPrintFlags& flags);

// OK of the sheet: the six flags into the spreadsheet when there is one, the
// chart's print settings, the range when it is in order and differs from the
// stored one, then the parameters file. Without a spreadsheet only the flags
// are skipped: the chart's settings are still the user's choice.
void ApplyPrintParameters(IGanttChartControl& chart, const ChartPrintValues& values, const SheetPrintFlags& flags);

// False when the chart control has no chart pane.
bool ReadPrintScale(IGanttChartControl& chart, PrintScaleValues& values);
// The key of the message that refuses the maxima: days must stay below weeks
// and weeks below months. Empty when they are accepted.
std::wstring PrintScaleError(const PrintScaleValues& values);
// Writes the maxima and then the scale to the chart pane; false without one.
bool WritePrintScale(IGanttChartControl& chart, const PrintScaleValues& values);

} // namespace rux::options

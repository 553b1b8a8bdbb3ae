#pragma once
// What the parameter file reads from and writes into: the chart control. Most
// settings go through the control's own members (IGanttChartControl, and
// IChartPrintSettings and IParametersMap obtained from it); this interface
// adds the control state that no interface member gives. Not counted: the
// control outlives its store.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"

#include <string>

namespace rux::sheets {

// The six print flags of the sheets, kept by the control and set on its spreadsheet.
enum class SheetPrintFlag { ColumnHeaders, RowHeaders, Border, Color, Grid, Shadows };

class ParametersHost {
public:
    virtual ~ParametersHost() = default;

    // The control itself; not counted.
    virtual IGanttChartControl* Control() = 0;
    // Stores a sheet print flag (-1 or 0) in the control; the store sets the spreadsheet's property itself.
    virtual void StoreSheetPrintFlag(SheetPrintFlag flag, short value) = 0;
    // The folder last given to SetSkin and the picture last given to SetBackground.
    virtual std::wstring SkinFolder() = 0;
    virtual std::wstring BackgroundFile() = 0;
    // The sheet collection's field list, or null when there is none; not counted.
    virtual IFields* Fields() = 0;
    // The chart library's working hours in a day, which the chart pane rounds and steps dates by.
    virtual void SetHoursPerDay(double hours) = 0;
    // Where the user left the split between the task tree and the chart, in pixels from the left.
    virtual LONG TreePaneWidth() = 0;
    virtual void SetTreePaneWidth(LONG width) = 0;
};

} // namespace rux::sheets

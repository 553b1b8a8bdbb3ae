/*
 * Passes reads and writes straight to the chart control given at construction and keeps no copies,
 * so a read sees the control's current values and the control must outlive this object. Print
 * flags and working hours are simply stored in the control's fields, while a new tree width goes
 * through the control's own method. Texts come back as copies, with a null string turned into an
 * empty one.
 */
#include "chart/control/chartcontrol/ChartControlParametersHost.h"

#include "chart/control/chartcontrol/RuxGanttChartControl.h"

using rux::sheets::SheetPrintFlag;

namespace rux::control {

IGanttChartControl* ChartControlParametersHost::Control()
{
    return &control_;
}

void ChartControlParametersHost::StoreSheetPrintFlag(SheetPrintFlag flag, short value)
{
    // The value is stored as it comes, and a flag outside these cases changes nothing. The
    // spreadsheet learns of it when ApplySheetPrintOptions runs, which takes any nonzero value as
    // on.
    switch (flag) {
    case SheetPrintFlag::ColumnHeaders: control_.sheetPrintFlags_.columnHeaders = value; break;
    case SheetPrintFlag::RowHeaders: control_.sheetPrintFlags_.rowHeaders = value; break;
    case SheetPrintFlag::Border: control_.sheetPrintFlags_.border = value; break;
    case SheetPrintFlag::Color: control_.sheetPrintFlags_.colour = value; break;
    case SheetPrintFlag::Grid: control_.sheetPrintFlags_.grid = value; break;
    case SheetPrintFlag::Shadows: control_.sheetPrintFlags_.shadows = value; break;
    }
}

std::wstring ChartControlParametersHost::SkinFolder()
{
    return control_.skinFolder_.m_str != nullptr ? std::wstring(control_.skinFolder_.m_str) : std::wstring();
}

std::wstring ChartControlParametersHost::BackgroundFile()
{
    return control_.backgroundFile_.m_str != nullptr ? std::wstring(control_.backgroundFile_.m_str) : std::wstring();
}

IFields* ChartControlParametersHost::Fields()
{
    // The smart pointer drops its reference on return, so the caller must not release the result.
    CComPtr<IFields> fields;
    if (control_.sheets_.Grids() == nullptr || FAILED(control_.sheets_.Grids()->get_Fields(&fields)))
        return nullptr;
    // The collection keeps its field list: the pointer is lent.
    return fields;
}

void ChartControlParametersHost::SetHoursPerDay(double hours)
{
    control_.hoursPerDay_ = hours;
}

LONG ChartControlParametersHost::TreePaneWidth()
{
    return control_.treePaneWidth_;
}

void ChartControlParametersHost::SetTreePaneWidth(LONG width)
{
    control_.SetTreePaneWidth(width);
}

} // namespace rux::control

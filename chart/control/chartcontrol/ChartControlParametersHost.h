#pragma once
// What the parameter file reads from and writes into the chart control beyond
// its interface members: the sheets' print flags, the skin and background, the
// field list, the working hours of a day and the width of the task tree.

#include "chart/sheets/files/ParametersHost.h"

namespace rux::control {

class RuxGanttChartControl;

class ChartControlParametersHost final : public rux::sheets::ParametersHost {
public:
    explicit ChartControlParametersHost(RuxGanttChartControl& control) : control_(control) {}

    IGanttChartControl* Control() override;
    void StoreSheetPrintFlag(rux::sheets::SheetPrintFlag flag, short value) override;
    std::wstring SkinFolder() override;
    std::wstring BackgroundFile() override;
    IFields* Fields() override;
    void SetHoursPerDay(double hours) override;
    LONG TreePaneWidth() override;
    void SetTreePaneWidth(LONG width) override;

private:
    RuxGanttChartControl& control_;
};

} // namespace rux::control

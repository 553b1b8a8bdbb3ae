#pragma once
// The print scale page of the print parameters sheet: the time scale of the
// printed chart and the longest spans the automatic scale prints in days,
// weeks and months. On OK it reads the three limits whole, checks them and
// writes them with the scale to the chart pane, or refuses and keeps the sheet
// open.

#include "app/options/printsetup/PrintParameters.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/dialogs/PropertyPage.h"

namespace rux::options {

class RuxParametersTaskPrintScale : public dialogs::PropertyPage {
public:
    static constexpr int kTemplateId = 5104;
    static constexpr int kFirstScaleId = 695; // 695 to 700: days, weeks, months, years, current, automatic
    static constexpr int kDaysId = 1166;
    static constexpr int kWeeksId = 1168;
    static constexpr int kMonthsId = 1169;

    RuxParametersTaskPrintScale();

    void SetChartControl(IGanttChartControl* chart) { chart_ = chart; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, WORD code) override;
    bool OnApply() override;

private:
    void EnableMaxima(bool enable);
    RuxPrintScale CheckedScale() const;
    // The maximum of box 0 (days), 1 (weeks) or 2 (months); false, with the box refused, when it holds no
    // whole number of days.
    bool ReadMaximum(int index, LONG& days);

    CComPtr<IGanttChartControl> chart_;
    PrintScaleValues loaded_; // what the chart pane held when the page opened
    bool hasPane_ = false;
};

} // namespace rux::options

#pragma once
// The grid print page of the print parameters sheet: which parts of a sheet
// print (column and row headers, border, colours, grid lines, shadows). Its
// apply runs the sheet's apply, which writes every page's values.

#include "app/options/printsetup/PrintParameters.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/dialogs/PropertyPage.h"

namespace rux::options {

class RuxPrintParamsSheet;

class RuxParametersGridPrint : public dialogs::PropertyPage {
public:
    static constexpr int kTemplateId = 5033;
    // The boxes in the order of kSheetPrintFlagIds.
    static constexpr std::array<int, 6> kBoxIds = {1114, 1115, 1116, 1117, 1118, 1112};

    RuxParametersGridPrint();

    void SetChartControl(IGanttChartControl* chart) { chart_ = chart; }
    void SetSheet(RuxPrintParamsSheet* sheet) { sheet_ = sheet; }
    const SheetPrintFlags& Flags() const { return flags_; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, WORD code) override;
    bool OnApply() override;

private:
    CComPtr<IGanttChartControl> chart_;
    RuxPrintParamsSheet* sheet_ = nullptr;
    SheetPrintFlags flags_{};
};

} // namespace rux::options

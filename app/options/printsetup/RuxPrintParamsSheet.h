#pragma once
// The print parameters sheet: how the chart and the sheets print, on three
// pages (the chart's layout, its time scale, the sheets' printed parts),
// without Apply. Everything is written on OK; Cancel writes nothing.

#include "app/options/printsetup/HeaderFooterEditor.h"
#include "app/options/printsetup/RuxParametersGridPrint.h"
#include "app/options/printsetup/RuxParametersPrintPage.h"
#include "app/options/printsetup/RuxParametersTaskPrintScale.h"

#include "platform/dialogs/PropertySheet.h"

namespace rux::options {

// The pages, held in a base of their own so that they outlive the property sheet that points to them.
struct PrintParamsPages {
    RuxParametersPrintPage printPage;
    RuxParametersTaskPrintScale printScale;
    RuxParametersGridPrint gridPrint;
};

class RuxPrintParamsSheet : private PrintParamsPages, public dialogs::PropertySheet {
public:
    static constexpr int kPrintPage = 0;
    static constexpr int kPrintScalePage = 1;
    static constexpr int kGridPrintPage = 2;

    explicit RuxPrintParamsSheet(int initialPage);

    void SetChartControl(IGanttChartControl* chart);
    void SetHeaderFooterEditor(HeaderFooterEditor editor);
    // Writes the print page's and the grid print page's values (the grid print page's apply).
    void Apply();

    RuxParametersPrintPage& PrintPage() { return printPage; }
    RuxParametersTaskPrintScale& PrintScalePage() { return printScale; }
    RuxParametersGridPrint& GridPrintPage() { return gridPrint; }

protected:
    void OnShowWindow() override;

private:
    CComPtr<IGanttChartControl> chart_;
    int initialPage_;
};

// File > Print options: the sheet over the chart control, opened on the print
// page from the task view and on the grid print page from a sheet view. The
// error of reading the view, else S_OK.
HRESULT RunPrintParameters(IGanttChartControl& chart, HeaderFooterEditor editor, QWidget* parent = nullptr);

} // namespace rux::options

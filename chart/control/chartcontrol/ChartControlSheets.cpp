// The members that reach the sheets and the spreadsheet that shows them:
// their events, printing and export, and the sheet collection.

#include "chart/control/chartcontrol/RuxGanttChartControl.h"

#include "chart/model/core/OutParameters.h"
#include "common/settings/Translator.h"
#include "platform/base/WinHandles.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/variant/ComVariant.h"

using rux::common::Translator;
using rux::model::HandOutCounted;
using rux::model::WriteOut;
using rux::sheets::RuxGrid;

namespace rux::control {

// Thin entry points that hand each call on to `sheets_` or to the spreadsheet object. Calls that
// need the sheet collection test it first and return S_OK without doing anything when there is
// none, so a client cannot tell a skipped call from a done one. Calls about a cell or a key go to
// the active sheet, which raises the event itself. Only RefreshSheetNames writes to the
// spreadsheet directly, by dispatch number.
HRESULT RuxGanttChartControl::EnableGridEvents()
{
    // One connection at most: a second enable does not handle every event twice.
    if (sheets_.Collection() != nullptr && !sheets_.Collection()->EventsConnected())
        sheets_.SetHostSink(spreadsheet_);
    return S_OK;
}

HRESULT RuxGanttChartControl::DisableGridEvents()
{
    sheets_.UnadviseGridEvents();
    return S_OK;
}

HRESULT RuxGanttChartControl::GetSpreadSheetControl(IDispatch** spreadsheet)
{
    return HandOutCounted<IDispatch>(spreadsheet_, spreadsheet);
}

HRESULT RuxGanttChartControl::PrintPreviewSheet()
{
    return S_OK;
}
HRESULT RuxGanttChartControl::PrintSheet()
{
    if (sheets_.Collection() != nullptr)
        sheets_.Collection()->PrintSheet();
    return S_OK;
}

HRESULT RuxGanttChartControl::RefreshSheetNames()
{
    if (!spreadsheet_)
        return S_OK;
    const wchar_t* keys[] = {L"sResourcesPage", L"sField_NamesPage"};
    // Sheet 1 takes `keys[0]` and sheet 2 takes `keys[1]`. A third name needs both a new key and a
    // higher loop bound.
    for (short sheet = 1; sheet <= 2; ++sheet) {
        CComVariant number(sheet);
        // This put carries the sheet number and the two after it carry none, so it has to come
        // first in each pass.
        DispatchCall(spreadsheet_, 405, DISPATCH_PROPERTYPUT, &number, 1, nullptr);
        CComVariant no(false);
        DispatchCall(spreadsheet_, 9, DISPATCH_PROPERTYPUT, &no, 1, nullptr);
        CComVariant name(Translator::Translate(keys[sheet - 1]).c_str());
        DispatchCall(spreadsheet_, 385, DISPATCH_PROPERTYPUT, &name, 1, nullptr);
    }
    return S_OK;
}

// Exports only while a sheet view is current. With view 0 nothing is written and the result is
// still S_OK.
HRESULT RuxGanttChartControl::ExportToExcel(BSTR file)
{
    if (currentView_ != 0 && sheets_.Collection() != nullptr) {
        sheets_.ResourcesSheet()->SetSheet();
        sheets_.Collection()->ExportToExcel(file);
    }
    return S_OK;
}

HRESULT RuxGanttChartControl::ExportAllBookToExcel(BSTR file)
{
    if (sheets_.Collection() != nullptr)
        sheets_.Collection()->ExportAllBookToExcel(file);
    return S_OK;
}

HRESULT RuxGanttChartControl::get_SpreadHandle(LONG* window)
{
    // The spreadsheet's sheet window among the host's children; 0 when there is none.
    HWND found = spreadHost_ != nullptr ? FindDescendantByClass(spreadHost_, L"SPR32AU70_SpreadSheet") : nullptr;
    return WriteOut(HandleToLong(found), window);
}

HRESULT RuxGanttChartControl::get_Grids(IGrids** grids)
{
    return HandOutCounted<IGrids>(sheets_.Grids(), grids);
}

HRESULT RuxGanttChartControl::get_GanttChartGrid(IGanttChartGrid** grid)
{
    return HandOutCounted<IGanttChartGrid>(sheets_.ChartGrid(), grid);
}

HRESULT RuxGanttChartControl::CellFormatChanged(RuxFormatBarControlType type)
{
    if (RuxGrid* sheet = sheets_.ActiveSheet())
        sheet->Fire_CellFormatChanged(type);
    return S_OK;
}

// The answer is VARIANT_FALSE unless the active sheet's event sets it, so a key pressed with no
// active sheet counts as not handled.
HRESULT RuxGanttChartControl::IsKeyDownHandled(SHORT key, VARIANT_BOOL* handled)
{
    if (handled == nullptr)
        return E_FAIL;
    *handled = VARIANT_FALSE;
    if (RuxGrid* sheet = sheets_.ActiveSheet())
        sheet->Fire_HandleKeyDown(key, handled);
    return S_OK;
}

} // namespace rux::control

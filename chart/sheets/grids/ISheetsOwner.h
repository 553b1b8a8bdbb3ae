#pragma once
// What the sheet collection and its sheets need of the chart control that owns
// them. The control implements it; its set-up is RuxGrids::SetOwner(owner),
// RuxGrids::SetSpreadWindow(window), then RuxGrids::SetHostSink(spreadsheet)
// once the spreadsheet has its two pages. The owner outlives the collection
// (not reference counted) and calls RuxGrids::UnadviseGridEvents before it
// releases it. While the resources view is shown, the control passes its
// resource notifications to RuxGrids::ResourcesSheet() (AddResource,
// ChangeResource, DeleteResourceRow); otherwise it calls MarkStale. When every
// resource is removed it calls ClearSheet and MarkStale whatever the view.

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/base/WinGeometry.h"
#include "platform/base/WinHandles.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <string>
#include <utility>
#include <vector>

namespace rux::model {
class RuxTaskTree;
}

namespace rux::sheets {

// The six print flags of the sheets, as the control keeps them.
struct SheetPrintFlags {
    VARIANT_BOOL columnHeaders = VARIANT_FALSE;
    VARIANT_BOOL rowHeaders = VARIANT_FALSE;
    VARIANT_BOOL border = VARIANT_FALSE;
    VARIANT_BOOL colour = VARIANT_FALSE;
    VARIANT_BOOL grid = VARIANT_FALSE;
    VARIANT_BOOL shadows = VARIANT_FALSE;
};

// The control event that tells its clients the selected task may have changed.
constexpr DISPID kTaskSelectedEvent = 30;

class ISheetsOwner {
public:
    // The project's task tree; lent. Null before the control made it.
    virtual rux::model::RuxTaskTree* TaskTree() = 0;
    // The project's resource collection; lent.
    virtual IResources* Resources() = 0;
    // The calendar of all date arithmetic (IGanttChartControl::DefaultCalendar); lent, may be null.
    virtual ICalendar* DefaultCalendar() = 0;

    // The control's window handle (IGanttChartControl::Hwnd), owner of the sheets' message boxes.
    virtual HWND ControlWindow() = 0;
    // The calendar collection (IGanttChartControl::Calendars); lent.
    virtual ICalendars* Calendars() = 0;
    // One of the control's settings fonts (IGanttChartControl::GetSettingsFont); index 2 resources, 3 default.
    virtual HRESULT SettingsFont(LONG index, BSTR* name, LONG* size, LONG* backColor, LONG* textColor,
                                 VARIANT_BOOL* bold, VARIANT_BOOL* italic) = 0;
    // IGanttChartControl::DefaultCostUnit and DefaultDateFormat.
    virtual std::wstring DefaultCostUnit() = 0;
    virtual LONG DefaultDateFormat() = 0;
    // IGanttChartControl::SaveParams: writes the parameter file with the field names.
    virtual HRESULT SaveParams() = 0;
    // IGanttChartControl::RefreshSheetNames: reads the translated page names into the sheet tabs again.
    virtual HRESULT RefreshSheetNames() = 0;

    // Raises one _IGanttChartControlEvents event to every advised client; arguments first to last.
    virtual HRESULT FireControlEvent(DISPID event, std::vector<CComVariant> arguments) = 0;

    // The record of the view shown (gcTasksView 0, gcResourcesView 1, gcFieldNamesView 2, gcAddedView 3).
    virtual LONG ShownView() = 0;
    // Changes that record without switching the control's view.
    virtual void RecordShownView(LONG view) = 0;
    // IGanttChartControl::CurrentView put: switches the control to a view (0 shows the Gantt chart).
    virtual HRESULT SwitchView(LONG view) = 0;
    // IGanttChartControl::ShowGrid: switches the control to the sheet view on the page the spreadsheet shows.
    virtual HRESULT ShowGrid() = 0;
    // Redraws the caption strip above the spreadsheet, which shows the current user page's name.
    virtual void RefreshPageCaption() = 0;
    // Repaints the whole spreadsheet host window.
    virtual void RepaintSheets() = 0;
    // Screen position (pixels) of the window that a sheet's context menu is placed against.
    virtual POINT ContextMenuOrigin() = 0;
    // Sends WM_COPY, WM_CUT or WM_PASTE to the window that has the keyboard focus (a cell editor).
    virtual void SendClipboardMessageToFocus(UINT message) = 0;

    // The control's print flags of the sheets; RefreshGrid writes them from the spreadsheet.
    virtual void SetSheetPrintFlags(const SheetPrintFlags& flags) = 0;
    // The custom names that formulas may use, in the map's key order.
    virtual std::vector<std::pair<std::wstring, std::wstring>> CustomNames() = 0;

protected:
    ~ISheetsOwner() = default;
};

} // namespace rux::sheets

#pragma once
// The spreadsheet pages of one chart control: page 1 the resources sheet,
// page 2 the field-names sheet, pages 3 and up user sheets (RuxGrid). It is
// the IGrids collection, the chart grid interface (IGanttChartGrid) and the
// one sink of the spreadsheet's events, which it hands to the current sheet.
//
// Set-up by the owning control: SetOwner, SetSpreadWindow, then SetHostSink
// once the spreadsheet has its two built-in pages; UnadviseGridEvents before release.

#include "chart/sheets/grids/ISheetsOwner.h"
#include "chart/sheets/grids/RuxChartGrid.h"
#include "chart/sheets/grids/RuxFieldNamesGrid.h"
#include "chart/sheets/grids/RuxGrid.h"
#include "chart/sheets/grids/RuxResourcesGrid.h"
#include "chart/sheets/grids/SpreadEventSink.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/dispatch/DispatchImpl.h"

#include <span>
#include <string>
#include <vector>

namespace rux::sheets {

class RuxGrids : public ComObject<DispatchImpl<IGrids>>, private ISpreadEventHandler {
public:
    RuxGrids();
    ~RuxGrids() override;

    // The control the sheets work for; hands the task tree, resources and control to the built-in sheets.
    void SetOwner(ISheetsOwner* owner);
    // The window that hosts the spreadsheet; handed to the built-in sheets.
    void SetSpreadWindow(HWND window);
    // Takes the spreadsheet, builds the built-in pages and connects the event sink (once).
    HRESULT SetHostSink(IDispatch* spreadsheet);
    void UnadviseGridEvents();
    bool EventsConnected() const { return cookie_ != 0; }

    // The first user sheet, in list order, whose page is shown in the sheet view; lent, or null.
    RuxGrid* GetActiveSheet();
    // The user sheet the event sink made current; lent, or null.
    RuxGrid* CurrentUserSheet();
    RuxGridTemplate* CurrentBuiltInSheet();
    void ActivateCurrentSheet();
    void RefreshCaptions();
    // The built-in sheets' dates follow a change of the document's date format.
    void ApplyDateFormat();
    // The current user sheet's name; the text is left alone when a built-in sheet or none is current.
    void CurrentPageName(std::wstring& name);
    // Drops the sheet object of page 3 (an old page about to be deleted) and lowers the pages above it by one.
    void ShiftPageNumbers();
    // Renumbers the sheet objects as the spreadsheet moves page from to page to.
    HRESULT MoveSheetNumber(LONG from, LONG to);
    void PrintSheet();
    void PrintPreviewSheet() {}
    void ExportToExcel(BSTR fileName);
    void ExportAllBookToExcel(BSTR fileName);
    void ReleasePageObjects();
    // Asks the active sheet's clients for the tasks selected on it.
    HRESULT Fire_FillSelectedTasks(IEnumTasks* tasks);

    // Makes a page current (1 resources, 2 field names, 3 and up the user sheet of that page number).
    void SetSheet(LONG page);
    // Makes the shown page current unless it is already: putting the page that is shown raises no page change.
    void FollowShownSheet(LONG page);

    RuxResourcesGrid& ResourcesSheet() { return resources_; }
    RuxFieldNamesGrid& FieldNamesSheet() { return fieldNames_; }
    IGanttChartGrid* ChartGrid() { return &chartGrid_; }
    IDispatch* Spreadsheet() const { return spreadsheet_; }
    ISheetsOwner* Owner() const { return owner_; }
    const std::vector<CComPtr<RuxGrid>>& UserSheets() const { return sheets_; }
    LONG CurrentBuiltInIndex() const { return currentBuiltIn_; }

    // IGrids
    HRESULT get__NewEnum(IUnknown** enumerator) override;
    HRESULT Item(LONG page, IGrid** grid) override;
    HRESULT ItemByID(LONG id, IGrid** grid) override;
    HRESULT get_Count(LONG* count) override;
    HRESULT Add(BSTR name, IGrid** grid) override;
    HRESULT Delete(LONG id) override;
    HRESULT get_GridBuffer(BSTR* buffer) override;
    HRESULT put_GridBuffer(BSTR buffer) override;
    HRESULT get_PlainGridBuffer(BSTR* buffer) override;
    HRESULT put_PlainGridBuffer(BSTR buffer) override;
    HRESULT get_ActiveGrid(IGrid** grid) override;
    HRESULT GetCellValueType(BSTR reference, BSTR* text, CellTypeConstants* type) override;
    HRESULT FillAsProjectGrid(LONG) override { return E_NOTIMPL; }
    HRESULT get_Fields(IFields** fields) override;
    HRESULT RefreshGrids() override;

protected:
    void* FindOtherInterface(REFIID riid) noexcept override;

private:
    friend class RuxChartGrid;

    HRESULT OnSpreadEvent(DISPID event, const EventArguments& arguments) override;
    HRESULT ConnectEvents();
    void FireControl(DISPID event, std::vector<CComVariant> arguments = {});
    SpreadCalls Calls() const { return SpreadCalls(spreadsheet_); }
    CComPtr<RuxGrid> MakeSheet(LONG page);
    HRESULT SaveWorkbook(CComBSTR& bytes);
    HRESULT LoadWorkbook(std::span<const std::uint8_t> bytes);
    void ReportCellFont(LONG col, LONG row);

    // Spreadsheet event handlers.
    void OnSheetChanged();
    void OnLeaveCell(LONG col, LONG row, LONG newCol, LONG newRow, VARIANT_BOOL* cancel);
    void OnRightClick(SHORT clickType, LONG col, LONG row, LONG x, LONG y);
    void OnBeforeEditMode(LONG col, LONG row, LONG action, VARIANT* cursor, VARIANT* cancel);
    void OnKeyDown(SHORT* keyCode, SHORT shift);
    void OnCustomFunction(BSTR name, SHORT count, LONG col, LONG row, LONG* status);

    RuxResourcesGrid resources_;
    RuxFieldNamesGrid fieldNames_;
    std::vector<RuxGridTemplate*> builtIns_;
    CComPtr<IFields> fields_;
    LONG idCounter_ = 0;
    std::vector<CComPtr<RuxGrid>> sheets_;
    LONG currentBuiltIn_ = -1;
    LONG currentUser_ = -1;
    CComPtr<IDispatch> spreadsheet_;
    ISheetsOwner* owner_ = nullptr;
    SpreadEventSink* sink_ = nullptr;
    DWORD cookie_ = 0;
    RuxChartGrid chartGrid_{*this};
};

} // namespace rux::sheets

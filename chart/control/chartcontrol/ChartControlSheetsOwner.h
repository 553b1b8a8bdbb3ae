#pragma once
// What the sheet collection and its sheets ask of the chart control that owns
// them: the project's model, the control's settings, its views and windows,
// and its events to the clients.

#include "chart/sheets/grids/ISheetsOwner.h"

namespace rux::control {

class RuxGanttChartControl;

class ChartControlSheetsOwner final : public rux::sheets::ISheetsOwner {
public:
    explicit ChartControlSheetsOwner(RuxGanttChartControl& control) : control_(control) {}

    rux::model::RuxTaskTree* TaskTree() override;
    IResources* Resources() override;
    ICalendar* DefaultCalendar() override;
    HWND ControlWindow() override;
    ICalendars* Calendars() override;
    HRESULT SettingsFont(LONG index, BSTR* name, LONG* size, LONG* back, LONG* fore, VARIANT_BOOL* bold,
                         VARIANT_BOOL* italic) override;
    std::wstring DefaultCostUnit() override;
    LONG DefaultDateFormat() override;
    HRESULT SaveParams() override;
    HRESULT RefreshSheetNames() override;
    HRESULT FireControlEvent(DISPID event, std::vector<CComVariant> arguments) override;
    LONG ShownView() override;
    void RecordShownView(LONG view) override;
    HRESULT SwitchView(LONG view) override;
    HRESULT ShowGrid() override;
    void RefreshPageCaption() override;
    void RepaintSheets() override;
    POINT ContextMenuOrigin() override;
    void SendClipboardMessageToFocus(UINT message) override;
    void SetSheetPrintFlags(const rux::sheets::SheetPrintFlags& flags) override;
    std::vector<std::pair<std::wstring, std::wstring>> CustomNames() override;

private:
    RuxGanttChartControl& control_;
};

} // namespace rux::control

#pragma once
// A stand-in for the chart control in the sheets' tests: it answers the owner
// interface over a real model (tasks, resources, calendars), records every
// control event as a line such as "AddView 4 Beta", and passes the resource
// notifications to the resources sheet while the resources view is shown,
// as the control does.

#include "chart/model/core/IResourcesSink.h"
#include "chart/model/resources/resource/tests/ResourceModelHost.h"
#include "chart/sheets/grids/ISheetsOwner.h"

#include <string>
#include <vector>

namespace rux::sheets {

class RuxGrids;

class SheetsOwnerDouble : public ISheetsOwner, public rux::model::IResourcesSink {
public:
    explicit SheetsOwnerDouble(rux::model::ResourceModelHost& host);

    void Attach(RuxGrids* grids) { grids_ = grids; }

    rux::model::RuxTaskTree* TaskTree() override { return &host_.Tree(); }
    IResources* Resources() override { return &host_.resources; }
    ICalendar* DefaultCalendar() override { return calendar; }
    HWND ControlWindow() override { return window; }
    ICalendars* Calendars() override { return host_.calendars; }
    HRESULT SettingsFont(LONG index, BSTR* name, LONG* size, LONG* backColor, LONG* textColor, VARIANT_BOOL* bold,
                         VARIANT_BOOL* italic) override;
    std::wstring DefaultCostUnit() override { return L"EUR"; }
    LONG DefaultDateFormat() override { return dateFormat; }
    HRESULT SaveParams() override;
    HRESULT RefreshSheetNames() override;
    HRESULT FireControlEvent(DISPID event, std::vector<CComVariant> arguments) override;
    LONG ShownView() override { return view; }
    void RecordShownView(LONG shown) override { view = shown; }
    HRESULT SwitchView(LONG shown) override;
    HRESULT ShowGrid() override;
    void RefreshPageCaption() override {}
    void RepaintSheets() override {}
    POINT ContextMenuOrigin() override { return POINT{100, 200}; }
    void SendClipboardMessageToFocus(UINT message) override;
    void SetSheetPrintFlags(const SheetPrintFlags& flags) override { printFlags = flags; }
    std::vector<std::pair<std::wstring, std::wstring>> CustomNames() override { return customNames; }

    void OnResourceAdd(IResource* resource) override;
    void OnResourceDelete(IResource* resource) override;
    void OnResourcesCleared() override;
    void OnResourceModify(IResource* resource, LONG mask) override;

    // Control events in order: the event's name and its arguments.
    std::vector<std::string> events;
    std::vector<std::string> Events(const std::string& prefix) const;
    LONG view = 0;
    // The control's window, whose top-level window takes the sheets' message-pane texts.
    HWND window = nullptr;
    LONG dateFormat = 0; // the document's date format: none named
    CComPtr<ICalendar> calendar;
    int saves = 0;
    SheetPrintFlags printFlags;
    std::vector<std::pair<std::wstring, std::wstring>> customNames;

private:
    rux::model::ResourceModelHost& host_;
    RuxGrids* grids_ = nullptr;
};

} // namespace rux::sheets

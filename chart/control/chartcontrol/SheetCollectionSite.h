#pragma once
// Where the chart control keeps its sheet collection: made right after the
// spreadsheet, given its owner, connected to the spreadsheet's events, and
// disconnected before it is released. Every call is answered as for a
// collection without sheets while there is none.

#include "chart/sheets/grids/RuxGrids.h"

namespace rux::control {

class SheetCollectionSite {
public:
    // Creates the collection; E_OUTOFMEMORY when it cannot be made.
    HRESULT Create();
    void SetOwner(rux::sheets::ISheetsOwner& owner);
    // Connects the collection to the spreadsheet's events (the result is the connection's).
    HRESULT SetHostSink(IDispatch* spreadsheet);
    void UnadviseGridEvents();
    // Disconnects and lets the collection go.
    void Release();

    // The collection, not counted; null without one.
    rux::sheets::RuxGrids* Collection() const noexcept { return grids_; }
    IGrids* Grids() const noexcept { return grids_; }
    IGanttChartGrid* ChartGrid() const noexcept { return grids_ ? grids_->ChartGrid() : nullptr; }
    // The first user sheet shown, or null.
    rux::sheets::RuxGrid* ActiveSheet() const { return grids_ ? grids_->GetActiveSheet() : nullptr; }
    // The resources sheet, or null without a collection.
    rux::sheets::RuxResourcesGrid* ResourcesSheet() const { return grids_ ? &grids_->ResourcesSheet() : nullptr; }

private:
    CComPtr<rux::sheets::RuxGrids> grids_;
};

} // namespace rux::control

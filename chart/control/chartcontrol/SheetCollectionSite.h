#pragma once
// Where the chart control keeps its sheet collection: made right after the
// spreadsheet, given its owner and the spreadsheet's host window, connected to
// the spreadsheet's events, and disconnected before it is released. Until the
// collection's code is part of the library the site stays empty and every
// call is answered as for a collection without sheets.

#include "chart/sheets/grids/ISheetsOwner.h"

class SheetCollectionSite {
public:
    // Creates the collection; E_OUTOFMEMORY when it cannot be made.
    HRESULT Create();
    void SetOwner(ISheetsOwner& owner, HWND spreadWindow);
    // Connects the collection to the spreadsheet's events (the result is the connection's).
    HRESULT SetHostSink(IDispatch* spreadsheet);
    void UnadviseGridEvents();
    void Release();

    // The collection's interfaces, not counted; null without a collection.
    IGrids* Grids() const noexcept { return nullptr; }
    IGanttChartGrid* ChartGrid() const noexcept { return nullptr; }
};

#pragma once
// What the grid's tests share: a grid made directly, a container that records
// the grid's events and answers them as told, and a host window for the grid's own window.

#include "controls/simplegrid/RuxSimpleGridControl.h"

#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/dispatch/DispatchEventSink.h"
#include "platform/oleaut/text/ComBstr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rux::simplegrid::testing {

// A container of the grid: logs each event as "Name(row,col...)" and answers as set.
struct RecordingContainer : _ISimpleGridControlEventsHandler {
    std::vector<std::string> log;
    SHORT editorKind = etNone;
    HRESULT initResult = S_OK;
    VARIANT_BOOL closeAnswer = VARIANT_TRUE;
    std::function<void(ISimpleGridEditParam*)> fillEdit;
    std::function<void(ISimpleGridComboParam*)> fillCombo;
    // Runs inside either close event, before the answer is given.
    std::function<void(IDispatch*)> onClose;

    HRESULT OnLButtonDblClk() override;
    HRESULT ContextMenu(LONG x, LONG y) override;
    HRESULT QueryCellEditor(LONG row, LONG column, SHORT* kind) override;
    HRESULT InitEditEditor(LONG row, LONG column, IDispatch* params) override;
    HRESULT CloseEditEditor(LONG row, LONG column, VARIANT_BOOL save, IDispatch* params, VARIANT_BOOL* close) override;
    HRESULT InitComboEditor(LONG row, LONG column, IDispatch* params) override;
    HRESULT CloseComboEditor(LONG row, LONG column, VARIANT_BOOL save, IDispatch* params, VARIANT_BOOL* close) override;
    HRESULT ComboSelChange(LONG row, LONG column, LONG id) override;
};

// A grid made directly, with its container and, once shown, its window.
class GridHarness {
public:
    GridHarness();
    ~GridHarness();
    GridHarness(const GridHarness&) = delete;
    GridHarness& operator=(const GridHarness&) = delete;

    // Connects the container's sink to the grid's one connection point.
    void Connect();
    // Gives the grid its window inside a host of that client size.
    HWND Show(int width, int height);
    // A grid of the given columns and rows, cell texts "r,c".
    void Fill(LONG columns, LONG rows);
    std::wstring Text(LONG row, LONG column);
    LONG Selected() const;
    LONG Top() const;

    CComPtr<RuxSimpleGridControl> grid;
    RecordingContainer container;
    DispatchEventSink<_ISimpleGridControlEvents>* sink = nullptr;
    DWORD cookie = 0;
    HWND host = nullptr;
};

class GridTest : public ::testing::Test, public GridHarness {};

} // namespace rux::simplegrid::testing

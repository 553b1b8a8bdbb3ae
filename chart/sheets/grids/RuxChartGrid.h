#pragma once
// The chart library's own face of the sheet collection: copy, cut, paste and
// paste link of cells, the enter direction, the cell vector of the resources
// sheet, pick lists and the resets of the pages. Lives inside RuxGrids and is
// the same object: it shares its reference count and its identity, and hands
// every interface but its own to it.

#include "chart/sheets/grids/SpreadCalls.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLibDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

#include <string>
#include <vector>

namespace rux::sheets {

class RuxGrids;

class RuxChartGrid : public ComEmbeddedObject<DispatchImpl<IGanttChartGrid>> {
public:
    explicit RuxChartGrid(RuxGrids& grids);

    HRESULT QueryInterface(REFIID riid, void** object) override;

    HRESULT put_Sortable(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT get_Sortable(VARIANT_BOOL*) override { return S_OK; }
    HRESULT put_ProjectGridVisibleColumn(LONG, VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT get_ProjectGridVisibleColumn(LONG, VARIANT_BOOL*) override { return S_OK; }
    HRESULT put_AlwaysRight(VARIANT_BOOL value) override { return PutDirection(1, value); }
    HRESULT get_AlwaysRight(VARIANT_BOOL* value) override { return GetDirection(1, value); }
    HRESULT put_AlwaysDown(VARIANT_BOOL value) override { return PutDirection(2, value); }
    HRESULT get_AlwaysDown(VARIANT_BOOL* value) override { return GetDirection(2, value); }
    HRESULT get_PointerToCellVector(LONG sheet, BSTR* vector) override;
    HRESULT put_PointerToCellVector(LONG sheet, BSTR vector) override;
    HRESULT SelectInGridTask(LONG) override { return E_NOTIMPL; }
    HRESULT GetStrCellPointer(BSTR* reference) override;
    HRESULT GetStrCellsPointer(BSTR* reference) override;
    HRESULT PasteLink() override;
    HRESULT ReleasePasteLink() override;
    HRESULT PasteToGrid() override;
    HRESULT CopyGridCells() override;
    HRESULT ClearPages() override;
    HRESULT CanSetInputFromList(VARIANT_BOOL* canSet) override;
    HRESULT SetInputFromList() override;
    HRESULT RefreshGrid() override;
    HRESULT RefreshCustomFunctions() override;
    HRESULT RecreateGrid() override;
    HRESULT CutGridCells() override;

private:
    // mode 1 right, 2 down.
    HRESULT PutDirection(LONG mode, VARIANT_BOOL value);
    HRESULT GetDirection(LONG mode, VARIANT_BOOL* value);
    SpreadCalls Calls() const;

    RuxGrids& grids_;
    LONG blockWidth_ = 0;
    LONG blockHeight_ = 0;
    std::wstring copiedText_;
    std::wstring copiedNote_;
    std::wstring copiedFormula_;
    std::vector<std::wstring> references_;
};

} // namespace rux::sheets

#pragma once
// The simple grid control: rows of cell texts and data values under a header
// row, one selected row with a current cell, in-place editors chosen and
// filled by the container through events, and its stored properties. The
// object works without a window; its window paints it and takes the input.

#include "controls/simplegrid/GridCells.h"
#include "controls/simplegrid/GridEditors.h"
#include "controls/simplegrid/GridGeometry.h"
#include "controls/simplegrid/GridPainter.h"

#include "interfaces/RuxSimpleGrid/RuxSimpleGridLibDispatch.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/com/objects/Persist.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/host/IHostedControl.h"
#include "platform/win/windows/ObjectWindowProcedure.h"
#include "platform/win/windows/WindowApi.h"

namespace rux::simplegrid {

class RuxSimpleGridControl : public ComObject<DispatchImpl<ISimpleGridControl>, ConnectionPointContainerImpl,
                                              IPersistStreamInit, IHostedControl>,
                             public GridEditorHost {
public:
    static constexpr const wchar_t* WindowClassName = L"RuxSimpleGridControl";
    // The extent of a control initialised without a stream, in HIMETRIC.
    static constexpr DWORD DefaultExtent = 5080;
    static constexpr int EditEditorId = 1;
    static constexpr int ComboEditorId = 2;

    RuxSimpleGridControl();
    ~RuxSimpleGridControl() override;

    // ISimpleGridControl
    HRESULT get_Border(VARIANT_BOOL* border) override;
    HRESULT put_Border(VARIANT_BOOL border) override;
    HRESULT get_ColCount(LONG* count) override;
    HRESULT put_ColCount(LONG count) override;
    HRESULT get_ColWidths(LONG column, LONG* width) override;
    HRESULT put_ColWidths(LONG column, LONG width) override;
    HRESULT get_ColHeaders(LONG column, BSTR* header) override;
    HRESULT put_ColHeaders(LONG column, BSTR header) override;
    HRESULT get_RowCount(LONG* count) override;
    HRESULT get_CellText(LONG row, LONG column, BSTR* text) override;
    HRESULT put_CellText(LONG row, LONG column, BSTR text) override;
    HRESULT get_CellData(LONG row, LONG column, LONG* data) override;
    HRESULT put_CellData(LONG row, LONG column, LONG data) override;
    HRESULT get_TopRow(LONG* row) override;
    HRESULT put_TopRow(LONG row) override;
    HRESULT get_SelectedRow(LONG* row) override;
    HRESULT put_SelectedRow(LONG row) override;
    HRESULT get_SelectedCol(LONG* column) override;
    HRESULT put_SelectedCol(LONG column) override;
    HRESULT get_Editable(VARIANT_BOOL* editable) override;
    HRESULT put_Editable(VARIANT_BOOL editable) override;
    HRESULT InsertRow(LONG row) override;
    HRESULT DeleteRow(LONG row) override;
    HRESULT DeleteAllRows() override;
    HRESULT OpenEditor() override;
    HRESULT CloseEditor(VARIANT_BOOL saveChanges) override;

    // IPersistStreamInit
    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT IsDirty() override;
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, BOOL clearDirty) override;
    HRESULT GetSizeMax(ULARGE_INTEGER* size) override;
    HRESULT InitNew() override;

    // IHostedControl: the way a host reaches the window across the module's boundary.
    HRESULT CreateControlWindow(HWND parent, const RECT& rect, HWND* window) override;

    // The control's window, a child of parent over rect; null when it cannot be made.
    HWND CreateControlWindow(HWND parent, const RECT& rect);
    HWND Window() const { return window_; }
    // The container placed the control: the size counts for rows and cells, and the scroll range follows.
    void SetObjectRects(const RECT& position);
    // Draws the grid without its window into bounds, as for printing or a design view.
    void DrawTo(HDC dc, const RECT& bounds);

    SIZE Extent() const { return extent_; }
    LONG RowHeight() const { return rowHeight_; }
    GridGeometry Geometry() const;
    // The editor that is open, or null.
    GridEditor* OpenedEditor() const { return openEditor_; }
    EditEditor& EditBox() { return editEditor_; }
    ComboEditor& ComboBox() { return comboEditor_; }

    // Asks the container which editor the cell gets and opens it.
    void OpenCellEditor(LONG row, LONG column);

protected:
    void* FindOtherInterface(REFIID riid) noexcept override;

private:
    friend LRESULT ObjectWindowProcedure<RuxSimpleGridControl>(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnCreate();
    void OnPaint();
    void OnVerticalScroll(WORD code, WORD position);
    void OnKeyDown(WPARAM key);
    void OnLeftButtonDown(LONG x, LONG y);
    void OnLeftDoubleClick(LONG x, LONG y);
    void OnRightButtonDown(LONG x, LONG y);
    void OnContextMenu(LONG x, LONG y);

    GridView View() const;
    void RequestRepaint();
    void RedrawCell(LONG row, LONG column);
    void RedrawRow(LONG row);
    void RedrawHeaderCell(LONG column);
    void UpdateScrollRange();
    void EnsureSelectedRowVisible();
    void RepositionEditor();
    void MoveEditorToCell();
    void SelectRowAndEnsureVisible(LONG row);

    // Raises an event at the one sink through the call given; S_OK when no sink is connected.
    template <class Fire>
    HRESULT FireEvent(Fire&& fire)
    {
        return events_.ForEachSink<IDispatch>(std::forward<Fire>(fire));
    }

    GridCells cells_;
    GridPainter painter_;
    VARIANT_BOOL border_ = VARIANT_TRUE;
    VARIANT_BOOL editable_ = VARIANT_FALSE;
    LONG rowHeight_ = 21;
    LONG topRow_ = 0;
    LONG selectedRow_ = -1;
    LONG selectedCol_ = 0;
    SIZE extent_{LONG(DefaultExtent), LONG(DefaultExtent)};
    RECT position_{};
    bool dirty_ = false;

    ConnectionPoint& events_;
    EditEditor editEditor_;
    ComboEditor comboEditor_;
    GridEditor* openEditor_ = nullptr;
    bool editedCellRemoved_ = false;
    HWND window_ = nullptr;
};

} // namespace rux::simplegrid

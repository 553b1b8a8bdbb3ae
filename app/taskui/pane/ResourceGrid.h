#pragma once
// The resource list of the task information pane on screen: a small sheet of
// the hosted spreadsheet control, one row per resource with its name and
// load, the first free row for a new name. The cell being edited becomes a
// combo box of the project's resource names (column 1) or a whole-number
// cell (column 2); every other cell is static text. The edits themselves are
// the resource list's; this class turns the sheet's events into them. An
// edit open in a cell is one of the process's open edits, ended as Enter
// would end it before a command, a save, a switch or a close.

#include "app/taskui/pane/ResourceAssignments.h"

#include "platform/oleaut/variant/ComVariant.h"
#include "platform/win/windows/OpenEdits.h"

#include <QObject>

#include <memory>
#include <vector>

class QWidget;

namespace rux::pane {

class ResourceGrid {
public:
    static constexpr LONG kColumns = 2;
    static constexpr LONG kRows = 30;
    static constexpr LONG kDeleteKey = 46;

    // spreadsheet may be null (no control could be made): the grid then shows nothing.
    ResourceGrid(IDispatch* spreadsheet, ResourceAssignments& list);
    // The control a dialog's hosted slot holds.
    ResourceGrid(QWidget* hosted, ResourceAssignments& list);
    ~ResourceGrid();
    ResourceGrid(const ResourceGrid&) = delete;
    ResourceGrid& operator=(const ResourceGrid&) = delete;

    IDispatch* Spreadsheet() const { return spreadsheet_; }

    // Refills the sheet from the list; nothing while an edit of the list runs.
    void Reload();
    // The control as wide as the pane leaves it, 105 pixels high; the name column takes what the load column leaves.
    void FitTo(int paneWidth);

    // The sheet's events.
    void OnLeaveCell(LONG col, LONG row, LONG newCol, LONG newRow);
    void OnClick(LONG col, LONG row);
    void OnEditMode(LONG col, LONG row, SHORT mode, bool changeMade);
    // True when the key removed an assignment: the sheet then does nothing more with it.
    bool OnKeyDown(SHORT key, SHORT shift);

    std::wstring CellText(LONG col, LONG row) const;

private:
    class Sink;

    void Setup();
    void FitColumns();
    void Fill();
    void EnterCell(LONG col, LONG row);
    void SetCellType(LONG col, LONG row, LONG type);
    HRESULT Put(DISPID id, const CComVariant& value) const;
    HRESULT Get(DISPID id, CComVariant* value) const;
    HRESULT Call(DISPID id, std::vector<CComVariant> arguments, CComVariant* result = nullptr) const;
    void SetText(LONG col, LONG row, const std::wstring& text) const;
    void SetInteger(LONG col, LONG row, LONG value) const;
    LONG ActiveRow() const;
    bool EditMode() const;
    // Registers the cell's edit as open, or takes it off the list once it has ended.
    void TrackOpenEdit(bool open);
    // Writes what the open cell holds, as Enter does; false when the sheet refuses it and the edit stays open.
    bool EndEdit();
    // Names a load that is not a whole number of 0 or more in the window's message pane.
    void SayRefusedLoad(const std::wstring& typed) const;

    CComPtr<IDispatch> spreadsheet_;
    ResourceAssignments& list_;
    QWidget* hosted_ = nullptr;
    Sink* sink_ = nullptr;
    DWORD cookie_ = 0;
    bool fitQueued_ = false;
    QObject lifetime_; // the queued column fit goes with the grid
    std::unique_ptr<win::OpenEdit> openEdit_;
};

// The spreadsheet control a dialog's hosted slot holds; null for any other widget.
IDispatch* HostedSpreadsheet(QWidget* hosted);

} // namespace rux::pane

#pragma once
// A client of one user sheet: records the _IGridEvents it hears as lines such
// as "SelectSheet 2" and answers the questions it is asked as told.

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/dispatch/DispatchEventSink.h"

#include <functional>
#include <string>
#include <vector>

namespace rux::sheets {

class GridEventRecorder : public _IGridEventsHandler {
public:
    GridEventRecorder(IGrid* grid, std::vector<std::string>& log, std::string name = "");
    ~GridEventRecorder() override;

    HRESULT SelectSheet(LONG id) override { return Note("SelectSheet " + std::to_string(id)); }
    HRESULT DeselectSheet() override { return Note("DeselectSheet"); }
    HRESULT Export(VARIANT_BOOL before) override
    {
        return Note(std::string("Export ") + (before ? "before" : "after"));
    }
    HRESULT EditMode(LONG col, LONG row, SHORT mode, VARIANT_BOOL) override;
    HRESULT CustomFunction(BSTR name, SHORT count, LONG col, LONG row, ValueStatusConstants* status) override;
    HRESULT KeyDown(SHORT* key, SHORT shift) override;
    HRESULT RightClick(LONG x, LONG y, VARIANT_BOOL* handled) override;
    HRESULT Click(LONG col, LONG row) override
    {
        return Note("Click " + std::to_string(col) + " " + std::to_string(row));
    }
    HRESULT LeaveCell(LONG col, LONG row, LONG newCol, LONG newRow, VARIANT_BOOL* cancel) override;
    HRESULT BeforeEditMode(LONG col, LONG row, BeforeEditModeActionConstants action, VARIANT* cursor,
                           VARIANT* cancel) override;
    HRESULT FillSelectedTaskID(LONG* id) override;
    HRESULT ResetCaptionCells() override { return Note("ResetCaptionCells"); }

    // Answers: the task id written by FillSelectedTaskID (none when negative), RightClick's handled.
    LONG taskId = -1;
    bool handleRightClick = false;
    // Called for every LeaveCell after it is recorded, as a client that moves the active cell itself.
    std::function<void(LONG newCol, LONG newRow)> onLeaveCell;
    // Called for every custom function, with the grid to set a result through.
    std::function<void(const std::wstring& name, ValueStatusConstants* status)> onCustomFunction;

private:
    HRESULT Note(const std::string& line)
    {
        log_.push_back(name_ + line);
        return S_OK;
    }

    CComPtr<IGrid> grid_;
    std::vector<std::string>& log_;
    std::string name_;
    DispatchEventSink<_IGridEvents>* sink_ = nullptr;
    CComPtr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};

} // namespace rux::sheets

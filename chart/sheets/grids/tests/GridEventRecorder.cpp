/*
 * Listens to one sheet's connection point for as long as the recorder lives and turns each event
 * into a line of the caller's log. Where a test has set a callback, it runs after the line is
 * written, so events it causes are logged later.
 */
#include "chart/sheets/grids/tests/GridEventRecorder.h"

#include <gtest/gtest.h>

namespace rux::sheets {

// The log is held by reference and must outlive the recorder. With the name A, DeselectSheet is
// logged as "A DeselectSheet", so several recorders can share one log.
GridEventRecorder::GridEventRecorder(IGrid* grid, std::vector<std::string>& log, std::string name)
    : grid_(grid), log_(log), name_(name.empty() ? "" : name + " ")
{
    sink_ = DispatchEventSink<_IGridEvents>::Create(*this);
    CComPtr<IConnectionPointContainer> container;
    EXPECT_EQ(grid->QueryInterface(IConnectionPointContainer::iid, reinterpret_cast<void**>(&container.p)), S_OK);
    EXPECT_EQ(container->FindConnectionPoint(_IGridEvents::iid, &point_), S_OK);
    EXPECT_EQ(point_->Advise(sink_, &cookie_), S_OK);
}

GridEventRecorder::~GridEventRecorder()
{
    // Unadvise comes first so that the sheet stops sending before the sink is cut off from this
    // object; Release then gives up the reference held since Create.
    point_->Unadvise(cookie_);
    sink_->Disconnect();
    sink_->Release();
}

HRESULT GridEventRecorder::EditMode(LONG col, LONG row, SHORT mode, VARIANT_BOOL)
{
    return Note("EditMode " + std::to_string(col) + " " + std::to_string(row) + " " + std::to_string(mode));
}

HRESULT GridEventRecorder::CustomFunction(BSTR name, SHORT count, LONG col, LONG row, ValueStatusConstants* status)
{
    const std::wstring text = name != nullptr ? name : L"";
    Note("CustomFunction " + std::string(text.begin(), text.end()) + " " + std::to_string(count) + " " +
         std::to_string(col) + " " + std::to_string(row));
    if (onCustomFunction)
        onCustomFunction(text, status);
    return S_OK;
}

HRESULT GridEventRecorder::KeyDown(SHORT* key, SHORT shift)
{
    return Note("KeyDown " + std::to_string(*key) + " " + std::to_string(shift));
}

HRESULT GridEventRecorder::RightClick(LONG x, LONG y, VARIANT_BOOL* handled)
{
    if (handleRightClick)
        *handled = VARIANT_TRUE;
    return Note("RightClick " + std::to_string(x) + " " + std::to_string(y));
}

// The cancel argument is left unwritten, so this client never refuses the move.
HRESULT GridEventRecorder::LeaveCell(LONG col, LONG row, LONG newCol, LONG newRow, VARIANT_BOOL*)
{
    Note("LeaveCell " + std::to_string(col) + " " + std::to_string(row) + " " + std::to_string(newCol) + " " +
         std::to_string(newRow));
    if (onLeaveCell)
        onLeaveCell(newCol, newRow);
    return S_OK;
}

HRESULT GridEventRecorder::BeforeEditMode(LONG col, LONG row, BeforeEditModeActionConstants, VARIANT*, VARIANT*)
{
    return Note("BeforeEditMode " + std::to_string(col) + " " + std::to_string(row));
}

HRESULT GridEventRecorder::FillSelectedTaskID(LONG* id)
{
    // The incoming id is logged before it is replaced, so the line shows what the sender passed
    // in; 0 counts as an answer.
    Note("FillSelectedTaskID " + std::to_string(*id));
    if (taskId >= 0)
        *id = taskId;
    return S_OK;
}

} // namespace rux::sheets

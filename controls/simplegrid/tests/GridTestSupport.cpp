/*
 * Builds and tears down a grid for the tests and stands in for the container that receives its
 * events. Connect links the grid to a RecordingContainer through an event sink, and Show gives it
 * a window in a host. After that the grid's events arrive at the container, which logs the
 * arguments first, then runs the test's callback and writes the preset answer. Tests read the log
 * and the grid's state afterwards. The destructor undoes the links in a fixed order, because the
 * sink, the grid and the host window depend on one another.
 */
#include "controls/simplegrid/tests/GridTestSupport.h"

#include "platform/win/tests/HostWindow.h"

namespace rux::simplegrid::testing {

namespace {

// VARIANT_TRUE is -1, so a true flag appears as "-1" and a false one as "0" in the log.
std::string Flag(VARIANT_BOOL value)
{
    return value == VARIANT_TRUE ? "-1" : std::to_string(value);
}

template <class Param>
CComPtr<Param> Query(IDispatch* params)
{
    // A failed query is reported but does not stop the test, so the result can be null and a
    // callback may receive a null pointer.
    CComPtr<Param> typed;
    EXPECT_EQ(params->QueryInterface(Param::iid, reinterpret_cast<void**>(&typed)), S_OK);
    return typed;
}

} // namespace

HRESULT RecordingContainer::OnLButtonDblClk()
{
    log.push_back("OnLButtonDblClk()");
    return S_OK;
}

HRESULT RecordingContainer::ContextMenu(LONG x, LONG y)
{
    log.push_back("ContextMenu(" + std::to_string(x) + "," + std::to_string(y) + ")");
    return S_OK;
}

HRESULT RecordingContainer::QueryCellEditor(LONG row, LONG column, SHORT* kind)
{
    // The kind is logged before it is overwritten, so the log shows the value the grid passed in,
    // not the answer.
    log.push_back("QueryCellEditor(" + std::to_string(row) + "," + std::to_string(column) + "," +
                  std::to_string(*kind) + ")");
    *kind = editorKind;
    return S_OK;
}

HRESULT RecordingContainer::InitEditEditor(LONG row, LONG column, IDispatch* params)
{
    log.push_back("InitEditEditor(" + std::to_string(row) + "," + std::to_string(column) + ")");
    // The pointer from Query lives until this call ends. A callback that wants to keep the
    // parameters must take its own reference.
    if (fillEdit)
        fillEdit(Query<ISimpleGridEditParam>(params));
    return initResult;
}

HRESULT RecordingContainer::CloseEditEditor(LONG row, LONG column, VARIANT_BOOL save, IDispatch* params,
                                            VARIANT_BOOL* close)
{
    // Both flags are logged as they arrive. With save true and close preset to true, row 2 and
    // column 1 give "CloseEditEditor(2,1,-1,-1)".
    log.push_back("CloseEditEditor(" + std::to_string(row) + "," + std::to_string(column) + "," + Flag(save) + "," +
                  Flag(*close) + ")");
    // Runs after the log entry, so any event the callback sets off appears later in the log than
    // this one.
    if (onClose)
        onClose(params);
    *close = closeAnswer;
    return S_OK;
}

HRESULT RecordingContainer::InitComboEditor(LONG row, LONG column, IDispatch* params)
{
    log.push_back("InitComboEditor(" + std::to_string(row) + "," + std::to_string(column) + ")");
    if (fillCombo)
        fillCombo(Query<ISimpleGridComboParam>(params));
    // Shares initResult with the edit editor, so one setting makes the container refuse either
    // kind.
    return initResult;
}

HRESULT RecordingContainer::CloseComboEditor(LONG row, LONG column, VARIANT_BOOL save, IDispatch* params,
                                             VARIANT_BOOL* close)
{
    log.push_back("CloseComboEditor(" + std::to_string(row) + "," + std::to_string(column) + "," + Flag(save) + "," +
                  Flag(*close) + ")");
    if (onClose)
        onClose(params);
    *close = closeAnswer;
    return S_OK;
}

HRESULT RecordingContainer::ComboSelChange(LONG row, LONG column, LONG id)
{
    log.push_back("ComboSelChange(" + std::to_string(row) + "," + std::to_string(column) + "," + std::to_string(id) +
                  ")");
    return S_OK;
}

GridHarness::GridHarness() : grid(MakeComObject<RuxSimpleGridControl>()) {}

GridHarness::~GridHarness()
{
    // A cookie of 0 means that no connection was made. Unadvise needs the live grid, so it comes
    // before the grid is released.
    if (cookie != 0 && grid) {
        CComPtr<IConnectionPoint> point;
        grid->FindConnectionPoint(uuidof<_ISimpleGridControlEvents>(), &point);
        point->Unadvise(cookie);
    }
    if (sink != nullptr) {
        // Cuts the sink off from the container, which is a member and dies with the harness, then
        // gives back the harness's own reference.
        sink->Disconnect();
        sink->Release();
    }
    // Released by hand because members are destroyed after this body, which would be too late: the
    // grid must let go before the host of its window is destroyed.
    grid.Release();
    if (host != nullptr)
        DestroyWindow(host);
}

void GridHarness::Connect()
{
    // The harness owns this reference until its destructor releases it.
    sink = DispatchEventSink<_ISimpleGridControlEvents>::Create(container);
    CComPtr<IConnectionPoint> point;
    ASSERT_EQ(grid->FindConnectionPoint(uuidof<_ISimpleGridControlEvents>(), &point), S_OK);
    ASSERT_EQ(point->Advise(sink, &cookie), S_OK);
}

HWND GridHarness::Show(int width, int height)
{
    // The host is 40 pixels larger each way, so the grid lies wholly inside it. Call this once per
    // harness, as the destructor destroys a single host.
    host = rux::win::testing::CreateHostWindow(width + 40, height + 40);
    return grid->CreateControlWindow(host, RECT{0, 0, width, height});
}

void GridHarness::Fill(LONG columns, LONG rows)
{
    // Columns come first so that each appended row has cells to write to. The row numbers match
    // the appended rows when the grid starts without rows; Fill(3, 2) then gives "0,0" to "1,2".
    grid->put_ColCount(columns);
    for (LONG row = 0; row < rows; ++row) {
        grid->InsertRow(-1);
        for (LONG column = 0; column < columns; ++column) {
            const std::wstring text = std::to_wstring(row) + L"," + std::to_wstring(column);
            grid->put_CellText(row, column, CComBSTR(text.c_str()));
        }
    }
}

std::wstring GridHarness::Text(LONG row, LONG column)
{
    CComBSTR text;
    EXPECT_EQ(grid->get_CellText(row, column, &text), S_OK);
    // An empty cell can come back as a null BSTR, from which a std::wstring must not be built.
    return text.m_str ? std::wstring(text.m_str) : std::wstring();
}

LONG GridHarness::Selected() const
{
    LONG row = 0;
    // The result code is ignored because having no selection is a normal answer, with -1 as the
    // row.
    grid->get_SelectedRow(&row);
    return row;
}

LONG GridHarness::Top() const
{
    LONG row = 0;
    grid->get_TopRow(&row);
    return row;
}

} // namespace rux::simplegrid::testing

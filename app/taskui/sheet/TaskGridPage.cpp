/*
 * Ties a dialog page to a grid control hosted in one of its widgets and passes the grid's events
 * to the derived page. The derived page calls InitGrid once its window exists; this fetches the
 * grid, subscribes an event sink and sets up the columns. Disconnect undoes the connection and
 * runs from OnDestroy, from the destructor and before a new connection. The cell helpers do
 * nothing, or return 0, while no grid is held.
 */
#include "app/taskui/sheet/TaskGridPage.h"

#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/host/HostedControlWidget.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::taskui {

TaskGridPage::TaskGridPage(dialogs::DialogTemplate dialogTemplate, TaskPropertiesSheet& owner, int gridId)
    : TaskSheetPage(std::move(dialogTemplate), owner), gridId_(gridId)
{
}

TaskGridPage::~TaskGridPage()
{
    // Covers a page that goes away without OnDestroy; after OnDestroy there is nothing left to
    // release.
    Disconnect();
}

bool TaskGridPage::InitGrid(const std::array<Column, 3>& columns)
{
    // A repeated call has to drop the earlier sink and grid first, or their references would be
    // overwritten and leak.
    Disconnect();
    IUnknown* hosted = host::HostedControlOfWidget(Item(gridId_));
    if (!hosted || FAILED(hosted->QueryInterface(ISimpleGridControl::iid, reinterpret_cast<void**>(&grid_))))
        return false;
    CComPtr<IConnectionPointContainer> container;
    CComPtr<IConnectionPoint> point;
    // A failed subscription is not treated as an error: the columns are still set up and the
    // result is true.
    if (SUCCEEDED(grid_->QueryInterface(IConnectionPointContainer::iid, reinterpret_cast<void**>(&container))) &&
        SUCCEEDED(container->FindConnectionPoint(uuidof<_ISimpleGridControlEvents>(), &point))) {
        sink_ = DispatchEventSink<_ISimpleGridControlEvents>::Create(*this);
        // A cookie of 0 stands for "not subscribed", which is what Disconnect tests.
        if (sink_ && FAILED(point->Advise(sink_, &cookie_)))
            cookie_ = 0;
    }
    for (LONG column = 0; column < LONG(columns.size()); ++column) {
        const std::wstring header = dialogs::TranslateText(columns[size_t(column)].headerKey);
        grid_->put_ColHeaders(column, CComBSTR(header.c_str()));
        grid_->put_ColWidths(column, columns[size_t(column)].width);
    }
    return true;
}

void TaskGridPage::Disconnect()
{
    // Unsubscribing needs both the grid and the cookie, so it comes before either is cleared. The
    // sink is then disconnected before this page gives up its reference, because the grid may
    // still hold another.
    if (grid_ && cookie_ != 0) {
        CComPtr<IConnectionPointContainer> container;
        CComPtr<IConnectionPoint> point;
        if (SUCCEEDED(grid_->QueryInterface(IConnectionPointContainer::iid, reinterpret_cast<void**>(&container))) &&
            SUCCEEDED(container->FindConnectionPoint(uuidof<_ISimpleGridControlEvents>(), &point)))
            point->Unadvise(cookie_);
    }
    cookie_ = 0;
    if (sink_) {
        sink_->Disconnect();
        sink_->Release();
        sink_ = nullptr;
    }
    grid_.Release();
}

void TaskGridPage::OnDestroy()
{
    Disconnect();
    TaskSheetPage::OnDestroy();
}

bool TaskGridPage::OnCommand(int id, WORD code)
{
    return OnSharedBoxChange(id, code) || TaskSheetPage::OnCommand(id, code);
}

bool TaskGridPage::OnKillActive()
{
    // Saves the open editor first, so its value has reached the page before the base class runs. A
    // grid that cannot close its editor keeps the user on this page.
    if (grid_ && FAILED(grid_->CloseEditor(VARIANT_TRUE)))
        return false;
    return TaskSheetPage::OnKillActive() && DurationAccepted();
}

LONG TaskGridPage::RowCount() const
{
    LONG count = 0;
    if (grid_)
        grid_->get_RowCount(&count);
    return count;
}

LONG TaskGridPage::Data(LONG row, LONG column) const
{
    LONG value = 0;
    if (grid_)
        grid_->get_CellData(row, column, &value);
    return value;
}

void TaskGridPage::SetData(LONG row, LONG column, LONG value)
{
    if (grid_)
        grid_->put_CellData(row, column, value);
}

void TaskGridPage::SetText(LONG row, LONG column, const std::wstring& text)
{
    if (grid_)
        grid_->put_CellText(row, column, CComBSTR(text.c_str()));
}

void TaskGridPage::ShowKeyAndValue(LONG row, LONG key, const std::wstring& value)
{
    SetText(row, 0, key == -1 ? std::wstring() : std::to_wstring(key));
    SetText(row, 2, value);
}

void TaskGridPage::AppendRow(LONG key, const std::wstring& name, const std::wstring& value, LONG valueData)
{
    // Index -1 appends, which is why the new row is then found at RowCount() - 1.
    if (!grid_ || FAILED(grid_->InsertRow(-1)))
        return;
    const LONG row = RowCount() - 1;
    ShowKeyAndValue(row, key, value);
    SetText(row, 1, name);
    // The key is stored even when it is -1 and column 0 shows nothing, so code can tell the new
    // row by its data.
    SetData(row, 0, key);
    SetData(row, 2, valueData);
}

} // namespace rux::taskui

/*
 * Shows a ResourceAssignments list in a hosted spreadsheet control and turns the control's events
 * into edits of that list. Reload has the list rebuild itself from the tasks, then writes its rows
 * to the sheet, where row 0 is the header and list index 0 is row 1. Entering a cell gives it an
 * editor type, and leaving it turns it back to static text. When an edit ends with a change, the
 * cell's text goes to the list, and what the list answers is written back, so a refused entry
 * reverts. Column 1 holds names and column 2 loads.
 */
#include "app/taskui/pane/ResourceGrid.h"

#include "common/text/TextValues.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/host/HostedControlWidget.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/spread/control/SpreadInterfaces.h"
#include "platform/win/windows/MessageText.h"

#include <QMetaObject>
#include <QWidget>

#include <atomic>

namespace rux::pane {

namespace {

// Members of the spreadsheet control, by dispatch id.
namespace member {
constexpr DISPID Col = 22;
constexpr DISPID Row = 102;
constexpr DISPID CellType = 18;
constexpr DISPID ComboEditable = 146;
constexpr DISPID ComboList = 148;
constexpr DISPID Text = -517;
constexpr DISPID SetText = 269;
constexpr DISPID SetInteger = 299;
constexpr DISPID ClearRange = 464;
constexpr DISPID ColWidth = 217;
constexpr DISPID MaxCols = 67;
constexpr DISPID MaxRows = 68;
constexpr DISPID ActiveRow = 3;
constexpr DISPID EditMode = 47;
constexpr DISPID EditModeReplace = 49;
constexpr DISPID ReDraw = 98;
constexpr DISPID ClientArea = 240;
constexpr DISPID TwipsToColWidth = 270;
constexpr DISPID ScrollBars = 27;
constexpr DISPID SelectionStyle = 110;
constexpr DISPID ScrollStyle = 191;
constexpr DISPID RowHeaders = 379;
} // namespace member

constexpr LONG kComboBoxCell = 8;
constexpr LONG kIntegerCell = 3;
constexpr LONG kStaticTextCell = 5;
constexpr int kGridHeight = 105;
constexpr int kRightMargin = 15;

// A value that cannot be converted reads as 0, which callers cannot tell from a real 0.
LONG AsLong(const VARIANT& value)
{
    CComVariant copy;
    return SUCCEEDED(VariantChangeType(&copy, &value, 0, VT_I4)) ? copy.lVal : 0;
}

} // namespace

// The sink advised on the sheet's events: LeaveCell, Click, EditMode and KeyDown go to the grid.
class ResourceGrid::Sink final : public IDispatch {
public:
    explicit Sink(ResourceGrid& grid) : grid_(&grid) {}
    // The control may keep its reference to the sink after the grid is gone; with the pointer
    // cleared, later events are ignored.
    void Disconnect() { grid_ = nullptr; }

    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        // Events arrive through Invoke, so the one IDispatch pointer also answers for the event
        // interface.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == ISpreadSheetEvents::iid) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override
    {
        // The count is kept in a local because the member is gone after the delete. It starts at 1
        // for the grid, which gives that reference up in its destructor.
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (count == nullptr)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        if (grid_ == nullptr || params == nullptr)
            return S_OK;
        // Arguments travel last first.
        const UINT count = params->cArgs;
        // With four arguments, at(0) reads rgvarg[3], the first one in the event's declared order.
        // There is no bounds check, so each case tests count first.
        auto at = [&](UINT index) -> const VARIANT& { return params->rgvarg[count - 1 - index]; };
        auto number = [&](UINT index) -> LONG {
            const VARIANT& value = at(index);
            // A short passed by reference is read through its pointer, with a null pointer taken
            // as 0; other values are converted.
            if (value.vt == (VT_I2 | VT_BYREF))
                return value.piVal ? *value.piVal : 0;
            return AsLong(value);
        };
        switch (event) {
        case SpreadEvent::LeaveCell:
            if (count >= 4)
                grid_->OnLeaveCell(number(0), number(1), number(2), number(3));
            break;
        case SpreadEvent::Click:
            if (count >= 2)
                grid_->OnClick(number(0), number(1));
            break;
        case SpreadEvent::EditMode:
            if (count >= 4)
                grid_->OnEditMode(number(0), number(1), static_cast<SHORT>(number(2)), number(3) != 0);
            break;
        case SpreadEvent::KeyDown:
            // The grid acts on the key first. If it used the key and the code came by reference, 0
            // is written back in its place.
            if (count >= 2 && grid_->OnKeyDown(static_cast<SHORT>(number(0)), static_cast<SHORT>(number(1))) &&
                at(0).vt == (VT_I2 | VT_BYREF) && at(0).piVal != nullptr)
                *at(0).piVal = 0;
            break;
        default: break;
        }
        return S_OK;
    }

private:
    ResourceGrid* grid_;
    std::atomic<ULONG> references_{1};
};

ResourceGrid::ResourceGrid(IDispatch* spreadsheet, ResourceAssignments& list) : spreadsheet_(spreadsheet), list_(list)
{
    // Without a control the grid still exists, but no sink is made and reloading only refreshes
    // the list.
    if (!spreadsheet_)
        return;
    CComQIPtr<IConnectionPointContainer> container(spreadsheet_);
    CComPtr<IConnectionPoint> point;
    if (container && SUCCEEDED(container->FindConnectionPoint(ISpreadSheetEvents::iid, &point))) {
        sink_ = new Sink(*this);
        // A cookie of 0 marks the sink as not connected, and the destructor then skips Unadvise.
        if (FAILED(point->Advise(sink_, &cookie_)))
            cookie_ = 0;
    }
    Setup();
    // What the dialog sets once it is made.
    Put(member::ScrollStyle, CComVariant(2));
    Put(member::SelectionStyle, CComVariant(2));
}

ResourceGrid::ResourceGrid(QWidget* hosted, ResourceAssignments& list) : ResourceGrid(HostedSpreadsheet(hosted), list)
{
    // Set only by this constructor. A grid made straight from a control has no widget, so it
    // neither resizes nor shows the message for a refused load.
    hosted_ = hosted;
}

ResourceGrid::~ResourceGrid()
{
    if (sink_) {
        CComQIPtr<IConnectionPointContainer> container(spreadsheet_);
        CComPtr<IConnectionPoint> point;
        if (cookie_ && container && SUCCEEDED(container->FindConnectionPoint(ISpreadSheetEvents::iid, &point)))
            point->Unadvise(cookie_);
        // Disconnect must come before Release: if the control still holds a reference, the sink
        // lives on and must not reach the destroyed grid.
        sink_->Disconnect();
        sink_->Release();
    }
}

HRESULT ResourceGrid::Put(DISPID id, const CComVariant& value) const
{
    // A plain VARIANT copy shares any string with value, which owns it and outlives the call;
    // clearing the copy would free the string twice.
    VARIANT argument = value;
    return DispatchCall(spreadsheet_, id, DISPATCH_PROPERTYPUT, &argument, 1, nullptr);
}

HRESULT ResourceGrid::Get(DISPID id, CComVariant* value) const
{
    return DispatchCall(spreadsheet_, id, DISPATCH_PROPERTYGET, nullptr, 0, value);
}

// The reversed VARIANTs are shallow copies too. The arguments vector owns their contents and has
// to live until the call returns.
HRESULT ResourceGrid::Call(DISPID id, std::vector<CComVariant> arguments, CComVariant* result) const
{
    // DispatchCall takes the arguments last first.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    // Takes a return value the caller did not ask for and frees it on leaving.
    CComVariant ignored;
    return DispatchCall(spreadsheet_, id, DISPATCH_METHOD, reversed.data(), static_cast<UINT>(reversed.size()),
                        result ? result : &ignored);
}

void ResourceGrid::SetText(LONG col, LONG row, const std::wstring& text) const
{
    Call(member::SetText,
         {CComVariant(static_cast<int>(col)), CComVariant(static_cast<int>(row)), CComVariant(text.c_str())});
}

void ResourceGrid::SetInteger(LONG col, LONG row, LONG value) const
{
    Call(member::SetInteger, {CComVariant(static_cast<int>(col)), CComVariant(static_cast<int>(row)),
                              CComVariant(static_cast<int>(value))});
}

// The control reads Text from the cell that its Col and Row properties point to, so both are set
// first, and they stay on that cell afterwards. A value that is not a string gives an empty text.
std::wstring ResourceGrid::CellText(LONG col, LONG row) const
{
    Put(member::Col, CComVariant(static_cast<int>(col)));
    Put(member::Row, CComVariant(static_cast<int>(row)));
    CComVariant text;
    if (FAILED(Get(member::Text, &text)) || text.vt != VT_BSTR || !text.bstrVal)
        return {};
    return std::wstring(text.bstrVal, SysStringLen(text.bstrVal));
}

LONG ResourceGrid::ActiveRow() const
{
    CComVariant row;
    // A failed read gives 0, the header row, which OnKeyDown turns away.
    return SUCCEEDED(Get(member::ActiveRow, &row)) ? AsLong(row) : 0;
}

bool ResourceGrid::EditMode() const
{
    CComVariant mode;
    return SUCCEEDED(Get(member::EditMode, &mode)) && AsLong(mode) != 0;
}

void ResourceGrid::Setup()
{
    if (!spreadsheet_)
        return;
    Put(member::MaxCols, CComVariant(static_cast<int>(kColumns)));
    Put(member::MaxRows, CComVariant(static_cast<int>(kRows)));
    SetText(1, 0, dialogs::TranslateText(L"sCaptionResName"));
    SetText(2, 0, dialogs::TranslateText(L"sPercent"));
    Put(member::RowHeaders, CComVariant(false));
    Put(member::ScrollBars, CComVariant(2));
}

void ResourceGrid::Reload()
{
    // The list refuses to fill while an edit runs, and the sheet is then left alone too, since the
    // edit writes its own cells. Fill is tested first, so the list is rebuilt even without a
    // control.
    if (!list_.Fill() || !spreadsheet_)
        return;
    // Drawing is off while the cells are cleared and rewritten. Nothing between here and the
    // matching call may return early, or the sheet would stay frozen.
    Put(member::ReDraw, CComVariant(false));
    Setup();
    // The data of the rows only; the header row stays.
    Call(member::ClearRange, {CComVariant(1), CComVariant(1), CComVariant(static_cast<int>(kColumns)),
                              CComVariant(static_cast<int>(kRows)), CComVariant(true)});
    Fill();
    Put(member::ReDraw, CComVariant(true));
    Put(member::EditModeReplace, CComVariant(true));
}

void ResourceGrid::Fill()
{
    const std::vector<AssignedResource>& rows = list_.Rows();
    // Rows beyond the sheet's kRows are not shown.
    for (size_t index = 0; index < rows.size() && index < static_cast<size_t>(kRows); ++index) {
        const LONG row = static_cast<LONG>(index) + 1;
        SetText(1, row, rows[index].name);
        // A load that differs between the tasks is left as the blank that ClearRange made.
        if (rows[index].load != ResourceAssignments::kLoadDiffers)
            SetInteger(2, row, rows[index].load);
    }
}

void ResourceGrid::SetCellType(LONG col, LONG row, LONG type)
{
    Put(member::Col, CComVariant(static_cast<int>(col)));
    Put(member::Row, CComVariant(static_cast<int>(row)));
    Put(member::CellType, CComVariant(static_cast<int>(type)));
    // The combo box offers the project's resources as they are at this moment, and being editable
    // it also accepts a new name.
    if (type == kComboBoxCell) {
        Put(member::ComboEditable, CComVariant(true));
        Put(member::ComboList, CComVariant(list_.ResourceNameList().c_str()));
    }
}

// With three listed rows, rows 1 to 4 can be edited. The header and the rows further down keep the
// cell type they have.
void ResourceGrid::EnterCell(LONG col, LONG row)
{
    // A listed row or the first free one.
    if (row < 1 || row > static_cast<LONG>(list_.Rows().size()) + 1)
        return;
    if (col == 1)
        SetCellType(1, row, kComboBoxCell);
    else if (col == 2)
        SetCellType(2, row, kIntegerCell);
}

void ResourceGrid::OnLeaveCell(LONG col, LONG row, LONG newCol, LONG newRow)
{
    // The header row keeps its type. The old cell is reset before the new one is prepared, so if
    // both are the same cell it ends up editable.
    if (row > 0)
        SetCellType(col, row, kStaticTextCell);
    EnterCell(newCol, newRow);
}

void ResourceGrid::OnClick(LONG col, LONG row)
{
    EnterCell(col, row);
}

// A repeated report of an open edit keeps the registration already made. The callback captures
// this, so the registration is held as a member and goes away with the grid.
void ResourceGrid::TrackOpenEdit(bool open)
{
    // Taken off as the edit ends, also when its own End ends it: nothing of the registration is used after.
    if (!open)
        openEdit_.reset();
    else if (!openEdit_)
        openEdit_ = std::make_unique<win::OpenEdit>([this] { return EndEdit(); });
}

bool ResourceGrid::EndEdit()
{
    // With no edit open there is nothing to end, which counts as success.
    if (!EditMode())
        return true;
    // The sheet writes the cell and reports the edit's end, which applies it to the tasks.
    return SUCCEEDED(Put(member::EditMode, CComVariant(false)));
}

void ResourceGrid::OnEditMode(LONG col, LONG row, SHORT mode, bool changeMade)
{
    // This comes before the checks below because the end of an edit must be recorded even when
    // nothing was typed or the row is the header.
    TrackOpenEdit(mode != 0);
    // A cell left without typing changes no assignment.
    if (row < 1 || mode != 0 || !changeMade)
        return;
    const size_t count = list_.Rows().size();
    // With two listed rows, sheet row 2 gives index 1 and edits that row, row 3 gives index 2,
    // equal to count, and adds a resource, and row 4 does nothing.
    const size_t index = static_cast<size_t>(row - 1);
    if (index < count && col == 1) {
        // RenameRow returns the old name when it refuses the new one, so the cell goes back to it.
        SetText(1, row, list_.RenameRow(index, CellText(1, row)));
    } else if (index < count && col == 2) {
        // The load is read whole as typed: "2.5", "-1" or "150" keeps the load the row had, and is named.
        const std::wstring typed = CellText(2, row);
        LONG load = 0;
        const bool whole = common::ParseInteger(typed.c_str(), load) && load >= 0 &&
                           load <= ResourceAssignments::kFullLoad;
        // Written as text, not as an integer, because the answer is empty where the tasks' loads
        // differ. The cell is restored before the message appears.
        SetText(2, row, list_.SetRowLoad(index, whole ? std::optional<LONG>(load) : std::nullopt));
        if (!whole)
            SayRefusedLoad(typed);
    } else if (index == count && col == 1) {
        // On success the name stays as typed and its load is filled in beside it; otherwise the
        // name is wiped, so the free row is blank again.
        const std::optional<LONG> units = list_.AddResource(CellText(1, row));
        if (units)
            SetInteger(2, row, *units);
        else
            SetText(1, row, L"");
    }
}

void ResourceGrid::SayRefusedLoad(const std::wstring& typed) const
{
    if (!hosted_)
        return;
    win::ShowMessageText(hosted_, win::RefusedValueText(dialogs::TranslateText(L"sPercent"), typed,
                                                        dialogs::TranslateText(L"sLoadNotWhole")));
}

bool ResourceGrid::OnKeyDown(SHORT key, SHORT)
{
    // During an edit the Delete key belongs to the text in the cell, so it is passed on.
    if (key != kDeleteKey || EditMode())
        return false;
    const LONG row = ActiveRow();
    if (row < 1 || row > static_cast<LONG>(list_.Rows().size()))
        return false;
    list_.DeleteRow(static_cast<size_t>(row - 1));
    // The sheet is rebuilt from the tasks whatever DeleteRow returned, so it shows what they
    // really hold.
    Reload();
    return true;
}

void ResourceGrid::FitTo(int paneWidth)
{
    if (!hosted_)
        return;
    // A pane 300 wide with the sheet at x 10 gives 300 - 10 - 15 = 275; a pane too narrow gives 0,
    // not a negative width.
    hosted_->resize(std::max(0, paneWidth - hosted_->x() - kRightMargin), kGridHeight);
    if (!spreadsheet_)
        return;
    // The sheet learns its new size once the host has laid it out: the columns follow then.
    if (!fitQueued_) {
        // Several resizes before the event loop runs again share one column fit. The queued call
        // is tied to lifetime_, and Qt drops it if that object is destroyed first.
        fitQueued_ = true;
        QMetaObject::invokeMethod(
            &lifetime_,
            [this] {
                fitQueued_ = false;
                FitColumns();
            },
            Qt::QueuedConnection);
    }
}

void ResourceGrid::FitColumns()
{
    // Column 1 takes what column 2 leaves of the client area.
    int clientWidth = 0, clientHeight = 0;
    // These variants carry pointers to the locals, so the copies made for the call still deliver
    // their results here.
    CComVariant widthOut, heightOut;
    widthOut.vt = VT_I4 | VT_BYREF;
    widthOut.plVal = &clientWidth;
    heightOut.vt = VT_I4 | VT_BYREF;
    heightOut.plVal = &clientHeight;
    double clientColumns = 0;
    CComVariant columnsOut;
    columnsOut.vt = VT_R8 | VT_BYREF;
    columnsOut.pdblVal = &clientColumns;
    // ColWidth is a property with an index, so the column number travels as an argument of the
    // get.
    VARIANT second = CComVariant(2);
    CComVariant secondWidth, asDouble;
    if (FAILED(Call(member::ClientArea, {widthOut, heightOut})) ||
        FAILED(Call(member::TwipsToColWidth, {CComVariant(clientWidth), columnsOut})) ||
        FAILED(DispatchCall(spreadsheet_, member::ColWidth, DISPATCH_PROPERTYGET, &second, 1, &secondWidth)) ||
        FAILED(VariantChangeType(&asDouble, &secondWidth, 0, VT_R8)))
        return;
    // Arguments go last first: the new width, then column 1. If the client area is 40 columns wide
    // and column 2 takes 8, column 1 gets 32. If any of the reads above fails, the widths stay as
    // they were.
    CComVariant arguments[2] = {CComVariant(clientColumns - asDouble.dblVal), CComVariant(1)};
    DispatchCall(spreadsheet_, member::ColWidth, DISPATCH_PROPERTYPUT, arguments, 2, nullptr);
}

IDispatch* HostedSpreadsheet(QWidget* hosted)
{
    // A hosted control that is not a spreadsheet gives null. The returned pointer carries no
    // reference for the caller to release.
    CComQIPtr<ISpreadSheet> spreadsheet(host::HostedControlOfWidget(hosted));
    return spreadsheet;
}

} // namespace rux::pane

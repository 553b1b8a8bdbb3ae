/*
 * Keeps the collection of sheets on top of one spreadsheet: two built-in pages, 1 and 2, and user
 * sheets held in sheets_. A user sheet has a lasting id and a page number that changes as pages
 * are added, moved or deleted, so the page number is not its position in sheets_. currentUser_ is
 * such a position, with -1 for none, and must be adjusted whenever an element is erased. The owner
 * and the spreadsheet arrive separately; SetHostSink lays out the built-in pages and then connects
 * the events. Requests to the control go through owner_, which may be null.
 */
#include "chart/sheets/grids/RuxGrids.h"

#include "chart/model/fields/RuxFields.h"
#include "chart/model/tasks/tree/RuxTaskTree.h"
#include "chart/sheets/grids/CellReferences.h"
#include "chart/sheets/grids/SheetMoveSetting.h"
#include "common/settings/TraceLog.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/dispatch/EnumVariant.h"
#include "platform/spread/control/SpreadInterfaces.h"

#include <algorithm>

using rux::common::WriteLogLine;
using rux::model::RuxFields;

namespace rux::sheets {

namespace {

// The caller receives a reference of its own. A null object is a valid answer and gives a null
// grid with S_OK, which get_ActiveGrid relies on; grid itself must not be null.
template <class T>
HRESULT HandOut(T* object, IGrid** grid)
{
    *grid = object;
    if (object != nullptr)
        object->AddRef();
    return S_OK;
}

} // namespace

RuxGrids::RuxGrids()
{
    WriteLogLine(L"RuxGrids::RuxGrids");
    RuxFields::Create(&fields_.p);
    // The order matters: position 0 is page 1 and position 1 is page 2, and the same position
    // selects the stored move setting.
    builtIns_ = {&resources_, &fieldNames_};
    for (std::size_t position = 0; position < builtIns_.size(); ++position) {
        RuxGridTemplate* sheet = builtIns_[position];
        sheet->SetFields(fields_);
        // A stored 1 means the enter key moves right; every other value means down.
        if (SheetMoveSetting::Read(static_cast<int>(position)) == 1)
            sheet->SetAlwaysRight(VARIANT_TRUE);
        else
            sheet->SetAlwaysDown(VARIANT_TRUE);
    }
    // A caption change on the field-names page thus reaches the resources page and the user sheets
    // too.
    fieldNames_.SetCaptionsChanged([this] { RefreshCaptions(); });
}

RuxGrids::~RuxGrids()
{
    // Clients may still hold sheets: they keep working on the spreadsheet but no longer reach the control.
    for (const CComPtr<RuxGrid>& sheet : sheets_)
        sheet->SetOwner(nullptr);
    sheets_.clear();
    // A connection point can hold its own reference to the sink, so Release need not destroy it;
    // that is why Disconnect comes first.
    if (sink_ != nullptr) {
        sink_->Disconnect();
        sink_->Release();
    }
}

// Gives out the inner object's pointer without adding a reference here, and null for any other
// interface.
void* RuxGrids::FindOtherInterface(REFIID riid) noexcept
{
    return riid == IGanttChartGrid::iid ? static_cast<IGanttChartGrid*>(&chartGrid_) : nullptr;
}

// Passes the owner on to the built-in sheets and to the existing user sheets; later ones get it
// from MakeSheet. A null owner also takes the task tree and resources away from the built-in
// sheets.
void RuxGrids::SetOwner(ISheetsOwner* owner)
{
    owner_ = owner;
    for (RuxGridTemplate* sheet : builtIns_) {
        sheet->SetTaskTree(owner != nullptr ? static_cast<ITaskTree*>(owner->TaskTree()) : nullptr);
        sheet->SetResources(owner != nullptr ? owner->Resources() : nullptr);
        sheet->SetOwner(owner);
    }
    for (const CComPtr<RuxGrid>& sheet : sheets_)
        sheet->SetOwner(owner);
}

void RuxGrids::SetSpreadWindow(HWND window)
{
    for (RuxGridTemplate* sheet : builtIns_)
        sheet->SetSpreadWindow(window);
}

// Each sheet must have the spreadsheet before Setup, which builds its layout on it. The result
// tells whether the events were connected.
HRESULT RuxGrids::SetHostSink(IDispatch* spreadsheet)
{
    spreadsheet_ = spreadsheet;
    for (RuxGridTemplate* sheet : builtIns_) {
        sheet->SetSpreadsheet(spreadsheet);
        sheet->Setup();
    }
    return ConnectEvents();
}

HRESULT RuxGrids::ConnectEvents()
{
    // A second connection would deliver every event twice.
    UnadviseGridEvents();
    if (spreadsheet_ == nullptr)
        return E_POINTER;
    CComPtr<IConnectionPointContainer> container;
    HRESULT hr = spreadsheet_->QueryInterface(IConnectionPointContainer::iid, reinterpret_cast<void**>(&container.p));
    if (FAILED(hr))
        return hr;
    CComPtr<IConnectionPoint> point;
    hr = container->FindConnectionPoint(ISpreadSheetEvents::iid, &point);
    if (FAILED(hr))
        return hr;
    // The sink is created once and used again for later connections; the destructor gives up its
    // reference.
    if (sink_ == nullptr) {
        sink_ = SpreadEventSink::Create(*this);
        if (sink_ == nullptr)
            return E_OUTOFMEMORY;
    }
    DWORD cookie = 0;
    // The cookie is kept only on success, because 0 is what UnadviseGridEvents takes to mean not
    // connected.
    hr = point->Advise(sink_, &cookie);
    if (SUCCEEDED(hr))
        cookie_ = cookie;
    return hr;
}

void RuxGrids::UnadviseGridEvents()
{
    if (cookie_ == 0 || spreadsheet_ == nullptr)
        return;
    CComPtr<IConnectionPointContainer> container;
    CComPtr<IConnectionPoint> point;
    if (SUCCEEDED(
            spreadsheet_->QueryInterface(IConnectionPointContainer::iid, reinterpret_cast<void**>(&container.p))) &&
        SUCCEEDED(container->FindConnectionPoint(ISpreadSheetEvents::iid, &point)))
        point->Unadvise(cookie_);
    // Cleared even when the connection point could not be reached, so the same cookie is not tried
    // again.
    cookie_ = 0;
}

void RuxGrids::FireControl(DISPID event, std::vector<CComVariant> arguments)
{
    if (owner_ != nullptr)
        owner_->FireControlEvent(event, std::move(arguments));
}

// Asks the sheets themselves which one is active, whereas CurrentUserSheet goes by the stored
// position. The pointer carries no extra reference, so a caller that fires events should hold one.
RuxGrid* RuxGrids::GetActiveSheet()
{
    for (const CComPtr<RuxGrid>& sheet : sheets_) {
        VARIANT_BOOL active = VARIANT_FALSE;
        if (SUCCEEDED(sheet->get_Active(&active)) && active == VARIANT_TRUE)
            return sheet;
    }
    return nullptr;
}

// The range check covers both -1 and a position past the end of sheets_.
RuxGrid* RuxGrids::CurrentUserSheet()
{
    return currentUser_ >= 0 && static_cast<std::size_t>(currentUser_) < sheets_.size() ? sheets_[currentUser_].p
                                                                                        : nullptr;
}

RuxGridTemplate* RuxGrids::CurrentBuiltInSheet()
{
    return currentBuiltIn_ >= 0 && static_cast<std::size_t>(currentBuiltIn_) < builtIns_.size()
               ? builtIns_[currentBuiltIn_]
               : nullptr;
}

// The shown page becomes the working sheet before the events go out, so handlers work on the
// visible page. Deselect is fired before select, and the control is then told with event 24 or 25
// whether the sheet wants the formatting bar.
void RuxGrids::ActivateCurrentSheet()
{
    RuxGrid* sheet = CurrentUserSheet();
    if (sheet == nullptr)
        return;
    const SpreadCalls calls = Calls();
    calls.SetWorkingSheet(calls.ShownSheet());
    sheet->Fire_DeselectSheet();
    sheet->Fire_SelectSheet(sheet->Id());
    FireControl(sheet->FormatingBar() == VARIANT_TRUE ? 24 : 25);
}

void RuxGrids::RefreshCaptions()
{
    resources_.SetCaptions();
    // Loops over a copy because a handler may add or delete sheets, which would invalidate
    // iterators into sheets_. The copy also keeps each sheet alive during its event.
    for (const CComPtr<RuxGrid>& sheet : std::vector<CComPtr<RuxGrid>>(sheets_))
        sheet->Fire_ResetCaptionCells();
}

// The built-in sheets format whatever the working sheet is, so each page is selected in turn and
// the previous one restored at the end.
void RuxGrids::ApplyDateFormat()
{
    if (spreadsheet_ == nullptr)
        return;
    const SpreadCalls calls = Calls();
    const SHORT working = calls.WorkingSheet();
    calls.SetWorkingSheet(1);
    resources_.ApplyDateFormat();
    calls.SetWorkingSheet(2);
    fieldNames_.ApplyDateFormat();
    calls.SetWorkingSheet(working);
}

// Leaves name as it was when there is no current user sheet or its name cannot be read.
void RuxGrids::CurrentPageName(std::wstring& name)
{
    RuxGrid* sheet = CurrentUserSheet();
    if (sheet == nullptr)
        return;
    BSTR text = nullptr;
    if (SUCCEEDED(sheet->get_SheetName(&text)) && text != nullptr)
        name.assign(text, SysStringLen(text));
    SysFreeString(text);
}

// With sheets on pages 3, 4 and 5 and currentUser_ 1, the first is dropped, currentUser_ becomes 0
// and the others move to pages 3 and 4.
void RuxGrids::ShiftPageNumbers()
{
    // Page 3 is about to be deleted: an object that a loaded workbook gave it
    // goes with it instead of sliding onto the field-names page.
    for (std::size_t i = sheets_.size(); i-- > 0;)
        if (sheets_[i]->SheetNumber() == 3) {
            if (currentUser_ == static_cast<LONG>(i))
                currentUser_ = -1;
            else if (currentUser_ > static_cast<LONG>(i))
                --currentUser_;
            sheets_.erase(sheets_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    for (const CComPtr<RuxGrid>& sheet : sheets_)
        if (sheet->SheetNumber() > 3)
            sheet->SetSheetNumber(sheet->SheetNumber() - 1);
}

// Renumbers the objects alone; sheets_ keeps its order, so currentUser_ stays valid. Moving 3 to 5
// turns pages 3, 4, 5 into 5, 3, 4. Pages 1 and 2 belong to the built-in sheets, so a real move
// from or to them is refused.
HRESULT RuxGrids::MoveSheetNumber(LONG from, LONG to)
{
    if (from < 3 || to < 3 || from == to)
        return from == to ? S_OK : E_INVALIDARG;
    for (const CComPtr<RuxGrid>& sheet : sheets_) {
        const LONG page = sheet->SheetNumber();
        if (page == from)
            sheet->SetSheetNumber(to);
        else if (from < to && page > from && page <= to)
            sheet->SetSheetNumber(page - 1);
        else if (from > to && page >= to && page < from)
            sheet->SetSheetNumber(page + 1);
    }
    return S_OK;
}

void RuxGrids::PrintSheet()
{
    Calls().Call(462, {I4(1)});
}

// A current built-in sheet takes precedence and exports itself. For a user sheet the export sits
// between two events, TRUE before and FALSE after, so that handlers can prepare the page and undo
// it.
void RuxGrids::ExportToExcel(BSTR fileName)
{
    if (RuxGridTemplate* sheet = CurrentBuiltInSheet()) {
        sheet->ExportToExcel(fileName);
        return;
    }
    RuxGrid* sheet = CurrentUserSheet();
    if (sheet == nullptr)
        return;
    const SpreadCalls calls = Calls();
    calls.SetWorkingSheet(calls.ShownSheet());
    const std::wstring page = calls.GetText(385);
    // The extra reference keeps the sheet alive for the second event even if a handler of the
    // first deletes it from the collection.
    CComPtr<RuxGrid> held(sheet);
    held->Fire_Export(VARIANT_TRUE);
    calls.Call(310, {CComVariant(fileName), CComVariant(page.c_str()), CComVariant(L"")});
    held->Fire_Export(VARIANT_FALSE);
}

// Fires the export event on every user sheet, saves the whole book, then fires it again with
// FALSE. The view and the shown page are read at the start because the passes change the active
// page.
void RuxGrids::ExportAllBookToExcel(BSTR fileName)
{
    const SpreadCalls calls = Calls();
    const LONG view = owner_ != nullptr ? owner_->ShownView() : gcTasksView;
    const SHORT shown = calls.ShownSheet();
    resources_.SetSheet();
    calls.Put(98, CComVariant(false));
    // The copy makes both passes visit the same sheets, even if a handler changes the collection.
    const std::vector<CComPtr<RuxGrid>> sheets = sheets_;
    auto each = [&](VARIANT_BOOL before) {
        for (const CComPtr<RuxGrid>& sheet : sheets) {
            calls.SetWorkingSheet(sheet->SheetNumber());
            calls.Put(382, CComVariant(static_cast<short>(sheet->SheetNumber())));
            sheet->Fire_Export(before);
            // Put to false again after each event, since a handler may have turned it back on.
            calls.Put(98, CComVariant(false));
        }
    };
    each(VARIANT_TRUE);
    calls.Put(382, CComVariant(short(1)));
    calls.Call(509, {CComVariant(fileName), CComVariant(L"")});
    each(VARIANT_FALSE);
    // The shown page is active and working again before property 98 returns to true.
    calls.Put(382, CComVariant(shown));
    calls.SetWorkingSheet(shown);
    calls.Put(98, CComVariant(true));
    if (view == gcTasksView && owner_ != nullptr)
        owner_->SwitchView(gcTasksView);
}

void RuxGrids::ReleasePageObjects()
{
    sheets_.clear();
    // The old position would otherwise point into whatever sheets are added next.
    currentUser_ = -1;
}

HRESULT RuxGrids::Fire_FillSelectedTasks(IEnumTasks* tasks)
{
    RuxGrid* sheet = GetActiveSheet();
    // The temporary pointer holds the sheet while its handlers run. Having no active sheet counts
    // as success.
    return sheet != nullptr ? CComPtr<RuxGrid>(sheet)->Fire_FillSelectedTasks(tasks) : S_OK;
}

// Prepares a sheet but does not add it to sheets_; the caller does that. The counter goes up with
// each sheet and is not lowered by Delete, so an id is not handed to a second sheet.
CComPtr<RuxGrid> RuxGrids::MakeSheet(LONG page)
{
    CComPtr<RuxGrid> sheet = MakeComObject<RuxGrid>();
    if (sheet == nullptr)
        return nullptr;
    sheet->SetSpreadsheet(spreadsheet_);
    sheet->SetOwner(owner_);
    sheet->SetID(++idCounter_);
    sheet->SetSheetNumber(page);
    sheet->SetEnterAction(2);
    return sheet;
}

// --- IGrids ---

HRESULT RuxGrids::get__NewEnum(IUnknown** enumerator)
{
    // Enumerates the user sheets alone, so it yields two fewer than get_Count reports.
    return CreateDispatchEnumerator(sheets_, enumerator);
}

HRESULT RuxGrids::Item(LONG page, IGrid** grid)
{
    if (grid == nullptr)
        return E_POINTER;
    *grid = nullptr;
    for (const CComPtr<RuxGrid>& sheet : sheets_)
        if (sheet->SheetNumber() == page)
            return HandOut(sheet.p, grid);
    return E_INVALIDARG;
}

HRESULT RuxGrids::ItemByID(LONG id, IGrid** grid)
{
    if (grid == nullptr)
        return E_POINTER;
    *grid = nullptr;
    for (const CComPtr<RuxGrid>& sheet : sheets_)
        if (sheet->Id() == id)
            return HandOut(sheet.p, grid);
    return E_INVALIDARG;
}

// The 2 stands for the built-in pages, which Item does not hand out because it searches sheets_
// alone.
HRESULT RuxGrids::get_Count(LONG* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = static_cast<LONG>(sheets_.size()) + 2;
    return S_OK;
}

// With "A" on page 3 and "C" on page 4, adding "B" gives p = 4, and "C" moves to page 5. When no
// name sorts before the new one, the page goes to the end: with 4 pages, p is 5.
HRESULT RuxGrids::Add(BSTR name, IGrid** grid)
{
    const std::wstring newName = name != nullptr ? std::wstring(name, SysStringLen(name)) : std::wstring();
    const SpreadCalls calls = Calls();
    const LONG pageCount = calls.GetLong(381, 2);
    // After the last user sheet whose name sorts before the new one (exact, case-sensitive).
    LONG p = -1;
    for (const CComPtr<RuxGrid>& sheet : sheets_) {
        BSTR existing = nullptr;
        if (SUCCEEDED(sheet->get_SheetName(&existing))) {
            const std::wstring existingName = existing != nullptr ? std::wstring(existing, SysStringLen(existing))
                                                                  : L"";
            if (existingName < newName)
                p = std::max(p, sheet->SheetNumber() + 1);
        }
        SysFreeString(existing);
    }
    if (p == -1)
        p = pageCount + 1;
    // Sent before the spreadsheet page exists; event 27 follows once the sheet is in place.
    FireControl(28, {I4(p), CComVariant(newName.c_str())});
    // A page at the end is made by raising the page count, one in between by inserting at p.
    if (p == pageCount + 1)
        calls.Put(381, CComVariant(static_cast<short>(p)));
    else
        calls.Call(510, {CComVariant(static_cast<short>(p)), CComVariant(short(1))});
    // Runs before the new sheet joins the collection, so the new one is not shifted and no two
    // sheets share page p.
    for (const CComPtr<RuxGrid>& sheet : sheets_)
        if (sheet->SheetNumber() >= p)
            sheet->SetSheetNumber(sheet->SheetNumber() + 1);
    CComPtr<RuxGrid> sheet = MakeSheet(p);
    if (sheet == nullptr)
        return E_OUTOFMEMORY;
    sheets_.push_back(sheet);
    sheet->put_SheetName(name);
    if (grid != nullptr)
        HandOut(sheet.p, grid);
    FireControl(27);
    return S_OK;
}

// An unknown id is not an error and changes nothing. Otherwise the sheets behind the deleted page
// move down one, so with page 3 deleted the sheet on page 4 becomes 3.
HRESULT RuxGrids::Delete(LONG id)
{
    auto found =
        std::find_if(sheets_.begin(), sheets_.end(), [id](const CComPtr<RuxGrid>& sheet) { return sheet->Id() == id; });
    if (found == sheets_.end())
        return S_OK;
    const LONG d = (*found)->SheetNumber();
    for (const CComPtr<RuxGrid>& sheet : sheets_)
        if (sheet->SheetNumber() > d)
            sheet->SetSheetNumber(sheet->SheetNumber() - 1);
    FireControl(29, {I4(d)});
    const LONG position = static_cast<LONG>(found - sheets_.begin());
    // Deleting the current sheet leaves none current; deleting one stored earlier moves the
    // position down with the elements.
    if (currentUser_ == position)
        currentUser_ = -1;
    else if (currentUser_ > position)
        --currentUser_;
    sheets_.erase(found);
    const SpreadCalls calls = Calls();
    // Page 1 is made active first, so the page being deleted is not the active one.
    calls.Put(382, CComVariant(short(1)));
    calls.Call(511, {CComVariant(static_cast<short>(d)), CComVariant(short(1))});
    if (owner_ != nullptr)
        owner_->SwitchView(gcTasksView);
    return S_OK;
}

HRESULT RuxGrids::get_ActiveGrid(IGrid** grid)
{
    if (grid == nullptr)
        return E_POINTER;
    return HandOut(GetActiveSheet(), grid);
}

// Reads the cell by moving the working sheet, row and column. The working sheet is put back
// afterwards, but the row and column selection is not. A reference that cannot be resolved gives
// E_INVALIDARG and leaves both outputs untouched.
HRESULT RuxGrids::GetCellValueType(BSTR reference, BSTR* text, CellTypeConstants* type)
{
    if (text == nullptr || type == nullptr)
        return E_POINTER;
    const SpreadCalls calls = Calls();
    CellReferences::CellAddress address;
    if (!CellReferences::Resolve(calls, reference != nullptr ? std::wstring(reference, SysStringLen(reference)) : L"",
                                 &address))
        return E_INVALIDARG;
    const SHORT remembered = calls.WorkingSheet();
    // Without a page part the cell is read on the working sheet as it is.
    if (address.page > 0)
        calls.SetWorkingSheet(address.page);
    calls.Put(102, I4(address.row));
    calls.Put(22, I4(address.col));
    const std::wstring value = calls.GetText(-517);
    const LONG cellType = calls.GetLong(18, 0);
    calls.SetWorkingSheet(remembered);
    *text = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
    *type = static_cast<CellTypeConstants>(cellType);
    // An empty cell still gives a non-null, zero-length string, so null here means the allocation
    // failed.
    return *text != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Hands out the same collection the built-in sheets use, with a reference the caller must release.
HRESULT RuxGrids::get_Fields(IFields** fields)
{
    if (fields == nullptr)
        return E_POINTER;
    *fields = fields_;
    if (*fields != nullptr)
        (*fields)->AddRef();
    return S_OK;
}

HRESULT RuxGrids::RefreshGrids()
{
    if (owner_ != nullptr)
        owner_->RepaintSheets();
    return S_OK;
}

} // namespace rux::sheets

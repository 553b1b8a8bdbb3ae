/*
 * Shows the document's resources on page 1 of the spreadsheet, one row each, and writes what the
 * user types there back to them. The vector rows_ ties the two together: sheet row r shows rows_[r
 * - 1], and the row after the last resource takes the name of a new one. Setup lays out the page
 * and marks it stale; the next SetSheet fills it, after which the add, change and delete methods
 * keep single rows and rows_ in step. An edit ends in EditMode, passes through SaveTypedCell to
 * the method for its column, and is either stored in the resource or refused, with the row drawn
 * again. Columns are named by a logical number from 1 to 12, which map_ turns into the sheet's
 * column.
 */
#include "chart/sheets/grids/RuxResourcesGrid.h"

#include "chart/model/undo/UndoTransactionScope.h"
#include "chart/sheets/grids/ISheetsOwner.h"
#include "chart/sheets/grids/TypedCost.h"
#include "common/files/DocumentBounds.h"
#include "common/settings/TraceLog.h"
#include "common/settings/Translator.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/windows/MessageText.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

using rux::common::Translator;
using rux::common::WriteLogLine;
using rux::model::UndoTransactionScope;

namespace rux::sheets {

namespace {

// Indexed by logical column less one, in the same order as kColumnProperties below; the two tables
// and the column numbers in FillRow and SaveResourceText must change together.
constexpr LONG kVariables[RuxResourcesGrid::ColumnCount] = {172, 230, 193, 194, 395, 196, 197, 198, 199, 200, 201, 202};
// Each keyword is also the key of its own translation: FillRow shows the translation and SaveUnit
// looks the keyword up again from it.
constexpr const wchar_t* kUnitKeywords[] = {L"flat", L"hourly", L"daily", L"monthly", L"weekly", L"yearly"};
// The resource property each logical column shows, first to last.
constexpr LONG kColumnProperties[RuxResourcesGrid::ColumnCount] = {rpName,      rpCalendar,  rpCost,      rpUnit,
                                                                   rpLoad,      rpMail,      rpGroup,     rpCode,
                                                                   rpUserField, rpUserField, rpUserField, rpUserField};

} // namespace

// Logical columns count from 1, so column 3 reads kVariables[2] and gives 193. A number outside 1
// to ColumnCount gives 0 instead of reading past the table.
LONG RuxResourcesGrid::ColumnVariable(int logical)
{
    return logical >= 1 && logical <= ColumnCount ? kVariables[logical - 1] : 0;
}

// Leaves the spreadsheet addressed to this cell. LeaveCell relies on that when it puts further
// properties straight after the call.
void RuxResourcesGrid::SetCellType(LONG col, LONG row, LONG type) const
{
    Calls().Address(col, row);
    Calls().Put(18, I4(type));
}

// Writes no resources: it sets stale_, so that the next SetSheet fills the page. Needs the
// spreadsheet to be there already.
void RuxResourcesGrid::Setup()
{
    stale_ = true;
    const SpreadCalls calls = Calls();
    calls.Call(513, {CComVariant(short(1))});
    calls.SetWorkingSheet(1);
    calls.Put(385, CComVariant(Translator::Translate(L"sResourcesPage").c_str()));
    ApplyEnterAction();
    for (int k = 1; k <= ColumnCount; ++k)
        AssignColumn(map_[k], ColumnVariable(k));
    // The name column is passed over here and gets 25 below, against 10 for the others.
    for (LONG col = 1; col <= ColumnCount; ++col)
        if (col != map_[1])
            calls.Put(217, CComVariant(10.0), {I4(col)});
    calls.Put(67, I4(ColumnCount));
    calls.Put(217, CComVariant(25.0), {I4(map_[1])});
    calls.Address(-1, 0);
    calls.Put(209, CComVariant(SettingsFontName(3).c_str()));
    calls.Put(207, CComVariant(true));
    // Passing the current cell as both the old and the new one gives it the cell type it needs
    // without moving the cursor. The fallback of -1 is what LeaveCell's tests against -1 are for.
    LONG col = calls.GetLong(2, -1);
    LONG row = calls.GetLong(3, -1);
    LeaveCell(col, row, col, row);
}

// Leaves rows_ as it is; FillData replaces it when the page is next made current.
void RuxResourcesGrid::Clear()
{
    Calls().Put(9, CComVariant(false));
    Setup();
}

// Cheap when the page is up to date: it only selects sheet 1 for the calls that follow. The full
// fill runs once after each Setup.
void RuxResourcesGrid::SetSheet()
{
    WriteLogLine(L"RuxResourcesGrid::SetSheet");
    const SpreadCalls calls = Calls();
    calls.SetWorkingSheet(1);
    if (!stale_)
        return;
    // Reset before the fill, so a call that comes in while the page is being filled returns early
    // rather than starting a second fill.
    stale_ = false;
    calls.Put(9, CComVariant(false));
    calls.Put(391, I4(0));
    calls.Put(98, CComVariant(false));
    FillData();
    const LONG n = static_cast<LONG>(rows_.size());
    // The rows below the resources, n + 1 to m, are handled apart because FillData styles resource
    // rows only. With 3 resources the block starts at row 4; if the spreadsheet gives no value for
    // m, it is that one row.
    const LONG m = calls.GetLong(68, n + 1);
    calls.Call(464, {I4(1), I4(n + 1), I4(ColumnCount), I4(m), CComVariant(false)});
    calls.Put(12, CComVariant(true));
    calls.Address(1, n + 1);
    calls.Put(23, I4(ColumnCount));
    calls.Put(103, I4(m));
    // The same two properties that ApplyRowsFont sets from the settings' back and text colours;
    // here they are fixed to white and black.
    calls.Put(-501, I4(0xFFFFFF));
    calls.Put(-513, I4(0));
    calls.Put(12, CComVariant(false));
    // The highlight style was set to 0 for the time of the fill and is put back here. AddResource
    // and ChangeResource bracket their writes in the same way, so a return added between the two
    // puts would leave the highlight off.
    calls.Put(391, I4(highlightStyle_));
    calls.Put(10, CComVariant(false));
    calls.Put(397, CComVariant(true));
    LONG col = calls.GetLong(2, -1);
    LONG row = calls.GetLong(3, -1);
    LeaveCell(col, row, col, row);
    calls.Put(98, CComVariant(true));
}

void RuxResourcesGrid::ColumnsChanged()
{
    for (int k = 1; k <= ColumnCount; ++k)
        SetColumnField(map_[k], ColumnVariable(k));
}

// Rebuilds rows_ from the collection. It is emptied first, so with no collection, or a failing
// count, the page counts as having no resources.
void RuxResourcesGrid::FillData()
{
    WriteLogLine(L"RuxResourcesGrid::FillData");
    rows_.clear();
    LONG count = 0;
    if (resources_ == nullptr || FAILED(resources_->get_Count(&count)))
        return;
    rows_.reserve(static_cast<std::size_t>(count));
    // One pass for the font of every row: the spreadsheet visits its cells for each whole-row setting.
    ApplyRowsFont(1, count);
    for (LONG i = 0; i < count; ++i) {
        CComPtr<IResource> resource;
        if (FAILED(resources_->Item(i, &resource)) || resource == nullptr)
            continue;
        // The row number comes from rows_, not from i, so an item that can't be read leaves no
        // gap. If item 1 of 0 to 2 fails, items 0 and 2 land on rows 1 and 2. This also keeps null
        // pointers out of rows_, which NameTakenByAnother and the delete loop rely on.
        rows_.push_back(resource);
        FillRow(static_cast<LONG>(rows_.size()), resource, rpAll, false);
    }
}

// Gives whole rows, first to last inclusive, the font and colours of the settings. An empty range,
// such as 1 to 0 for a document without resources, does nothing, and neither does a sheet without
// an owner.
void RuxResourcesGrid::ApplyRowsFont(LONG first, LONG last)
{
    if (owner_ == nullptr || last < first)
        return;
    const SpreadCalls calls = Calls();
    CComBSTR font;
    LONG size = 0, back = 0, color = 0;
    VARIANT_BOOL bold = VARIANT_FALSE, italic = VARIANT_FALSE;
    owner_->SettingsFont(2, &font, &size, &back, &color, &bold, &italic);
    calls.Put(12, CComVariant(true));
    calls.Address(-1, first);
    calls.Put(23, I4(-1));
    calls.Put(103, I4(last));
    calls.Put(207, CComVariant(bold != VARIANT_FALSE));
    calls.Put(208, CComVariant(italic != VARIANT_FALSE));
    calls.Put(210, CComVariant(static_cast<float>(size)));
    calls.Put(209, CComVariant(BstrText(font).c_str()));
    calls.Put(-501, I4(back));
    calls.Put(-513, I4(color));
    calls.Put(12, CComVariant(false));
}

// Writes the properties named in mask from the resource to its row, so a change of one property
// need not rewrite the others. The row must already be on the sheet, and map_ must be set.
void RuxResourcesGrid::FillRow(LONG row, IResource* resource, LONG mask, bool withFont)
{
    const SpreadCalls calls = Calls();
    if (withFont)
        ApplyRowsFont(row, row);
    auto write = [&](int logical, const CComVariant& value) { calls.Call(269, {I4(map_[logical]), I4(row), value}); };
    // A getter that fails shows as an empty cell rather than stopping the rest of the row.
    auto text = [](HRESULT hr, const CComBSTR& value) { return SUCCEEDED(hr) ? BstrText(value) : std::wstring(); };
    CComBSTR value;
    if (mask & rpName) {
        HRESULT hr = resource->get_Name(&value);
        write(1, CComVariant(text(hr, value).c_str()));
    }
    if (mask & rpUnit) {
        CComBSTR unit;
        HRESULT hr = resource->get_Unit(&unit);
        write(4, CComVariant(Translator::Translate(text(hr, unit)).c_str()));
    }
    if (mask & rpCost) {
        double cost = 0.0;
        resource->get_Cost(&cost);
        write(3, CComVariant(cost));
        // The cell is a currency cell now, not only once the cursor has been on it, so that every cost
        // of the column shows with the same symbol and places.
        calls.Address(map_[3], row);
        SetCellTypeForField(ColumnVariable(3));
    }
    if (mask & rpLoad) {
        LONG load = 0;
        resource->get_Load(&load);
        calls.Call(299, {I4(map_[5]), I4(row), I4(load)});
        SetCellType(map_[5], row, SpreadCellType::Integer);
    }
    auto writeText = [&](int logical, HRESULT (IResource::*getter)(BSTR*)) {
        CComBSTR field;
        HRESULT hr = (resource->*getter)(&field);
        write(logical, CComVariant(text(hr, field).c_str()));
    };
    if (mask & rpMail)
        writeText(6, &IResource::get_EMail);
    if (mask & rpCode)
        writeText(8, &IResource::get_Code);
    if (mask & rpGroup)
        writeText(7, &IResource::get_Group);
    if (mask & rpCalendar) {
        CComPtr<ICalendar> calendar;
        CComBSTR name;
        if (SUCCEEDED(resource->get_Calendar(&calendar)) && calendar != nullptr)
            calendar->get_Name(&name);
        write(2, CComVariant(BstrText(name).c_str()));
    }
    // User fields 0 to 3 stand in logical columns 9 to 12; SaveResourceText takes the 9 off again.
    if (mask & rpUserField)
        for (LONG i = 0; i < 4; ++i) {
            CComBSTR field;
            HRESULT hr = resource->get_UserField(i, &field);
            write(9 + i, CComVariant(text(hr, field).c_str()));
        }
}

// The zero-based place in rows_, or -1 for a resource that isn't shown; the sheet row is one more.
// Compares interface pointers, so it finds a resource only by the same pointer that was stored.
LONG RuxResourcesGrid::IndexInRows(IResource* resource) const
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].p == resource)
            return static_cast<LONG>(i);
    return -1;
}

// The zero-based place in the document's collection, not in rows_. A resource the collection
// doesn't hold gets the place after the last row, so that AddResource appends it.
LONG RuxResourcesGrid::RowOfResource(IResource* resource) const
{
    LONG count = 0;
    if (resources_ != nullptr && SUCCEEDED(resources_->get_Count(&count)))
        for (LONG i = 0; i < count; ++i) {
            CComPtr<IResource> item;
            if (SUCCEEDED(resources_->Item(i, &item)) && item.p == resource)
                return i;
        }
    return static_cast<LONG>(rows_.size());
}

// Shows a resource that is already in the document. One that is already shown is ignored, so a
// second call for it adds no second row.
void RuxResourcesGrid::AddResource(IResource* resource)
{
    WriteLogLine(L"RuxResourcesGrid::AddResource");
    if (resource == nullptr || IndexInRows(resource) >= 0)
        return;
    const SpreadCalls calls = Calls();
    calls.Put(391, I4(0));
    // rows_ can be shorter than the collection, as FillData skips items it can't read; without the
    // limit the insert position could lie past the end.
    LONG b = std::min(RowOfResource(resource), static_cast<LONG>(rows_.size()));
    rows_.insert(rows_.begin() + b, CComPtr<IResource>(resource));
    CComBSTR unit;
    if (SUCCEEDED(resource->get_Unit(&unit)) && unit.Length() == 0)
        resource->put_Unit(CComBSTR(Translator::Translate(L"sFlat").c_str()));
    calls.SetWorkingSheet(1);
    // Asked after the insert into rows_. With 3 resources and a new last one, b is 3 and
    // RowCount() 5, which equals b + 2: the former new-resource row becomes the resource's row.
    // With b at 1 the two differ, and a row is inserted at sheet row 2 to push the others down.
    if (RowCount() != b + 2)
        calls.Call(476, {I4(b + 1), I4(1)});
    FillRow(b + 1, resource, rpAll);
    calls.Put(391, I4(highlightStyle_));
    if (owner_ != nullptr)
        owner_->RepaintSheets();
}

// Redraws the properties in mask. A resource without a row is ignored.
void RuxResourcesGrid::ChangeResource(IResource* resource, LONG mask)
{
    WriteLogLine(L"RuxResourcesGrid::ChangeResource");
    const LONG index = IndexInRows(resource);
    if (index < 0)
        return;
    const SpreadCalls calls = Calls();
    calls.Put(391, I4(0));
    calls.SetWorkingSheet(1);
    FillRow(index + 1, resource, mask);
    calls.Put(391, I4(highlightStyle_));
    if (owner_ != nullptr)
        owner_->RepaintSheets();
}

// The sheet row and the entry in rows_ must go together, or the rows below would show one resource
// and save to another.
void RuxResourcesGrid::DeleteResourceRow(IResource* resource)
{
    const LONG index = IndexInRows(resource);
    if (index < 0)
        return;
    Calls().SetWorkingSheet(1);
    Calls().Call(471, {I4(index + 1), I4(1)});
    rows_.erase(rows_.begin() + index);
}

void RuxResourcesGrid::ClearSheet()
{
    Calls().SetWorkingSheet(1);
    Calls().Address(-1, -1);
    Calls().Call(465);
    Calls().Put(18, I4(SpreadCellType::StaticText));
    // What is left is the sheet of no resources: its headers and the new-resource row.
    rows_.clear();
    SetCaptions();
}

void RuxResourcesGrid::SetCaptions()
{
    Calls().SetWorkingSheet(1);
    for (int k = 1; k <= ColumnCount; ++k)
        SetColumnCaption(map_[k], ColumnVariable(k));
}

// In the new-resource row only the name can be typed, as the other columns have no resource to be
// saved to yet.
void RuxResourcesGrid::BeforeEditMode(LONG col, LONG row, LONG, VARIANT*, VARIANT* cancel)
{
    if (cancel == nullptr)
        return;
    const bool refused = row == RowCount() && col != map_[1];
    // The caller's variant may hold a value of its own, which has to be released before the type
    // is overwritten.
    VariantClear(cancel);
    cancel->vt = VT_BOOL;
    cancel->boolVal = refused ? VARIANT_TRUE : VARIANT_FALSE;
}

// Gives the calendar cell its list only while the cursor is on it, and turns it back to plain text
// on leaving. The cell being left is handled before the one being entered, so when both are the
// same, as in Setup and SetSheet, the combo box wins.
void RuxResourcesGrid::LeaveCell(LONG col, LONG row, LONG newCol, LONG newRow)
{
    RuxGridTemplate::LeaveCell(col, row, newCol, newRow);
    const SpreadCalls calls = Calls();
    if (newRow == RowCount() && newCol != map_[1])
        SetCellType(newCol, newRow, SpreadCellType::StaticText);
    if (col == map_[2] && row != -1)
        SetCellType(col, row, SpreadCellType::StaticText);
    if (newCol == map_[2] && newRow != -1 && newRow <= RowCount()) {
        SetCellType(newCol, newRow, SpreadCellType::ComboBox);
        // Applies to the cell that SetCellType has just addressed; no other cell may be addressed
        // between them.
        calls.Put(146, CComVariant(false));
        calls.Put(148, CComVariant(GetCalendarList().c_str()));
    }
    if (newCol == map_[4]) {
        calls.Address(newCol, newRow);
        calls.Put(146, CComVariant(false));
    }
    if (newCol == map_[5] && newRow != -1)
        SetCellType(newCol, newRow, SpreadCellType::Integer);
}

// Mode 1 is the start of an edit; any other mode is taken as its end.
void RuxResourcesGrid::EditMode(LONG col, LONG row, SHORT mode, VARIANT_BOOL changeMade)
{
    WriteLogLine(L"RuxResourcesGrid::EditMode(%d,%d,%d)", col, row, mode);
    RuxGridTemplate::EditMode(col, row, mode, changeMade);
    const SpreadCalls calls = Calls();
    if (mode == 1) {
        // A refusal stays said until the next edit.
        if (said_)
            SayToUser(std::wstring());
        if (col == map_[3]) {
            calls.Address(col, row);
            calls.Put(359, CComVariant(false));
        }
        // A load cell rounds what it is given: while edited it holds the number as typed, so that a fraction
        // is refused rather than taken as another load.
        if (col == map_[5])
            SetCellType(col, row, SpreadCellType::Number);
    } else {
        if (col == map_[3]) {
            calls.Address(col, row);
            calls.Put(359, CComVariant(true));
        }
        // A cell left without typing keeps its resource as it is.
        if (changeMade != VARIANT_FALSE)
            SaveTypedCell(col, row);
        // Has to come after the save: SaveLoad must still find the number as typed, and an integer
        // cell would already have rounded 50.5.
        if (col == map_[5])
            SetCellType(col, row, SpreadCellType::Integer);
    }
    ApplyEnterAction();
    WriteLogLine(L"End  RuxResourcesGrid::EditMode(%d,%d,%d)", col, row, mode);
}

// With 3 resources and RowCount() at 4, an edit in row 2 goes to rows_[1] and one in row 4 adds a
// resource. The header row and a row of -1 match neither branch.
void RuxResourcesGrid::SaveTypedCell(LONG col, LONG row)
{
    if (row >= 1 && row < RowCount()) {
        WriteLogLine(L"\t\tSaveResource");
        // Holds its own reference, so the resource stays alive even if storing the value leads to
        // a change of rows_.
        CComPtr<IResource> resource = rows_[static_cast<std::size_t>(row - 1)];
        SaveResourceText(col, row, resource);
    } else if (row >= 1) {
        WriteLogLine(L"\t\tAddResource");
        AddTypedResource(row);
    }
}

// Pass the resource being renamed, so that its own present name doesn't count against it, or null
// to test against all the rows.
bool RuxResourcesGrid::NameTakenByAnother(const std::wstring& name, IResource* resource) const
{
    // Names are told apart without regard to case, as a document's reader tells them apart: two resources
    // of one name would open as one.
    const std::wstring upper = UpperText(name);
    for (const CComPtr<IResource>& existing : rows_) {
        CComBSTR existingName;
        if (existing.p != resource && SUCCEEDED(existing->get_Name(&existingName)) &&
            UpperText(BstrText(existingName)) == upper)
            return true;
    }
    return false;
}

// Turns the name typed in the new-resource row into a resource of the document. It doesn't touch
// rows_; the row for the new resource is AddResource's work.
void RuxResourcesGrid::AddTypedResource(LONG row)
{
    const SpreadCalls calls = Calls();
    const LONG nameCol = map_[1];
    const CComVariant typed = ReadCell(nameCol, row);
    // Emptied as soon as the name has been read, so the new-resource row is blank again whether
    // the name is added, refused or empty.
    calls.Call(269, {I4(nameCol), I4(row), CComVariant(L"")});
    const std::wstring name = VariantAsText(typed);
    if (name.empty() || resources_ == nullptr)
        return;
    if (NameTakenByAnother(name, nullptr)) {
        HWND window = owner_ != nullptr ? owner_->ControlWindow() : nullptr;
        // Takes the cursor back to the name cell, so the user can type another name after the
        // message.
        calls.Put(3, I4(row));
        calls.Call(480, {I4(nameCol), I4(row)});
        calls.Put(-517, CComVariant(L""));
        MessageBoxW(window, Translator::Translate(L"sResAlreadyExists").c_str(), L"Error", MB_OK | MB_ICONERROR);
        LeaveCell(nameCol, row, nameCol, row);
        return;
    }
    CComPtr<IResource> added;
    resources_->Add(CComBSTR(name.c_str()), &added);
}

// Columns 1 to 5 are checked, and what they can't take goes to RefuseTyped. Mail, group, code and
// the user fields take any text, an empty one included. A sheet column with no logical column is
// ignored.
void RuxResourcesGrid::SaveResourceText(LONG col, LONG row, IResource* resource)
{
    WriteLogLine(L"RuxResourcesGrid::SaveResourceText");
    if (resource == nullptr)
        return;
    const std::wstring text = VariantAsText(ReadCell(col, row));
    const LONG logical = FindLogicalColumn(col);
    switch (logical) {
    case 1:
        if (text.empty())
            RefuseTyped(logical, row, resource, text, L"sResourceNeedsName");
        else if (NameTakenByAnother(text, resource))
            RefuseTyped(logical, row, resource, text, L"sResAlreadyExists");
        else
            resource->put_Name(CComBSTR(text.c_str()));
        break;
    case 2:
        // A name no calendar has leaves the resource's calendar.
        if (!SetCalendarByName(resource, text))
            RefuseTyped(logical, row, resource, text, L"sNoSuchCalendar");
        break;
    case 3: SaveCost(col, row, resource, text); break;
    case 4: SaveUnit(row, resource, text); break;
    case 5: SaveLoad(col, row, resource, text); break;
    case 6: resource->put_EMail(CComBSTR(text.c_str())); break;
    case 7: resource->put_Group(CComBSTR(text.c_str())); break;
    case 8: resource->put_Code(CComBSTR(text.c_str())); break;
    case 9:
    case 10:
    case 11:
    case 12: resource->put_UserField(logical - 9, CComBSTR(text.c_str())); break;
    default: break;
    }
}

void RuxResourcesGrid::SaveCost(LONG col, LONG row, IResource* resource, const std::wstring& text)
{
    // A currency cell holds a number when the text was written with the cell's own symbol; a text with
    // another symbol (the locale's) stays a text, and is read here.
    std::optional<double> cost = CellNumber(col, row, 296);
    // A number the cell read is named as typed, not in the cell's currency form.
    const std::wstring typed = cost ? TypedCostText(*cost) : text;
    // The cell's own number comes first; the text is parsed only when the cell has none.
    if (!cost)
        cost = ReadTypedCost(text, owner_ != nullptr ? owner_->DefaultCostUnit() : std::wstring());
    // Text that can't be read as a cost and a number that can't be stored are refused alike, with
    // the same message.
    if (cost && IsStorableCost(*cost))
        resource->put_Cost(*cost);
    else
        RefuseTyped(3, row, resource, typed, L"sCostOutOfRange");
}

void RuxResourcesGrid::SaveUnit(LONG row, IResource* resource, const std::wstring& text)
{
    // The model stores unit keywords; the sheet shows their translations.
    const wchar_t* unit = nullptr;
    // Doesn't stop at the first match, so if two keywords had the same translation the later one
    // would be stored. The comparison is exact, case included.
    for (const wchar_t* keyword : kUnitKeywords)
        if (Translator::Translate(keyword) == text)
            unit = keyword;
    if (unit != nullptr)
        resource->put_Unit(CComBSTR(unit));
    else
        RefuseTyped(4, row, resource, text, L"sNoSuchUnit");
}

void RuxResourcesGrid::SaveLoad(LONG col, LONG row, IResource* resource, const std::wstring& text)
{
    // A load is a whole percent: a fraction is refused, not rounded or cut to one. A number the cell read is
    // named as typed, not in the cell's form.
    const std::optional<double> load = CellNumber(col, row, 296);
    // 50 equals its truncated value and is stored; 50.5 truncates to 50 and is refused. The range
    // is tested before the conversion to LONG, and a cell without a number is refused as well.
    if (load && *load >= 0 && *load <= rux::common::kMaxPercent && *load == std::trunc(*load))
        resource->put_Load(static_cast<LONG>(*load));
    else
        RefuseTyped(5, row, resource, load ? TypedCostText(*load) : text, L"sLoadOutOfRange");
}

// The resource itself was not changed, so filling the cell from it undoes the typed text. The
// logical column must be between 1 and ColumnCount, since it indexes kColumnProperties.
void RuxResourcesGrid::RefuseTyped(LONG logical, LONG row, IResource* resource, const std::wstring& text,
                                   const wchar_t* reason)
{
    // The row shows the resource again, and the message pane says what was refused and why.
    FillRow(row, resource, kColumnProperties[logical - 1], false);
    // Row 0 holds the column headers, so the message names the column as the user sees it.
    const std::wstring caption = VariantAsText(ReadCell(map_[logical], 0));
    SayToUser(win::RefusedValueText(caption, text, Translator::Translate(reason)));
}

// An empty text clears the message. The flag lets EditMode clear only a message that this sheet
// has put up.
void RuxResourcesGrid::SayToUser(const std::wstring& text)
{
    said_ = !text.empty();
    rux::win::ShowMessageText(owner_ != nullptr ? owner_->ControlWindow() : nullptr, text);
}

// Calls the spreadsheet method with the given id, which fills the variant passed by reference.
// When the method returns false the cell has no number and the result is empty, which is not the
// same as 0.
std::optional<double> RuxResourcesGrid::CellNumber(LONG col, LONG row, DISPID read) const
{
    CComVariant number;
    if (!Calls().CallBool(read, {I4(col), I4(row), ByRef(VT_VARIANT, static_cast<VARIANT*>(&number))}))
        return std::nullopt;
    return VariantAsDouble(number);
}

// Tab-separated names for the calendar combo box, such as "A", a tab and "B" for two calendars. A
// calendar that can't be read leaves an empty entry, and without an owner or calendars the list is
// empty.
std::wstring RuxResourcesGrid::GetCalendarList() const
{
    std::wstring list;
    ICalendars* calendars = owner_ != nullptr ? owner_->Calendars() : nullptr;
    LONG count = 0;
    if (calendars == nullptr || FAILED(calendars->get_Count(&count)))
        return list;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ICalendar> calendar;
        CComBSTR name;
        if (SUCCEEDED(calendars->Item(i, &calendar)) && calendar != nullptr)
            calendar->get_Name(&name);
        list += (i > 0 ? L"\t" : L"") + BstrText(name);
    }
    return list;
}

// Returns whether a calendar has exactly this name, case included. The search goes on after a
// match, so of two calendars with the same name the resource ends up with the later one.
bool RuxResourcesGrid::SetCalendarByName(IResource* resource, const std::wstring& name) const
{
    ICalendars* calendars = owner_ != nullptr ? owner_->Calendars() : nullptr;
    LONG count = 0;
    if (calendars == nullptr || FAILED(calendars->get_Count(&count)))
        return false;
    bool found = false;
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ICalendar> calendar;
        CComBSTR calendarName;
        if (SUCCEEDED(calendars->Item(i, &calendar)) && calendar != nullptr &&
            SUCCEEDED(calendar->get_Name(&calendarName)) && BstrText(calendarName) == name) {
            resource->put_Calendar(calendar);
            found = true;
        }
    }
    return found;
}

bool RuxResourcesGrid::KeyDown(SHORT keyCode, SHORT shift)
{
    WriteLogLine(L"RuxResourcesGrid::KeyDown");
    RuxGridTemplate::KeyDown(keyCode, shift);
    // 46 is the virtual key code of Delete. The result is true for that key even when nothing was
    // removed.
    if (keyCode != 46)
        return false;
    // Delete removes the selected rows' resources, or nothing when the user says no: the cells are never
    // emptied while their resources stay.
    DeleteSelectedResources();
    // The question box takes the focus, so it is handed back to the spreadsheet.
    if (spreadWindow_ != nullptr)
        SetFocus(spreadWindow_);
    return true;
}

void RuxResourcesGrid::DeleteSelectedResources()
{
    const SpreadCalls calls = Calls();
    LONG first = calls.GetLong(114, -1);
    LONG last = calls.GetLong(115, -1);
    const LONG n = static_cast<LONG>(rows_.size());
    // Keeps the selection to rows that have a resource. With 4 resources, a selection of rows 3 to
    // 5 becomes 3 to 4, leaving out the new-resource row; with no resources, or both ends at -1,
    // first ends up above last and nothing is asked.
    last = std::min(last, n);
    first = std::max(first, LONG(1));
    if (first > RowCount() || first > last || resources_ == nullptr)
        return;
    if (MessageBoxW(spreadWindow_, Translator::Translate(L"sDeleteResource").c_str(), L"RuxGanttPro 2",
                    MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return;
    // Opened after the user has agreed, so a No starts no transaction; it lasts until the method
    // ends and so spans all the deletions.
    UndoTransactionScope transaction(L"ucDeleteResources");
    // From the last row up, so the rows still to go keep their places.
    for (LONG i = last; i >= first; --i) {
        // rows_ may shrink while Delete runs, so the place is checked again on each pass.
        if (static_cast<std::size_t>(i - 1) >= rows_.size())
            continue;
        CComPtr<IResource> resource = rows_[static_cast<std::size_t>(i - 1)];
        // The collection deletes by ID, not by place, so a resource whose ID can't be read is left
        // alone.
        LONG id = -1;
        if (SUCCEEDED(resource->get_ID(&id)))
            resources_->Delete(id);
    }
}

} // namespace rux::sheets

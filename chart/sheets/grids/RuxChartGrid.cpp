/*
 * Copies, cuts and pastes cells of the shown page and carries settings and resets to the sheets
 * behind it, through the RuxGrids object it lives in. CopyGridCells puts the block on the
 * clipboard and keeps a reference for each of its cells; PasteLink later writes those references
 * as formulas, and PasteToGrid writes the kept text of a single cell. A new copy or
 * ReleasePasteLink empties this store, so a link must be pasted before either. Other calls act on
 * the current built-in or user sheet, or set the pages up afresh.
 */
#include "chart/sheets/grids/RuxChartGrid.h"

#include "chart/sheets/grids/CellReferences.h"
#include "chart/sheets/grids/RuxGrids.h"
#include "chart/sheets/grids/SheetFunctions.h"
#include "chart/sheets/grids/SheetMoveSetting.h"

namespace rux::sheets {

namespace {

// Gives the caller a BSTR of its own to free. A null out pointer counts as success and allocates
// nothing; empty text still gives a real, empty BSTR.
HRESULT HandOut(const std::wstring& text, BSTR* out)
{
    if (out == nullptr)
        return S_OK;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Corners of the selection. A pair of -1 means no limits in that direction: both columns for whole
// rows, both rows for whole columns.
struct Block {
    LONG c1, r1, c2, r2;
};

Block SelectedBlock(const SpreadCalls& calls)
{
    return Block{calls.GetLong(112, -1), calls.GetLong(114, -1), calls.GetLong(113, -1), calls.GetLong(115, -1)};
}

// The widest block that still gives a paste link.
constexpr LONG kLastLinkedColumn = 17;

} // namespace

RuxChartGrid::RuxChartGrid(RuxGrids& grids) : ComEmbeddedObject(static_cast<IGrids*>(&grids)), grids_(grids) {}

// Only the library's own interface is answered here. IUnknown goes to the owner too, so both faces
// compare as one COM object.
HRESULT RuxChartGrid::QueryInterface(REFIID riid, void** object)
{
    if (riid == IGanttChartGrid::iid)
        return QueryTable(riid, object);
    return Owner()->QueryInterface(riid, object);
}

SpreadCalls RuxChartGrid::Calls() const
{
    return SpreadCalls(grids_.spreadsheet_);
}

HRESULT RuxChartGrid::PutDirection(LONG mode, VARIANT_BOOL value)
{
    if (grids_.currentBuiltIn_ >= 0) {
        SheetMoveSetting::Write(grids_.currentBuiltIn_, mode == 1 ? 1 : 0);
        RuxGridTemplate* sheet = grids_.builtIns_[static_cast<std::size_t>(grids_.currentBuiltIn_)];
        mode == 1 ? sheet->SetAlwaysRight(value) : sheet->SetAlwaysDown(value);
    } else if (RuxGrid* sheet = grids_.CurrentUserSheet(); sheet != nullptr && value == VARIANT_TRUE) {
        // A user sheet keeps one action for Enter, so only VARIANT_TRUE changes it; putting false
        // leaves the present one.
        sheet->SetEnterAction(mode);
    }
    return S_OK;
}

// Without a current sheet the caller's value is left untouched and the call still succeeds.
HRESULT RuxChartGrid::GetDirection(LONG mode, VARIANT_BOOL* value)
{
    if (value == nullptr)
        return S_OK;
    if (RuxGridTemplate* sheet = grids_.CurrentBuiltInSheet())
        *value = mode == 1 ? sheet->GetAlwaysRight() : sheet->GetAlwaysDown();
    else if (RuxGrid* user = grids_.CurrentUserSheet())
        *value = user->EnterAction() == mode ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT RuxChartGrid::get_PointerToCellVector(LONG sheet, BSTR* vector)
{
    if (sheet != 1 || vector == nullptr)
        return S_OK;
    // The resources sheet is page 1 of the workbook; whatever page was working
    // before (a loaded workbook leaves the field-names page) is put back after.
    const SpreadCalls calls = Calls();
    const SHORT working = calls.WorkingSheet();
    calls.SetWorkingSheet(sheet);
    const std::wstring text = grids_.resources_.GetCellVector();
    calls.SetWorkingSheet(working);
    return HandOut(text, vector);
}

HRESULT RuxChartGrid::put_PointerToCellVector(LONG sheet, BSTR vector)
{
    if (sheet != 1)
        return S_OK;
    const SpreadCalls calls = Calls();
    const SHORT working = calls.WorkingSheet();
    calls.SetWorkingSheet(sheet);
    const bool applied =
        grids_.resources_.SetCellVector(vector != nullptr ? std::wstring(vector, SysStringLen(vector)) : L"");
    if (applied)
        grids_.resources_.SetCaptions();
    // The former working page comes back before the result is returned, so a refused vector does
    // not leave page 1 working.
    calls.SetWorkingSheet(working);
    return applied ? S_OK : E_INVALIDARG;
}

HRESULT RuxChartGrid::GetStrCellPointer(BSTR* reference)
{
    const SpreadCalls calls = Calls();
    const LONG col = calls.GetLong(2, -1);
    const LONG row = calls.GetLong(3, -1);
    return HandOut(CellReferences::NamedReference(calls, col, row), reference);
}

HRESULT RuxChartGrid::GetStrCellsPointer(BSTR* reference)
{
    const SpreadCalls calls = Calls();
    const Block block = SelectedBlock(calls);
    if (block.c1 == block.c2 && block.r1 == block.r2)
        return HandOut(CellReferences::NamedReference(calls, block.c1, block.r1), reference);
    const std::wstring first = CellReferences::PlainReference(calls, block.c1, block.r1);
    return HandOut(first + L":" + CellReferences::PlainReference(calls, block.c2, block.r2), reference);
}

HRESULT RuxChartGrid::CopyGridCells()
{
    // Emptied first, so a copy that ends early leaves no old text or link to paste.
    copiedText_.clear();
    copiedNote_.clear();
    copiedFormula_.clear();
    const SpreadCalls calls = Calls();
    calls.SetWorkingSheet(calls.ShownSheet());
    Block block = SelectedBlock(calls);
    references_.clear();
    // Whole rows are selected: the block is widened to run from column 1 to property 67, and a
    // sheet of more than 17 columns then gives no link.
    if (block.c1 == -1 && block.c2 == -1) {
        block.c1 = 1;
        block.c2 = calls.GetLong(67, 0);
    }
    blockWidth_ = 0;
    blockHeight_ = 0;
    // The clipboard is filled before the tests below, so S_FALSE means only that there is no link.
    calls.Call(466);
    if (block.r1 == -1 && block.r2 == -1)
        return S_FALSE;
    // The last column is tested, not the width: a block in column 18 alone is refused.
    if (block.c2 > kLastLinkedColumn)
        return S_FALSE;
    blockWidth_ = block.c2 - block.c1 + 1;
    blockHeight_ = block.r2 - block.r1 + 1;
    // Column by column, the order in which PasteLink reads them. Columns 2 to 3 and rows 4 to 5
    // give width 2, height 2 and the cells (2,4), (2,5), (3,4), (3,5).
    for (LONG c = block.c1; c <= block.c2; ++c)
        for (LONG r = block.r1; r <= block.r2; ++r)
            references_.push_back(CellReferences::PlainReference(calls, c, r));
    if (blockWidth_ == 1 && blockHeight_ == 1) {
        calls.Put(22, I4(block.c1));
        calls.Put(102, I4(block.r1));
        copiedText_ = calls.GetText(-517);
        copiedNote_ = calls.GetText(318);
        copiedFormula_ = calls.GetText(54);
    }
    return S_OK;
}

HRESULT RuxChartGrid::CutGridCells()
{
    // The spreadsheet has the block on the clipboard also when copy gives no
    // paste link (whole columns, or beyond the linked width): it is cleared then too.
    HRESULT copied = CopyGridCells();
    // S_FALSE is not a failure, so a block without a link is still cut.
    if (FAILED(copied))
        return copied;
    // The resources and field-names pages show what the document holds: emptied
    // cells would leave every resource and field as it was, so they stay shown.
    if (grids_.currentBuiltIn_ >= 0)
        return copied;
    const SpreadCalls calls = Calls();
    calls.SetWorkingSheet(calls.ShownSheet());
    const Block block = SelectedBlock(calls);
    // Order matters: the corners come first, then 12 is switched on so that the three empty writes
    // cover the block, and off again for later single-cell writes.
    const std::pair<DISPID, CComVariant> steps[] = {
        {102, I4(block.r1)},     {103, I4(block.r2)},     {22, I4(block.c1)},
        {23, I4(block.c2)},      {12, CComVariant(true)}, {-517, CComVariant(L"")},
        {318, CComVariant(L"")}, {54, CComVariant(L"")},  {12, CComVariant(false)}};
    for (const auto& [id, value] : steps) {
        HRESULT hr = calls.Put(id, value);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT RuxChartGrid::PasteToGrid()
{
    RuxGrid* user = grids_.CurrentUserSheet();
    if (grids_.currentBuiltIn_ < 0 && user == nullptr)
        return S_FALSE;
    const SpreadCalls calls = Calls();
    calls.Put(22, I4(calls.GetLong(2, -1)));
    calls.Put(102, I4(calls.GetLong(3, -1)));
    if (user != nullptr && user->FormatingBar() == VARIANT_TRUE)
        calls.Call(468);
    // copiedText_ is filled only by a single-cell copy. The write is wrapped in edit mode, and a
    // static text cell is left alone.
    if (!copiedText_.empty() && calls.GetLong(18, -1) != SpreadCellType::StaticText) {
        calls.Put(47, CComVariant(true));
        calls.Put(-517, CComVariant(copiedText_.c_str()));
        calls.Put(47, CComVariant(false));
    }
    return S_OK;
}

HRESULT RuxChartGrid::PasteLink()
{
    RuxGrid* user = grids_.CurrentUserSheet();
    if (user == nullptr || user->FormatingBar() != VARIANT_TRUE || references_.empty())
        return S_FALSE;
    const SpreadCalls calls = Calls();
    calls.SetWorkingSheet(user->SheetNumber());
    const LONG c0 = calls.GetLong(2, -1);
    const LONG r0 = calls.GetLong(3, -1);
    calls.Address(c0, r0);
    if (blockWidth_ == 1 && blockHeight_ == 1) {
        user->Fire_EditMode(c0, r0, 1, VARIANT_FALSE);
        calls.Put(-517, CComVariant((L"=" + references_.front()).c_str()));
        user->Fire_EditMode(c0, r0, 0, VARIANT_FALSE);
        return S_OK;
    }
    std::size_t next = 0;
    for (LONG c = c0; c < c0 + blockWidth_; ++c)
        for (LONG r = r0; r < r0 + blockHeight_; ++r) {
            const std::wstring& reference = references_[std::min(next++, references_.size() - 1)];
            // Set again for each cell, since a client handling the edit events may have made
            // another sheet or cell current.
            calls.SetWorkingSheet(user->SheetNumber());
            calls.Address(c, r);
            calls.Put(18, I4(SpreadCellType::Edit));
            user->Fire_EditMode(c, r, 1, VARIANT_FALSE);
            calls.Put(-517, CComVariant((L"=" + reference).c_str()));
            user->Fire_EditMode(c, r, 0, VARIANT_FALSE);
        }
    return S_OK;
}

HRESULT RuxChartGrid::ReleasePasteLink()
{
    references_.clear();
    copiedText_.clear();
    blockWidth_ = 0;
    blockHeight_ = 0;
    return S_OK;
}

HRESULT RuxChartGrid::ClearPages()
{
    // With no built-in page current, the next RuxGrids::SetSheet treats page 1 or 2 as newly
    // chosen and calls its sheet's SetSheet again.
    grids_.currentBuiltIn_ = -1;
    grids_.resources_.Clear();
    grids_.fieldNames_.Setup();
    grids_.fieldNames_.SetSheet();
    SheetFunctions::Register(Calls());
    return S_OK;
}

HRESULT RuxChartGrid::CanSetInputFromList(VARIANT_BOOL* canSet)
{
    if (RuxGridTemplate* sheet = grids_.CurrentBuiltInSheet())
        sheet->CanSetInputFromList(canSet);
    return S_OK;
}

HRESULT RuxChartGrid::SetInputFromList()
{
    if (RuxGridTemplate* sheet = grids_.CurrentBuiltInSheet())
        sheet->SetInputFromList();
    return S_OK;
}

HRESULT RuxChartGrid::RefreshGrid()
{
    const SpreadCalls calls = Calls();
    auto flag = [&](DISPID id) { return calls.GetBool(id) ? VARIANT_TRUE : VARIANT_FALSE; };
    SheetPrintFlags flags;
    flags.columnHeaders = flag(80);
    flags.rowHeaders = flag(92);
    flags.border = flag(79);
    flags.colour = flag(81);
    flags.grid = flag(83);
    flags.shadows = flag(93);
    if (grids_.owner_ != nullptr)
        grids_.owner_->SetSheetPrintFlags(flags);
    if (grids_.currentBuiltIn_ == 1)
        grids_.resources_.SetSheet();
    return S_OK;
}

HRESULT RuxChartGrid::RefreshCustomFunctions()
{
    if (grids_.owner_ == nullptr)
        return S_OK;
    const SpreadCalls calls = Calls();
    for (const auto& [name, value] : grids_.owner_->CustomNames())
        calls.Call(263, {CComVariant(name.c_str()), CComVariant(value.c_str())});
    return S_OK;
}

HRESULT RuxChartGrid::RecreateGrid()
{
    // Forgotten before the page objects are released, so the index cannot point at a sheet that is
    // gone.
    grids_.currentUser_ = -1;
    const SpreadCalls calls = Calls();
    calls.Call(479);
    grids_.ReleasePageObjects();
    calls.Put(381, CComVariant(short(2)));
    calls.Put(386, I4(2));
    grids_.resources_.Clear();
    grids_.fieldNames_.Clear();
    if (grids_.owner_ != nullptr)
        grids_.owner_->RefreshSheetNames();
    // Raised last, when the two pages are cleared and the names refreshed.
    grids_.FireControl(27);
    return S_OK;
}

} // namespace rux::sheets

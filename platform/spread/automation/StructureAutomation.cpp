// Dispatch members that change a sheet's structure: rows and columns,
// clearing, widths and heights, hidden lines and column ids, spans, borders
// and cell pictures.

#include "platform/spread/automation/SpreadHandlers.h"
#include "platform/spread/control/SpreadMemberSupport.h"

#include "platform/oleaut/variant/Picture.h"

#include <cmath>

namespace rux::spread {

namespace members {

// -1 widens to the whole sheet, as the addressing properties do.
CellBlock BlockOf(const Sheet& sheet, LONG col, LONG row, LONG col2, LONG row2)
{
    // Serves the handlers that get their corners as arguments, ClearRange and SetCellBorder; those
    // working on addressed cells take state.Block instead.
    return WidenedBlock(sheet, CellBlock{col, row, col2, row2});
}

HRESULT ClearRange(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG values[4] = {};
    bool dataOnly = false;
    HRESULT hr = call.Check(5, 5);
    // The loop ends at the first failure, and a wrong argument count keeps it from starting. The
    // arguments are read one by one because the fifth is a flag and not a number.
    for (UINT i = 0; SUCCEEDED(hr) && i < 4; ++i)
        hr = call.Long(i, &values[i]);
    if (SUCCEEDED(hr))
        hr = call.Bool(4, &dataOnly);
    if (FAILED(hr))
        return hr;
    control.Book().ClearBlock(control.State().workingSheet,
                              BlockOf(control.WorkingSheet(), values[0], values[1], values[2], values[3]), dataOnly);
    return S_OK;
}

HRESULT ClearAddressedBlock(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    HRESULT hr = NoArguments(call);
    // The false means not only the data is cleared, the same as a ClearRange call whose last
    // argument is FALSE.
    if (SUCCEEDED(hr))
        control.Book().ClearBlock(control.State().workingSheet, control.State().Block(control.WorkingSheet()), false);
    return hr;
}

// InsertRows 476, DeleteRows 471, insert columns 475, delete columns 470: (first, count).
HRESULT RowsAndColumns(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    LONG values[2] = {};
    HRESULT hr = ReadLongs(call, 2, values);
    if (FAILED(hr))
        return hr;
    // Two independent choices from four ids: 476 and 471 are rows, 476 and 475 insert. That leaves
    // 470 as deleting columns.
    bool rows = member.id == 476 || member.id == 471;
    bool insert = member.id == 476 || member.id == 475;
    LONG limit = rows ? control.WorkingSheet().MaxRows() : control.WorkingSheet().MaxCols();
    if (values[0] < 1 || values[0] > limit || values[1] < 1)
        return SpreadError(E_INVALIDARG, L"The first line or the count lies outside the sheet");
    // A first line outside the sheet is an error, but a count that runs past the end is cut. With
    // 100 rows, first 98 and count 10, the limit is 100 - 98 + 1 = 3, so three rows are handled.
    LONG count = std::min(values[1], limit - values[0] + 1);
    Workbook& book = control.Book();
    int sheet = control.State().workingSheet;
    if (rows)
        insert ? book.InsertRows(sheet, values[0], count) : book.DeleteRows(sheet, values[0], count);
    else
        insert ? book.InsertCols(sheet, values[0], count) : book.DeleteCols(sheet, values[0], count);
    return S_OK;
}

// ColWidth 217 and RowHeight 220, indexed by the column or row (-1: all of them).
HRESULT LineSize(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    bool columns = member.id == 217;
    Sheet& sheet = control.WorkingSheet();
    LONG index = 0;
    // A put carries the size as a second argument after the index; a read has the index alone.
    HRESULT hr = call.IsPut() ? call.Check(2, 2) : call.Check(1, 1);
    if (SUCCEEDED(hr))
        hr = call.Long(0, &index);
    if (FAILED(hr))
        return hr;
    LONG limit = columns ? sheet.MaxCols() : sheet.MaxRows();
    // Row-header columns have negative numbers, but -1 already means all lines here, so they are
    // recognised from -2 down and only if the sheet has them. Rows have no such case.
    bool headerColumn = columns && index < -1 && sheet.Contains(index, 0);
    if (!headerColumn && (index < -1 || index > limit))
        return SpreadError(E_INVALIDARG, L"The column or row lies outside the sheet");
    if (!call.IsPut()) {
        // A read can return only one size, so for all lines the first one answers.
        LONG line = index == -1 ? 1 : index;
        call.ReturnDouble(columns ? sheet.ColumnWidth(line) : sheet.RowHeight(line));
        return S_OK;
    }
    double size = 0;
    hr = call.Double(1, &size);
    if (FAILED(hr))
        return hr;
    // Written as a negated range so that NaN, which fails every comparison, is refused too. The
    // upper limit of 1e6 shuts out infinity.
    if (!(size >= 0 && size <= 1e6))
        return SpreadError(E_INVALIDARG, L"Widths and heights must not be negative");
    // For -1 this runs from 0, so the header line gets the size as well: with 500 columns it sets
    // 501 lines. Any other index, header columns included, passes through once.
    for (LONG line = index == -1 ? 0 : index; line <= (index == -1 ? limit : index); ++line)
        (columns ? sheet.Column(line) : sheet.Row(line)).size = size;
    control.Book().Touch();
    return S_OK;
}

// ColHidden 25, RowHidden 105 and ColID 339 of the addressed columns or rows.
HRESULT LineFlag(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    SpreadState& state = control.State();
    Sheet& sheet = control.WorkingSheet();
    bool columns = member.id != 105;
    CellBlock block = state.Block(sheet);
    // Applies one change to each addressed line, then touches the workbook once. Both setters
    // below go through it, so the id and the hidden flag reach the same lines.
    auto lines = [&](auto change) {
        for (LONG line = columns ? block.col : block.row; line <= (columns ? block.col2 : block.row2); ++line) {
            if (columns)
                change(sheet.Column(line));
            else
                sheet.ChangeRow(line, change);
        }
        control.Book().Touch();
        return S_OK;
    };
    // A read answers for the addressed column or row alone, while a put reaches the whole block. A
    // line without settings of its own gives null, which reads as an empty id or not hidden.
    const LineSettings* current = columns ? sheet.FindColumn(state.col) : sheet.FindRow(state.row);
    if (member.id == 339)
        return TextProperty(
            call, [&] { return current != nullptr ? current->id : std::wstring(); },
            [&](const std::wstring& id) { return lines([&](LineSettings& line) { line.id = id; }); });
    return BoolProperty(
        call, [&] { return current != nullptr && current->hidden; },
        [&](bool hidden) { return lines([&](LineSettings& line) { line.hidden = hidden; }); });
}

HRESULT ColumnFromId(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    std::wstring id;
    HRESULT hr = call.Check(1, 1);
    if (SUCCEEDED(hr))
        hr = call.Text(0, &id);
    if (FAILED(hr))
        return hr;
    Sheet& sheet = control.WorkingSheet();
    LONG found = -1;
    sheet.ForEachColumnSetting([&](std::int32_t col, const LineSettings& line) {
        // The first match is kept. Header columns, numbered below 1, are passed over, and an empty
        // id matches nothing; otherwise it would find a column that has settings but no id.
        if (found < 0 && col >= 1 && !id.empty() && line.id == id)
            found = col;
    });
    call.ReturnLong(found);
    return S_OK;
}

HRESULT AddCellSpan(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG values[4] = {};
    HRESULT hr = ReadLongs(call, 4, values);
    if (FAILED(hr))
        return hr;
    Sheet& sheet = control.WorkingSheet();
    // Counts become an inclusive last column and row: column 2 with a count of 3 ends at 2 + 3 - 1
    // = 4.
    CellBlock span{values[0], values[1], values[0] + values[2] - 1, values[1] + values[3] - 1};
    bool fits = values[2] >= 1 && values[3] >= 1 && sheet.Contains(span.col, span.row) &&
                sheet.Contains(span.col2, span.row2);
    // Two blocks are apart when one ends before the other begins, in columns or in rows. In the
    // same rows, columns 2 to 4 meet a span over 4 to 6 and are refused, while one over 5 to 6
    // leaves room. To resize a span, remove it first, since it would collide with itself.
    for (const CellBlock& other : sheet.Spans())
        fits = fits &&
               (span.col2 < other.col || span.col > other.col2 || span.row2 < other.row || span.row > other.row2);
    if (fits) {
        sheet.Spans().push_back(span);
        control.Book().Touch();
    }
    call.ReturnBool(fits);
    return S_OK;
}

HRESULT RemoveCellSpan(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG values[2] = {};
    HRESULT hr = ReadLongs(call, 2, values);
    if (FAILED(hr))
        return hr;
    auto& spans = control.WorkingSheet().Spans();
    // Only the top left cell identifies a span. When none starts there, nothing is removed and the
    // call still succeeds.
    std::erase_if(spans, [&](const CellBlock& span) { return span.col == values[0] && span.row == values[1]; });
    control.Book().Touch();
    return S_OK;
}

// SetCellBorder(col, row, col2, row2, sides, colour, style): sides 1 left, 2 right, 4 top, 8 bottom, 16 the block's outline.
HRESULT SetCellBorder(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG values[7] = {};
    HRESULT hr = ReadLongs(call, 7, values);
    if (FAILED(hr))
        return hr;
    Sheet& sheet = control.WorkingSheet();
    CellBlock block = BlockOf(sheet, values[0], values[1], values[2], values[3]);
    LONG sides = values[4];
    // One style field holds both parts: the line style in the low byte and the 24-bit colour above
    // it. Colour 0x0000FF with style 1 gives 0xFF01. The masks keep one part from spilling into
    // the other.
    std::int32_t packed = (values[6] & 0xFF) | ((values[5] & 0xFFFFFF) << 8);
    for (std::int32_t row = block.row; row <= block.row2; ++row)
        for (std::int32_t col = block.col; col <= block.col2; ++col) {
            bool outline = sides & 16;
            // The outline bit gives a side only to cells on that edge of the block, in addition to
            // the sides asked for by their own bits. In columns 2 to 4 with sides 16, column 2
            // gets the left border and column 4 the right; a block of one cell gets all four.
            std::pair<bool, StyleField> changes[] = {
                {(sides & 1) || (outline && col == block.col), StyleField::BorderLeft},
                {(sides & 2) || (outline && col == block.col2), StyleField::BorderRight},
                {(sides & 4) || (outline && row == block.row), StyleField::BorderTop},
                {(sides & 8) || (outline && row == block.row2), StyleField::BorderBottom},
            };
            // Starts from the style the cell shows now, and each wanted side builds on the result
            // of the one before. Taking a fresh style for each side would leave only the last
            // border and lose the rest of the formatting.
            std::uint32_t style = sheet.StyleAt(col, row);
            for (auto [wanted, field] : changes)
                if (wanted)
                    control.Book().Styles().WithField(style, field, packed, &style);
            Cell& cell = sheet.At(col, row);
            cell.style = style;
            cell.flags |= Cell::HasStyle;
        }
    control.Book().Touch();
    return S_OK;
}

// Picture objects of button (135) and picture (178) cells. A put on all rows or
// columns reaches only the cells that hold something, so a whole sheet costs no
// more than its used cells.
HRESULT CellPicture(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    SpreadState& state = control.State();
    Sheet& sheet = control.WorkingSheet();
    auto kind = member.id == 135 ? CellPictureKind::Button : CellPictureKind::Picture;
    if (!call.IsPut()) {
        HRESULT hr = call.Check(0, 0);
        // A read looks at the single addressed cell through Find, which gives null for a cell that
        // is not there. Without a picture the result is left unset.
        const Cell* cell = sheet.Find(state.col, state.row);
        IDispatch* picture = cell != nullptr ? cell->Picture(kind) : nullptr;
        if (SUCCEEDED(hr) && picture != nullptr)
            call.ReturnVariant(CComVariant(picture));
        return hr;
    }
    CComVariant value;
    HRESULT hr = call.Check(1, 1);
    if (SUCCEEDED(hr))
        hr = call.Variant(0, &value);
    if (FAILED(hr))
        return hr;
    // Stays null when the value is Empty or a null object, and such a put then takes the picture
    // away instead of failing.
    CComPtr<IDispatch> picture;
    if (value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN) {
        // IDispatch derives from IUnknown and both pointers share the variant's storage, so
        // punkVal serves either type. The object must offer IPicture to count as a picture and
        // IDispatch because cells hold and return it as that.
        CComQIPtr<IPicture> drawable(value.punkVal);
        if (value.punkVal != nullptr &&
            (!drawable || FAILED(drawable->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&picture)))))
            return SpreadError(E_INVALIDARG, std::wstring(L"The value is not a picture: ") + member.name);
    } else if (value.vt != VT_EMPTY) {
        return SpreadError(E_INVALIDARG, std::wstring(L"The value is not a picture: ") + member.name);
    }
    auto place = [&](Cell& cell) { cell.SetPicture(kind, picture); };
    CellBlock block = state.Block(sheet);
    if (state.AllColumns() || state.AllRows()) {
        sheet.ForEachCell([&](std::int32_t col, std::int32_t row, Cell& cell) {
            // Perhaps only one direction is unbounded, so the block is still checked: all rows of
            // column 3 must not reach column 4.
            if (!cell.IsBlank() && col >= block.col && col <= block.col2 && row >= block.row && row <= block.row2)
                place(cell);
        });
    } else {
        for (std::int32_t row = block.row; row <= block.row2; ++row)
            for (std::int32_t col = block.col; col <= block.col2; ++col)
                if (picture)
                    place(sheet.At(col, row));
                else if (Cell* cell = sheet.Find(col, row))
                    place(*cell);
    }
    control.Book().Touch();
    return S_OK;
}

} // namespace members

} // namespace rux::spread

/*
 * Copies the task tree into a sheet as a fixed table. Fill switches drawing off around FillSheet,
 * which sets up the columns, walks the tree into rows_ and resourceNames_, grows the sheet and
 * then writes the rows. The two collections run side by side, one index naming the same task in
 * both, while nextRow_ is the sheet row and falls behind that index when a task is skipped or
 * fails. Formatting works on the cells addressed beforehand through Row and Col, so the order of
 * those calls matters.
 */
#include "addins/sheets/snapshots/SnapshotFiller.h"

#include "addins/skeleton/TaskDates.h"
#include "platform/oleaut/text/ComBstr.h"

#include <algorithm>

using rux::addin::FormatTaskDate;

namespace rux::sheets {

namespace {

// The document field whose caption heads each column, columns 1 to 14.
constexpr LONG kColumnFields[kSnapshotColumns] = {217, 161, 158, 164, 152, 155, 182, 179, 180, 181, 167, 170, 173, 176};
constexpr LONG kCostColumn = 8;
constexpr LONG kDependencyColumn = 9;
constexpr LONG kRightAligned = 1;

// A task whose filter state cannot be read counts as not filtered and stays in the snapshot.
bool IsFiltered(ITask* task)
{
    VARIANT_BOOL filtered = VARIANT_FALSE;
    return SUCCEEDED(task->get_Filtered(&filtered)) && filtered == VARIANT_TRUE;
}

// Runs the steps in order until one fails; the failure is returned.
template <typename... Steps>
HRESULT InOrder(Steps... steps)
{
    // The comma fold goes left to right and tests hr before each step, so a step may rely on the
    // ones before it having succeeded.
    HRESULT hr = S_OK;
    ((SUCCEEDED(hr) ? (hr = steps(), 0) : 0), ...);
    return hr;
}

} // namespace

// The four pointers are kept without a reference, so the caller must hold the objects as long as
// the filler is used. Only fields may be null, which leaves the captions unwritten.
SnapshotFiller::SnapshotFiller(IDocumentData* document, ITaskTree* tree, IFields* fields, IGrid* sheet)
    : document_(document), tree_(tree), fields_(fields), sheet_(sheet)
{
}

HRESULT SnapshotFiller::Fill()
{
    // The sheet is drawn once when the fill ends, not after every cell it writes.
    VARIANT_BOOL redraw = VARIANT_TRUE;
    sheet_->get_ReDraw(&redraw);
    sheet_->put_ReDraw(VARIANT_FALSE);
    const HRESULT hr = FillSheet();
    sheet_->put_ReDraw(redraw);
    return hr;
}

HRESULT SnapshotFiller::FillSheet()
{
    if (HRESULT hr = sheet_->put_MaxCols(kSnapshotColumns); FAILED(hr))
        return hr;
    // Columns count from 1 and the array from 0, so column 1 takes field 217 and column 8 takes
    // field 179. A caption that fails does not stop the set-up.
    for (LONG col = 1; col <= kSnapshotColumns; ++col)
        SetColumnCaption(col, kColumnFields[col - 1]);
    if (HRESULT hr = SetUpColumns(); FAILED(hr))
        return hr;
    nextRow_ = 1;
    CComPtr<ITasks> roots;
    LONG count = 0;
    if (HRESULT hr = tree_->get_RootTasks(&roots); FAILED(hr) || !roots)
        return FAILED(hr) ? hr : E_FAIL;
    if (HRESULT hr = roots->get_Count(&count); FAILED(hr))
        return hr;
    // One walk of the tree finds every row, its task, kind and resource names;
    // the rows are then written top to bottom, each in one pass.
    HRESULT walk = S_OK;
    for (LONG at = 0; at < count; ++at) {
        CComPtr<ITask> task;
        // A failure here ends the walk but not the fill: the rows found so far are still written
        // and the failure is returned after them. Tasks count from 0 in this collection.
        if (walk = roots->Item(at, &task); FAILED(walk) || !task) {
            walk = FAILED(walk) ? walk : E_FAIL;
            break;
        }
        if (!IsFiltered(task))
            resourceNames_.Collect(task, rows_);
    }
    if (HRESULT hr = FitRows(static_cast<LONG>(rows_.Count())); FAILED(hr))
        return hr;
    FillSnapshotRows();
    rows_.Clear();
    resourceNames_.Clear();
    return walk;
}

HRESULT SnapshotFiller::FitRows(LONG rows)
{
    if (rows <= maxRows_)
        return S_OK;
    // The row count is read once, on the first call. With 500 rows in the sheet, a need for 20
    // returns below with nothing changed, while a need for 600 sets the sheet to 600 rows.
    if (maxRows_ < 0) {
        if (HRESULT hr = sheet_->get_MaxRows(&maxRows_); FAILED(hr))
            return hr;
        if (rows <= maxRows_)
            return S_OK;
    }
    if (HRESULT hr = sheet_->put_MaxRows(rows); FAILED(hr))
        return hr;
    maxRows_ = rows;
    return S_OK;
}

void SnapshotFiller::SetColumnCaption(LONG col, LONG fieldId)
{
    CComPtr<IField> field;
    CComBSTR caption;
    if (!fields_ || FAILED(fields_->FindFieldByID(fieldId, &field)) || !field || FAILED(field->get_Caption(&caption)))
        return;
    if (SUCCEEDED(sheet_->put_Row(0)) && SUCCEEDED(sheet_->put_Col(col)))
        sheet_->put_Text(caption);
}

HRESULT SnapshotFiller::PutCurrencyType()
{
    return InOrder([&] { return sheet_->put_CellType(CellTypeCurrency); },
                   [&] { return sheet_->put_TypeCurrencySymbol(currencySymbol_); },
                   [&] { return sheet_->put_TypeHAlign(kRightAligned); });
}

HRESULT SnapshotFiller::SetUpColumns()
{
    // Read before the steps below, because PutCurrencyType uses it here and again for each run of
    // rows.
    document_->get_DefaultCurrencySymbol(&currencySymbol_);
    // Row -1 with the cost column addresses the whole column, and row 0 with column -1 the whole
    // heading row.
    HRESULT hr = InOrder([&] { return sheet_->put_Row(-1); }, [&] { return sheet_->put_Col(kCostColumn); },
                         [&] { return PutCurrencyType(); }, [&] { return sheet_->put_Row(0); },
                         [&] { return sheet_->put_Col(-1); }, [&] { return sheet_->put_FontBold(VARIANT_TRUE); });
    for (LONG col = 1; col <= kSnapshotColumns && SUCCEEDED(hr); ++col)
        hr = sheet_->put_ColWidth(col, 9);
    // These replace the general width of 9; columns 2 to 4, 8 and 11 to 14 keep it.
    const std::pair<LONG, double> widths[] = {{1, 35}, {7, 25}, {10, 25}, {9, 12}, {5, 12}, {6, 10}};
    for (const auto& [col, width] : widths)
        if (SUCCEEDED(hr))
            hr = sheet_->put_ColWidth(col, width);
    return hr;
}

void SnapshotFiller::FillSnapshotRows()
{
    // Predecessors are written until one cannot be read; the rows go on without them.
    bool predecessors = true;
    std::wstring predecessorText;
    LONG lastPredecessorRow = 0;
    // The rows formatted so far and their kind: consecutive rows of one kind take their font in one go.
    // The rows' own font settings hide the column's, the cell type with them: their cost cells get it
    // again, in one go once the rows are written.
    LONG formattedFrom = 0;
    LONG formattedTo = 0;
    bool formattedGroup = false;
    for (std::size_t index = 0; index < rows_.Count(); ++index) {
        const ResourceNames& entry = resourceNames_.At(index);
        // A task whose kind cannot be read gets no row.
        if (!entry.readable)
            continue;
        ITask* task = rows_.At(index);
        // Once this turns false it stays false, as the left operand then skips the call for the
        // remaining tasks.
        predecessors = predecessors && PredecessorText(document_, task, rows_, predecessorText);
        if (predecessors)
            lastPredecessorRow = nextRow_;
        // A new run starts when the kind changes or the formatted rows are used up. For a group
        // followed by three plain tasks, row 1 is formatted alone and rows 2 to 4 together, so
        // rows 3 and 4 need no formatting of their own.
        if (nextRow_ > formattedTo || entry.group != formattedGroup) {
            // The finished run may be shorter than planned. If one task of the run 2 to 4 fails,
            // nextRow_ is 4 when the next kind comes, and only rows 2 and 3 get the currency type.
            PutCurrencyRows(formattedFrom, std::min(formattedTo, nextRow_ - 1));
            LONG last = nextRow_;
            for (std::size_t next = index + 1; next < rows_.Count() && resourceNames_.At(next).readable &&
                                               resourceNames_.At(next).group == entry.group;
                 ++next)
                ++last;
            FormatSnapshotRows(nextRow_, last, entry.group);
            formattedFrom = nextRow_;
            formattedTo = last;
            formattedGroup = entry.group;
        }
        FillSnapshotRow(task, resourceNames_.Take(index), predecessors ? &predecessorText : nullptr);
    }
    // No later run follows to close the last one, so its cost cells are done here.
    PutCurrencyRows(formattedFrom, std::min(formattedTo, nextRow_ - 1));
    // The last predecessor cell written stays the addressed one.
    if (lastPredecessorRow > 0) {
        sheet_->put_Row(lastPredecessorRow);
        sheet_->put_Col(kDependencyColumn);
        sheet_->put_Col2(-1);
    }
}

HRESULT SnapshotFiller::FormatSnapshotRows(LONG first, LONG last, bool group)
{
    HRESULT hr = InOrder([&] { return sheet_->put_Col(-1); }, [&] { return sheet_->put_Col2(-1); },
                         [&] { return sheet_->put_Row(first); }, [&] { return sheet_->put_Row2(last); });
    if (FAILED(hr))
        return hr;
    CComBSTR name;
    LONG size = 0;
    VARIANT_BOOL bold = VARIANT_FALSE, italic = VARIANT_FALSE, underline = VARIANT_FALSE;
    OLE_COLOR back = 0, fore = 0;
    // The rows as one block; block mode is left off again, as the rows' cells are written one by one.
    if (hr = sheet_->put_BlockMode(VARIANT_TRUE); FAILED(hr))
        return hr;
    hr = group ? document_->GetGroupTaskFont(&name, &size, &bold, &italic, &underline, &back, &fore)
               : document_->GetNonGroupTaskFont(&name, &size, &bold, &italic, &underline, &back, &fore);
    if (SUCCEEDED(hr))
        hr = InOrder([&] { return sheet_->put_FontBold(bold); }, [&] { return sheet_->put_FontItalic(italic); },
                     [&] { return sheet_->put_FontUnderline(underline); }, [&] { return sheet_->put_FontName(name); },
                     [&] { return sheet_->put_FontSize(static_cast<float>(size)); },
                     [&] { return sheet_->put_BackColor(back); }, [&] { return sheet_->put_ForeColor(fore); });
    // Block mode is turned off even after a failure, as later cell settings would otherwise hit
    // the whole block. The earlier failure takes precedence over this result.
    const HRESULT off = sheet_->put_BlockMode(VARIANT_FALSE);
    return FAILED(hr) ? hr : off;
}

HRESULT SnapshotFiller::PutCurrencyRows(LONG first, LONG last)
{
    // None when no row of the run was written.
    if (first < 1 || first > last)
        return S_OK;
    HRESULT hr = InOrder([&] { return sheet_->put_Col(kCostColumn); }, [&] { return sheet_->put_Col2(kCostColumn); },
                         [&] { return sheet_->put_Row(first); }, [&] { return sheet_->put_Row2(last); },
                         [&] { return sheet_->put_BlockMode(VARIANT_TRUE); });
    if (FAILED(hr))
        return hr;
    hr = PutCurrencyType();
    const HRESULT off = sheet_->put_BlockMode(VARIANT_FALSE);
    return FAILED(hr) ? hr : off;
}

HRESULT SnapshotFiller::PutCell(LONG col, const CComBSTR& text)
{
    // The cell addressed in the same call that writes it.
    VARIANT value;
    value.vt = VT_BSTR;
    // The variant only borrows the string; text still owns it, so the variant must not be cleared.
    value.bstrVal = text.m_str;
    return sheet_->SetText(col, nextRow_, value);
}

HRESULT SnapshotFiller::PutCell(LONG col, const std::wstring& text)
{
    return PutCell(col, CComBSTR(text));
}

HRESULT SnapshotFiller::FillSnapshotRow(ITask* task, const std::wstring& resourceNames,
                                        const std::wstring* predecessors)
{
    const LONG row = nextRow_;
    CComBSTR name, link;
    double duration = 0, fixed = 0, variable = 0;
    RuxDurationUnit unit = duDay;
    RuxPriority priority{};
    LONG percent = 0;
    DATE start = 0, end = 0;
    // Reading and writing alternate, so a failed read leaves the cells before it written and those
    // after it untouched. The cost is the sum of both parts, so 200 fixed and 50 variable give
    // 250.
    HRESULT hr = InOrder(
        [&] { return task->get_Name(&name); }, [&] { return PutCell(1, name); },
        [&] { return task->get_Duration(&duration); }, [&] { return task->get_DurationUnit(&unit); },
        [&] { return PutCell(2, SnapshotDurationText(document_, duration, unit)); },
        [&] { return task->get_Priority(&priority); },
        [&] { return PutCell(3, std::to_wstring(static_cast<long>(priority))); },
        [&] { return task->get_PercentComplete(&percent); }, [&] { return PutCell(4, std::to_wstring(percent)); },
        [&] { return task->get_StartDate(&start); }, [&] { return PutCell(5, FormatTaskDate(document_, start)); },
        [&] { return task->get_EndDate(&end); }, [&] { return PutCell(6, FormatTaskDate(document_, end)); },
        [&] { return PutCell(7, resourceNames); }, [&] { return task->GetCost(&fixed, &variable); },
        [&] { return sheet_->SetFloat(kCostColumn, row, fixed + variable); },
        [&] { return predecessors != nullptr ? PutCell(kDependencyColumn, *predecessors) : S_OK; },
        [&] { return task->get_Link(&link); }, [&] { return PutCell(10, link); });
    // Properties 0 to 3 go to columns 11 to 14.
    for (short index = 0; index < 4 && SUCCEEDED(hr); ++index) {
        CComBSTR value;
        hr = task->get_UserProperty(index, &value);
        if (SUCCEEDED(hr))
            hr = PutCell(11 + index, value);
    }
    // PutCell writes to nextRow_, so it may advance only after the last cell.
    if (SUCCEEDED(hr))
        nextRow_ = row + 1;
    return hr;
}

} // namespace rux::sheets

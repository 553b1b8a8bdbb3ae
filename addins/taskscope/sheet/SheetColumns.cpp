/*
 * Lays out a bound sheet from one table that gives each column its position, identifier, caption
 * field and width. The columns are first set up by position and the saved layout is applied;
 * captions, the wider widths and the currency symbol then find their column by identifier. The
 * options step also loads the pictures, view options and fonts that the rows are shown with, so
 * set-up comes before the fill.
 */
#include "addins/taskscope/sheet/SheetColumns.h"

#include "addins/taskscope/rows/CellPositionScope.h"
#include "addins/taskscope/rows/ColumnLookup.h"
#include "addins/taskscope/rows/RedrawOffScope.h"
#include "addins/taskscope/rows/RowSearch.h"
#include "addins/taskscope/sheet/ColumnsLayout.h"
#include "addins/taskscope/sheet/RowValues.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::taskscope {

namespace {

// The position holds only for set-up, as the user may move columns afterwards; the identifier is
// what later lookups go by. The field is the number of the one whose caption heads the column.
struct Column {
    LONG position;
    const wchar_t* id;
    LONG field;
    double width; // 0: the width set by position
};

// In the order the columns are set up.
constexpr Column kColumns[] = {
    {1, L"Task Name", 217, 35}, {3, L"Note", 236, 0},         {4, L"Attachments", 237, 0}, {2, L"Duration", 161, 0},
    {5, L"Priority", 158, 0},   {6, L"Percent Done", 164, 0}, {7, L"Start Date", 152, 12}, {8, L"End Date", 155, 10},
    {9, L"Resources", 182, 25}, {10, L"Cost", 179, 0},        {11, L"Depend", 180, 12},    {12, L"Link", 181, 25},
    {13, L"User1", 167, 0},     {14, L"User2", 170, 0},       {15, L"User3", 173, 0},      {16, L"User4", 176, 0},
};

// The order in which the captions are written.
constexpr const wchar_t* kCaptionOrder[] = {
    L"Task Name", L"Duration", L"Priority", L"Percent Done", L"Start Date", L"End Date", L"Resources", L"Cost",
    L"Depend",    L"Link",     L"User1",    L"User2",        L"User3",      L"User4",    L"Note",      L"Attachments"};

CComBSTR CurrencySymbol(IDocumentData* document)
{
    CComBSTR symbol;
    document->get_DefaultCurrencySymbol(&symbol);
    return symbol;
}

// Relies on the caller having selected row -1, so that the cell type is set for the column and not
// for one cell. Positions 3 and 4 are Note and Attachments, which show pictures; 10 is Cost.
HRESULT SetUpColumn(SheetContext& context, const Column& column)
{
    IGrid* sheet = context.sheet;
    HRESULT hr = sheet->put_Col(column.position);
    if (SUCCEEDED(hr))
        hr = sheet->put_ColID(CComBSTR(column.id));
    if (FAILED(hr))
        return hr;
    if (column.position == 3 || column.position == 4) {
        hr = sheet->put_CellType(CellTypePicture);
        if (SUCCEEDED(hr))
            hr = sheet->put_TypePictCenter(VARIANT_TRUE);
    } else if (column.position == 10) {
        hr = sheet->put_CellType(CellTypeCurrency);
        if (SUCCEEDED(hr))
            hr = sheet->put_TypeCurrencySymbol(CurrencySymbol(context.document));
    }
    return hr;
}

// Columns 1 to 15 by position, then the wider ones by identifier; column 16 keeps its width.
HRESULT SetWidths(IGrid* sheet)
{
    for (LONG position = 1; position <= 15; ++position)
        if (HRESULT hr = sheet->put_ColWidth(position, 9); FAILED(hr))
            return hr;
    // Start Date, for example, got 9 above and ends at 12, while Duration, not listed here, stays
    // at 9. Going through ColumnOf finds the column even where it has been moved.
    for (const wchar_t* id : {L"Task Name", L"Resources", L"Link", L"Depend", L"Start Date", L"End Date"})
        for (const Column& column : kColumns)
            if (std::wstring(column.id) == id)
                if (HRESULT hr = sheet->put_ColWidth(ColumnOf(sheet, id), column.width); FAILED(hr))
                    return hr;
    return S_OK;
}

HRESULT SheetOptions(SheetContext& context)
{
    IGrid* sheet = context.sheet;
    HRESULT hr = sheet->put_Col(-1);
    if (SUCCEEDED(hr))
        hr = sheet->put_Row(-1);
    if (SUCCEEDED(hr))
        hr = sheet->put_EditModeReplace(VARIANT_TRUE);
    if (FAILED(hr))
        return hr;
    WriteCaptionCells(context);
    // Row 0 with column -1 makes the whole caption row bold. The chain stops at its first failure,
    // and the sort flag, pictures and fonts read further down are then left as they were.
    if (FAILED(hr = sheet->put_Row(0)) || FAILED(hr = sheet->put_Col(-1)) ||
        FAILED(hr = sheet->put_FontBold(VARIANT_TRUE)) || FAILED(hr = sheet->put_AutoClipboard(VARIANT_FALSE)) ||
        FAILED(hr = sheet->put_AutoCalc(VARIANT_FALSE)) || FAILED(hr = SetWidths(sheet)) ||
        FAILED(hr = sheet->put_AllowColMove(VARIANT_TRUE)))
        return hr;
    VARIANT_BOOL sortable = VARIANT_FALSE;
    if (FAILED(hr = context.document->get_Sortable(&sortable)))
        return hr;
    context.sortable = sortable != VARIANT_FALSE;
    if (FAILED(hr = sheet->put_EditMode(VARIANT_FALSE)) || FAILED(hr = sheet->put_AutoCalc(VARIANT_FALSE)))
        return hr;
    context.inkNames.Clear();
    PrepareRowValues(context);
    ReadTaskFonts(context);
    if (FAILED(hr = sheet->put_AllowColMove(VARIANT_TRUE)) || FAILED(hr = sheet->put_RowHeadersAutoTextIndex(0)))
        return hr;
    return sheet->put_RowHeadersAutoText(1);
}

HRESULT ReadFont(IDocumentData* document, bool group, TaskFont& font)
{
    CComBSTR name;
    LONG size = 0;
    VARIANT_BOOL bold = VARIANT_FALSE, italic = VARIANT_FALSE, underline = VARIANT_FALSE;
    OLE_COLOR back = 0, fore = 0;
    const HRESULT hr = group ? document->GetGroupTaskFont(&name, &size, &bold, &italic, &underline, &back, &fore)
                             : document->GetNonGroupTaskFont(&name, &size, &bold, &italic, &underline, &back, &fore);
    if (FAILED(hr))
        return hr;
    // Written only after a successful read, so a failure keeps the earlier font; a null name
    // becomes an empty one.
    font = TaskFont{name.m_str == nullptr ? std::wstring() : std::wstring(name.m_str),
                    static_cast<float>(size),
                    back,
                    fore,
                    bold != VARIANT_FALSE,
                    italic != VARIANT_FALSE,
                    underline != VARIANT_FALSE};
    return S_OK;
}

} // namespace

LONG ColumnOf(IGrid* sheet, const wchar_t* id)
{
    LONG col = -1;
    LookUpColumn(sheet, id, &col);
    return col;
}

void WriteCaptionCells(SheetContext& context)
{
    IGrid* sheet = context.sheet;
    // Each identifier leads through the table to a field number and from there to the caption:
    // Duration gives field 161. A column whose field or cell fails is skipped and the rest are
    // still written.
    for (const wchar_t* id : kCaptionOrder) {
        LONG field = 0;
        for (const Column& column : kColumns)
            if (std::wstring(column.id) == id)
                field = column.field;
        CComPtr<IField> found;
        CComBSTR caption;
        if (!context.fields || FAILED(context.fields->FindFieldByID(field, &found)) || !found ||
            FAILED(found->get_Caption(&caption)))
            continue;
        CellPositionScope keep(sheet);
        if (FAILED(sheet->put_Col(ColumnOf(sheet, id))) || FAILED(sheet->put_Row(0)) ||
            FAILED(sheet->put_Text(caption)))
            continue;
        // Recorded only once the caption is in the cell, so that the map follows what the sheet
        // shows.
        context.columnFields[id] = field;
    }
}

void ReadTaskFonts(SheetContext& context)
{
    // Both fonts must be read before the currency symbol is touched; if only the second read
    // fails, the group font is already the new one.
    if (FAILED(ReadFont(context.document, true, context.groupFont)) ||
        FAILED(ReadFont(context.document, false, context.taskFont)))
        return;
    CComBSTR symbol;
    if (FAILED(context.document->get_DefaultCurrencySymbol(&symbol)))
        return;
    CellPositionScope keep(context.sheet);
    context.sheet->put_Row(-1);
    context.sheet->put_Col(ColumnOf(context.sheet, L"Cost"));
    context.sheet->put_TypeCurrencySymbol(symbol);
}

void SetUpTaskscopeSheet(SheetContext& context)
{
    IGrid* sheet = context.sheet;
    CellPositionScope keep(sheet);
    if (FAILED(sheet->put_MaxCols(16)))
        return;
    // One failure stops the remaining columns and the saved layout, which is applied only to a
    // full set of columns; the options are set all the same.
    bool columnsFailed = FAILED(sheet->put_Row(-1));
    for (const Column& column : kColumns)
        if (!columnsFailed && FAILED(SetUpColumn(context, column)))
            columnsFailed = true;
    if (!columnsFailed)
        ParseColumnsLayout(sheet);
    SheetOptions(context);
}

// Sizes are compared as whole numbers: 10.0 and 10.9 count as the same, 10.9 and 11.0 do not. The
// name is compared with its case.
bool SameTaskFont(const TaskFont& first, const TaskFont& second)
{
    return first.name == second.name && static_cast<LONG>(first.size) == static_cast<LONG>(second.size) &&
           first.back == second.back && first.fore == second.fore && first.bold == second.bold &&
           first.italic == second.italic && first.underline == second.underline;
}

} // namespace rux::taskscope

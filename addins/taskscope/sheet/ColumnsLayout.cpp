/*
 * Converts between the sheet's column order and widths and the text kept in its "Columns"
 * attribute. ParseColumnsLayout reads the attribute, splits it with ParseColumnsText and applies
 * the pieces by position; WriteColumnsLayout gathers the positions and stores what
 * FormatColumnsText makes of them. Both move the sheet's operation column while they work and
 * restore it afterwards.
 */
#include "addins/taskscope/sheet/ColumnsLayout.h"

#include "addins/taskscope/rows/CellPositionScope.h"
#include "addins/taskscope/rows/RedrawOffScope.h"
#include "addins/taskscope/rows/RowSearch.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextValues.h"
#include "platform/oleaut/text/ComBstr.h"

using rux::common::FormatDouble;
using rux::common::ParseDouble;

namespace rux::taskscope {

namespace {

constexpr LONG kColumnCount = 16;

CComPtr<IAttributes> SheetAttributes(IGrid* sheet)
{
    CComPtr<IAttributes> attributes;
    if (FAILED(sheet->get_Attributes(&attributes)))
        return nullptr;
    return attributes;
}

} // namespace

std::vector<ParsedColumn> ParseColumnsText(const std::wstring& text)
{
    std::vector<ParsedColumn> columns;
    std::size_t start = 0;
    // "A,5;;B" gives two columns: A with width 5, then one with has false for B, as the empty
    // piece is dropped. After a final ";" start equals the size, and the last pass finds only an
    // empty piece.
    while (start <= text.size()) {
        std::size_t end = text.find(L';', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty())
            continue;
        ParsedColumn column;
        const std::size_t comma = piece.find(L',');
        if (comma != std::wstring::npos && comma + 1 < piece.size()) {
            column.has = true;
            column.entry.id = piece.substr(0, comma);
            double width = 0;
            ParseDouble(piece.c_str() + comma + 1, width);
            column.entry.width = width;
        }
        columns.push_back(column);
    }
    return columns;
}

std::wstring FormatColumnsText(const std::vector<ColumnEntry>& entries)
{
    std::wstring text;
    // The last entry ends with ";" too, which ParseColumnsText reads back without an extra column.
    for (const ColumnEntry& entry : entries)
        text += entry.id + L"," + FormatDouble(entry.width) + L";";
    return text;
}

void ParseColumnsLayout(IGrid* sheet)
{
    CellPositionScope keep(sheet);
    CComPtr<IAttributes> attributes = SheetAttributes(sheet);
    CComBSTR text;
    if (!attributes || FAILED(attributes->GetAttribute(CComBSTR(L"Columns"), &text)))
        return;
    const std::vector<ParsedColumn> columns =
        ParseColumnsText(text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str, text.Length()));
    LONG position = 0;
    for (const ParsedColumn& column : columns) {
        // The sheet has 16 columns: pieces beyond them describe nothing.
        if (++position > kColumnCount)
            return;
        if (!column.has)
            continue;
        // ColID applies to the operation column, so Col is put first; ColWidth takes the position
        // itself.
        if (FAILED(sheet->put_Col(position)) || FAILED(sheet->put_ColID(CComBSTR(column.entry.id.c_str()))) ||
            FAILED(sheet->put_ColWidth(position, column.entry.width)))
            return;
    }
}

HRESULT WriteColumnsLayout(IGrid* sheet)
{
    std::vector<ColumnEntry> entries;
    {
        // The inner block ends the scope, and so restores the operation cell, before the attribute
        // is written.
        CellPositionScope keep(sheet);
        for (LONG position = 1; position <= kColumnCount; ++position) {
            CComBSTR id;
            double width = 0;
            // One failing read gives up the whole text and still answers S_OK, so the stored
            // layout is never replaced by a partial one.
            if (FAILED(sheet->put_Col(position)) || FAILED(sheet->get_ColID(&id)) ||
                FAILED(sheet->get_ColWidth(position, &width)))
                return S_OK;
            entries.push_back({id.m_str == nullptr ? std::wstring() : std::wstring(id.m_str), width});
        }
    }
    CComPtr<IAttributes> attributes = SheetAttributes(sheet);
    if (!attributes)
        return S_OK;
    // Only a failure to store the text reaches the caller.
    return attributes->SetAttribute(CComBSTR(L"Columns"), CComBSTR(FormatColumnsText(entries).c_str()));
}

} // namespace rux::taskscope

/*
 * Lookups scan one array of columns indexed by field, where 0 means the field has no column. No
 * reverse map is kept, so an edit changes just this array, and callers ask again for choices and
 * headings afterwards.
 */
#include "app/options/excelimport/ImportColumns.h"

namespace rux::excelimport {

ImportColumns::ImportColumns()
{
    for (int field = 1; field < kFieldCount; ++field)
        columns_[static_cast<std::size_t>(field)] = field;
}

// The order must follow ImportField, as the index is the field number.
const std::array<const wchar_t*, kFieldCount>& ImportColumns::CaptionKeys()
{
    static const std::array<const wchar_t*, kFieldCount> keys{
        L"sNotImportedColumn",  L"sTaskNameCaption",   L"sCaptionDuration", L"sCaptionPriority",
        L"sCaptionPercentDone", L"sCaptionStartDate",  L"sCaptionEndDate",  L"sTaskCaptionResources",
        L"sTaskCaptionCost",    L"sTaskCaptionDepend", L"sTaskCaptionLink", L"sCaptionTaskUser1",
        L"sCaptionTaskUser2",   L"sCaptionTaskUser3",  L"sCaptionTaskUser4"};
    return keys;
}

int ImportColumns::FieldOf(LONG column) const
{
    for (int field = 1; field < kFieldCount; ++field) {
        // Unassigned fields hold 0 too, so without the first test column 0 would match one of
        // them.
        if (column != 0 && columns_[static_cast<std::size_t>(field)] == column)
            return field;
    }
    return NotImported;
}

// In the starting layout column 2 gets fields 0 and 2 with selected 1; column 20 gets field 0
// alone.
ImportColumns::Choices ImportColumns::ChoicesFor(LONG column) const
{
    Choices choices;
    const int own = FieldOf(column);
    for (int field = 0; field < kFieldCount; ++field) {
        const LONG held = columns_[static_cast<std::size_t>(field)];
        if (field == 0 || held == 0 || field == own) {
            if (field == own && own != NotImported)
                choices.selected = choices.fields.size();
            choices.fields.push_back(field);
        }
    }
    return choices;
}

// A field held elsewhere moves: from the start, Assign(2, 3) leaves field 2 without a column and
// column 3 without a field.
void ImportColumns::Assign(LONG column, int field)
{
    const int own = FieldOf(column);
    if (own != NotImported)
        columns_[static_cast<std::size_t>(own)] = 0;
    if (field > 0 && field < kFieldCount)
        columns_[static_cast<std::size_t>(field)] = column;
}

std::vector<std::wstring> ImportColumns::HeaderRow(LONG columns,
                                                   const std::array<std::wstring, kFieldCount>& captions) const
{
    std::vector<std::wstring> row(columns > 0 ? static_cast<std::size_t>(columns) : 0, captions[0]);
    for (int field = 1; field < kFieldCount; ++field) {
        const LONG column = columns_[static_cast<std::size_t>(field)];
        // A field may sit beyond the sheet's width; unchecked, it would index past the row.
        if (column >= 1 && column <= columns)
            row[static_cast<std::size_t>(column - 1)] = captions[static_cast<std::size_t>(field)];
    }
    return row;
}

} // namespace rux::excelimport

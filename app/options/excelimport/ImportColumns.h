#pragma once
// Which workbook column holds which task field in the task import. Each field
// has at most one column and each column at most one field; field 0 ("not
// imported") never holds a column.

#include "platform/base/WinTypes.h"

#include <array>
#include <string>
#include <vector>

namespace rux::excelimport {

enum ImportField : int {
    NotImported = 0,
    NameField = 1,
    DurationField = 2,
    PriorityField = 3,
    PercentField = 4,
    StartField = 5,
    EndField = 6,
    ResourcesField = 7,
    CostField = 8,
    PredecessorsField = 9,
    LinkField = 10,
    UserField1 = 11,
    UserField4 = 14,
};
inline constexpr int kFieldCount = 15;

class ImportColumns {
public:
    // Field n starts in column n; field 0 in none.
    ImportColumns();

    // The caption keys, by field.
    static const std::array<const wchar_t*, kFieldCount>& CaptionKeys();

    LONG ColumnOf(int field) const { return columns_[static_cast<std::size_t>(field)]; }
    void SetColumn(int field, LONG column) { columns_[static_cast<std::size_t>(field)] = field == 0 ? 0 : column; }
    // The field in that column, NotImported when none.
    int FieldOf(LONG column) const;

    // What the field list offers for the column: fields without a column
    // (always field 0) and the column's own field, in field order.
    struct Choices {
        std::vector<int> fields;
        std::size_t selected = 0; // index into fields
    };
    Choices ChoicesFor(LONG column) const;
    // The column's field gives it up; the chosen field takes it unless it is field 0.
    void Assign(LONG column, int field);

    // Row 0's caption per column 1 to columns: field 0's caption, or the field's.
    std::vector<std::wstring> HeaderRow(LONG columns, const std::array<std::wstring, kFieldCount>& captions) const;

private:
    std::array<LONG, kFieldCount> columns_{};
};

} // namespace rux::excelimport

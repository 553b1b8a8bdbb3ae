#pragma once
// Fills a snapshot sheet once: fourteen captioned columns and one row per
// visible task, in tree order, as texts and numbers that no longer follow the
// tasks. The sheet grows to hold every row; it never shrinks. A failing call
// of the set-up ends the fill; a task whose values cannot be read leaves a
// partly written row that the next task overwrites.

#include "addins/sheets/snapshots/SnapshotTexts.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::sheets {

inline constexpr LONG kSnapshotColumns = 14;

class SnapshotFiller {
public:
    SnapshotFiller(IDocumentData* document, ITaskTree* tree, IFields* fields, IGrid* sheet);

    HRESULT Fill();
    // The row the next task would go to: after a fill, one past the last row.
    LONG NextRow() const { return nextRow_; }

private:
    HRESULT FillSheet();
    HRESULT SetUpColumns();
    // Currency with the document's symbol, right-aligned, for the addressed cells.
    HRESULT PutCurrencyType();
    void SetColumnCaption(LONG col, LONG fieldId);
    // Grows the sheet to at least that many rows; it never shrinks.
    HRESULT FitRows(LONG rows);
    // Writes the rows found by the walk, in order, from nextRow_ on.
    void FillSnapshotRows();
    // The group or other task font for the rows from first to last.
    HRESULT FormatSnapshotRows(LONG first, LONG last, bool group);
    // The currency type for the cost cells of the rows from first to last.
    HRESULT PutCurrencyRows(LONG first, LONG last);
    // The row's cells; the predecessors' cell only when given.
    HRESULT FillSnapshotRow(ITask* task, const std::wstring& resourceNames, const std::wstring* predecessors);
    HRESULT PutCell(LONG col, const std::wstring& text);
    HRESULT PutCell(LONG col, const CComBSTR& text);

    IDocumentData* document_;
    ITaskTree* tree_;
    IFields* fields_;
    IGrid* sheet_;
    CComBSTR currencySymbol_;
    LONG nextRow_ = 1;
    LONG maxRows_ = -1; // the sheet's rows, once read
    SnapshotRows rows_;
    // The resource names and kind of each row, by its index in rows_.
    ResourceNameTexts resourceNames_;
};

} // namespace rux::sheets

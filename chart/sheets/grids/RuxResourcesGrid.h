#pragma once
// The resources sheet on page 1: one resource a row, then a row in which a new
// resource is named. Edits go to the model's setters (each an undo step); the
// chart control tells the sheet which row to add, refresh or remove while it
// is shown and marks it stale otherwise, and the next SetSheet refills it.

#include "chart/sheets/grids/RuxGridTemplate.h"

#include <optional>
#include <vector>

namespace rux::sheets {

class RuxResourcesGrid : public RuxGridTemplate {
public:
    static constexpr int ColumnCount = 12;
    // The field variable shown by logical column k (1 to 12).
    static LONG ColumnVariable(int logical);

    void LeaveCell(LONG col, LONG row, LONG newCol, LONG newRow) override;
    void EditMode(LONG col, LONG row, SHORT mode, VARIANT_BOOL changeMade) override;
    void Setup() override;
    void SetSheet() override;
    void ColumnsChanged() override;
    bool KeyDown(SHORT keyCode, SHORT shift) override;
    void Clear() override;
    void BeforeEditMode(LONG col, LONG row, LONG action, VARIANT* cursorPosition, VARIANT* cancel) override;
    LONG RowCount() override { return static_cast<LONG>(rows_.size()) + 1; }

    // The control's resource notifications while the resources view is shown.
    void AddResource(IResource* resource);
    void ChangeResource(IResource* resource, LONG mask);
    void DeleteResourceRow(IResource* resource);
    void ClearSheet();
    // The rows must be rebuilt before the sheet is shown again.
    void MarkStale() { stale_ = true; }
    bool Stale() const { return stale_; }
    void SetCaptions();
    // Deletes the resources of the selected rows as one undo step, after asking.
    void DeleteSelectedResources();

private:
    void FillData();
    void FillRow(LONG row, IResource* resource, LONG mask, bool withFont = true);
    // The resources' font (settings font 2) on the whole rows first to last, addressed as a block.
    void ApplyRowsFont(LONG first, LONG last);
    // A typed cell's text to its resource, or a name typed on the new-resource row as a new resource.
    void SaveTypedCell(LONG col, LONG row);
    // Whether a resource other than the given one (none for a new one) has the name, regardless of case.
    bool NameTakenByAnother(const std::wstring& name, IResource* resource) const;
    void SaveResourceText(LONG col, LONG row, IResource* resource);
    void SaveCost(LONG col, LONG row, IResource* resource, const std::wstring& text);
    void SaveUnit(LONG row, IResource* resource, const std::wstring& text);
    void SaveLoad(LONG col, LONG row, IResource* resource, const std::wstring& text);
    // A typed text the resource cannot take: the row shows the stored value again, and the message pane names
    // the column, the text and the reason (a translation key) until the next edit.
    void RefuseTyped(LONG logical, LONG row, IResource* resource, const std::wstring& text, const wchar_t* reason);
    // Puts the text into the message pane of the control's top-level window; an empty text clears it.
    void SayToUser(const std::wstring& text);
    void AddTypedResource(LONG row);
    LONG RowOfResource(IResource* resource) const;
    LONG IndexInRows(IResource* resource) const;
    std::wstring GetCalendarList() const;
    // False when no calendar has the name: the resource's calendar stays.
    bool SetCalendarByName(IResource* resource, const std::wstring& name) const;
    void SetCellType(LONG col, LONG row, LONG type) const;
    // The cell's number as the spreadsheet reads it with the method (a float or an integer read); none when the
    // cell holds no number.
    std::optional<double> CellNumber(LONG col, LONG row, DISPID read) const;

    std::vector<CComPtr<IResource>> rows_;
    bool stale_ = true;
    // Whether the message pane shows a refusal of this sheet's.
    bool said_ = false;
};

} // namespace rux::sheets

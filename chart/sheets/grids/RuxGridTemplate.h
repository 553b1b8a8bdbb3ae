#pragma once
// The base of the built-in sheets (resources on page 1, field names on page
// 2): the map from logical to spreadsheet columns and its text form, cell
// types chosen by the field a column shows, the enter direction, pick-list
// input, Excel export and the default answers to the spreadsheet's events.

#include "chart/sheets/grids/SpreadCalls.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/base/WinGeometry.h"
#include "platform/base/WinHandles.h"
#include "platform/com/activation/ComPtr.h"

#include <array>
#include <string>
#include <vector>

namespace rux::sheets {

class ISheetsOwner;

class RuxGridTemplate {
public:
    static constexpr int MapSize = 40;
    static constexpr int FieldColumns = 20;

    RuxGridTemplate();
    virtual ~RuxGridTemplate();
    RuxGridTemplate(const RuxGridTemplate&) = delete;
    RuxGridTemplate& operator=(const RuxGridTemplate&) = delete;

    // Spreadsheet events of the page while it is the current built-in sheet.
    virtual void ColumnMoved(LONG from, LONG second, LONG to);
    virtual void LeaveCell(LONG col, LONG row, LONG newCol, LONG newRow);
    virtual void Click(LONG, LONG) {}
    virtual void DblClick(LONG, LONG) {}
    virtual void EditMode(LONG col, LONG row, SHORT mode, VARIANT_BOOL changeMade);
    virtual void RightClick(SHORT clickType, LONG col, LONG row, LONG x, LONG y);
    virtual void DrawItem(const std::vector<LONG>&) {}
    virtual void Change(LONG, LONG) {}
    // Builds the page's layout; runs when the spreadsheet is handed over and when the pages are reset.
    virtual void Setup() {}
    // The sheet became the current built-in sheet.
    virtual void SetSheet() {}
    virtual void ColumnsChanged() {}
    // True when the sheet took the key as its own: the spreadsheet then does nothing more with it.
    virtual bool KeyDown(SHORT keyCode, SHORT shift);
    virtual void ExportToExcel(BSTR fileName);
    virtual void Clear() {}
    // cancel arrives TRUE; the sheet decides.
    virtual void BeforeEditMode(LONG, LONG, LONG, VARIANT*, VARIANT*) {}
    virtual void CanSetInputFromList(VARIANT_BOOL* result);
    virtual void SetInputFromList();
    // Number of rows that belong to the sheet's data.
    virtual LONG RowCount() = 0;

    void SetTaskTree(ITaskTree* tree) { taskTree_ = tree; }
    void SetResources(IResources* resources) { resources_ = resources; }
    void SetOwner(ISheetsOwner* owner) { owner_ = owner; }
    void SetFields(IFields* fields) { fields_ = fields; }
    void SetSpreadsheet(IDispatch* spreadsheet) { spreadsheet_ = spreadsheet; }
    // The window that hosts the spreadsheet: owner of the sheet's questions, and where the keyboard focus goes back.
    void SetSpreadWindow(HWND window) { spreadWindow_ = window; }

    // TRUE sets the direction; any other value changes nothing.
    void SetAlwaysRight(VARIANT_BOOL value);
    void SetAlwaysDown(VARIANT_BOOL value);
    VARIANT_BOOL GetAlwaysRight() const { return enterMode_ == 1 ? VARIANT_TRUE : VARIANT_FALSE; }
    VARIANT_BOOL GetAlwaysDown() const { return enterMode_ == 2 ? VARIANT_TRUE : VARIANT_FALSE; }
    LONG EnterMode() const { return enterMode_; }
    // The spreadsheet's edit-enter action for the direction.
    void ApplyEnterAction();

    // The first logical column shown in spreadsheet column col; 0 when none.
    LONG FindLogicalColumn(LONG col) const;
    LONG MapEntry(int logical) const { return map_[logical]; }
    // The column order and widths as text: "c0,w0,c1,w1,...,c39,w39;".
    std::wstring GetCellVector();
    // Applies such a text (or column numbers alone); a text naming a column
    // outside the map or one column twice is refused and changes nothing.
    bool SetCellVector(const std::wstring& text);

    void SetColumnCaption(LONG col, LONG variableId);
    void AssignColumn(LONG col, LONG variableId);
    // Types the addressed cell or block after the field's type.
    void SetCellTypeForField(LONG variableId);
    // The date columns of the working sheet show their dates in the document's date format as it is now.
    void ApplyDateFormat();

protected:
    SpreadCalls Calls() const { return SpreadCalls(spreadsheet_); }
    // A cell's value through the cell-read method, on the working sheet.
    CComVariant ReadCell(LONG col, LONG row) const;
    CComPtr<IField> FindField(LONG variableId) const;
    // The document's date format as a date cell's format: the locale's when the document names none.
    LONG SheetDateFormat() const;
    LONG ColumnField(LONG col) const { return col >= 0 && col < FieldColumns ? columnFields_[col] : 0; }
    void SetColumnField(LONG col, LONG variableId);
    // The name of one of the control's settings fonts.
    std::wstring SettingsFontName(LONG index) const;
    POINT ContextMenuPoint(LONG x, LONG y) const;

    std::array<LONG, MapSize> map_{};
    std::array<LONG, FieldColumns> columnFields_{};
    LONG enterMode_ = 1;
    LONG highlightStyle_ = 1;
    CComPtr<IDispatch> spreadsheet_;
    ITaskTree* taskTree_ = nullptr;
    IResources* resources_ = nullptr;
    CComPtr<IFields> fields_;
    ISheetsOwner* owner_ = nullptr;
    HWND spreadWindow_ = nullptr;
};

// Spreadsheet cell types the built-in sheets use.
namespace SpreadCellType {
inline constexpr LONG Date = 0;
inline constexpr LONG Edit = 1;
inline constexpr LONG Integer = 3;
inline constexpr LONG StaticText = 5;
inline constexpr LONG ComboBox = 8;
inline constexpr LONG Picture = 9;
inline constexpr LONG OwnerDrawn = 11;
inline constexpr LONG Currency = 12;
inline constexpr LONG Number = 13;
inline constexpr LONG Percent = 14;
} // namespace SpreadCellType

} // namespace rux::sheets

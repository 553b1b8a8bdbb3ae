#pragma once
// Late-bound calls on a spreadsheet control by dispatch id, as the dialogs and
// the sheet commands make them. A call that fails leaves an empty result.

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <string>
#include <vector>

namespace rux::sheethost {

class SpreadsheetCalls {
public:
    SpreadsheetCalls() = default;
    explicit SpreadsheetCalls(IDispatch* control) : control_(control) {}

    IDispatch* Control() const { return control_; }
    explicit operator bool() const { return control_ != nullptr; }

    // Arguments in the member's order; a put passes the value last.
    HRESULT Invoke(DISPID id, WORD flags, std::vector<CComVariant> arguments, CComVariant* result = nullptr) const;
    CComVariant Get(DISPID id, std::vector<CComVariant> arguments = {}) const;
    HRESULT Put(DISPID id, CComVariant value) const;
    HRESULT PutIndexed(DISPID id, std::vector<CComVariant> arguments, CComVariant value) const;
    CComVariant Call(DISPID id, std::vector<CComVariant> arguments = {}) const;

    LONG GetLong(DISPID id) const;
    bool GetFlag(DISPID id) const;
    // GetText 252 of a cell, as text; empty for a cell without one.
    std::wstring CellText(LONG col, LONG row) const;
    // The value GetText gives (a date cell's number as a date).
    CComVariant CellValue(LONG col, LONG row) const;
    HRESULT SetCellText(LONG col, LONG row, const std::wstring& text) const;
    // Col 22 and Row 102 together.
    void Address(LONG col, LONG row) const;

    static LONG AsLong(const VARIANT& value);
    static std::wstring AsText(const VARIANT& value);

private:
    CComPtr<IDispatch> control_;
};

// Dispatch ids of the members the dialogs and commands use.
namespace spread {
inline constexpr DISPID ActiveCol = 2;
inline constexpr DISPID ActiveRow = 3;
inline constexpr DISPID BlockMode = 12;
inline constexpr DISPID CellType = 18;
inline constexpr DISPID BlockText = 20;
inline constexpr DISPID Col = 22;
inline constexpr DISPID Col2 = 23;
inline constexpr DISPID EditMode = 47;
inline constexpr DISPID ToolBarStyle = 48;
inline constexpr DISPID EditModeReplace = 49;
inline constexpr DISPID MaxCols = 67;
inline constexpr DISPID MaxRows = 68;
inline constexpr DISPID Protect = 97;
inline constexpr DISPID Row = 102;
inline constexpr DISPID Row2 = 103;
inline constexpr DISPID SelBlockCol = 112;
inline constexpr DISPID SelBlockCol2 = 113;
inline constexpr DISPID SelBlockRow = 114;
inline constexpr DISPID SelBlockRow2 = 115;
inline constexpr DISPID TypeDateFormat = 151;
inline constexpr DISPID TypeHAlign = 168;
inline constexpr DISPID FontBold = 207;
inline constexpr DISPID FontItalic = 208;
inline constexpr DISPID FontUnderline = 212;
inline constexpr DISPID ColWidth = 217;
inline constexpr DISPID GetText = 252;
inline constexpr DISPID SetText = 269;
inline constexpr DISPID IsExcelFile = 307;
inline constexpr DISPID ExcelSheetList = 308;
inline constexpr DISPID ExcelSheetImport = 309;
inline constexpr DISPID TypeNumberDecPlaces = 365;
inline constexpr DISPID ActiveSheet = 382;
inline constexpr DISPID SheetName = 385;
inline constexpr DISPID Sheet = 405;
inline constexpr DISPID ClearRange = 464;
inline constexpr DISPID DeleteCols = 470;
inline constexpr DISPID DeleteRows = 471;
inline constexpr DISPID InsertCols = 475;
inline constexpr DISPID InsertRows = 476;
inline constexpr DISPID ReCalc = 478;
inline constexpr DISPID SetActiveCell = 480;
inline constexpr DISPID SetSelection = 482;
inline constexpr DISPID ExcelBookImport = 508;
inline constexpr DISPID MoveSheets = 512;
inline constexpr DISPID CreateSheetWindow = 601;

// Cell types.
inline constexpr LONG DateCell = 0;
inline constexpr LONG EditCell = 1;
inline constexpr LONG StaticCell = 5;
inline constexpr LONG PictureCell = 9;
inline constexpr LONG CurrencyCell = 12;
inline constexpr LONG NumberCell = 13;
// The date format a date cell has until one is chosen.
inline constexpr LONG DefaultDateFormat = 99;
} // namespace spread

} // namespace rux::sheethost

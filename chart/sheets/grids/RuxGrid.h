#pragma once
// One user sheet: a page of the hosted spreadsheet from page 3 up, driven
// through IGrid and heard through _IGridEvents. Every member that reaches the
// spreadsheet selects the sheet's own page as the working sheet first and puts
// the page found before back afterwards. Made only by the sheet collection.

#include "chart/model/attributes/RuxAttributes.h"
#include "chart/sheets/grids/SpreadCalls.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/dispatch/DispatchImpl.h"

#include <vector>

namespace rux::sheets {

class ISheetsOwner;

// Properties forwarded to one spreadsheet property of the same value type.
#define RUX_GRID_FORWARDED_PROPERTY(Name, Type, Vt, SpreadId) \
    HRESULT get_##Name(Type* value) override                  \
    {                                                         \
        return GetForwarded(SpreadId, Vt, value);             \
    }                                                         \
    HRESULT put_##Name(Type value) override                   \
    {                                                         \
        return PutForwarded(SpreadId, Vt, value);             \
    }

class RuxGrid : public ComObject<DispatchImpl<IGrid>, ConnectionPointContainerImpl> {
public:
    RuxGrid();
    ~RuxGrid() override;

    // Set by the collection when it makes or renumbers the sheet.
    void SetID(LONG id) { id_ = id; }
    void SetSheetNumber(LONG number) { sheetNumber_ = number; }
    LONG SheetNumber() const { return sheetNumber_; }
    LONG Id() const { return id_; }
    void SetEnterAction(LONG action) { enterAction_ = action; }
    LONG EnterAction() const { return enterAction_; }
    VARIANT_BOOL FormatingBar() const { return formatingBar_; }
    VARIANT_BOOL EditEnabled() const { return editEnabled_; }
    void SetSpreadsheet(IDispatch* spreadsheet);
    // The chart control the sheet reaches through its collection; null once the collection is gone.
    void SetOwner(ISheetsOwner* owner) { owner_ = owner; }

    // Raises one _IGridEvents event on every connected sink; arguments first to last.
    // The last sink's status, S_OK without sinks.
    HRESULT Fire(DISPID event, std::vector<CComVariant> arguments);
    HRESULT Fire_SelectSheet(LONG id) { return Fire(1, {CComVariant(static_cast<int>(id))}); }
    HRESULT Fire_DeselectSheet() { return Fire(2, {}); }
    HRESULT Fire_Export(VARIANT_BOOL before) { return Fire(3, {CComVariant(before != VARIANT_FALSE)}); }
    HRESULT Fire_DrawItem(const std::vector<LONG>& values);
    HRESULT Fire_EditMode(LONG col, LONG row, SHORT mode, VARIANT_BOOL changeMade);
    HRESULT Fire_CustomFunction(BSTR name, SHORT parameterCount, LONG col, LONG row, LONG* status);
    HRESULT Fire_KeyDown(SHORT* keyCode, SHORT shift);
    HRESULT Fire_RightClick(LONG x, LONG y, VARIANT_BOOL* handled);
    HRESULT Fire_Click(LONG col, LONG row) { return FireCell(10, col, row); }
    HRESULT Fire_DblClick(LONG col, LONG row) { return FireCell(11, col, row); }
    HRESULT Fire_Change(LONG col, LONG row) { return FireCell(12, col, row); }
    HRESULT Fire_LeaveCell(LONG col, LONG row, LONG newCol, LONG newRow, VARIANT_BOOL* cancel);
    HRESULT Fire_BeforeEditMode(LONG col, LONG row, LONG action, VARIANT* cursorPosition, VARIANT* cancel);
    HRESULT Fire_FillSelectedTasks(IEnumTasks* tasks);
    HRESULT Fire_FillSelectedTaskID(LONG* taskId);
    HRESULT Fire_Mouse(DISPID event, SHORT button, SHORT shift, LONG x, LONG y);
    HRESULT Fire_EditChange(LONG col, LONG row) { return FireCell(20, col, row); }
    HRESULT Fire_CellFormatChanged(LONG type) { return Fire(21, {CComVariant(static_cast<int>(type))}); }
    HRESULT Fire_HandleKeyDown(SHORT keyCode, VARIANT_BOOL* handled);
    HRESULT Fire_ResetCaptionCells() { return Fire(24, {}); }

    // The calendar's working time between two dates, 0 when it cannot be computed.
    static double GetCellDuration(DATE start, DATE end, ICalendar* calendar);

    // IGrid: the sheet's own members.
    HRESULT get_ID(LONG* id) override;
    HRESULT get_Index(LONG* index) override;
    HRESULT get_Active(VARIANT_BOOL* active) override;
    HRESULT put_Active(VARIANT_BOOL active) override;
    HRESULT get_DefaultFontName(BSTR* name) override;
    HRESULT get_Attributes(IAttributes** attributes) override;
    HRESULT get_EnableFormatingBar(VARIANT_BOOL* enable) override;
    HRESULT put_EnableFormatingBar(VARIANT_BOOL enable) override;
    HRESULT get_EnableEdit(VARIANT_BOOL* enable) override;
    HRESULT put_EnableEdit(VARIANT_BOOL enable) override;
    HRESULT get_GanttChartView(RuxGanttChartView* view) override;
    HRESULT put_GanttChartView(RuxGanttChartView view) override;
    HRESULT get_EnterActionMode(RuxEnterActionConstants* mode) override;
    HRESULT ResetSheet() override;

    // IGrid: properties forwarded to the spreadsheet.
    RUX_GRID_FORWARDED_PROPERTY(Col, LONG, VT_I4, 22)
    RUX_GRID_FORWARDED_PROPERTY(Col2, LONG, VT_I4, 23)
    RUX_GRID_FORWARDED_PROPERTY(Row, LONG, VT_I4, 102)
    RUX_GRID_FORWARDED_PROPERTY(Row2, LONG, VT_I4, 103)
    RUX_GRID_FORWARDED_PROPERTY(MaxCols, LONG, VT_I4, 67)
    RUX_GRID_FORWARDED_PROPERTY(MaxRows, LONG, VT_I4, 68)
    RUX_GRID_FORWARDED_PROPERTY(ReDraw, VARIANT_BOOL, VT_BOOL, 98)
    RUX_GRID_FORWARDED_PROPERTY(FontSize, FLOAT, VT_R4, 210)
    RUX_GRID_FORWARDED_PROPERTY(FontName, BSTR, VT_BSTR, 209)
    RUX_GRID_FORWARDED_PROPERTY(FontBold, VARIANT_BOOL, VT_BOOL, 207)
    RUX_GRID_FORWARDED_PROPERTY(Text, BSTR, VT_BSTR, -517)
    RUX_GRID_FORWARDED_PROPERTY(AutoClipboard, VARIANT_BOOL, VT_BOOL, 10)
    RUX_GRID_FORWARDED_PROPERTY(AllowUserFormulas, VARIANT_BOOL, VT_BOOL, 7)
    RUX_GRID_FORWARDED_PROPERTY(AutoCalc, VARIANT_BOOL, VT_BOOL, 9)
    RUX_GRID_FORWARDED_PROPERTY(AllowColMove, VARIANT_BOOL, VT_BOOL, 397)
    RUX_GRID_FORWARDED_PROPERTY(SheetName, BSTR, VT_BSTR, 385)
    RUX_GRID_FORWARDED_PROPERTY(CellType, CellTypeConstants, VT_I4, 18)
    RUX_GRID_FORWARDED_PROPERTY(ActiveCellHighlightStyle, LONG, VT_I4, 391)
    RUX_GRID_FORWARDED_PROPERTY(BackColor, OLE_COLOR, VT_I4, -501)
    RUX_GRID_FORWARDED_PROPERTY(TypeHAlign, LONG, VT_I4, 168)
    RUX_GRID_FORWARDED_PROPERTY(RowHeaderCols, LONG, VT_I4, 340)
    RUX_GRID_FORWARDED_PROPERTY(RowHeadersAutoTextIndex, LONG, VT_I4, 341)
    RUX_GRID_FORWARDED_PROPERTY(ColHeaderRows, LONG, VT_I4, 342)
    RUX_GRID_FORWARDED_PROPERTY(ColHeadersAutoTextIndex, LONG, VT_I4, 343)
    RUX_GRID_FORWARDED_PROPERTY(ActiveCol, LONG, VT_I4, 2)
    RUX_GRID_FORWARDED_PROPERTY(ActiveRow, LONG, VT_I4, 3)
    RUX_GRID_FORWARDED_PROPERTY(FontItalic, VARIANT_BOOL, VT_BOOL, 208)
    RUX_GRID_FORWARDED_PROPERTY(FontUnderline, VARIANT_BOOL, VT_BOOL, 212)
    RUX_GRID_FORWARDED_PROPERTY(SelBlockCol, LONG, VT_I4, 112)
    RUX_GRID_FORWARDED_PROPERTY(SelBlockCol2, LONG, VT_I4, 113)
    RUX_GRID_FORWARDED_PROPERTY(SelBlockRow, LONG, VT_I4, 114)
    RUX_GRID_FORWARDED_PROPERTY(SelBlockRow2, LONG, VT_I4, 115)
    RUX_GRID_FORWARDED_PROPERTY(BlockMode, VARIANT_BOOL, VT_BOOL, 12)
    RUX_GRID_FORWARDED_PROPERTY(EditMode, VARIANT_BOOL, VT_BOOL, 47)
    RUX_GRID_FORWARDED_PROPERTY(TypeNumberDecPlaces, SHORT, VT_I2, 365)
    RUX_GRID_FORWARDED_PROPERTY(TypeEditLen, LONG, VT_I4, 157)
    RUX_GRID_FORWARDED_PROPERTY(EditEnterAction, LONG, VT_I4, 46)
    RUX_GRID_FORWARDED_PROPERTY(Formula, BSTR, VT_BSTR, 54)
    RUX_GRID_FORWARDED_PROPERTY(CellNote, BSTR, VT_BSTR, 318)
    RUX_GRID_FORWARDED_PROPERTY(TypeDateFormat, LONG, VT_I4, 151)
    RUX_GRID_FORWARDED_PROPERTY(Protect, VARIANT_BOOL, VT_BOOL, 97)
    RUX_GRID_FORWARDED_PROPERTY(ForeColor, OLE_COLOR, VT_I4, -513)
    RUX_GRID_FORWARDED_PROPERTY(ColID, BSTR, VT_BSTR, 339)
    RUX_GRID_FORWARDED_PROPERTY(TypeOwnerDrawStyle, LONG, VT_I4, 173)
    RUX_GRID_FORWARDED_PROPERTY(TypeNumberMin, DOUBLE, VT_R8, 360)
    RUX_GRID_FORWARDED_PROPERTY(TypeNumberMax, DOUBLE, VT_R8, 361)
    RUX_GRID_FORWARDED_PROPERTY(TypePictCenter, VARIANT_BOOL, VT_BOOL, 176)
    RUX_GRID_FORWARDED_PROPERTY(TypeSpin, VARIANT_BOOL, VT_BOOL, 180)
    RUX_GRID_FORWARDED_PROPERTY(TypeSpinInc, DOUBLE, VT_R8, 346)
    RUX_GRID_FORWARDED_PROPERTY(TypePercentDecPlaces, SHORT, VT_I2, 371)
    RUX_GRID_FORWARDED_PROPERTY(TypePercentMin, DOUBLE, VT_R8, 368)
    RUX_GRID_FORWARDED_PROPERTY(TypePercentMax, DOUBLE, VT_R8, 369)
    RUX_GRID_FORWARDED_PROPERTY(TypePictPicture, IDispatch*, VT_DISPATCH, 178)
    RUX_GRID_FORWARDED_PROPERTY(TypeCurrencySymbol, BSTR, VT_BSTR, 353)
    RUX_GRID_FORWARDED_PROPERTY(EditModeReplace, VARIANT_BOOL, VT_BOOL, 49)
    RUX_GRID_FORWARDED_PROPERTY(TypeComboBoxEditable, VARIANT_BOOL, VT_BOOL, 146)
    RUX_GRID_FORWARDED_PROPERTY(TypeComboBoxIndex, SHORT, VT_I2, 147)
    RUX_GRID_FORWARDED_PROPERTY(TypeComboBoxList, BSTR, VT_BSTR, 148)
    RUX_GRID_FORWARDED_PROPERTY(Lock, VARIANT_BOOL, VT_BOOL, 64)
    RUX_GRID_FORWARDED_PROPERTY(RowHeadersAutoText, LONG, VT_I4, 378)
    RUX_GRID_FORWARDED_PROPERTY(SelectBlockOptions, LONG, VT_I4, 116)
    RUX_GRID_FORWARDED_PROPERTY(GridColor, OLE_COLOR, VT_I4, 56)
    RUX_GRID_FORWARDED_PROPERTY(RowHidden, VARIANT_BOOL, VT_BOOL, 105)
    RUX_GRID_FORWARDED_PROPERTY(SelLength, LONG, VT_I4, 117)
    RUX_GRID_FORWARDED_PROPERTY(SelStart, LONG, VT_I4, 121)
    RUX_GRID_FORWARDED_PROPERTY(ColHidden, VARIANT_BOOL, VT_BOOL, 25)
    HRESULT get_MaxTextCellWidth(DOUBLE* width) override { return GetForwarded(70, VT_R8, width); }

    // IGrid: calls forwarded to the spreadsheet.
    HRESULT get_ColWidth(LONG col, DOUBLE* width) override;
    HRESULT put_ColWidth(LONG col, DOUBLE width) override;
    HRESULT get_RowHeight(LONG row, DOUBLE* height) override;
    HRESULT put_RowHeight(LONG row, DOUBLE height) override;
    HRESULT ClearRange(LONG col, LONG row, LONG col2, LONG row2, VARIANT_BOOL dataOnly) override;
    HRESULT SetText(LONG col, LONG row, VARIANT value) override;
    HRESULT SetFloat(LONG col, LONG row, DOUBLE value) override;
    HRESULT SetCellBorder(LONG col, LONG row, LONG col2, LONG row2, LONG index, OLE_COLOR color, LONG style) override;
    HRESULT AddCellSpan(LONG col, LONG row, LONG cols, LONG rows) override;
    HRESULT RemoveCellSpan(LONG col, LONG row) override;
    HRESULT TwipsToColWidth(LONG twips, FLOAT* width) override;
    HRESULT TwipsToRowHeight(LONG row, LONG twips, FLOAT* height) override;
    HRESULT CFSetResult(VARIANT result) override;
    HRESULT GetText(LONG col, LONG row, VARIANT* text) override;
    HRESULT ReCalcCell(LONG col, LONG row) override;
    HRESULT SetCustomName(BSTR name, BSTR value) override;
    HRESULT ReCalc() override;
    HRESULT GetColFromID(BSTR columnId, LONG* col) override;
    HRESULT SetActiveCell(LONG col, LONG row) override;
    HRESULT SetInteger(LONG col, LONG row, LONG value) override;
    HRESULT LoadResPicture(LONG module, BSTR name, BSTR type, PictureTypeConstants pictureType,
                           IDispatch** picture) override;
    HRESULT InsertRows(LONG row, LONG count) override;
    HRESULT DeleteRows(LONG row, LONG count) override;
    HRESULT GetCellFromScreenCoord(LONG* col, LONG* row, LONG x, LONG y) override;
    VARIANT_BOOL GetCellPos(LONG col, LONG row, LONG* x, LONG* y, LONG* width, LONG* height) override;
    HRESULT GetSelection(LONG index, VARIANT* col, VARIANT* row, VARIANT* col2, VARIANT* row2) override;

private:
    // Runs call with the sheet's page as the working sheet and puts the page
    // found before back. The call's failure wins over the restore's status.
    // The page found is kept on the stack, so members may nest from event sinks.
    template <class Call>
    HRESULT OnOwnPage(Call&& call);
    HRESULT CallOnOwnPage(DISPID id, std::vector<CComVariant> arguments, CComVariant* result = nullptr);
    // A method with a boolean answer: trueResult when it answers TRUE, the other of S_OK and S_FALSE otherwise.
    HRESULT CallMappingBool(DISPID id, std::vector<CComVariant> arguments, HRESULT trueResult);
    template <class T>
    HRESULT GetForwarded(DISPID id, VARTYPE vt, T* value);
    template <class T>
    HRESULT PutForwarded(DISPID id, VARTYPE vt, T value);
    HRESULT FireCell(DISPID event, LONG col, LONG row);
    // The active row when the sheet is the one shown, -1 otherwise.
    LONG ShownActiveRow();

    LONG id_ = -1;
    LONG sheetNumber_ = -1;
    LONG enterAction_ = 1;
    VARIANT_BOOL formatingBar_ = VARIANT_FALSE;
    VARIANT_BOOL editEnabled_ = VARIANT_FALSE;
    CComPtr<IDispatch> spreadsheet_;
    // The spreadsheet's one-call path to a sheet, when it offers one.
    CComPtr<ISpreadSheetPages> pages_;
    ISheetsOwner* owner_ = nullptr;
    CComPtr<rux::model::RuxAttributes> attributes_;
    RuxGanttChartView view_ = gcAddedView;
    ConnectionPoint& events_;
    // Set while the sheet's clients hear that the active cell is being left.
    bool leavingCell_ = false;
};

} // namespace rux::sheets

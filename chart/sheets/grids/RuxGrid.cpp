/*
 * Carries IGrid calls to the hosted spreadsheet by dispatch id, making sure each lands on this
 * sheet's page. Most members pack their arguments into variants and go through OnOwnPage, which
 * either addresses the page directly or switches the working sheet and back. Properties share
 * GetForwarded and PutForwarded, with VariantOf and TakeValue converting at the two ends. A few
 * members use only the grid's own fields or its owner. The spreadsheet and the sheet number must
 * be set before forwarded calls can work, and members that need the owner check it for null.
 */
#include "chart/sheets/grids/RuxGrid.h"

#include "chart/model/core/OutParameters.h"
#include "chart/sheets/grids/ISheetsOwner.h"
#include "platform/dispatch/DispatchCall.h"

#include <type_traits>

using rux::model::RuxAttributes;
using rux::model::WriteOut;

namespace rux::sheets {

namespace {

// A VARIANT of type vt holding value.
template <class T>
CComVariant VariantOf(VARTYPE vt, T value)
{
    // The string is copied by its stored length, so embedded nulls survive and the variant frees
    // only its own copy. A null string stays a null VT_BSTR.
    if constexpr (std::is_same_v<T, BSTR>) {
        CComVariant text;
        text.vt = VT_BSTR;
        text.bstrVal = value != nullptr ? SysAllocStringLen(value, SysStringLen(value)) : nullptr;
        return text;
    } else if constexpr (std::is_same_v<T, IDispatch*>) {
        return CComVariant(value);
    } else {
        CComVariant result;
        result.vt = vt;
        // VARIANT_BOOL and SHORT are one C++ type, so vt, not T, decides between boolVal and iVal.
        switch (vt) {
        case VT_BOOL: result.boolVal = static_cast<VARIANT_BOOL>(value); break;
        case VT_I2: result.iVal = static_cast<SHORT>(value); break;
        case VT_R4: result.fltVal = static_cast<FLOAT>(value); break;
        case VT_R8: result.dblVal = static_cast<DOUBLE>(value); break;
        default:
            // Enumerations and colours arrive here and travel as VT_I4, whatever vt was passed.
            result.vt = VT_I4;
            result.lVal = static_cast<LONG>(value);
            break;
        }
        return result;
    }
}

// Moves the converted answer into the caller's variable.
template <class T>
void TakeValue(CComVariant& converted, T* value)
{
    if constexpr (std::is_same_v<T, BSTR>) {
        *value = converted.bstrVal;
        // The caller now owns the string; marking the variant empty keeps its destructor from
        // freeing it.
        converted.vt = VT_EMPTY;
    } else if constexpr (std::is_same_v<T, IDispatch*>) {
        *value = converted.pdispVal;
        // The variant releases its own reference when it is destroyed, so the caller needs one of
        // its own.
        if (*value != nullptr)
            (*value)->AddRef();
    } else {
        switch (converted.vt) {
        case VT_BOOL: *value = static_cast<T>(converted.boolVal); break;
        case VT_I2: *value = static_cast<T>(converted.iVal); break;
        case VT_R4: *value = static_cast<T>(converted.fltVal); break;
        case VT_R8: *value = static_cast<T>(converted.dblVal); break;
        default: *value = static_cast<T>(converted.lVal); break;
        }
    }
}

} // namespace

// events_ is a reference and has to be bound here, to the connection point that the container base
// adds for _IGridEvents.
RuxGrid::RuxGrid() : attributes_(RuxAttributes::Create()), events_(AddConnectionPoint(_IGridEvents::iid)) {}

RuxGrid::~RuxGrid() = default;

void RuxGrid::SetSpreadsheet(IDispatch* spreadsheet)
{
    spreadsheet_ = spreadsheet;
    // Dropped first, so that passing null does not leave calls going to the previous spreadsheet.
    // If the new one lacks the interface, pages_ stays null and OnOwnPage falls back to switching
    // pages.
    pages_.Release();
    if (spreadsheet != nullptr)
        spreadsheet->QueryInterface(ISpreadSheetPages::iid, reinterpret_cast<void**>(&pages_));
}

template <class Call>
HRESULT RuxGrid::OnOwnPage(Call&& call)
{
    // With the page interface the page number goes along with the calls, so no working sheet is
    // saved or restored here.
    if (pages_)
        return call(SpreadCalls(spreadsheet_, pages_, sheetNumber_));
    SpreadCalls calls(spreadsheet_);
    CComVariant found;
    HRESULT hr = calls.Get(405, &found);
    if (FAILED(hr))
        return hr;
    // For sheet 4 with page 2 selected, saved is 2: page 4 is selected, the call runs, and page 2
    // is selected again.
    const SHORT saved = static_cast<SHORT>(VariantAsLong(found, -1));
    hr = calls.SetWorkingSheet(sheetNumber_);
    if (FAILED(hr))
        return hr;
    const HRESULT callResult = call(calls);
    // Runs even when the call failed; otherwise the code that selected the earlier page would go
    // on writing to this one.
    const HRESULT restored = calls.SetWorkingSheet(saved);
    return FAILED(callResult) ? callResult : restored;
}

// The arguments are moved out inside the lambda, so OnOwnPage must run it no more than once.
HRESULT RuxGrid::CallOnOwnPage(DISPID id, std::vector<CComVariant> arguments, CComVariant* result)
{
    // Handed on, not copied: a by-reference argument only points into the caller's variable.
    return OnOwnPage([&](const SpreadCalls& calls) { return calls.Call(id, std::move(arguments), result); });
}

HRESULT RuxGrid::CallMappingBool(DISPID id, std::vector<CComVariant> arguments, HRESULT trueResult)
{
    CComVariant answer;
    HRESULT hr = CallOnOwnPage(id, std::move(arguments), &answer);
    if (FAILED(hr))
        return hr;
    const bool isTrue = VariantAsLong(answer, 0) != 0;
    // With trueResult S_OK, TRUE gives S_OK and FALSE gives S_FALSE; with S_FALSE the two swap.
    // Both are success codes, so SUCCEEDED cannot tell them apart and a caller has to compare with
    // S_OK.
    const HRESULT falseResult = trueResult == S_OK ? S_FALSE : S_OK;
    return isTrue ? trueResult : falseResult;
}

template <class T>
HRESULT RuxGrid::GetForwarded(DISPID id, VARTYPE vt, T* value)
{
    // Tested before the spreadsheet is touched, so a null pointer causes no page switch.
    if (value == nullptr)
        return E_POINTER;
    CComVariant answer;
    HRESULT hr = OnOwnPage([&](const SpreadCalls& calls) { return calls.Get(id, &answer); });
    if (FAILED(hr))
        return hr;
    CComVariant converted;
    // The spreadsheet may answer in another type than the property's: a VT_I2 of 7 becomes a VT_I4
    // of 7, and TakeValue then reads lVal. When the conversion fails, the caller's variable is
    // left as it was.
    HRESULT converting = converted.ChangeType(vt, &answer);
    if (FAILED(converting))
        return converting;
    TakeValue(converted, value);
    return hr;
}

template <class T>
HRESULT RuxGrid::PutForwarded(DISPID id, VARTYPE vt, T value)
{
    // Built once and kept alive until the put returns. A string is copied into it, so the caller
    // keeps ownership of the one passed in.
    CComVariant argument = VariantOf(vt, value);
    return OnOwnPage([&](const SpreadCalls& calls) { return calls.Put(id, argument); });
}

// --- the sheet's own members ---

HRESULT RuxGrid::get_ID(LONG* id)
{
    return WriteOut(id_, id);
}

HRESULT RuxGrid::get_Index(LONG* index)
{
    if (index == nullptr)
        return E_INVALIDARG;
    *index = sheetNumber_;
    return S_OK;
}

HRESULT RuxGrid::get_Active(VARIANT_BOOL* active)
{
    if (active == nullptr)
        return E_POINTER;
    // In the tasks view no grid counts as active, even if its page is the spreadsheet's current
    // one. A sheet without an owner answers the same way.
    if (owner_ == nullptr || owner_->ShownView() == gcTasksView) {
        *active = VARIANT_FALSE;
        return S_OK;
    }
    CComVariant shown;
    // Asks for the page shown, property 382, and not the working sheet, property 405, which
    // OnOwnPage changes for a moment.
    HRESULT hr = SpreadCalls(spreadsheet_).Get(382, &shown);
    if (FAILED(hr))
        return hr;
    *active = VariantAsLong(shown, -1) == sheetNumber_ ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT RuxGrid::put_Active(VARIANT_BOOL)
{
    // Any value shows the page: FALSE activates it as TRUE does.
    HRESULT hr = SpreadCalls(spreadsheet_).Put(382, CComVariant(static_cast<short>(sheetNumber_)));
    if (FAILED(hr))
        return hr;
    // The page is chosen first, so the right sheet is already in front when the owner shows the
    // grid. If choosing it fails, the view is not changed.
    return owner_ != nullptr ? owner_->ShowGrid() : E_UNEXPECTED;
}

HRESULT RuxGrid::get_DefaultFontName(BSTR* name)
{
    if (name == nullptr)
        return E_POINTER;
    if (owner_ == nullptr)
        return E_UNEXPECTED;
    LONG size = 0, back = 0, text = 0;
    VARIANT_BOOL bold = VARIANT_FALSE, italic = VARIANT_FALSE;
    // The owner fills in all the font's settings at once; only the name reaches the caller and the
    // locals take the rest.
    return owner_->SettingsFont(3, name, &size, &back, &text, &bold, &italic);
}

HRESULT RuxGrid::get_Attributes(IAttributes** attributes)
{
    return HandOutCounted<IAttributes>(attributes_, attributes);
}

HRESULT RuxGrid::get_EnableFormatingBar(VARIANT_BOOL* enable)
{
    return WriteOut(formatingBar_, enable);
}

HRESULT RuxGrid::put_EnableFormatingBar(VARIANT_BOOL enable)
{
    formatingBar_ = enable;
    return S_OK;
}

HRESULT RuxGrid::get_EnableEdit(VARIANT_BOOL* enable)
{
    return WriteOut(editEnabled_, enable);
}

HRESULT RuxGrid::put_EnableEdit(VARIANT_BOOL enable)
{
    editEnabled_ = enable;
    return S_OK;
}

HRESULT RuxGrid::get_GanttChartView(RuxGanttChartView* view)
{
    return WriteOut(view_, view);
}

HRESULT RuxGrid::put_GanttChartView(RuxGanttChartView view)
{
    view_ = view;
    return S_OK;
}

HRESULT RuxGrid::get_EnterActionMode(RuxEnterActionConstants* mode)
{
    if (mode == nullptr)
        return E_POINTER;
    // The answer comes from enterAction_ alone, 1 for right and any other value for down. Going
    // through OnOwnPage still lets a failed page switch be returned, and mode is then not written.
    return OnOwnPage([&](const SpreadCalls&) {
        *mode = enterAction_ == 1 ? MoveAlwaysRight : MoveAlwaysDown;
        return S_OK;
    });
}

HRESULT RuxGrid::ResetSheet()
{
    // The page number is itself the argument, so the working sheet need not be switched.
    return SpreadCalls(spreadsheet_).CallBool(513, {CComVariant(static_cast<short>(sheetNumber_))}) ? S_OK : S_FALSE;
}

// --- calls forwarded to the spreadsheet ---

HRESULT RuxGrid::get_ColWidth(LONG col, DOUBLE* width)
{
    if (width == nullptr)
        return E_POINTER;
    CComVariant answer;
    // The column is a parameter of the property, which GetForwarded has no place for, so the read
    // is written out here. The width is set only on success.
    HRESULT hr = OnOwnPage(
        [&](const SpreadCalls& calls) { return calls.Get(217, &answer, {CComVariant(static_cast<int>(col))}); });
    if (SUCCEEDED(hr))
        *width = VariantAsDouble(answer);
    return hr;
}

HRESULT RuxGrid::put_ColWidth(LONG col, DOUBLE width)
{
    return OnOwnPage([&](const SpreadCalls& calls) {
        return calls.Put(217, CComVariant(width), {CComVariant(static_cast<int>(col))});
    });
}

HRESULT RuxGrid::get_RowHeight(LONG row, DOUBLE* height)
{
    if (height == nullptr)
        return E_POINTER;
    CComVariant answer;
    HRESULT hr = OnOwnPage(
        [&](const SpreadCalls& calls) { return calls.Get(220, &answer, {CComVariant(static_cast<int>(row))}); });
    if (SUCCEEDED(hr))
        *height = VariantAsDouble(answer);
    return hr;
}

HRESULT RuxGrid::put_RowHeight(LONG row, DOUBLE height)
{
    return OnOwnPage([&](const SpreadCalls& calls) {
        return calls.Put(220, CComVariant(height), {CComVariant(static_cast<int>(row))});
    });
}

HRESULT RuxGrid::ClearRange(LONG col, LONG row, LONG col2, LONG row2, VARIANT_BOOL dataOnly)
{
    return CallOnOwnPage(464, {I4(col), I4(row), I4(col2), I4(row2), VariantOf(VT_BOOL, dataOnly)});
}

// The two cell writes a sheet's owner makes for every cell it fills pass their values on without copies.
HRESULT RuxGrid::SetText(LONG col, LONG row, VARIANT value)
{
    // A text, what the owner writes most, goes to its cell without dispatch arguments on the way.
    if (pages_ && value.vt == VT_BSTR) {
        EXCEPINFO exception{};
        return DispatchResult(
            pages_->SetTextOnSheet(static_cast<SHORT>(sheetNumber_), col, row, value.bstrVal, &exception), exception);
    }
    // Takes numbers, by-reference strings and other variants, and also plain strings when there is
    // no page interface.
    return OnOwnPage([&](const SpreadCalls& calls) { return calls.CallReading(269, {I4(col), I4(row), value}); });
}

HRESULT RuxGrid::SetFloat(LONG col, LONG row, DOUBLE value)
{
    CComVariant answer;
    HRESULT hr = OnOwnPage([&](const SpreadCalls& calls) {
        return calls.CallReading(297, {I4(col), I4(row), CComVariant(value)}, &answer);
    });
    if (FAILED(hr))
        return hr;
    // Same mapping as CallMappingBool with S_OK, written out because the call goes through
    // CallReading.
    return VariantAsLong(answer, 0) != 0 ? S_OK : S_FALSE;
}

HRESULT RuxGrid::SetCellBorder(LONG col, LONG row, LONG col2, LONG row2, LONG index, OLE_COLOR color, LONG style)
{
    return CallOnOwnPage(481,
                         {I4(col), I4(row), I4(col2), I4(row2), I4(index), I4(static_cast<LONG>(color)), I4(style)});
}

HRESULT RuxGrid::AddCellSpan(LONG col, LONG row, LONG cols, LONG rows)
{
    return CallMappingBool(490, {I4(col), I4(row), I4(cols), I4(rows)}, S_OK);
}

HRESULT RuxGrid::RemoveCellSpan(LONG col, LONG row)
{
    return CallOnOwnPage(492, {I4(col), I4(row)});
}

HRESULT RuxGrid::TwipsToColWidth(LONG twips, FLOAT* width)
{
    if (width == nullptr)
        return E_POINTER;
    // The spreadsheet writes the result straight into the caller's variable, which must therefore
    // stay valid until the call returns.
    return CallOnOwnPage(270, {I4(twips), ByRef(VT_R4, width)});
}

HRESULT RuxGrid::TwipsToRowHeight(LONG row, LONG twips, FLOAT* height)
{
    if (height == nullptr)
        return E_POINTER;
    return CallOnOwnPage(271, {I4(row), I4(twips), ByRef(VT_R4, height)});
}

HRESULT RuxGrid::CFSetResult(VARIANT result)
{
    return CallOnOwnPage(233, {CComVariant(result)});
}

HRESULT RuxGrid::GetText(LONG col, LONG row, VARIANT* text)
{
    if (text == nullptr)
        return E_POINTER;
    // The mapping is turned round here: a TRUE answer comes back as S_FALSE and a FALSE one as
    // S_OK. ReCalcCell and SetCustomName do the same, while AddCellSpan and SetInteger return S_OK
    // for TRUE.
    return CallMappingBool(252, {I4(col), I4(row), ByRef(VT_VARIANT, text)}, S_FALSE);
}

HRESULT RuxGrid::ReCalcCell(LONG col, LONG row)
{
    return CallMappingBool(314, {I4(col), I4(row)}, S_FALSE);
}

HRESULT RuxGrid::SetCustomName(BSTR name, BSTR value)
{
    // Both variants hold copies of the strings and free them when the call is over.
    return CallMappingBool(263, {VariantOf(VT_BSTR, name), VariantOf(VT_BSTR, value)}, S_FALSE);
}

HRESULT RuxGrid::ReCalc()
{
    return CallOnOwnPage(478, {});
}

HRESULT RuxGrid::GetColFromID(BSTR columnId, LONG* col)
{
    if (col == nullptr)
        return E_POINTER;
    CComVariant answer;
    HRESULT hr = CallOnOwnPage(493, {VariantOf(VT_BSTR, columnId)}, &answer);
    // An answer that cannot be read as a number gives -1; after a failed call col is not written.
    if (SUCCEEDED(hr))
        *col = VariantAsLong(answer, -1);
    return hr;
}

LONG RuxGrid::ShownActiveRow()
{
    VARIANT_BOOL active = VARIANT_FALSE;
    LONG row = -1;
    // A hidden sheet, a failed query and an unreadable row all give -1, which SetActiveCell takes
    // as nothing to compare with.
    if (FAILED(get_Active(&active)) || active != VARIANT_TRUE || FAILED(get_ActiveRow(&row)))
        return -1;
    return row;
}

HRESULT RuxGrid::SetActiveCell(LONG col, LONG row)
{
    // The spreadsheet moves its active cell without a word. A move to another
    // row of the sheet shown selects another task, so the control hears of it
    // as it hears of a user's move; a move made while the sheet is leaving a
    // cell is told by the collection once the cell is left.
    const LONG before = leavingCell_ || owner_ == nullptr ? -1 : ShownActiveRow();
    const HRESULT hr = CallOnOwnPage(480, {I4(col), I4(row)});
    // The row is read back instead of trusting the argument, so a move that did not take place
    // raises nothing. On the sheet shown, going from row 4 to row 7 fires the event once; going
    // from column 2 to column 5 within row 4 does not.
    if (SUCCEEDED(hr) && before >= 0 && owner_ != nullptr && ShownActiveRow() != before)
        owner_->FireControlEvent(kTaskSelectedEvent, {});
    return hr;
}

HRESULT RuxGrid::SetInteger(LONG col, LONG row, LONG value)
{
    return CallMappingBool(299, {I4(col), I4(row), I4(value)}, S_OK);
}

HRESULT RuxGrid::LoadResPicture(LONG module, BSTR name, BSTR type, PictureTypeConstants pictureType,
                                IDispatch** picture)
{
    // The output is cleared right after this test, so it is null whenever no picture is handed
    // out. The call can succeed and still leave it null, when the answer is not an object.
    if (picture == nullptr)
        return E_POINTER;
    *picture = nullptr;
    CComVariant answer;
    HRESULT hr =
        CallOnOwnPage(515, {I4(module), VariantOf(VT_BSTR, name), VariantOf(VT_BSTR, type), I4(pictureType)}, &answer);
    if (SUCCEEDED(hr) && answer.vt == VT_DISPATCH && answer.pdispVal != nullptr) {
        *picture = answer.pdispVal;
        (*picture)->AddRef();
    }
    return hr;
}

HRESULT RuxGrid::InsertRows(LONG row, LONG count)
{
    return CallOnOwnPage(476, {I4(row), I4(count)});
}

HRESULT RuxGrid::DeleteRows(LONG row, LONG count)
{
    return CallOnOwnPage(471, {I4(row), I4(count)});
}

HRESULT RuxGrid::GetCellFromScreenCoord(LONG* col, LONG* row, LONG x, LONG y)
{
    if (col == nullptr || row == nullptr)
        return E_POINTER;
    // Both cell numbers are written in place by the spreadsheet; x and y are input only.
    return CallOnOwnPage(238, {ByRef(VT_I4, col), ByRef(VT_I4, row), I4(x), I4(y)});
}

VARIANT_BOOL RuxGrid::GetCellPos(LONG col, LONG row, LONG* x, LONG* y, LONG* width, LONG* height)
{
    // The method returns a boolean and no status, so a null pointer, a failed call and a FALSE
    // answer look alike to the caller.
    if (x == nullptr || y == nullptr || width == nullptr || height == nullptr)
        return VARIANT_FALSE;
    CComVariant answer;
    HRESULT hr = CallOnOwnPage(
        239, {I4(col), I4(row), ByRef(VT_I4, x), ByRef(VT_I4, y), ByRef(VT_I4, width), ByRef(VT_I4, height)}, &answer);
    return SUCCEEDED(hr) && VariantAsLong(answer, 0) != 0 ? VARIANT_TRUE : VARIANT_FALSE;
}

HRESULT RuxGrid::GetSelection(LONG index, VARIANT* col, VARIANT* row, VARIANT* col2, VARIANT* row2)
{
    if (col == nullptr || row == nullptr || col2 == nullptr || row2 == nullptr)
        return E_POINTER;
    // The four bounds are passed as references to whole variants, so the spreadsheet chooses the
    // type it stores in them and the caller has to convert.
    return CallOnOwnPage(474, {I4(index), ByRef(VT_VARIANT, col), ByRef(VT_VARIANT, row), ByRef(VT_VARIANT, col2),
                               ByRef(VT_VARIANT, row2)});
}

double RuxGrid::GetCellDuration(DATE start, DATE end, ICalendar* calendar)
{
    double duration = 0.0;
    // A result of 0 can mean a missing calendar or a failed computation as well as a span without
    // working time.
    if (calendar == nullptr || FAILED(calendar->GetDurationFromStartEndDate(start, end, &duration)))
        return 0.0;
    return duration;
}

// The forwarded properties are declared in the header and used from other
// files: every value type they take is instantiated here.
#define RUX_GRID_FORWARDED_TYPE(T)                                               \
    template HRESULT RuxGrid::GetForwarded<T>(DISPID id, VARTYPE vt, T * value); \
    template HRESULT RuxGrid::PutForwarded<T>(DISPID id, VARTYPE vt, T value);
// VARIANT_BOOL properties are served by the SHORT line, being the same type; a line of their own
// would instantiate the templates twice. A property of a new value type needs a line here, or its
// users will not link.
RUX_GRID_FORWARDED_TYPE(BSTR)
RUX_GRID_FORWARDED_TYPE(CellTypeConstants)
RUX_GRID_FORWARDED_TYPE(DOUBLE)
RUX_GRID_FORWARDED_TYPE(FLOAT)
RUX_GRID_FORWARDED_TYPE(LONG)
RUX_GRID_FORWARDED_TYPE(OLE_COLOR)
RUX_GRID_FORWARDED_TYPE(SHORT)
RUX_GRID_FORWARDED_TYPE(IDispatch*)
#undef RUX_GRID_FORWARDED_TYPE

} // namespace rux::sheets

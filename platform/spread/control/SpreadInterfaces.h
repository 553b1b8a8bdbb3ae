#pragma once
// The identities of the spreadsheet control: its class, its dispatch interface
// and its event interface. The control has no type library: its members are
// listed in the dispatch table (automation/DispatchTable.cpp).

#include "platform/com/interfaces/Guid.h"
#include "platform/oleaut/variant/Dispatch.h"

struct ISpreadSheet : IDispatch {
    static constexpr IID iid = MakeGuid("71146830-020D-4D16-80FD-6ACE384B66DF");
};

// A member of ISpreadSheet called with another sheet as the working sheet, the
// working sheet put back afterwards: one call for what otherwise takes reading
// the working sheet (405), setting it, the member and setting it back. Sheet
// numbers count from 1; a number no sheet has fails as setting 405 to it does.
struct ISpreadSheetPages : IUnknown {
    static constexpr IID iid = MakeGuid("71146846-020D-4D16-80FD-6ACE384B66DF");
    virtual HRESULT InvokeOnSheet(SHORT sheet, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                  EXCEPINFO* exception) = 0;
    // SetText (269) of a text into one cell of the sheet, as InvokeOnSheet would make it, without packing
    // and checking dispatch arguments: the owner of a sheet writes many cells one by one.
    virtual HRESULT SetTextOnSheet(SHORT sheet, LONG col, LONG row, BSTR text, EXCEPINFO* exception) = 0;
    // The bytes SaveFile (260) writes, in a BSTR of that byte length, without the file: the owner of the
    // sheets keeps the workbook inside a file of its own. The sheets whose numbers are among the count
    // in withoutContent are written as frames, without their rows, cells and pictures: their owners fill
    // them afresh whenever they take them up. A number no sheet has is passed over.
    virtual HRESULT SaveWorkbookBytes(const SHORT* withoutContent, LONG count, BSTR* bytes, EXCEPINFO* exception) = 0;
};

struct ISpreadSheetEvents : IDispatch {
    static constexpr IID iid = MakeGuid("71146834-020D-4D16-80FD-6ACE384B66DF");
};

// The print preview of a sheet. Only its class id is fixed by its callers; the
// interface ids and ProgIDs are the control's own.
struct ISpreadPreview : IDispatch {
    static constexpr IID iid = MakeGuid("71146840-020D-4D16-80FD-6ACE384B66DF");
};

struct ISpreadPreviewEvents : IDispatch {
    static constexpr IID iid = MakeGuid("71146842-020D-4D16-80FD-6ACE384B66DF");
};

inline constexpr CLSID CLSID_SpreadPreview = MakeGuid("71146844-020D-4D16-80FD-6ACE384B66DF");
inline constexpr const wchar_t* SpreadPreviewProgId = L"RuxSpread.SheetPreview.1";
inline constexpr const wchar_t* SpreadPreviewVersionIndependentProgId = L"RuxSpread.SheetPreview";

inline constexpr CLSID CLSID_SpreadSheet = MakeGuid("71146838-020D-4D16-80FD-6ACE384B66DF");
inline constexpr const wchar_t* SpreadSheetProgId = L"FPUSpreadADO.fpSpread.5";
inline constexpr const wchar_t* SpreadSheetVersionIndependentProgId = L"FPUSpreadADO.fpSpread";

// Events of ISpreadSheetEvents, by dispatch id.
namespace SpreadEvent {
inline constexpr DISPID ButtonClicked = 3;
inline constexpr DISPID Change = 4;
inline constexpr DISPID Click = 5;
inline constexpr DISPID CustomFunction = 7;
inline constexpr DISPID DblClick = 11;
inline constexpr DISPID DrawItem = 13;
inline constexpr DISPID EditMode = 15;
inline constexpr DISPID LeaveCell = 17;
inline constexpr DISPID RightClick = 22;
inline constexpr DISPID TextTipFetch = 32;
inline constexpr DISPID EditChange = 33;
inline constexpr DISPID SheetChanged = 122;
inline constexpr DISPID BeforeEditMode = 125;
inline constexpr DISPID ColumnMoved = 128;
inline constexpr DISPID KeyDown = -602;
inline constexpr DISPID MouseDown = -605;
inline constexpr DISPID MouseMove = -606;
inline constexpr DISPID MouseUp = -607;
} // namespace SpreadEvent

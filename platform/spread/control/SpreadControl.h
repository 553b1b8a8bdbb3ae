#pragma once
// The spreadsheet control as a COM object: IDispatch answered from the
// control's dispatch table over its workbook, and its events raised through a
// connection point. Everything here works without a window; the widget is a
// view over this object. Its events are raised in SpreadControlEvents.cpp; its
// construction, window and dispatch entry are the module's SpreadControlWiring.cpp.

#include "platform/spread/control/SpreadInteraction.h"
#include "platform/spread/control/SpreadInterfaces.h"
#include "platform/spread/control/SpreadState.h"
#include "platform/spread/files/ExcelImportSession.h"
#include "platform/spread/workbook/Workbook.h"

#include "platform/base/WinGeometry.h"
#include "platform/base/WinHandles.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/com/objects/ComObject.h"
#include "platform/host/IHostedControl.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace rux::spread {

class SpreadCall;
class SpreadView;

class SpreadControl : public ComObject<ISpreadSheet, ConnectionPointContainerImpl, IHostedControl, ISpreadSheetPages>,
                      public CustomFunctionHandler {
public:
    SpreadControl();
    ~SpreadControl() override;

    // IDispatch
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT nameCount, LCID lcid, DISPID* dispIds) override;
    HRESULT Invoke(DISPID dispId, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;
    // ISpreadSheetPages
    HRESULT InvokeOnSheet(SHORT sheet, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                          EXCEPINFO* exception) override;
    HRESULT SetTextOnSheet(SHORT sheet, LONG col, LONG row, BSTR text, EXCEPINFO* exception) override;
    HRESULT SaveWorkbookBytes(const SHORT* withoutContent, LONG count, BSTR* bytes, EXCEPINFO* exception) override;

    // CustomFunctionHandler: raises CustomFunction and takes the result its sinks set.
    CellValue CallCustomFunction(const std::wstring& name, const std::vector<CellValue>& arguments, int sheet,
                                 std::int32_t col, std::int32_t row) override;

    Workbook& Book() { return workbook_; }
    SpreadState& State() { return state_; }
    // What a person does on the control; the widget drives it.
    SpreadInteraction& Interaction() { return interaction_; }
    Sheet& WorkingSheet() { return workbook_.SheetAt(state_.workingSheet); }
    ConnectionPoint& Events() { return events_; }
    // Raises an event; arguments first to last (they travel last first).
    HRESULT Fire(DISPID event, std::vector<CComVariant> arguments);

    // The custom function being answered: its arguments and the result set for it.
    struct PendingCall {
        std::vector<CellValue> arguments;
        std::optional<CComVariant> result;
    };
    PendingCall* CurrentCall() { return calls_.empty() ? nullptr : &calls_.back(); }

    // The bytes of a workbook this control cannot read, kept to be saved back
    // unchanged while the workbook was not edited since.
    struct ForeignWorkbook {
        std::vector<std::uint8_t> bytes;
        std::uint64_t revision = 0;
    };
    std::optional<ForeignWorkbook>& Foreign() { return foreign_; }

    std::map<std::int16_t, std::unique_ptr<ExcelImportSession>>& ExcelSessions() { return excelSessions_; }

    // The sheet window, made as a child of parent over rect (or moved there); null when it cannot be made.
    HWND ShowIn(HWND parent, const RECT& rect);
    // IHostedControl: the sheet window in a host window.
    HRESULT CreateControlWindow(HWND parent, const RECT& rect, HWND* window) override;
    // Ends an open edit as Enter does and brings the window in step: false while the edit is still open.
    bool EndOpenEdit();
    // The sheet window's view, null until ShowIn made it.
    SpreadView* View() const { return view_.get(); }
    // Where printing goes: a PDF file of that path, or the default printer while empty.
    std::wstring& PrintFile() { return printFile_; }
    // The printer printing goes to while no print file is set; the default printer while empty.
    std::wstring& PrinterName() { return printerName_; }

private:
    Workbook workbook_;
    SpreadState state_;
    ConnectionPoint& events_;
    SpreadInteraction interaction_{*this};
    std::vector<PendingCall> calls_;
    std::optional<ForeignWorkbook> foreign_;
    std::map<std::int16_t, std::unique_ptr<ExcelImportSession>> excelSessions_;
    std::unique_ptr<SpreadView> view_;
    std::wstring printFile_;
    std::wstring printerName_;
};

} // namespace rux::spread

// Dispatch members of printing: the print method and the sheet window that
// hosts create and find.

#include "platform/spread/view/OwnerDrawEvent.h"
#include "platform/spread/view/SheetPrinter.h"
#include "platform/spread/automation/SpreadHandlers.h"
#include "platform/spread/control/SpreadMemberSupport.h"
#include "platform/spread/view/SpreadView.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace rux::spread::members {

// Print 462 (flag): prints the working sheet on the default printer, or into
// the control's print file when one is set.
HRESULT PrintSheet(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    HRESULT hr = call.Check(0, 1);
    if (FAILED(hr))
        return hr;
    bool toFile = !control.PrintFile().empty();
    if (!toFile && QPrinterInfo::defaultPrinter().isNull())
        return SpreadError(E_FAIL, L"No printer is installed");
    QPrinter printer(QPrinter::HighResolution);
    if (toFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdWString(control.PrintFile()));
    }
    printer.setDocName(QString::fromStdWString(control.WorkingSheet().Name()));
    std::wstring error;
    SheetPrinter sheetPrinter(control.Book(), control.State().workingSheet);
    sheetPrinter.SetOwnerDraw([&control, sheet = control.State().workingSheet](HDC dc, std::int32_t col, std::int32_t row,
                                                                             const QRectF& rect) {
        FireDrawItem(control, sheet, dc, col, row, rect);
    });
    if (!sheetPrinter.Print(printer, &error))
        return SpreadError(E_FAIL, error);
    return S_OK;
}

// hWnd -515: the sheet window, 0 while the control has none.
HRESULT WindowHandle(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    HRESULT hr = call.Check(0, 0);
    if (SUCCEEDED(hr))
        call.ReturnLong(control.View() != nullptr ? HandleToLong(control.View()->Handle()) : 0);
    return hr;
}

// Our number 601 (parent window, left, top, width, height): makes the sheet
// window as a child of the parent, or moves it there when it exists; answers its handle.
HRESULT CreateSheetWindow(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    LONG values[5] = {};
    HRESULT hr = ReadLongs(call, 5, values);
    if (FAILED(hr))
        return hr;
    HWND parent = HandleFromLong<HWND>(values[0]);
    if (!IsWindow(parent))
        return SpreadError(E_INVALIDARG, L"The parent window does not exist");
    HWND window = control.ShowIn(parent, RECT{values[1], values[2], values[1] + values[3], values[2] + values[4]});
    if (window == nullptr)
        return SpreadError(E_FAIL, L"The sheet window cannot be made");
    call.ReturnLong(HandleToLong(window));
    return S_OK;
}

} // namespace rux::spread::members

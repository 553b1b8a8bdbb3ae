// Dispatch members of printing: the working sheet's print settings, its page
// count and the print method.

#include "platform/spread/automation/SpreadHandlers.h"
#include "platform/spread/control/SpreadMemberSupport.h"
#include "platform/spread/view/OwnerDrawEvent.h"
#include "platform/spread/view/PrintLayout.h"
#include "platform/spread/view/SheetPrinter.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace rux::spread::members {

// The member id picks one field of the working sheet's settings, and a single getter and setter
// serve it. An id that is not listed ends at shadows, so a table row added for this handler needs
// its own case.
HRESULT PrintFlag(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    PrintSettings& print = control.WorkingSheet().Print();
    bool* target = member.id == 79   ? &print.border
                   : member.id == 80 ? &print.colHeaders
                   : member.id == 81 ? &print.color
                   : member.id == 83 ? &print.grid
                   : member.id == 92 ? &print.rowHeaders
                                     : &print.shadows;
    return BoolProperty(
        call, [&] { return *target; },
        [&](bool value) {
            *target = value;
            // Only a put gets here; reading a flag leaves the workbook untouched.
            control.Book().Touch();
            return S_OK;
        });
}

HRESULT PrintText(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    PrintSettings& print = control.WorkingSheet().Print();
    // Id 84 means the header and any other id the footer; the text is stored as it comes.
    std::wstring& target = member.id == 84 ? print.header : print.footer;
    return TextProperty(
        call, [&] { return target; },
        [&](const std::wstring& text) {
            target = text;
            control.Book().Touch();
            return S_OK;
        });
}

HRESULT PrintNumber(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    PrintSettings& print = control.WorkingSheet().Print();
    std::int32_t* target = member.id == 86   ? &print.marginBottom
                           : member.id == 87 ? &print.marginLeft
                           : member.id == 88 ? &print.marginRight
                           : member.id == 89 ? &print.marginTop
                                             : &print.orientation;
    return LongProperty(
        call, [&] { return *target; },
        [&](LONG value) -> HRESULT {
            // One setter guards two ranges. Id 214 takes 1 or 2; the margins take 0 to 14400
            // twips, which is ten inches at 1440 to the inch. A margin of 14401 is refused before
            // the store, so the old value stays.
            if ((member.id == 214 && value != 1 && value != 2) || (member.id != 214 && (value < 0 || value > 14400)))
                return SpreadError(E_INVALIDARG, member.id == 214 ? L"The orientation is 1 (portrait) or 2 (landscape)"
                                                                  : L"Margins lie between 0 and 14400 twips");
            *target = value;
            control.Book().Touch();
            return S_OK;
        });
}

// Pages of the working sheet as it prints.
HRESULT PrintPageCount(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    HRESULT hr = call.Check(0, 0);
    // The layout is built afresh for each call, so the count follows the settings of that moment.
    if (SUCCEEDED(hr))
        call.ReturnLong(PrintLayout(control.WorkingSheet()).PageCount());
    return hr;
}

HRESULT PrintDestination(SpreadControl& control, SpreadCall& call, const SpreadMember& member)
{
    // Both strings belong to the control and not to a sheet, so a put does not touch the workbook.
    // A printer name is looked up only when PrintSheet runs.
    std::wstring& target = member.id == 602 ? control.PrintFile() : control.PrinterName();
    return TextProperty(
        call, [&] { return target; },
        [&](const std::wstring& text) {
            target = text;
            return S_OK;
        });
}

// Print 462 (flag): prints the working sheet into the control's print file
// when one is set, else on the named printer or the default one.
HRESULT PrintSheet(SpreadControl& control, SpreadCall& call, const SpreadMember&)
{
    HRESULT hr = call.Check(0, 1);
    if (FAILED(hr))
        return hr;
    // A print file skips both printer checks below, so a sheet can go to PDF on a machine without
    // printers.
    bool toFile = !control.PrintFile().empty();
    const QString printerName = QString::fromStdWString(control.PrinterName());
    // QPrinter ignores a name it does not know, so without this check the sheet would go to the
    // default printer.
    if (!toFile && !printerName.isEmpty() && QPrinterInfo::printerInfo(printerName).isNull())
        return SpreadError(E_FAIL, L"The printer " + control.PrinterName() + L" is not installed");
    if (!toFile && printerName.isEmpty() && QPrinterInfo::defaultPrinter().isNull())
        return SpreadError(E_FAIL, L"No printer is installed");
    QPrinter printer(QPrinter::HighResolution);
    if (!toFile && !printerName.isEmpty())
        printer.setPrinterName(printerName);
    if (toFile) {
        // Setting the format explicitly gives a PDF even when the file name does not end in .pdf.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdWString(control.PrintFile()));
    }
    printer.setDocName(QString::fromStdWString(control.WorkingSheet().Name()));
    std::wstring error;
    SheetPrinter sheetPrinter(control.Book(), control.State().workingSheet);
    // The sheet index is captured by value: a host that changes the working sheet while it handles
    // a draw event still gets the printed sheet's index in the next one.
    sheetPrinter.SetOwnerDraw([&control, sheet = control.State().workingSheet](HDC dc, std::int32_t col,
                                                                               std::int32_t row, const QRectF& rect) {
        FireDrawItem(control, sheet, dc, col, row, rect);
    });
    if (!sheetPrinter.Print(printer, &error))
        return SpreadError(E_FAIL, error);
    return S_OK;
}

} // namespace rux::spread::members

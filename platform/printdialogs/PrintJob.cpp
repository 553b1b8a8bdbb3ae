/*
 * Runs a PrintDocument through one job on a device context made for the printer, and counts the
 * pages that succeed. The context is deleted on every path once it exists.
 */
#include "platform/printdialogs/PrintJob.h"

#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"

#include <QPrinter>

#include <algorithm>

namespace rux::printing {

std::pair<int, int> PagesToPrint(const PrintSettings& settings, int pageCount)
{
    if (settings.range != PageRange::Pages)
        return {1, pageCount};
    // Of 5 pages, 4 to 9 gives {4, 5}, while 7 to 9 gives {7, 5}, for which the loop in
    // RunPrintJob never runs.
    return {std::max(1, settings.fromPage), std::min(settings.toPage, pageCount)};
}

PrintJobResult RunPrintJob(QPrinter& printer, PrintDocument& document, const PrintSettings& settings)
{
    PrintJobResult result;
    const HDC dc = CreatePrinterDeviceContext(&printer);
    if (!dc)
        return result;
    int pageCount = 0;
    if (document.BeginPrinting(dc, pageCount)) {
        result.pageCount = pageCount;
        const auto [first, last] = PagesToPrint(settings, pageCount);
        result.completed = true;
        for (int page = first; page <= last; ++page) {
            StartPage(dc);
            const bool printed = document.PrintPage(dc, page);
            // Ends the page even when drawing it failed, to match StartPage.
            EndPage(dc);
            if (!printed) {
                result.completed = false;
                break;
            }
            ++result.pagesPrinted;
        }
        // Runs after a failed page too, but not when BeginPrinting returned false.
        document.EndPrinting(dc);
    }
    DeleteDC(dc);
    return result;
}

} // namespace rux::printing

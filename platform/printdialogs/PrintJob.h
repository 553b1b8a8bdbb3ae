#pragma once
// The print cycle of a document: begin with the printer's device context and
// learn the page count, print each page of the range on a page of its own,
// end. A failing page stops the job; the pages printed so far stay printed.

#include "platform/base/WinHandles.h"
#include "platform/printdialogs/PrintDialogServices.h"

class QPrinter;

namespace rux::printing {

class PrintDocument {
public:
    virtual ~PrintDocument() = default;
    // Prepares printing on dc; false stops the job. pageCount is the number of pages there are.
    virtual bool BeginPrinting(HDC dc, int& pageCount) = 0;
    // Draws page (from 1) on dc; false stops the job.
    virtual bool PrintPage(HDC dc, int page) = 0;
    virtual void EndPrinting(HDC dc) = 0;
};

struct PrintJobResult {
    bool completed = false; // every page of the range printed
    int pagesPrinted = 0;
    int pageCount = 0;
};

// The pages of the range that exist, first and last; last < first when none.
std::pair<int, int> PagesToPrint(const PrintSettings& settings, int pageCount);

// Runs the cycle on the printer, which settings were applied to already.
PrintJobResult RunPrintJob(QPrinter& printer, PrintDocument& document, const PrintSettings& settings);

} // namespace rux::printing

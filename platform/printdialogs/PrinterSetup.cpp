/*
 * Carries print settings to a QPrinter and back, which is how the Qt dialog gets its first values
 * and returns the user's choice. Applying depends on order, as the page layout must stand before
 * the margins.
 */
#include "platform/printdialogs/PrinterSetup.h"

#include <QPrinter>

namespace rux::printing {

void ApplySettings(QPrinter& printer, const PrintSettings& settings)
{
    // Printing to a file wins over a printer name. With neither, the printer stays the one
    // QPrinter chose.
    if (settings.printToFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdWString(settings.fileName));
    } else if (!settings.printerName.empty()) {
        printer.setPrinterName(QString::fromStdWString(settings.printerName));
    }
    // The size comes first: the margins are kept within the page it gives. A size the printer cannot take
    // leaves its own.
    if (settings.pageSize && settings.pageSize->isValid())
        printer.setPageSize(*settings.pageSize);
    // Turning the page swaps its width and height, which limit the margins, so this too comes
    // before them.
    printer.setPageOrientation(settings.orientation);
    // Margins the page cannot take leave the printer's own.
    if (settings.margins)
        printer.setPageMargins(settings.margins->margins, settings.margins->unit);
    printer.setCopyCount(settings.copies);
    printer.setCollateCopies(settings.collate);
    switch (settings.range) {
    case PageRange::All: printer.setPrintRange(QPrinter::AllPages); break;
    case PageRange::Selection: printer.setPrintRange(QPrinter::Selection); break;
    case PageRange::Pages:
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(settings.fromPage, settings.toPage);
        break;
    }
}

PrintSettings SettingsOf(const QPrinter& printer)
{
    PrintSettings settings;
    settings.printToFile = printer.outputFormat() == QPrinter::PdfFormat;
    settings.fileName = printer.outputFileName().toStdWString();
    // A PDF writer is no printer, so the name stays empty.
    settings.printerName = settings.printToFile ? std::wstring() : printer.printerName().toStdWString();
    const QPageLayout layout = printer.pageLayout();
    settings.orientation = layout.orientation();
    // Size and margins are filled in even if the applied settings had none, so what comes back
    // holds the printer's actual values.
    settings.pageSize = layout.pageSize();
    // The unit travels with the numbers, so nothing is converted or rounded.
    settings.margins = PageMargins{layout.margins(), layout.units()};
    settings.copies = printer.copyCount();
    settings.collate = printer.collateCopies();
    switch (printer.printRange()) {
    case QPrinter::Selection: settings.range = PageRange::Selection; break;
    case QPrinter::PageRange:
        settings.range = PageRange::Pages;
        settings.fromPage = printer.fromPage();
        settings.toPage = printer.toPage();
        break;
    // QPrinter's current-page range has no counterpart in PageRange and is read as All too; the
    // page numbers then keep their default of 1.
    default: settings.range = PageRange::All; break;
    }
    return settings;
}

} // namespace rux::printing

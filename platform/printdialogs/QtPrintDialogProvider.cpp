#include "platform/printdialogs/QtPrintDialogProvider.h"

#include "platform/printdialogs/PrinterSetup.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace rux::printing {

PrintDialogAnswer QtPrintDialogProvider::ShowPrintDialog(const PrintDialogRequest& request)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return {};
    QPrinter printer(QPrinter::HighResolution);
    ApplySettings(printer, request.settings);
    QPrintDialog dialog(&printer, request.owner);
    dialog.setMinMax(request.minPage, request.maxPage);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintPageRange |
                                                       QAbstractPrintDialog::PrintCollateCopies |
                                                       QAbstractPrintDialog::PrintShowPageSize;
    if (request.allowSelection)
        options |= QAbstractPrintDialog::PrintSelection;
    if (request.allowPrintToFile)
        options |= QAbstractPrintDialog::PrintToFile;
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return {true, SettingsOf(printer)};
}

} // namespace rux::printing

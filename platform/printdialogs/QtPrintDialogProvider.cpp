#include "platform/printdialogs/QtPrintDialogProvider.h"

#include "platform/printdialogs/PrinterSetup.h"
#include "platform/printdialogs/TypedMarginBoxes.h"

#include <QApplication>
#include <QEvent>
#include <QPrintDialog>
#include <QPrinter>

namespace rux::printing {

namespace {

// The print dialog makes its page setup when the user asks for it: each window of the dialog that shows
// gets margin boxes that read what is typed whole.
class PageSetupWatcher : public QObject {
public:
    explicit PageSetupWatcher(QWidget& dialog) : dialog_(dialog) { qApp->installEventFilter(this); }
    ~PageSetupWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* window = qobject_cast<QWidget*>(watched);
            if (window && window->isWindow() && OwnedByDialog(*window))
                TakeOverMarginBoxes(*window);
        }
        return false;
    }

private:
    // The dialog's own windows are its children, though windows of their own.
    bool OwnedByDialog(const QWidget& window) const
    {
        for (const QWidget* owner = &window; owner; owner = owner->parentWidget())
            if (owner == &dialog_)
                return true;
        return false;
    }

    QWidget& dialog_;
};

} // namespace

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
    const PageSetupWatcher watcher(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return {true, SettingsOf(printer)};
}

} // namespace rux::printing

#include "platform/printdialogs/QtPrintDialogProvider.h"

#include "platform/printdialogs/PrinterSetup.h"
#include "platform/printdialogs/TypedMarginBoxes.h"

#include <QApplication>
#include <QEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>

namespace rux::printing {

namespace {

// Takes the page setup out of a window of the dialog: its tab when it has one, else the page setup itself.
void HidePageSetup(QWidget& window)
{
    for (QWidget* setup : window.findChildren<QWidget*>()) {
        if (!setup->inherits("QPageSetupWidget"))
            continue;
        bool hidden = false;
        for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
            for (int index = 0; index < tabs->count(); ++index)
                if (tabs->widget(index) && tabs->widget(index)->isAncestorOf(setup)) {
                    tabs->setTabVisible(index, false);
                    hidden = true;
                }
        if (!hidden)
            setup->hide();
        setup->setEnabled(false);
    }
}

// The print dialog makes its page setup when the user asks for it: each window of the dialog that shows
// gets margin boxes that read what is typed whole, or loses its page setup for a print that takes none.
class PageSetupWatcher : public QObject {
public:
    PageSetupWatcher(QWidget& dialog, bool offerPageSetup) : dialog_(dialog), offerPageSetup_(offerPageSetup)
    {
        qApp->installEventFilter(this);
    }
    ~PageSetupWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* window = qobject_cast<QWidget*>(watched);
            if (window && window->isWindow() && OwnedByDialog(*window)) {
                if (offerPageSetup_)
                    TakeOverMarginBoxes(*window);
                else
                    HidePageSetup(*window);
            }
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
    bool offerPageSetup_;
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
                                                       QAbstractPrintDialog::PrintCollateCopies;
    if (request.offerPageSetup)
        options |= QAbstractPrintDialog::PrintShowPageSize;
    if (request.allowSelection)
        options |= QAbstractPrintDialog::PrintSelection;
    if (request.allowPrintToFile)
        options |= QAbstractPrintDialog::PrintToFile;
    dialog.setOptions(options);
    const PageSetupWatcher watcher(dialog, request.offerPageSetup);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return {true, SettingsOf(printer)};
}

} // namespace rux::printing

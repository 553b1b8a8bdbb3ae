#pragma once
// The print preview: a document's pages drawn through the printer surface as
// they will print, with buttons to print, step through the pages, show one or
// two pages, zoom and close.

#include "platform/printdialogs/PageStepper.h"
#include "platform/printdialogs/PrintJob.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QPrintPreviewWidget;
class QPrinter;

namespace rux::printing {

class PrintPreviewWindow : public QDialog {
public:
    // The document must outlive the window; the settings give the page and orientation.
    PrintPreviewWindow(PrintDocument& document, const PrintSettings& settings, QWidget* parent = nullptr);
    ~PrintPreviewWindow() override;

    // Draws the pages again, as after a change of the document.
    void Refresh();
    const PageStepper& Pages() const { return stepper_; }
    void NextPage();
    void PreviousPage();
    void SetTwoPages(bool two);
    void ZoomIn();
    void ZoomOut();

    // The Print button: the window closes, then this runs (the program's print command).
    std::function<void()> onPrint;

    QAction* NextAction() const { return next_; }
    QAction* PreviousAction() const { return previous_; }
    QPrintPreviewWidget* Preview() const { return preview_; }

private:
    void Show();
    void Render(QPrinter* printer);

    PrintDocument& document_;
    PrintSettings settings_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* preview_ = nullptr;
    QAction* next_ = nullptr;
    QAction* previous_ = nullptr;
    QAction* pages_ = nullptr;
    PageStepper stepper_;
};

} // namespace rux::printing

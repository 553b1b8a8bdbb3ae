/*
 * Shows a document by printing it into a preview widget. Refresh makes the widget emit
 * paintRequested, Render answers by running the whole print job on the widget's printer, and the
 * resulting page count goes to the stepper. The stepper holds the position; Show carries it to the
 * widget and the buttons, so each change of the stepper is followed by Show.
 */
#include "platform/printdialogs/PrintPreviewWindow.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/printdialogs/PrinterSetup.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace rux::printing {

namespace {

QString Text(const wchar_t* key)
{
    return QString::fromStdWString(dialogs::TranslateText(key));
}

// Without a fallback, an icon the theme lacks stays empty and the button shows its text alone.
QIcon ThemeIcon(const char* name)
{
    return QIcon::fromTheme(QString::fromLatin1(name));
}

QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback, const QWidget* widget)
{
    return QIcon::fromTheme(QString::fromLatin1(name), widget->style()->standardIcon(fallback));
}

} // namespace

PrintPreviewWindow::PrintPreviewWindow(PrintDocument& document, const PrintSettings& settings, QWidget* parent)
    : QDialog(parent), document_(document), settings_(settings),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(Text(L"Print Preview"));
    PrintSettings previewSettings = settings;
    previewSettings.printToFile = false;
    ApplySettings(*printer_, previewSettings);
    // Set after ApplySettings, which may name a printer, so that the PDF format has the last word.
    printer_->setOutputFormat(QPrinter::PdfFormat); // a preview never reaches a printer

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* print = bar->addAction(ThemeIcon("document-print"), Text(L"Print..."));
    previous_ = bar->addAction(ThemeIcon("go-previous", QStyle::SP_ArrowLeft, this), Text(L"Prev Page"));
    next_ = bar->addAction(ThemeIcon("go-next", QStyle::SP_ArrowRight, this), Text(L"Next Page"));
    pages_ = bar->addAction(Text(L"Two Page"));
    QAction* zoomIn = bar->addAction(ThemeIcon("zoom-in"), Text(L"Zoom In"));
    QAction* zoomOut = bar->addAction(ThemeIcon("zoom-out"), Text(L"Zoom Out"));
    QAction* close = bar->addAction(Text(L"Close"));

    preview_ = new QPrintPreviewWidget(printer_.get(), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(preview_);

    // Connected before the Refresh at the end of the constructor, or the first drawing would find
    // nobody to answer it.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) { Render(printer); });
    connect(next_, &QAction::triggered, this, [this] { NextPage(); });
    connect(previous_, &QAction::triggered, this, [this] { PreviousPage(); });
    // One button switches both ways; its label names the mode a click leads to.
    connect(pages_, &QAction::triggered, this, [this] { SetTwoPages(stepper_.PagesShown() == 1); });
    connect(zoomIn, &QAction::triggered, this, [this] { ZoomIn(); });
    connect(zoomOut, &QAction::triggered, this, [this] { ZoomOut(); });
    connect(close, &QAction::triggered, this, [this] { reject(); });
    connect(print, &QAction::triggered, this, [this] {
        accept();
        // Without a handler the button just closes the window.
        if (onPrint)
            onPrint();
    });
    resize(800, 900);
    Refresh();
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

void PrintPreviewWindow::Render(QPrinter* printer)
{
    PrintSettings all = settings_;
    // The preview shows the whole document, whatever range was chosen for printing.
    all.range = PageRange::All;
    RunPrintJob(*printer, document_, all);
}

void PrintPreviewWindow::Refresh()
{
    preview_->updatePreview();
    // The count is known only after updatePreview has had the pages drawn.
    stepper_.SetPageCount(preview_->pageCount());
    Show();
}

void PrintPreviewWindow::Show()
{
    // With no pages the stepper stands at 0, which is no page for the widget, as its pages count
    // from 1.
    if (stepper_.Current() > 0)
        preview_->setCurrentPage(stepper_.Current());
    // With 5 pages shown two at a time, Next ends at page 4, since 4 + 2 - 1 is already 5.
    next_->setEnabled(stepper_.CanNext());
    previous_->setEnabled(stepper_.CanPrevious());
    pages_->setText(Text(stepper_.PagesShown() == 1 ? L"Two Page" : L"One Page"));
}

void PrintPreviewWindow::NextPage()
{
    stepper_.Next();
    Show();
}

void PrintPreviewWindow::PreviousPage()
{
    stepper_.Previous();
    Show();
}

void PrintPreviewWindow::SetTwoPages(bool two)
{
    stepper_.SetPagesShown(two ? 2 : 1);
    stepper_.GoTo(stepper_.Current());
    if (two)
        preview_->setFacingPagesViewMode();
    else
        preview_->setSinglePageViewMode();
    Show();
}

void PrintPreviewWindow::ZoomIn()
{
    preview_->zoomIn();
}

void PrintPreviewWindow::ZoomOut()
{
    preview_->zoomOut();
}

} // namespace rux::printing

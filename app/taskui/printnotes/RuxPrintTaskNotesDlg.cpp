/*
 * Shows the task notes in a maximized preview with a tool bar, and prints them. Opening the dialog
 * builds the text document, then the pages over it, then the view over the pages; each step uses
 * the one before, so the order matters. Tool bar actions come back as command ids that turn pages,
 * print or close. Printing lays the same document out again for the printer and ends the dialog.
 */
#include "app/taskui/printnotes/RuxPrintTaskNotesDlg.h"

#include "app/taskui/printnotes/NotesPreviewView.h"

#include "common/text/WideFormat.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/printdialogs/PrintDialogServices.h"
#include "platform/printdialogs/PrinterSetup.h"
#include "platform/win/services/DialogServices.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QToolBar>

namespace rux::printnotes {

namespace {

constexpr int kToolBarHeight = 25;

dialogs::DialogTemplate PreviewTemplate()
{
    dialogs::DialogTemplate dialog;
    dialog.id = RuxPrintTaskNotesDlg::kTemplateId;
    dialog.caption = L"diPrintTaskNotes";
    dialog.width = 203;
    dialog.height = 160;
    return dialog;
}

QString Tr(const wchar_t* key)
{
    return QString::fromStdWString(dialogs::TranslateText(key));
}

// The paper the preview lays the notes out on until a printer is chosen.
QPageLayout DefaultLayout()
{
    return QPrinter(QPrinter::ScreenResolution).pageLayout();
}

// A range other than pages or selection counts as all pages.
PrintChoice ChoiceOf(printing::PageRange range)
{
    switch (range) {
    case printing::PageRange::Pages: return PrintChoice::PageRange;
    case printing::PageRange::Selection: return PrintChoice::Selection;
    default: return PrintChoice::AllPages;
    }
}

// Why a print could not start: a PDF file that cannot be made, with the file
// system's reason, or a printer that takes no job.
std::wstring PrintFailureText(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString name = printer.outputFileName();
        QFile probe(name);
        // Opening for append tries the path without truncating a file that is already there; a
        // file the probe itself created is removed again. If the probe succeeds, the cause stays
        // "?".
        const bool existed = probe.exists();
        QString cause = QStringLiteral("?");
        if (!probe.open(QIODevice::Append))
            cause = probe.errorString();
        else if (!existed)
            probe.remove();
        return common::FillMessage(dialogs::TranslateText(L"sPrintNotesFileFailed"), name.toStdWString(),
                                   cause.toStdWString());
    }
    return common::FillMessage(dialogs::TranslateText(L"sPrintNotesPrinterFailed"),
                               printer.printerName().toStdWString());
}

} // namespace

RuxPrintTaskNotesDlg::RuxPrintTaskNotesDlg(NoteReaders readers)
    : Dialog(PreviewTemplate()), readers_(std::move(readers))
{
}

RuxPrintTaskNotesDlg::~RuxPrintTaskNotesDlg() = default;

// To be called before the dialog opens, as the notes are read from the application while it
// initializes.
void RuxPrintTaskNotesDlg::SetApplication(IApplication* application)
{
    application_ = application;
}

bool RuxPrintTaskNotesDlg::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    Window()->setSizeGripEnabled(true);
    BuildToolBar();
    TranslateDialog();
    BuildDocument();
    pages_ = std::make_unique<NotesPages>(document_->Text(), DefaultLayout());
    view_ = new NotesPreviewView(*pages_, Window());
    pages_->First();
    Window()->showMaximized();
    // Places the tool bar and the view now that both exist; a size call made before that skips
    // them.
    OnSize(Window()->width(), Window()->height());
    return result;
}

void RuxPrintTaskNotesDlg::BuildToolBar()
{
    toolBar_ = new QToolBar(Tr(L"sPrintPreviewBar"), Window());
    const auto add = [this](int id, const wchar_t* key) {
        QAction* action = toolBar_->addAction(Tr(key));
        action->setData(id);
        // The window is the connection's context, so the command is not run once the window is
        // gone.
        QObject::connect(action, &QAction::triggered, Window(), [this, id] { RunCommand(id); });
    };
    add(kPrevPage, L"sPrevPage");
    add(kNextPage, L"sNextPage");
    toolBar_->addSeparator();
    add(kFirstPage, L"sFirstPage");
    add(kLastPage, L"sLastPage");
    toolBar_->addSeparator();
    add(kPrint, L"sPrint");
    toolBar_->addSeparator();
    zoom_ = new QComboBox(toolBar_);
    // The order must match the percentages in ZoomPercent, because only the entry's index is
    // passed on: index 3, "100%", gives 100.
    zoom_->addItems({Tr(L"Fitted"), "200%", "150%", "100%", "75%", "50%", "25%"});
    zoom_->setCurrentIndex(0);
    // Sent only for a user's choice, so setting the index in code does not reach OnZoom.
    QObject::connect(zoom_, &QComboBox::activated, Window(), [this](int entry) { OnZoom(entry); });
    toolBar_->addWidget(zoom_);
    toolBar_->addSeparator();
    add(IDOK, L"sClose");
}

void RuxPrintTaskNotesDlg::BuildDocument()
{
    // Made even when there is no application or data, so that the pages have a document, if an
    // empty one, to lay out.
    document_ = std::make_unique<PrintNotesDocument>(readers_, fonts_);
    CComPtr<IDocumentData> data;
    if (application_ && SUCCEEDED(application_->get_DocumentData(&data)) && data)
        document_->Build(*data);
}

void RuxPrintTaskNotesDlg::OnSize(int width, int height)
{
    if (toolBar_)
        toolBar_->setGeometry(0, 0, width, kToolBarHeight);
    if (view_)
        view_->setGeometry(0, kToolBarHeight, width, std::max(0, height - kToolBarHeight));
}

void RuxPrintTaskNotesDlg::RunCommand(int id)
{
    if (!pages_)
        return;
    switch (id) {
    case kPrevPage: pages_->Previous(); break;
    case kNextPage: pages_->Next(); break;
    case kFirstPage: pages_->First(); break;
    case kLastPage: pages_->Last(); break;
    // Printing and closing end the dialog, so they skip the repaint below.
    case kPrint: OnPrint(); return;
    case IDOK: EndDialog(IDOK); return;
    default: return;
    }
    view_->update();
}

void RuxPrintTaskNotesDlg::OnZoom(int entry)
{
    if (view_)
        view_->SetZoom(ZoomPercent(entry));
}

void RuxPrintTaskNotesDlg::OnPrint()
{
    // The print dialog as the chart's print shows it: a printer or a PDF file.
    printing::PrintDialogRequest request;
    request.owner = Window();
    // Counted on the preview's layout; the printer's may differ, so PrintTo limits the run to its
    // own page count.
    request.maxPage = pages_->Count();
    request.allowSelection = true;
    const printing::PrintDialogAnswer answer = printing::ShowPrintDialog(request);
    if (answer.accepted) {
        QPrinter printer(QPrinter::HighResolution);
        printing::ApplySettings(printer, answer.settings);
        if (!PrintTo(printer, ChoiceOf(answer.settings.range), answer.settings.fromPage, answer.settings.toPage))
            MessageBoxW(nullptr, PrintFailureText(printer).c_str(), dialogs::TranslateText(L"diPrintTaskNotes").c_str(),
                        MB_OK | MB_ICONERROR);
    }
    // The preview closes whether or not anything was printed.
    EndDialog(0);
}

bool RuxPrintTaskNotesDlg::PrintTo(QPrinter& printer, PrintChoice choice, int fromPage, int toPage)
{
    // The current page is the one shown on the preview's paper; the notes are then laid out on the printer's.
    const int shown = pages_->Current();
    // This sets the printer's page size on the shared document, which also changes what the
    // preview's pages report; OnPrint closes the preview afterwards. With page 5 shown (counted
    // from 0) and only 4 pages on the printer's paper, a selection prints the last one, 3.
    NotesPages printed(document_->Text(), printer.pageLayout());
    const PageRun run = ChosenPages(choice, fromPage, toPage, shown, printed.Count());
    return printed.Print(printer, run);
}

} // namespace rux::printnotes

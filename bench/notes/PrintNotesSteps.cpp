// The printed task notes of an N-task project (a parent and nine subtasks per
// ten tasks, a rich note on every tenth task, a handwritten note on every
// hundredth): the document built and paged, one page turn drawn, and the
// whole document printed into a PDF page by page, with the peak memory.

#include "bench/notes/NotesSteps.h"
#include "bench/support/BenchModules.h"
#include "bench/support/BenchTiming.h"

#include "app/taskui/printnotes/LayerNoteReaders.h"
#include "app/taskui/printnotes/NotesPages.h"
#include "app/taskui/printnotes/PrintNotesDocument.h"
#include "chart/control/chartcontrol/RuxGanttChartControl.h"
#include "chart/control/module/ChartClasses.h"
#include "platform/host/ControlHost.h"
#include "platform/ink/isf/InkText.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <cmath>
#include <cstdio>
#include <memory>

using rux::control::RegisterChartClassesInProcess;
using rux::control::RuxGanttChartControl;
using rux::printnotes::LayerNoteReaders;
using rux::printnotes::NotesPages;
using rux::printnotes::PageRun;
using rux::printnotes::PrintNotesDocument;

namespace {

constexpr int kTurns = 20;
constexpr wchar_t kNote[] = L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Call the supplier about the "
                            L"{\\b second} delivery, the invoice and the {\\i spare} parts.\\par}";

// Three wavy strokes side by side: each spans 19 * 40 = 760 units and the next starts 900 further
// right, which leaves a gap of 140.
std::wstring HandwrittenNote()
{
    std::vector<rux::ink::InkStroke> strokes(3);
    for (std::size_t s = 0; s < strokes.size(); ++s)
        for (int p = 0; p < 20; ++p)
            strokes[s].points.push_back(POINT{LONG(s * 900 + p * 40), LONG(400 + 300 * std::sin(p / 3.0))});
    return rux::ink::EncodeInkText(strokes);
}

void BuildProject(ITaskTree& tree, long size)
{
    const CComBSTR note(kNote);
    const std::wstring ink = HandwrittenNote();
    // Holds the ID of the latest top-level task, which the nine tasks after it are added under.
    // With a size of 25, the tasks at index 0, 10 and 20 are top-level and the last group has only
    // four subtasks.
    LONG parent = 0;
    for (long index = 0; index < size; ++index) {
        CComPtr<ITask> task;
        tree.AddTask(index % 10 == 0 ? 0 : parent, -1, CComBSTR(L"A task of the project"), &task);
        if (index % 10 == 0) {
            task->get_ID(&parent);
            task->put_Notes(note);
        }
        // A multiple of 100 is also a multiple of 10, so a task with ink carries the rich note as
        // well.
        if (index % 100 == 0)
            task->SetAttribute(CComBSTR(L"TabletNoteData"), CComBSTR(ink.c_str()));
    }
}

// Used both for laying out the pages and for the printer, so the PDF has the paper and margins the
// pages were made for.
QPageLayout A4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

void Run(long size)
{
    CComPtr<RuxGanttChartControl> control = MakeComObject<RuxGanttChartControl>();
    HWND host = ControlHost::CreateHostWindow(nullptr, RECT{0, 0, 800, 600}, WS_POPUP, 0, 1);
    CheckResult(ControlHost::Attach(host, static_cast<IGanttChartControl*>(control)), "Attach");
    CComPtr<ITaskTree> tree;
    CheckResult(control->get_TaskTree(&tree), "TaskTree");
    // Redrawing stays off from here until the end of the run, so that adding tasks does not
    // repaint the control each time.
    control->SetRedrawTree(VARIANT_FALSE);
    BuildProject(*tree, size);

    // Both outlive the timed step because the later steps draw and print from them. The pages are
    // made from the document's text, and being declared second they are destroyed first.
    std::unique_ptr<PrintNotesDocument> document;
    std::unique_ptr<NotesPages> pages;
    // The document written and laid out on its pages, as the preview shows it first; the layout also alone.
    double layout = 0;
    TimeStep("print_notes_build", size, 1, [&] {
        document = std::make_unique<PrintNotesDocument>(LayerNoteReaders(), rux::printnotes::PrintNotesFonts{});
        CheckResult(document->Build(*tree, L"Project"), "Build");
        // This time is measured inside the build step, so print_notes_build already contains
        // print_notes_layout and the two must not be added up.
        layout = MillisecondsOf([&] {
            pages = std::make_unique<NotesPages>(document->Text(), A4());
            pages->Count();
        });
    });
    PrintStep("print_notes_layout", size, layout, 1);

    const QSizeF page = pages->PageSize();
    // The picture has the size of a page in whole pixels. One picture serves all the turns, and a
    // new QImage holds undefined pixels, so each turn fills it with white before painting.
    QImage picture(page.toSize(), QImage::Format_RGB32);
    const double turn = MedianMilliseconds(kTurns, [&](int) {
        pages->Next();
        picture.fill(Qt::white);
        QPainter painter(&picture);
        pages->PaintPage(painter, pages->Current());
    });
    PrintStep("print_notes_page", size, turn, 2);

    const QString file = QDir::temp().filePath(QStringLiteral("notes_bench_%1.pdf").arg(size));
    TimeStep("print_notes_pdf", size, 1, [&] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageLayout(A4());
        // Page numbers start at zero: a document of 12 pages prints as 0 to 11. A failed print is
        // only reported on stderr; the run goes on and its time is still printed.
        if (!pages->Print(printer, PageRun{0, pages->Count() - 1}))
            std::fprintf(stderr, "notes_bench: the PDF could not be written\n");
    });
    PrintStep("print_notes_pdf_peak_mb", size, PeakMegabytes(), 0);
    // The last value here is a page count, not milliseconds.
    std::printf("print_notes_pages %ld %d\n", size, pages->Count());
    QFile::remove(file);
    control->SetRedrawTree(VARIANT_TRUE);
}

// The set-up waits for the group's first run because this object is constructed before main, when
// no QApplication exists yet for applicationFilePath to rely on. It also means that a run limited
// to another group leaves the registry and the chart classes alone. The static flag keeps a second
// call from registering everything again.
const NotesStepGroup kPrintGroup("print", [](const std::vector<long>& sizes) {
    static bool ready = false;
    if (!ready) {
        ready = true;
        UseOwnRegistry("notes_bench");
        RegisterModuleBeside(QCoreApplication::applicationFilePath().toLocal8Bit().constData(), "libruxspread.so");
        CheckResult(RegisterChartClassesInProcess(), "RegisterChartClassesInProcess");
    }
    for (long size : sizes)
        Run(size);
});

} // namespace

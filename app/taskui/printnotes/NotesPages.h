#pragma once
// The pages of the printed notes: the document laid out on pages of the
// paper's size, the page shown in the preview (kept inside the document, so
// "previous" on the first page stays there), the preview's zoom steps, the
// pages a print run covers, and the painting of one page or a run of pages
// onto a printer or a PDF, one page at a time.

#include <QPageLayout>
#include <QSizeF>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace rux::printnotes {

// The zoom box's entries: 0 fitted, then 200, 150, 100, 75, 50 and 25 per cent.
inline constexpr int kZoomEntries = 7;
// The percentage of an entry; 0 for "fitted" and for an entry outside the list.
int ZoomPercent(int entry);

// What the user chose in the print dialog.
enum class PrintChoice { AllPages, PageRange, Selection };

struct PageRun {
    int first = 0; // from 0
    int last = 0;
};

// The pages to print: the range chosen (given from 1), the page shown for
// the selection, all pages otherwise; always inside the document.
PageRun ChosenPages(PrintChoice choice, int fromPage, int toPage, int currentPage, int pageCount);

class NotesPages {
public:
    // Lays the document out on pages of the layout's printable size.
    NotesPages(QTextDocument& document, const QPageLayout& layout);

    int Count() const;
    int Current() const { return current_; }
    // Shows that page, kept inside the document.
    void Show(int page);
    void First() { Show(0); }
    void Previous() { Show(current_ - 1); }
    void Next() { Show(current_ + 1); }
    void Last() { Show(Count() - 1); }

    // One page's size in the document's units (pixels at 96 dots per inch).
    QSizeF PageSize() const;
    // Paints the page at the painter's origin, in the document's units.
    void PaintPage(QPainter& painter, int page) const;
    // Prints the pages of the run onto the device (a printer or a PDF), one
    // page after the other; false when the device could not be painted on.
    bool Print(QPagedPaintDevice& device, PageRun run) const;

private:
    QTextDocument& document_;
    int current_ = 0;
};

} // namespace rux::printnotes

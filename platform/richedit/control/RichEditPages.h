#pragma once
// The control's pages: the paper the document is laid out on, the page shown,
// the zoom, and printing a range of pages to a printer or a PDF file. Pages are
// counted on a copy of the document laid out at the paper's size, so the
// editor's own layout is left alone.

#include <QPageLayout>
#include <QString>

class QTextDocument;
class QPrinter;

namespace rux::richedit {

class RichEditPages {
public:
    explicit RichEditPages(QTextDocument& document);

    int PageCount() const;
    int CurrentPage() const { return current_; }
    // Shows page, kept within the document's pages.
    void ShowPage(int page);
    // Percent, 0 for the whole page fitted into the window.
    int Zoom() const { return zoom_; }
    void SetZoom(int percent) { zoom_ = percent < 0 ? 0 : std::min(percent, 500); }

    // The printer the pages go to: a PDF file while printFile is not empty.
    bool SetPrinter(const QString& name);
    // Paper by its size number (0 for the custom size given in tenths of millimetres) and orientation
    // (1 portrait, 2 landscape).
    void SetPaper(int size, int width, int length, int orientation);
    const QPageLayout& Layout() const { return layout_; }
    const QString& PrinterName() const { return printer_; }

    // Prints pages first to last (from 0, kept within the document) copies times; false when nothing printed.
    bool Print(int first, int last, int copies, bool collate, const QString& printFile) const;

private:
    void Prepare(QPrinter& printer, const QString& printFile) const;

    QTextDocument& document_;
    QPageLayout layout_;
    QString printer_;
    int current_ = 0;
    int zoom_ = 100;
};

} // namespace rux::richedit

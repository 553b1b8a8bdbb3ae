/*
 * Counts and prints pages by laying out a clone of the document on a printer's printable area, so
 * counting and printing share one path and one stored page layout. The functions in the members
 * namespace read their arguments from the call, act on the control's pages, and tell the view to
 * repaint when the page or zoom changes. Page numbers start at 0 throughout.
 */
#include "platform/richedit/control/RichEditPages.h"

#include "platform/richedit/control/RichEditMembers.h"
#include "platform/richedit/control/RichEditView.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace rux::richedit {

namespace {

// Paper numbers of the printer settings the callers pass: the common sizes.
QPageSize PaperOfNumber(int number, int width, int length)
{
    switch (number) {
    case 1: return QPageSize(QPageSize::Letter);
    case 5: return QPageSize(QPageSize::Legal);
    case 8: return QPageSize(QPageSize::A3);
    case 9: return QPageSize(QPageSize::A4);
    case 11: return QPageSize(QPageSize::A5);
    default:
        // A custom size needs both sides: 2100 by 2970 tenths becomes 210 by 297 mm. If either is
        // missing, the paper is A4.
        if (width > 0 && length > 0)
            return QPageSize(QSizeF(width / 10.0, length / 10.0), QPageSize::Millimeter);
        return QPageSize(QPageSize::A4);
    }
}

// The document laid out on the printer's pages; the copy shares the pictures through its resources.
std::unique_ptr<QTextDocument> LaidOut(const QTextDocument& document, QPrinter& printer)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    // Fonts must be measured at the printer's resolution, since the page size set next is in the
    // printer's pixels.
    copy->documentLayout()->setPaintDevice(&printer);
    // The paint rectangle leaves out the margins, so the printer's page layout has to be set
    // before this call.
    copy->setPageSize(printer.pageLayout().paintRectPixels(printer.resolution()).size());
    return copy;
}

} // namespace

// Holds the document by reference, so the document must outlive this object.
RichEditPages::RichEditPages(QTextDocument& document)
    : document_(document),
      layout_(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter)
{
}

// A file name wins over the chosen printer; with neither, the printer stays the one QPrinter
// picked.
void RichEditPages::Prepare(QPrinter& printer, const QString& printFile) const
{
    if (!printFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
    } else if (!printer_.isEmpty()) {
        printer.setPrinterName(printer_);
    }
    printer.setPageLayout(layout_);
}

int RichEditPages::PageCount() const
{
    // Counting needs no output: a PDF printer at screen resolution lays out as the screen does.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(layout_);
    // At least one page, so the upper bound in ShowPage never drops below 0.
    return std::max(LaidOut(document_, printer)->pageCount(), 1);
}

void RichEditPages::ShowPage(int page)
{
    current_ = std::clamp(page, 0, PageCount() - 1);
}

bool RichEditPages::SetPrinter(const QString& name)
{
    // An unknown name leaves the former printer in place; an empty one goes back to the default
    // printer.
    if (!name.isEmpty() && QPrinterInfo::printerInfo(name).isNull())
        return false;
    printer_ = name;
    return true;
}

void RichEditPages::SetPaper(int size, int width, int length, int orientation)
{
    layout_.setPageSize(PaperOfNumber(size, width, length));
    layout_.setOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool RichEditPages::Print(int first, int last, int copies, bool collate, const QString& printFile) const
{
    QPrinter printer(QPrinter::HighResolution);
    Prepare(printer, printFile);
    if (printFile.isEmpty() && printer_.isEmpty() && QPrinterInfo::defaultPrinter().isNull())
        return false;
    printer.setCopyCount(std::clamp(copies, 1, 999));
    printer.setCollateCopies(collate);
    const std::unique_ptr<QTextDocument> copy = LaidOut(document_, printer);
    const int pages = std::max(copy->pageCount(), 1);
    first = std::clamp(first, 0, pages - 1);
    // Clamped from the adjusted first page, so a reversed range prints one page: of 5 pages, 3 to
    // 1 prints page 3.
    last = std::clamp(last, first, pages - 1);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QSizeF page = copy->pageSize();
    for (int index = first; index <= last; ++index) {
        // The painter starts on a fresh page, so a new one is asked for only between pages.
        if (index > first)
            printer.newPage();
        painter.save();
        // Brings the page to the top of the sheet: with a height of 1000, page 2 moves up by 2000.
        // The save and restore around it keep the shifts from adding up.
        painter.translate(0, -page.height() * index);
        // In document coordinates, because the painter is already shifted; it keeps neighbouring
        // pages off this sheet.
        const QRectF shown(0, page.height() * index, page.width(), page.height());
        painter.setClipRect(shown);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = shown;
        copy->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    return painter.end();
}

namespace members {

HRESULT PageInfo(RichEditControl& control, RichEditCall& call)
{
    call.Out(0, CComVariant(control.Pages().PageCount()));
    call.Out(1, CComVariant(control.Pages().CurrentPage()));
    call.Return(CComVariant(true));
    return S_OK;
}

HRESULT ShowPage(RichEditControl& control, RichEditCall& call)
{
    control.Pages().ShowPage(int(call.Long(0)));
    if (control.View() != nullptr)
        control.View()->PagesChanged();
    return S_OK;
}

HRESULT Repaginate(RichEditControl& control, RichEditCall&)
{
    // Passing the current page back clamps it to a fresh count, in case the document has become
    // shorter.
    control.Pages().ShowPage(control.Pages().CurrentPage());
    if (control.View() != nullptr)
        control.View()->PagesChanged();
    return S_OK;
}

// With a print file set, the name is neither looked up nor stored.
HRESULT SetPrinter(RichEditControl& control, RichEditCall& call)
{
    // A PDF file set by the caller stands for any printer.
    const bool ok = !control.PrintFile().empty() || control.Pages().SetPrinter(QString::fromStdWString(call.Text(0)));
    call.Return(CComVariant(ok));
    return S_OK;
}

HRESULT SetPaper(RichEditControl& control, RichEditCall& call)
{
    control.Pages().SetPaper(int(call.Long(0)), int(call.Long(1)), int(call.Long(2)), int(call.Long(3, 1)));
    call.Return(CComVariant(true));
    return S_OK;
}

HRESULT Print(RichEditControl& control, RichEditCall& call)
{
    const bool printed = control.Pages().Print(int(call.Long(1)), int(call.Long(2)), int(call.Long(3, 1)),
                                               call.Long(4) != 0, QString::fromStdWString(control.PrintFile()));
    call.Return(CComVariant(printed));
    // S_FALSE is a success code, so a caller testing only for failure must look at the returned
    // value.
    return printed ? S_OK : S_FALSE;
}

HRESULT Zoom(RichEditControl& control, RichEditCall& call)
{
    control.Pages().SetZoom(int(call.Long(1)));
    if (control.View() != nullptr)
        control.View()->PagesChanged();
    return S_OK;
}

HRESULT PrintToFile(RichEditControl& control, RichEditCall& call)
{
    // An empty text sends later printing back to the printer.
    control.PrintFile() = call.Text(0);
    return S_OK;
}

} // namespace members

} // namespace rux::richedit

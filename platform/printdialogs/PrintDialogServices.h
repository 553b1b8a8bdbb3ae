#pragma once
// The print dialog: which printer, which pages, how many copies, which way
// round, or a PDF file instead of a printer. The dialog goes through a
// provider: the Qt print dialog, or one a test puts in place.

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

namespace rux::printing {

enum class PageRange {
    All,
    Selection,
    Pages, // fromPage to toPage
};

// The page's margins in the unit they were set in.
struct PageMargins {
    QMarginsF margins;
    QPageLayout::Unit unit = QPageLayout::Millimeter;
};

struct PrintSettings {
    std::wstring printerName; // empty: the default printer
    PageRange range = PageRange::All;
    int fromPage = 1;
    int toPage = 1;
    int copies = 1;
    bool collate = true;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::optional<QPageSize> pageSize;  // none: the printer's own
    std::optional<PageMargins> margins; // none: the printer's own
    bool printToFile = false;           // print into a PDF file instead
    std::wstring fileName;              // the PDF file when printing to a file
};

struct PrintDialogRequest {
    QWidget* owner = nullptr;
    PrintSettings settings; // what the dialog shows first
    int minPage = 1;        // the pages there are
    int maxPage = 1;
    bool allowSelection = false;
    bool allowPrintToFile = true;
    // Whether the dialog offers the page size, orientation and margins: only for a print that takes them.
    bool offerPageSetup = true;
};

struct PrintDialogAnswer {
    bool accepted = false;
    PrintSettings settings;
};

class IPrintDialogProvider {
public:
    virtual ~IPrintDialogProvider() = default;
    virtual PrintDialogAnswer ShowPrintDialog(const PrintDialogRequest& request) = 0;
};

// Puts a provider in place for its lifetime and the previous one back after.
class ScopedPrintDialogProvider {
public:
    explicit ScopedPrintDialogProvider(IPrintDialogProvider& provider);
    ~ScopedPrintDialogProvider();
    ScopedPrintDialogProvider(const ScopedPrintDialogProvider&) = delete;
    ScopedPrintDialogProvider& operator=(const ScopedPrintDialogProvider&) = delete;

private:
    IPrintDialogProvider* previous_;
};

IPrintDialogProvider& PrintDialogProvider();

// Shows the print dialog through the provider in place. The answer's pages
// lie within minPage..maxPage, from before to, and it has at least one copy.
PrintDialogAnswer ShowPrintDialog(const PrintDialogRequest& request);

} // namespace rux::printing

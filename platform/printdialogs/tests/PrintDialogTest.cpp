// The print dialog through an injected provider, the settings it yields put
// on a printer, and the print cycle of a document into a PDF file.

#include "platform/gdi/objects/Gdi.h"
#include "platform/printdialogs/PrintDialogServices.h"
#include "platform/printdialogs/PrintJob.h"
#include "platform/printdialogs/PrinterSetup.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rux::printing;

namespace {

// Shows no dialog: it keeps a copy of each request and returns whatever answer the test has put
// in. An answer left untouched is one that was not accepted, which the test of a cancelled dialog
// relies on.
class ScriptedPrintDialog : public IPrintDialogProvider {
public:
    PrintDialogAnswer ShowPrintDialog(const PrintDialogRequest& request) override
    {
        requests.push_back(request);
        return answer;
    }
    PrintDialogAnswer answer;
    std::vector<PrintDialogRequest> requests;
};

TEST(PrintDialog, TheProvidersAnswerIsKeptWithinWhatCanBePrinted)
{
    struct Case {
        const char* name;
        PrintSettings chosen;
        bool allowSelection;
        bool allowFile;
        PrintSettings expected;
    };
    // Sets only the fields that the cases compare; the others keep their defaults.
    auto settings = [](PageRange range, int from, int to, int copies, bool file) {
        PrintSettings s;
        s.range = range;
        s.fromPage = from;
        s.toPage = to;
        s.copies = copies;
        s.printToFile = file;
        return s;
    };
    // The document has pages 1 to 5. A choice of 0 to 99 is cut to 1 to 5, and 4 to 2 becomes 4 to
    // 4, the end being raised to the start. No copies becomes one. A selection that was not
    // offered falls back to all pages, and a file that was not offered is dropped.
    const Case cases[] = {
        {"as chosen", settings(PageRange::Pages, 2, 4, 2, false), false, true,
         settings(PageRange::Pages, 2, 4, 2, false)},
        {"pages beyond the document", settings(PageRange::Pages, 0, 99, 1, false), false, true,
         settings(PageRange::Pages, 1, 5, 1, false)},
        {"to before from", settings(PageRange::Pages, 4, 2, 1, false), false, true,
         settings(PageRange::Pages, 4, 4, 1, false)},
        {"no copies", settings(PageRange::All, 1, 1, 0, false), false, true, settings(PageRange::All, 1, 1, 1, false)},
        {"selection not offered", settings(PageRange::Selection, 1, 1, 1, false), false, true,
         settings(PageRange::All, 1, 1, 1, false)},
        {"selection offered", settings(PageRange::Selection, 1, 1, 1, false), true, true,
         settings(PageRange::Selection, 1, 1, 1, false)},
        {"file not offered", settings(PageRange::All, 1, 1, 1, true), false, false,
         settings(PageRange::All, 1, 1, 1, false)},
    };
    for (const Case& c : cases) {
        ScriptedPrintDialog provider;
        // Installed for this round only, so ShowPrintDialog asks this provider. The provider is
        // declared first and therefore outlives the scope.
        ScopedPrintDialogProvider scope(provider);
        provider.answer = {true, c.chosen};
        PrintDialogRequest request;
        request.minPage = 1;
        request.maxPage = 5;
        request.allowSelection = c.allowSelection;
        request.allowPrintToFile = c.allowFile;
        // The free function, not the provider's method: it passes the request on and then corrects
        // the answer, and that correction is what the test is about.
        const PrintDialogAnswer answer = ShowPrintDialog(request);
        ASSERT_EQ(provider.requests.size(), 1u);
        EXPECT_EQ(provider.requests[0].maxPage, 5);
        EXPECT_TRUE(answer.accepted) << c.name;
        EXPECT_EQ(answer.settings.range, c.expected.range) << c.name;
        EXPECT_EQ(answer.settings.fromPage, c.expected.fromPage) << c.name;
        EXPECT_EQ(answer.settings.toPage, c.expected.toPage) << c.name;
        EXPECT_EQ(answer.settings.copies, c.expected.copies) << c.name;
        EXPECT_EQ(answer.settings.printToFile, c.expected.printToFile) << c.name;
    }
}

TEST(PrintDialog, ACancelledDialogAnswersNothing)
{
    ScriptedPrintDialog provider;
    ScopedPrintDialogProvider scope(provider);
    EXPECT_FALSE(ShowPrintDialog({}).accepted);
}

TEST(PrinterSetup, SettingsGoOnThePrinterAndComeBack)
{
    QTemporaryDir folder;
    PrintSettings settings;
    settings.range = PageRange::Pages;
    settings.fromPage = 2;
    settings.toPage = 3;
    settings.copies = 3;
    // Collation is set explicitly so that the flag is carried to the printer and back along with
    // the number of copies.
    settings.collate = false;
    settings.orientation = QPageLayout::Landscape;
    settings.printToFile = true;
    settings.fileName = (folder.path() + "/out.pdf").toStdWString();
    QPrinter printer;
    ApplySettings(printer, settings);
    // Printing to a file means writing PDF, not sending the job to a device.
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    const PrintSettings back = SettingsOf(printer);
    EXPECT_EQ(back.range, PageRange::Pages);
    EXPECT_EQ(back.fromPage, 2);
    EXPECT_EQ(back.toPage, 3);
    EXPECT_EQ(back.copies, 3);
    EXPECT_FALSE(back.collate);
    EXPECT_EQ(back.orientation, QPageLayout::Landscape);
    EXPECT_TRUE(back.printToFile);
    EXPECT_EQ(back.fileName, settings.fileName);
}

class PagedDocument : public PrintDocument {
public:
    int pages = 3;
    // Pages count from 1, so the default 0 matches no page and nothing fails.
    int failOn = 0;
    bool begins = true;
    std::vector<int> printed;
    bool ended = false;
    int deviceWidth = 0;

    bool BeginPrinting(HDC dc, int& pageCount) override
    {
        // Measured before the result is returned, so the width is known even in the case where
        // beginning fails.
        deviceWidth = GetDeviceCaps(dc, HORZRES);
        pageCount = pages;
        return begins;
    }
    bool PrintPage(HDC dc, int page) override
    {
        // Fails before the page is noted, so printed holds only the pages that were finished.
        if (page == failOn)
            return false;
        Rectangle(dc, 100, 100, 400, 300);
        printed.push_back(page);
        return true;
    }
    void EndPrinting(HDC) override { ended = true; }
};

// Counts page objects by their type entry. The character after "/Page" is part of each pattern
// because "/Type /Page" alone would also match "/Type /Pages", the node that groups them. A file
// that cannot be opened gives -1, which no count of pages can equal.
int PdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page>") +
               bytes.count("/Type /Page "));
}

TEST(PrintJob, PrintsThePagesOfTheRangeThatExistOnPagesOfTheirOwn)
{
    struct Case {
        const char* name;
        PageRange range;
        int from, to, failOn;
        bool begins;
        std::vector<int> printed;
        bool completed;
    };
    // The document has three pages. A range of 3 to 9 prints page 3 and still counts as completed.
    // A failure on page 2 leaves page 1 printed and the job not completed, and a failed beginning
    // prints nothing.
    const Case cases[] = {
        {"all", PageRange::All, 1, 1, 0, true, {1, 2, 3}, true},
        {"two of three", PageRange::Pages, 2, 3, 0, true, {2, 3}, true},
        {"range past the end", PageRange::Pages, 3, 9, 0, true, {3}, true},
        {"page fails", PageRange::All, 1, 1, 2, true, {1}, false},
        {"begin fails", PageRange::All, 1, 1, 0, false, {}, false},
    };
    for (const Case& c : cases) {
        // Declared before the printer, so the folder and the PDF in it are removed only after the
        // printer is gone.
        QTemporaryDir folder;
        const QString path = folder.path() + "/job.pdf";
        PrintSettings settings;
        settings.range = c.range;
        settings.fromPage = c.from;
        settings.toPage = c.to;
        settings.printToFile = true;
        settings.fileName = path.toStdWString();
        QPrinter printer(QPrinter::HighResolution);
        ApplySettings(printer, settings);
        PagedDocument document;
        document.failOn = c.failOn;
        document.begins = c.begins;
        const PrintJobResult result = RunPrintJob(printer, document, settings);
        EXPECT_EQ(document.printed, c.printed) << c.name;
        EXPECT_EQ(result.completed, c.completed) << c.name;
        // The page that failed is not counted: in that case the result says 1, not 2.
        EXPECT_EQ(result.pagesPrinted, int(c.printed.size())) << c.name;
        // EndPrinting is owed exactly when BeginPrinting succeeded. A job that stops at a failing
        // page must still end the document, while one that never began must not.
        EXPECT_EQ(document.ended, c.begins) << c.name;
        EXPECT_GT(document.deviceWidth, 1000) << c.name; // the printer's resolution, not the screen's
        if (c.completed) {
            // Read while the printer still exists, so RunPrintJob must have finished the file
            // before it returns. Jobs that stopped early are left out, as nothing is laid down
            // here about what their file holds.
            EXPECT_EQ(PdfPageCount(path), int(c.printed.size())) << c.name;
        }
    }
}

} // namespace

// Paging, zoom, the pages a print run covers, and the printed PDF's pages as
// an independent reader (pdfinfo) counts them.

#include "app/taskui/printnotes/NotesPages.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

namespace rux::printnotes {
namespace {

// The loop includes kZoomEntries itself, so the table needs kZoomEntries + 1 values; a new zoom
// entry must be added here too, or the loop reads past the end. The first and the last value are
// 0, and the real percentages fall from 200 to 25 between them.
TEST(NotesPagesTest, ZoomEntries)
{
    const int expected[] = {0, 200, 150, 100, 75, 50, 25, 0};
    for (int entry = 0; entry <= kZoomEntries; ++entry)
        EXPECT_EQ(ZoomPercent(entry), expected[entry]) << entry;
}

TEST(NotesPagesTest, ChosenPagesStayInsideTheDocument)
{
    // The from and to values count pages from 1, as a user types them; current, first and last
    // count from 0. With 5 pages, 2 to 3 becomes 1 to 2, and 4 to 9 is cut at the last page and
    // becomes 3 to 4. A selection with no current page (-1) falls back to page 0.
    const struct {
        PrintChoice choice;
        int from, to, current;
        int first, last;
    } cases[] = {
        {PrintChoice::AllPages, 0, 0, 2, 0, 4},   {PrintChoice::PageRange, 2, 3, 0, 1, 2},
        {PrintChoice::PageRange, 4, 9, 0, 3, 4},  {PrintChoice::Selection, 0, 0, 2, 2, 2},
        {PrintChoice::Selection, 0, 0, -1, 0, 0},
    };
    for (const auto& test : cases) {
        const PageRun run = ChosenPages(test.choice, test.from, test.to, test.current, 5);
        EXPECT_EQ(run.first, test.first) << test.from << "-" << test.to << " " << test.current;
        EXPECT_EQ(run.last, test.last) << test.from << "-" << test.to << " " << test.current;
    }
}

class PrintedPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QTextCursor cursor(&document);
        // 400 lines are enough to fill the three A4 pages that the tests below assert before they
        // rely on them.
        for (int line = 0; line < 400; ++line)
            cursor.insertText(QStringLiteral("%1. A task and its note\n").arg(line + 1));
    }
    QPageLayout A4() const
    {
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                           QPageLayout::Millimeter);
    }
    // The pages pdfinfo counts in the PDF that the run prints; -1 when it cannot tell.
    int PrintedPages(NotesPages& pages, PageRun run)
    {
        const QString file = folder.filePath("notes.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageLayout(A4());
        // The printer still exists when pdfinfo opens the file, so Print must have finished its
        // painting by the time it returns.
        EXPECT_TRUE(pages.Print(printer, run));
        QProcess info;
        info.start("pdfinfo", {file});
        // A pdfinfo that is not installed ends here as well, so the tests then fail on -1 instead
        // of passing unchecked.
        if (!info.waitForFinished() || info.exitCode() != 0)
            return -1;
        const auto match =
            QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(info.readAllStandardOutput()));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    QTextDocument document;
    QTemporaryDir folder;
};

TEST_F(PrintedPagesTest, PagingStaysInsideTheDocument)
{
    NotesPages pages(document, A4());
    const int last = pages.Count() - 1;
    // At least three pages are needed so that page 1, reached by one Next, is not already the last
    // page.
    ASSERT_GE(last, 2);
    pages.Previous();
    EXPECT_EQ(pages.Current(), 0);
    pages.Next();
    EXPECT_EQ(pages.Current(), 1);
    pages.Last();
    pages.Next();
    EXPECT_EQ(pages.Current(), last);
    pages.Show(-5);
    EXPECT_EQ(pages.Current(), 0);
}

TEST_F(PrintedPagesTest, ThePdfHasThePagesOfTheRun)
{
    NotesPages pages(document, A4());
    const int count = pages.Count();
    ASSERT_GE(count, 3);
    EXPECT_EQ(PrintedPages(pages, ChosenPages(PrintChoice::AllPages, 0, 0, 0, count)), count);
    // Pages 2 to 3 include both ends, so two pages come out.
    EXPECT_EQ(PrintedPages(pages, ChosenPages(PrintChoice::PageRange, 2, 3, 0, count)), 2);
    // The selection prints the page shown, one page.
    pages.Show(1);
    EXPECT_EQ(PrintedPages(pages, ChosenPages(PrintChoice::Selection, 0, 0, pages.Current(), count)), 1);
}

} // namespace
} // namespace rux::printnotes

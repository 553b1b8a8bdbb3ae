// The print preview: pages drawn through the printer surface, stepping one
// page on or back and never past the last, one or two pages shown.

#include "platform/gdi/objects/Gdi.h"
#include "platform/printdialogs/PageStepper.h"
#include "platform/printdialogs/PrintPreviewWindow.h"

#include <QAction>
#include <QPrintPreviewWidget>

#include <gtest/gtest.h>

using namespace rux::printing;

namespace {

// Each row runs on a fresh stepper, so no case depends on the one before it. The row's name is
// attached to each check, because the failing line alone would not tell which row broke.
TEST(PageStepper, StepsWithinThePagesThereAre)
{
    struct Case {
        const char* name;
        int count;
        int shown;
        const char* steps; // n next, p previous
        int current;
        bool canNext;
        bool canPrevious;
    };
    // The last page that can be current is count - shown + 1: for 3 pages with 2 shown that is 3 -
    // 2 + 1 = 2, so "nnn" stops at 2 with pages 2 and 3 in view. The result does not fall below 1
    // while there are pages, as the row with two shown of one checks. In "ppnp" both early steps
    // back are ignored, then the page goes to 2 and back to 1.
    const Case cases[] = {
        {"starts on the first", 3, 1, "", 1, true, false},
        {"to the last", 3, 1, "nn", 3, false, true},
        {"not past the last", 3, 1, "nnnnn", 3, false, true},
        {"not before the first", 3, 1, "ppnp", 1, true, false},
        {"one page", 1, 1, "n", 1, false, false},
        {"no pages", 0, 1, "np", 0, false, false},
        {"two shown stop a page earlier", 3, 2, "nnn", 2, false, true},
        {"two shown of one", 1, 2, "n", 1, false, false},
    };
    for (const Case& c : cases) {
        PageStepper stepper;
        stepper.SetPagesShown(c.shown);
        stepper.SetPageCount(c.count);
        for (const char* s = c.steps; *s; ++s)
            *s == 'n' ? stepper.Next() : stepper.Previous();
        EXPECT_EQ(stepper.Current(), c.current) << c.name;
        EXPECT_EQ(stepper.CanNext(), c.canNext) << c.name;
        EXPECT_EQ(stepper.CanPrevious(), c.canPrevious) << c.name;
    }
}

// A count of 0 makes the current page 0, and pages arriving after that must start at 1, not stay
// at 0 or return to an earlier position.
TEST(PageStepper, FewerPagesBringTheCurrentPageBack)
{
    PageStepper stepper;
    stepper.SetPageCount(5);
    stepper.GoTo(5);
    stepper.SetPageCount(2);
    EXPECT_EQ(stepper.Current(), 2);
    stepper.SetPageCount(0);
    EXPECT_EQ(stepper.Current(), 0);
    stepper.SetPageCount(4);
    EXPECT_EQ(stepper.Current(), 1);
}

// Records which pages the preview asks for. A test can change the page count between runs, since
// it is read anew in BeginPrinting.
class PagedDocument : public PrintDocument {
public:
    int pages = 3;
    std::vector<int> printed;
    bool BeginPrinting(HDC, int& pageCount) override
    {
        // Cleared at the start of a run, so the list holds the pages of the latest run only.
        printed.clear();
        pageCount = pages;
        return true;
    }
    bool PrintPage(HDC dc, int page) override
    {
        printed.push_back(page);
        return Rectangle(dc, 10, 10, 500, 500 + page) != 0;
    }
    void EndPrinting(HDC) override {}
};

TEST(PrintPreview, ShowsTheDocumentsPagesAndStopsAtTheLast)
{
    PagedDocument document;
    PrintSettings settings;
    settings.orientation = QPageLayout::Landscape;
    PrintPreviewWindow preview(document, settings);
    // Constructing the window is enough to draw the document: each page once, in order, before any
    // show or Refresh.
    EXPECT_EQ(document.printed, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(preview.Preview()->pageCount(), 3);
    EXPECT_EQ(preview.Pages().Current(), 1);
    EXPECT_FALSE(preview.PreviousAction()->isEnabled());
    // Two of the four steps reach page 3; the other two must leave it there.
    for (int i = 0; i < 4; ++i)
        preview.NextAction()->trigger();
    EXPECT_EQ(preview.Pages().Current(), 3);
    EXPECT_EQ(preview.Preview()->currentPage(), 3);
    EXPECT_FALSE(preview.NextAction()->isEnabled());
    EXPECT_TRUE(preview.PreviousAction()->isEnabled());
    EXPECT_EQ(preview.Preview()->orientation(), QPageLayout::Landscape);

    // The document shrinks: the preview comes back to its last page.
    document.pages = 2;
    // The current page was 3 and only 2 remain, so the stepper has to move back as well as the
    // page count.
    preview.Refresh();
    EXPECT_EQ(preview.Pages().Current(), 2);
    EXPECT_FALSE(preview.NextAction()->isEnabled());
}

TEST(PrintPreview, PrintClosesThePreviewAndRunsThePrintCommand)
{
    PagedDocument document;
    PrintPreviewWindow preview(document, {});
    bool printed = false;
    preview.onPrint = [&] { printed = true; };
    // Shown first, so that the final check proves the window was closed and not merely never
    // opened.
    preview.show();
    for (QAction* action : preview.findChildren<QAction*>())
        if (action->text() == "Print...")
            action->trigger();
    EXPECT_TRUE(printed);
    EXPECT_FALSE(preview.isVisible());
}

} // namespace

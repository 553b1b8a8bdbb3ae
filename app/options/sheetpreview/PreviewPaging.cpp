/*
 * Computes paging steps and zoom settings without touching a control; the preview dialog reads the
 * page numbers, calls in here and applies the results. The only state is the zoom choice shared by
 * the preview and its page setup.
 */
#include "app/options/sheetpreview/PreviewPaging.h"

#include <algorithm>

namespace rux::options {

namespace {

int sharedZoomChoice = kPageHeightChoice;

constexpr const wchar_t* kChoiceTexts[kZoomChoices] = {
    L"200%",       L"150%",        L"100%",       L"75%",       L"50%",         L"25%",        L"10%",
    L"Page Width", L"Page Height", L"Whole Page", L"Two Pages", L"Three Pages", L"Four Pages", L"Six Pages"};

// Same order as the first seven texts above, since both are indexed by the choice.
constexpr LONG kPercents[] = {200, 150, 100, 75, 50, 25, 10};

} // namespace

// Page 3 of 10 with 4 in view gives 7; as 7 is above 10 - 4, Next goes off. A page already past
// the count stays put and leaves Previous unchanged.
PageStep StepNext(LONG page, LONG pageCount, LONG pagesInView)
{
    PageStep step;
    step.page = page;
    if (page <= pageCount) {
        step.page = std::min(page + pagesInView, std::max<LONG>(pageCount, 1));
        step.nextUsable = true;
        step.previousUsable = true;
    }
    if (step.page > pageCount - pagesInView)
        step.nextUsable = false;
    return step;
}

// Page 3 with 4 in view gives max(-1, 1) = 1, which turns Previous off.
PageStep StepPrevious(LONG page, LONG pagesInView)
{
    PageStep step;
    step.page = page;
    if (page > 1) {
        step.page = std::max<LONG>(page - pagesInView, 1);
        step.nextUsable = true;
        step.previousUsable = true;
    }
    if (step.page == 1)
        step.previousUsable = false;
    return step;
}

std::optional<PreviewZoom> ZoomOfChoice(int choice)
{
    if (choice >= 0 && choice <= 6)
        return PreviewZoom{2, kPercents[choice], {}, {}};
    switch (choice) {
    case 7: return PreviewZoom{3, {}, {}, {}};
    case 8: return PreviewZoom{4, {}, {}, {}};
    case 9: return PreviewZoom{0, {}, {}, {}};
    case 10: return PreviewZoom{5, {}, 2, 1};
    case 11: return PreviewZoom{5, {}, 3, 1};
    case 12: return PreviewZoom{5, {}, 2, 2};
    case 13: return PreviewZoom{5, {}, 3, 2};
    default: return std::nullopt;
    }
}

const wchar_t* ZoomChoiceText(int choice)
{
    return choice >= 0 && choice < kZoomChoices ? kChoiceTexts[choice] : L"";
}

int SharedZoomChoice()
{
    return sharedZoomChoice;
}

void SetSharedZoomChoice(int choice)
{
    sharedZoomChoice = choice;
}

} // namespace rux::options

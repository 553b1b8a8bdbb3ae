#pragma once
// Paging through the sheet preview by Next and Previous, and the zoom choices
// of the preview: what each button does to the current page and to the two
// buttons, and what each choice of the zoom list sets on the preview control.

#include "platform/base/WinTypes.h"

#include <optional>

namespace rux::options {

struct PageStep {
    LONG page = 1;
    std::optional<bool> nextUsable; // empty: left as it is
    std::optional<bool> previousUsable;
};

// Next moves on by the pages in view, never past the last page.
PageStep StepNext(LONG page, LONG pageCount, LONG pagesInView);
// Previous moves back by the pages in view, never before the first page.
PageStep StepPrevious(LONG page, LONG pagesInView);

// The zoom choices, an index into the zoom list of the page setup.
inline constexpr int kZoomChoices = 14;
inline constexpr int kPageHeightChoice = 8;
struct PreviewZoom {
    LONG mode = 0;
    std::optional<LONG> percent;
    std::optional<LONG> across;
    std::optional<LONG> down;
};
// Empty for a choice outside the list.
std::optional<PreviewZoom> ZoomOfChoice(int choice);
// The zoom list's texts, which are not translated.
const wchar_t* ZoomChoiceText(int choice);

// The zoom choice the preview and its page setup share for the whole program.
int SharedZoomChoice();
void SetSharedZoomChoice(int choice);

} // namespace rux::options

#pragma once
// Which page a print preview shows: the first page shown, one or two pages at
// a time, stepping one page on or back and never past the last page.

namespace rux::printing {

class PageStepper {
public:
    // Keeps the current page within the new count; 0 pages shows none.
    void SetPageCount(int count);
    int PageCount() const { return count_; }
    // The first page shown, from 1; 0 when there is none.
    int Current() const { return current_; }
    void SetPagesShown(int pages); // 1 or 2
    int PagesShown() const { return shown_; }

    bool CanNext() const { return current_ > 0 && current_ + shown_ - 1 < count_; }
    bool CanPrevious() const { return current_ > 1; }
    void Next();
    void Previous();
    // Shows page (clamped into the pages there are).
    void GoTo(int page);

private:
    int count_ = 0;
    int current_ = 0;
    int shown_ = 1;
};

} // namespace rux::printing

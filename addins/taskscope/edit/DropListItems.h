#pragma once
// The names a completion list can offer and those it offers now. Filtering by
// a typed prefix compares without regard to case; the full list, once sorted,
// is searched for the prefix instead of being walked, so a keystroke costs the
// matches it finds, not the names it has.

#include <string>
#include <vector>

namespace rux::taskscope {

// Orders texts ascending, comparing whole texts without regard to case.
void SortItems(std::vector<std::wstring>& items);
// The text in upper case, as prefixes are compared.
std::wstring UpperText(const std::wstring& text);

class DropListItems {
public:
    // Every name the list can offer; the owner clears it and appends to it.
    std::vector<std::wstring>& AllItems();
    const std::vector<std::wstring>& All() const { return all_; }
    const std::vector<std::wstring>& Shown() const { return shown_; }
    std::vector<std::wstring>& Shown() { return shown_; }

    // Offers the names after index `start` (-1: all) that begin with `upperPrefix`, in sorted order.
    void Filter(long start, const std::wstring& upperPrefix);

private:
    void IndexAll();

    std::vector<std::wstring> all_;
    std::vector<std::wstring> shown_;
    // The upper-case keys of all_ and whether all_ is in key order; rebuilt after all_ was handed out.
    std::vector<std::wstring> keys_;
    bool keysStale_ = true;
    bool sorted_ = false;
};

} // namespace rux::taskscope

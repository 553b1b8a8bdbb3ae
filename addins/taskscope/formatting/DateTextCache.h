#pragma once
// The texts of task dates while a fill writes many Date cells: the document's date format read once, and
// each date formatted once, as the rows of a plan share many dates. Outside an open cache every date is
// formatted as asked. A cache grown past a few thousand dates starts over, so that a plan of ever new
// dates costs no more memory than a few thousand texts.

#include "addins/taskscope/formatting/DateTexts.h"

#include <cstdint>
#include <unordered_map>

namespace rux::taskscope {

class DateTextCache {
public:
    // The date's text, as FormatTaskDate gives it; valid until the next call.
    const CComBSTR& Text(IDocumentData* document, DATE date);

private:
    friend class DateTextScope;

    bool open_ = false;
    LONG format_ = 0;
    // By the date's bits: dates alike in value but not in bits (0 and -0) are formatted each on its own.
    std::unordered_map<std::uint64_t, CComBSTR> texts_;
    CComBSTR last_;
};

// Keeps the cache open until it ends; one opened inside another leaves it to the outer one.
class DateTextScope {
public:
    DateTextScope(DateTextCache& cache, IDocumentData* document);
    DateTextScope(const DateTextScope&) = delete;
    DateTextScope& operator=(const DateTextScope&) = delete;
    ~DateTextScope();

private:
    DateTextCache& cache_;
    bool outer_;
};

} // namespace rux::taskscope

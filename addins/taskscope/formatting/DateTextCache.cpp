/*
 * Hands out date texts, formatting each anew into one reused string while closed, and keeping them
 * by date while a DateTextScope holds the cache open.
 */
#include "addins/taskscope/formatting/DateTextCache.h"

#include <bit>

namespace rux::taskscope {

namespace {

constexpr std::size_t kMostDates = 4096;

} // namespace

const CComBSTR& DateTextCache::Text(IDocumentData* document, DATE date)
{
    if (!open_) {
        last_ = FormatTaskDate(document, date);
        return last_;
    }
    const auto bits = std::bit_cast<std::uint64_t>(date);
    if (const auto found = texts_.find(bits); found != texts_.end())
        return found->second;
    // Clearing comes before the insertion, so the new text survives; references returned earlier
    // do not.
    if (texts_.size() >= kMostDates)
        texts_.clear();
    return texts_.emplace(bits, FormatDateAs(format_, date)).first->second;
}

DateTextScope::DateTextScope(DateTextCache& cache, IDocumentData* document) : cache_(cache), outer_(cache.open_)
{
    // The outer scope's format stays in force, even if this one names another document.
    if (outer_)
        return;
    cache_.open_ = true;
    cache_.format_ = TaskDateFormat(document);
}

DateTextScope::~DateTextScope()
{
    if (outer_)
        return;
    cache_.open_ = false;
    cache_.texts_.clear();
}

} // namespace rux::taskscope

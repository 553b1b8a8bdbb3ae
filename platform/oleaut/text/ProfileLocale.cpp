/*
 * Serves a fixed profile and compares texts by an installed POSIX locale or, without one, by the
 * built-in Latin order. The constructor tries to open the collation handle once, and whether that
 * worked decides which comparison Collate uses from then on.
 */
#include "platform/oleaut/text/ProfileLocale.h"

#include "platform/oleaut/text/LatinCollation.h"

#include <cwchar>
#include <cwctype>

namespace rux {
namespace {

// Maps one character to one, so the length and any embedded zeros stay in place.
std::wstring Folded(std::wstring_view text, locale_t locale)
{
    std::wstring folded(text);
    for (wchar_t& c : folded)
        c = wchar_t(towlower_l(wint_t(c), locale));
    return folded;
}

int Sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

ProfileLocale::ProfileLocale(LocaleProfile profile, const std::string& collationLocaleName)
    : profile_(std::move(profile))
{
    // LC_CTYPE is included because Folded lowers case through the same handle. A failed call
    // leaves it null.
    if (!collationLocaleName.empty())
        collation_ = newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, collationLocaleName.c_str(), locale_t(0));
}

ProfileLocale::~ProfileLocale()
{
    if (collation_)
        freelocale(collation_);
}

const LocaleProfile& ProfileLocale::Profile() const
{
    return profile_;
}

int ProfileLocale::Collate(std::wstring_view left, std::wstring_view right, bool ignoreCase) const
{
    if (!collation_)
        return CollateLatin(left, right, ignoreCase);
    return CollatePosix(left, right, ignoreCase);
}

// wcscoll stops at a zero character, so texts are compared segment by segment
// between embedded zeros; a text that runs out first sorts first.
int ProfileLocale::CollatePosix(std::wstring_view left, std::wstring_view right, bool ignoreCase) const
{
    // The copies supply the terminating zero that wcscoll_l needs and a view doesn't promise.
    const std::wstring a = ignoreCase ? Folded(left, collation_) : std::wstring(left);
    const std::wstring b = ignoreCase ? Folded(right, collation_) : std::wstring(right);
    std::size_t ia = 0;
    std::size_t ib = 0;
    while (true) {
        if (int r = wcscoll_l(a.c_str() + ia, b.c_str() + ib, collation_))
            return Sign(r);
        // Past the last segment the index is size() + 1. For "a" against "a\0b" both reach 2: the
        // left is done, the right is not, and the result is -1.
        ia += std::wcslen(a.c_str() + ia) + 1;
        ib += std::wcslen(b.c_str() + ib) + 1;
        const bool aDone = ia > a.size();
        const bool bDone = ib > b.size();
        if (aDone || bDone)
            return aDone == bDone ? 0 : (aDone ? -1 : 1);
    }
}

} // namespace rux

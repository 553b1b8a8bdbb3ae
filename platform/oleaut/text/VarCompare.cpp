/*
 * Orders two BSTRs by the current locale, then settles ties by character code. Equality is thus
 * reported just for texts that are identical, or identical after case folding when case is
 * ignored.
 */
#include "platform/oleaut/text/VarCompare.h"

#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/LatinCollation.h"
#include "platform/oleaut/text/Locale.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// A null BSTR reads as empty, and the stored length keeps embedded zeros.
std::wstring_view ViewOf(BSTR text)
{
    return text ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view();
}

int CompareCodePoints(std::wstring_view left, std::wstring_view right, bool ignoreCase)
{
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Unsigned, so that the order doesn't depend on the sign of wchar_t.
        const auto a = static_cast<char32_t>(ignoreCase ? rux::FoldCase(left[i]) : left[i]);
        const auto b = static_cast<char32_t>(ignoreCase ? rux::FoldCase(right[i]) : right[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return left.size() == right.size() ? 0 : (left.size() < right.size() ? -1 : 1);
}

} // namespace

HRESULT VarBstrCmp(BSTR left, BSTR right, LCID, ULONG flags)
{
    const std::wstring_view a = ViewOf(left);
    const std::wstring_view b = ViewOf(right);
    if (a == b)
        return VARCMP_EQ;
    const bool ignoreCase = flags & NORM_IGNORECASE;
    int order = rux::CurrentLocale()->Collate(a, b, ignoreCase);
    // Collation may rank different texts as equal; this keeps them apart.
    if (order == 0)
        order = CompareCodePoints(a, b, ignoreCase);
    return order < 0 ? VARCMP_LT : (order > 0 ? VARCMP_GT : VARCMP_EQ);
}

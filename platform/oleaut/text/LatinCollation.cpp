/*
 * Compares texts in up to three passes, each used only when the one before found no difference:
 * rank and base letter, then the folded letter with its accent, then case. CompareBy does one pass
 * with the key it is given. FoldCase and Rank share one character locale of their own, so the
 * order does not change with the C locale of the process.
 */
#include "platform/oleaut/text/LatinCollation.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <locale.h>

namespace rux {
namespace {

// Base letters of U+00C0..U+00FF and U+0100..U+017F; '.' has no base letter.
constexpr std::wstring_view kLatin1Bases = L"aaaaaa.ceeeeiiiidnooooo.ouuuuy..aaaaaa.ceeeeiiiidnooooo.ouuuuy.y";
constexpr std::wstring_view kLatinExtendedABases =
    L"aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii..jjkkkllllllllllnnnnnnnnnoooooo..rrrrrrssssssss"
    L"ttttttuuuuuuuuuuuuwwyyyzzzzzzs";
static_assert(kLatin1Bases.size() == 64);
static_assert(kLatinExtendedABases.size() == 128);

locale_t UnicodeCharacterLocale()
{
    // Created once and kept for the life of the process. It is null when neither name is
    // installed, and FoldCase and Rank must allow for that.
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
        return l ? l : newlocale(LC_CTYPE_MASK, "C.utf8", locale_t(0));
    }();
    return locale;
}

wchar_t BaseLetter(wchar_t folded)
{
    wchar_t base = 0;
    if (folded >= 0xC0 && folded <= 0xFF)
        base = kLatin1Bases[folded - 0xC0];
    else if (folded >= 0x100 && folded <= 0x17F)
        base = kLatinExtendedABases[folded - 0x100];
    // A character without a base letter keeps its own code: æ is 0xE6 and sorts after z, 0x7A.
    return base && base != L'.' ? base : folded;
}

int Rank(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return 1;
    if (c < 0x80)
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ? 2 : 0;
    const locale_t l = UnicodeCharacterLocale();
    if (l && (iswpunct_l(wint_t(c), l) || iswspace_l(wint_t(c), l)))
        return 0;
    return 2;
}

int Sign(long long v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

template <class Key>
int CompareBy(std::wstring_view left, std::wstring_view right, Key key)
{
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        const long long a = key(left[i]);
        const long long b = key(right[i]);
        if (a != b)
            return Sign(a - b);
    }
    // With equal beginnings the shorter text comes first, so later passes see equal lengths.
    return Sign(static_cast<long long>(left.size()) - static_cast<long long>(right.size()));
}

} // namespace

wchar_t FoldCase(wchar_t c)
{
    if (c < 0x80)
        return (c >= L'A' && c <= L'Z') ? wchar_t(c + 32) : c;
    const locale_t l = UnicodeCharacterLocale();
    return l ? wchar_t(towlower_l(wint_t(c), l)) : c;
}

int CollateLatin(std::wstring_view left, std::wstring_view right, bool ignoreCase)
{
    // The rank fills the upper half and outweighs the letter, so 9 sorts before a; e and é give
    // the same key and part only in the next pass.
    auto primary = [](wchar_t c) { return (long long)Rank(c) << 32 | (long long)(unsigned)BaseLetter(FoldCase(c)); };
    if (int r = CompareBy(left, right, primary))
        return r;
    if (int r = CompareBy(left, right, [](wchar_t c) { return (long long)(unsigned)FoldCase(c); }))
        return r;
    if (ignoreCase)
        return 0;
    // Lower case first: a character that is its own lower case sorts before one that is not.
    return CompareBy(left, right, [](wchar_t c) { return FoldCase(c) == c ? 0LL : 1LL; });
}

} // namespace rux

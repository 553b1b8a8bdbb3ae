/*
 * Checks the ordering rules of VarBstrCmp and of CollateLatin. Where the locale matters, a test
 * first puts one in place with a LocaleScope and then compares BSTRs, often through the Compare
 * helper. A deliberately lax collation shows that a tie reported by the locale is not accepted as
 * equality, while the English profile and the sorted word list pin down the dictionary order.
 */
#include "platform/oleaut/text/VarCompare.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/LatinCollation.h"
#include "platform/oleaut/text/tests/LocaleScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using rux::test::LocaleScope;

// A collation that calls texts equal when they differ only in case or in
// accents on "e", as linguistic collations may.
class LooseLocale : public rux::Locale {
public:
    const rux::LocaleProfile& Profile() const override { return profile_; }
    // The last argument is ignored, so "a" and "A" tie whatever the caller asks for. "résumé" is
    // reduced to "resume" and ties with that as well.
    int Collate(std::wstring_view left, std::wstring_view right, bool) const override
    {
        const std::wstring a = Loose(left);
        const std::wstring b = Loose(right);
        return a < b ? -1 : (a > b ? 1 : 0);
    }

private:
    static std::wstring Loose(std::wstring_view text)
    {
        std::wstring out;
        for (wchar_t c : text)
            out += (c == L'\u00E9' || c == L'\u00C9') ? L'e' : rux::FoldCase(c);
        return out;
    }
    rux::LocaleProfile profile_ = rux::EnglishUnitedStatesProfile();
};

HRESULT Compare(const wchar_t* a, const wchar_t* b, ULONG flags = 0)
{
    CComBSTR left(a);
    CComBSTR right(b);
    return VarBstrCmp(left, right, LOCALE_USER_DEFAULT, flags);
}

TEST(VarBstrCmp, DifferentTextsAreNeverEqual)
{
    LocaleScope loose(std::make_shared<LooseLocale>());
    const std::pair<const wchar_t*, const wchar_t*> pairs[] = {
        {L"a", L"A"},
        {L"resume", L"r\u00E9sum\u00E9"},
        {L"E", L"\u00E9"},
    };
    for (const auto& [a, b] : pairs) {
        EXPECT_NE(Compare(a, b), VARCMP_EQ) << a;
        EXPECT_NE(Compare(b, a), VARCMP_EQ) << a;
        // Swapping two unequal texts must turn the answer round; the same answer both ways would
        // make sorting by it meaningless.
        EXPECT_NE(Compare(a, b), Compare(b, a)) << "the order is antisymmetric";
    }
    EXPECT_EQ(Compare(L"abc", L"abc"), VARCMP_EQ);
}

TEST(VarBstrCmp, IgnoringCaseStillSeparatesAccents)
{
    LocaleScope loose(std::make_shared<LooseLocale>());
    EXPECT_EQ(Compare(L"Abc", L"aBC", NORM_IGNORECASE), VARCMP_EQ);
    // The locale ties these two as well, so the difference has to survive even though case is
    // folded.
    EXPECT_NE(Compare(L"e", L"\u00E9", NORM_IGNORECASE), VARCMP_EQ);
}

TEST(VarBstrCmp, NullEqualsEmpty)
{
    CComBSTR empty(L"");
    EXPECT_EQ(VarBstrCmp(nullptr, nullptr, LOCALE_USER_DEFAULT, 0), VARCMP_EQ);
    EXPECT_EQ(VarBstrCmp(nullptr, empty, LOCALE_USER_DEFAULT, 0), VARCMP_EQ);
    EXPECT_EQ(VarBstrCmp(empty, nullptr, LOCALE_USER_DEFAULT, 0), VARCMP_EQ);
    CComBSTR text(L"a");
    EXPECT_EQ(VarBstrCmp(nullptr, text, LOCALE_USER_DEFAULT, 0), VARCMP_LT);
    EXPECT_EQ(VarBstrCmp(text, nullptr, LOCALE_USER_DEFAULT, 0), VARCMP_GT);
}

TEST(VarBstrCmp, EmbeddedZerosCount)
{
    LocaleScope english(rux::EnglishUnitedStatesProfile());
    CComBSTR shorter(1, L"a");
    // The explicit length keeps the zero and the b behind it. A comparison that stopped at the
    // zero would see "a" twice and answer VARCMP_EQ.
    CComBSTR longer(3, L"a\0b");
    EXPECT_EQ(VarBstrCmp(shorter, longer, LOCALE_USER_DEFAULT, 0), VARCMP_LT);
    EXPECT_EQ(VarBstrCmp(longer, shorter, LOCALE_USER_DEFAULT, 0), VARCMP_GT);
}

TEST(LatinCollation, SortsLikeADictionary)
{
    std::vector<std::wstring> words = {L"b",  L"A", L"\u00E9t\u00E9", L"a",  L"etc",   L"10",    L"2",
                                       L"_x", L"B", L"\u00C0",        L"ab", L"zebra", L"Zebra", L"\u00E9"};
    std::sort(words.begin(), words.end(),
              [](const std::wstring& x, const std::wstring& y) { return rux::CollateLatin(x, y, false) < 0; });
    // Digits sort character by character, so "10" precedes "2". Accents and case only break ties:
    // "À" stays before "ab", and "été" follows "etc" because e comes after c. std::sort is not
    // stable, so "zebra" before "Zebra" must come from the collation itself.
    const std::vector<std::wstring> expected = {L"_x",    L"10",   L"2", L"a",      L"A",   L"\u00C0",
                                                L"ab",    L"b",    L"B", L"\u00E9", L"etc", L"\u00E9t\u00E9",
                                                L"zebra", L"Zebra"};
    EXPECT_EQ(words, expected);
    EXPECT_EQ(rux::CollateLatin(L"A", L"a", true), 0);
    EXPECT_NE(rux::CollateLatin(L"\u00C0", L"a", true), 0);
}

TEST(VarBstrCmp, OrdersByTheLocale)
{
    LocaleScope english(rux::EnglishUnitedStatesProfile());
    // Each of these three would come out the other way by code unit: B is 0x42 and a is 0x61, A is
    // 0x41, and é is 0xE9 against 0x66 for f.
    EXPECT_EQ(Compare(L"apple", L"Banana"), VARCMP_LT);
    EXPECT_EQ(Compare(L"a", L"A"), VARCMP_LT);
    EXPECT_EQ(Compare(L"\u00E9clair", L"fig"), VARCMP_LT);
}

} // namespace

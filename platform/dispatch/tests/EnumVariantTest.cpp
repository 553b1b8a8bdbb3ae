/*
 * Tests the enumerator made by CreateEnumVariant from two sides: its position, using plain
 * integers, and its ownership of what it holds, using a string and a counted object. The fixture
 * builds a fresh enumerator over 1, 2, 3, 4 for each of its tests, and its Next helper checks the
 * result code, turns the items into numbers and clears them.
 */
#include "platform/com/tests/TestObjects.h"

#include "platform/dispatch/EnumVariant.h"
#include "platform/oleaut/text/Bstr.h"

#include <gtest/gtest.h>

namespace {

VARIANT Long(LONG value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// An item of another type becomes -1, so it shows as a mismatch instead of a misread union member.
std::vector<LONG> Values(const VARIANT* items, ULONG count)
{
    std::vector<LONG> values;
    for (ULONG i = 0; i < count; ++i)
        values.push_back(items[i].vt == VT_I4 ? items[i].lVal : -1);
    return values;
}

class EnumVariantTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(S_OK, CreateEnumVariant({Long(1), Long(2), Long(3), Long(4)}, &enumerator)); }

    std::vector<LONG> Next(IEnumVARIANT* from, ULONG count, HRESULT expected)
    {
        std::vector<VARIANT> items(count);
        ULONG fetched = 99;
        EXPECT_EQ(expected, from->Next(count, items.data(), &fetched));
        std::vector<LONG> values = Values(items.data(), fetched);
        for (ULONG i = 0; i < fetched; ++i)
            VariantClear(&items[i]);
        return values;
    }

    CComPtr<IEnumVARIANT> enumerator;
};

TEST_F(EnumVariantTest, NextSkipResetAndCloneWalkTheSnapshot)
{
    EXPECT_EQ((std::vector<LONG>{1, 2}), Next(enumerator, 2, S_OK));
    CComPtr<IEnumVARIANT> clone;
    // The clone is taken after 1 and 2 were read, so it must later yield 3 and 4 whatever the
    // original does meanwhile.
    ASSERT_EQ(S_OK, enumerator->Clone(&clone));
    // Skipping passes over 3, which leaves only 4 for the request of three items below.
    EXPECT_EQ(S_OK, enumerator->Skip(1));
    EXPECT_EQ((std::vector<LONG>{4}), Next(enumerator, 3, S_FALSE)) << "fewer left than asked";
    EXPECT_EQ((std::vector<LONG>{}), Next(enumerator, 1, S_FALSE));
    EXPECT_EQ((std::vector<LONG>{3, 4}), Next(clone, 5, S_FALSE)) << "the clone starts where the original was";
    EXPECT_EQ(S_FALSE, clone->Skip(1));
    EXPECT_EQ(S_OK, enumerator->Reset());
    EXPECT_EQ((std::vector<LONG>{1, 2, 3, 4}), Next(enumerator, 4, S_OK));

    VARIANT one;
    EXPECT_EQ(E_POINTER, enumerator->Next(2, &one, nullptr)) << "more than one item needs a count";
}

TEST(EnumVariant, HandsOutCopiesTheCallerOwns)
{
    CComPtr<AlphaBeta> object = MakeComObject<AlphaBeta>();
    VARIANT source[2];
    VariantInit(&source[0]);
    source[0].vt = VT_BSTR;
    source[0].bstrVal = SysAllocString(L"task");
    VariantInit(&source[1]);
    source[1].vt = VT_UNKNOWN;
    // The pointer is stored without AddRef, so source[1] must not be cleared: that would release a
    // reference it never took.
    source[1].punkVal = static_cast<IAlpha*>(object);

    CComPtr<IEnumVARIANT> enumerator;
    ASSERT_EQ(S_OK, CreateEnumVariant({source[0], source[1]}, &enumerator));
    // Freeing the source string here makes the later comparison with "task" prove that the
    // enumerator has its own copy.
    VariantClear(&source[0]);
    EXPECT_EQ(2u, ReferenceCount(static_cast<IAlpha*>(object))) << "the snapshot holds the object";

    VARIANT items[2];
    ULONG fetched = 0;
    ASSERT_EQ(S_OK, enumerator->Next(2, items, &fetched));
    ASSERT_EQ(2u, fetched);
    ASSERT_EQ(VT_BSTR, items[0].vt);
    EXPECT_STREQ(L"task", items[0].bstrVal);
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<IAlpha*>(object)), items[1].punkVal);
    // The three references are the local pointer, the enumerator's snapshot and items[1]; the
    // releases below bring the count back to one.
    EXPECT_EQ(3u, ReferenceCount(static_cast<IAlpha*>(object)));
    VariantClear(&items[0]);
    VariantClear(&items[1]);
    enumerator.Release();
    EXPECT_EQ(1u, ReferenceCount(static_cast<IAlpha*>(object)));
}

} // namespace

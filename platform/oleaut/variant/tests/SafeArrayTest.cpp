/*
 * Checks that arrays keep their bounds, refuse bad indices and own what is put into them. Put and
 * Get both copy, so text and references handed in or got back are released separately, and the
 * count of a FakeObject shows whether the array released its own. An Array owner destroys an array
 * at scope end; where destruction itself is tested, a raw pointer is used.
 */
#include "platform/oleaut/variant/SafeArray.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/oleaut/variant/tests/FakeObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct ArrayDeleter {
    void operator()(SAFEARRAY* psa) const { SafeArrayDestroy(psa); }
};
using Array = std::unique_ptr<SAFEARRAY, ArrayDeleter>;

TEST(SafeArray, VectorHasItsBoundsAndType)
{
    const struct {
        VARTYPE vt;
        ULONG elementSize;
    } cases[] = {{VT_I4, 4},
                 {VT_UI1, 1},
                 {VT_R8, 8},
                 {VT_BSTR, sizeof(BSTR)},
                 {VT_VARIANT, sizeof(VARIANT)},
                 {VT_DISPATCH, sizeof(IDispatch*)}};
    for (const auto& c : cases) {
        // Lower bound -2 with five elements runs from -2 to 2.
        Array array(SafeArrayCreateVector(c.vt, -2, 5));
        ASSERT_TRUE(array) << c.vt;
        EXPECT_EQ(SafeArrayGetDim(array.get()), 1u);
        EXPECT_EQ(array->cbElements, c.elementSize);
        LONG lower = 0, upper = 0;
        ASSERT_EQ(SafeArrayGetLBound(array.get(), 1, &lower), S_OK);
        ASSERT_EQ(SafeArrayGetUBound(array.get(), 1, &upper), S_OK);
        EXPECT_EQ(lower, -2);
        EXPECT_EQ(upper, 2);
        // Dimensions are counted from 1, so a vector has no dimension 2.
        EXPECT_EQ(SafeArrayGetLBound(array.get(), 2, &lower), DISP_E_BADINDEX);
        VARTYPE vt = VT_EMPTY;
        ASSERT_EQ(SafeArrayGetVartype(array.get(), &vt), S_OK);
        EXPECT_EQ(vt, c.vt);
    }
    EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 1), nullptr);
    // The element count, just under 2^64, still fits in 64 bits; the multiplication by
    // sizeof(VARIANT) is what overflows.
    const SAFEARRAYBOUND huge[] = {{0xFFFFFFFF, 0}, {0xFFFFFFFF, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 2, huge), nullptr) << "a size that overflows is refused";
}

TEST(SafeArray, BstrElementsRoundTripAsCopies)
{
    Array array(SafeArrayCreateVector(VT_BSTR, 0, 50));
    ASSERT_TRUE(array);
    // Five bytes are not a whole number of wide characters, so the byte length checked below
    // survives only if the copy works by bytes and not by characters.
    BSTR odd = SysAllocStringByteLen("abcde", 5);
    for (LONG i = 0; i < 50; ++i) {
        // Freed at the end of each pass, so the array must hold its own copy for the later reads
        // to work.
        CComBSTR text((L"item " + std::to_wstring(i)).c_str());
        ASSERT_EQ(SafeArrayPutElement(array.get(), &i, text.m_str), S_OK);
    }
    LONG last = 49;
    ASSERT_EQ(SafeArrayPutElement(array.get(), &last, odd), S_OK); // replaces and frees "item 49"
    for (LONG i = 0; i < 49; ++i) {
        BSTR element = nullptr;
        ASSERT_EQ(SafeArrayGetElement(array.get(), &i, &element), S_OK);
        EXPECT_EQ(std::wstring(element), L"item " + std::to_wstring(i));
        SysFreeString(element);
    }
    BSTR element = nullptr;
    ASSERT_EQ(SafeArrayGetElement(array.get(), &last, &element), S_OK);
    EXPECT_NE(element, odd);
    EXPECT_EQ(SysStringByteLen(element), 5u);
    SysFreeString(element);
    SysFreeString(odd);

    LONG outside = 50;
    EXPECT_EQ(SafeArrayGetElement(array.get(), &outside, &element), DISP_E_BADINDEX);
    outside = -1;
    EXPECT_EQ(SafeArrayPutElement(array.get(), &outside, nullptr), DISP_E_BADINDEX);
}

TEST(SafeArray, VariantElementsHoldReferences)
{
    rux::test::FakeObject object;
    {
        Array array(SafeArrayCreateVector(VT_VARIANT, 1, 2));
        CComVariant dispatch(static_cast<IDispatch*>(&object));
        CComVariant text(L"text");
        LONG first = 1, second = 2;
        ASSERT_EQ(SafeArrayPutElement(array.get(), &first, &dispatch), S_OK);
        ASSERT_EQ(SafeArrayPutElement(array.get(), &second, &text), S_OK);
        // One from construction, one held by dispatch and one by the array element.
        EXPECT_EQ(object.references, 3u);

        SAFEARRAY* copy = nullptr;
        ASSERT_EQ(SafeArrayCopy(array.get(), &copy), S_OK);
        Array ownedCopy(copy);
        EXPECT_EQ(object.references, 4u);

        VARIANT out; // deliberately not initialised: Get fills it
        // Not a valid type: a Get that tried to clear the old content first would stumble over it.
        out.vt = 0xFFFF;
        ASSERT_EQ(SafeArrayGetElement(ownedCopy.get(), &second, &out), S_OK);
        EXPECT_TRUE(CComVariant(out) == text);
        EXPECT_NE(out.bstrVal, text.bstrVal);
        VariantClear(&out);
    }
    // The other holders ended with the block, and only the initial count remains.
    EXPECT_EQ(object.references, 1u);
}

TEST(SafeArray, InterfaceElementsAreReferenced)
{
    rux::test::FakeObject object;
    {
        Array array(SafeArrayCreateVector(VT_DISPATCH, 0, 1));
        LONG index = 0;
        // An interface element is passed as the pointer itself, where a number is passed by
        // address.
        ASSERT_EQ(SafeArrayPutElement(array.get(), &index, static_cast<IDispatch*>(&object)), S_OK);
        EXPECT_EQ(object.references, 2u);
        IDispatch* out = nullptr;
        ASSERT_EQ(SafeArrayGetElement(array.get(), &index, &out), S_OK);
        EXPECT_EQ(out, &object);
        EXPECT_EQ(object.references, 3u);
        // Gives back the reference Get added, 3 to 2; storing null below then releases the
        // element's own, 2 to 1.
        out->Release();
        ASSERT_EQ(SafeArrayPutElement(array.get(), &index, nullptr), S_OK);
        EXPECT_EQ(object.references, 1u);
    }
}

TEST(SafeArray, DataAccessLocksTheArray)
{
    // Held as a raw pointer because the test calls SafeArrayDestroy itself and expects the first
    // call to fail.
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 3);
    double* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void**>(&data)), S_OK);
    data[2] = 2.5;
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);
    // SafeArrayUnaccessData already removed the only lock, so there is none left to undo.
    EXPECT_EQ(SafeArrayUnlock(array), E_UNEXPECTED);
    LONG index = 2;
    double value = 0;
    ASSERT_EQ(SafeArrayGetElement(array, &index, &value), S_OK);
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
    EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}

TEST(SafeArray, TwoDimensionsIndexLeftmostFirst)
{
    const SAFEARRAYBOUND bounds[] = {{2, 0}, {3, 10}}; // [0..1][10..12]
    Array array(SafeArrayCreate(VT_I4, 2, bounds));
    ASSERT_TRUE(array);
    LONG lower = 0;
    ASSERT_EQ(SafeArrayGetLBound(array.get(), 2, &lower), S_OK);
    EXPECT_EQ(lower, 10);
    for (LONG i = 0; i < 2; ++i)
        for (LONG j = 10; j < 13; ++j) {
            const LONG indices[] = {i, j};
            LONG value = i * 100 + j;
            ASSERT_EQ(SafeArrayPutElement(array.get(), indices, &value), S_OK);
        }
    // An element's offset is i + (j - 10) * 2, so [1][12] stands at 1 + 2 * 2 = 5.
    const LONG* data = static_cast<const LONG*>(array->pvData);
    EXPECT_EQ(data[0], 10);  // [0][10]
    EXPECT_EQ(data[1], 110); // [1][10]: the leftmost index varies fastest
    EXPECT_EQ(data[5], 112); // [1][12]
    const LONG outside[] = {2, 10};
    LONG value = 0;
    EXPECT_EQ(SafeArrayGetElement(array.get(), outside, &value), DISP_E_BADINDEX);
}

TEST(SafeArray, EmptyArrayCopies)
{
    Array array(SafeArrayCreateVector(VT_BSTR, 0, 0));
    ASSERT_TRUE(array);
    LONG upper = 0;
    ASSERT_EQ(SafeArrayGetUBound(array.get(), 1, &upper), S_OK);
    // Lower bound plus count minus one: 0 + 0 - 1.
    EXPECT_EQ(upper, -1);
    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(array.get(), &copy), S_OK);
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
    // copy still holds the address of the destroyed array here, so the null checked below shows
    // that the call wrote it.
    ASSERT_EQ(SafeArrayCopy(nullptr, &copy), S_OK);
    EXPECT_EQ(copy, nullptr);
}

} // namespace

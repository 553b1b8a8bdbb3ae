/*
 * Exercises the VARIANT functions and the CComVariant class on top of them, mainly for who owns
 * what. The tests copy, move or clear a value and then look at the pointers, the type tag and the
 * reference count of a FakeObject, which starts at one reference. A new pointer value shows a deep
 * copy, while an equal pointer shows a shared object or a reference. Raw VARIANTs have no
 * destructor, so the tests clear them by hand, while CComVariant locals clear themselves.
 */
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/oleaut/variant/SafeArray.h"
#include "platform/oleaut/variant/tests/FakeObject.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using rux::test::FakeObject;

TEST(Variant, CopyIsDeep)
{
    FakeObject object;
    VARIANT text;
    text.vt = VT_BSTR;
    // A BSTR carries its length in bytes, and 3 is not a whole number of wide characters: a copy
    // that counted characters would lose the last byte.
    text.bstrVal = SysAllocStringByteLen("odd", 3);
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &text), S_OK);
    EXPECT_NE(copy.bstrVal, text.bstrVal);
    EXPECT_EQ(SysStringByteLen(copy.bstrVal), 3u);
    EXPECT_EQ(std::memcmp(copy.bstrVal, "odd", 3), 0);

    VARIANT dispatch;
    dispatch.vt = VT_DISPATCH;
    dispatch.pdispVal = &object;
    ASSERT_EQ(VariantCopy(&copy, &dispatch), S_OK); // clears the BSTR copy first
    EXPECT_EQ(copy.pdispVal, &object);
    // One reference is the object's own and one belongs to the copy; clearing the copy gives back
    // only the second.
    EXPECT_EQ(object.references, 2u);
    EXPECT_EQ(VariantClear(&copy), S_OK);
    EXPECT_EQ(object.references, 1u);
    EXPECT_EQ(copy.vt, VT_EMPTY);
    VariantClear(&text);
}

TEST(Variant, CopyOfAnArrayCopiesItsElements)
{
    VARIANT array;
    array.vt = VT_ARRAY | VT_BSTR;
    array.parray = SafeArrayCreateVector(VT_BSTR, 0, 2);
    // Only element 1 is filled. Element 0 stays a null BSTR, so the copy has to cope with that as
    // well.
    LONG index = 1;
    CComBSTR text(L"b");
    ASSERT_EQ(SafeArrayPutElement(array.parray, &index, text.m_str), S_OK);
    CComVariant copy(array);
    ASSERT_EQ(copy.vt, VT_ARRAY | VT_BSTR);
    EXPECT_NE(copy.parray, array.parray);
    // The original goes before the copy is read, so an element string shared between the two
    // arrays would be gone by then.
    VariantClear(&array);
    BSTR element = nullptr;
    ASSERT_EQ(SafeArrayGetElement(copy.parray, &index, &element), S_OK);
    EXPECT_EQ(std::wstring(element), L"b");
    // SafeArrayGetElement hands out a string of the caller's own, separate from the one in the
    // array.
    SysFreeString(element);
}

TEST(Variant, CopyFromInsideTheDestinationIsSafe)
{
    // The source lives in an array the destination owns; clearing the
    // destination first would free the source before it is copied.
    VARIANT holder;
    holder.vt = VT_ARRAY | VT_VARIANT;
    holder.parray = SafeArrayCreateVector(VT_VARIANT, 0, 1);
    CComVariant text(L"inner");
    LONG index = 0;
    // The array stores its own copy of the variant, so text keeps and frees its own string.
    ASSERT_EQ(SafeArrayPutElement(holder.parray, &index, &text), S_OK);
    auto* inner = static_cast<VARIANT*>(holder.parray->pvData);
    ASSERT_EQ(VariantCopy(&holder, inner), S_OK);
    EXPECT_EQ(holder.vt, VT_BSTR);
    EXPECT_EQ(std::wstring(holder.bstrVal), L"inner");
    VariantClear(&holder);
}

TEST(Variant, ReferencesAreNotOwned)
{
    BSTR target = SysAllocString(L"kept");
    VARIANT reference;
    reference.vt = VT_BSTR | VT_BYREF;
    reference.pbstrVal = &target;
    VARIANT shallow;
    VariantInit(&shallow);
    ASSERT_EQ(VariantCopy(&shallow, &reference), S_OK);
    EXPECT_EQ(shallow.pbstrVal, &target);
    // Clearing a VT_BYREF variant resets the variant alone. The string stays with target, which
    // frees it once at the end.
    EXPECT_EQ(VariantClear(&shallow), S_OK);
    EXPECT_EQ(VariantClear(&reference), S_OK);
    EXPECT_EQ(std::wstring(target), L"kept");
    SysFreeString(target);
}

TEST(Variant, CopyIndReadsThroughTheReference)
{
    BSTR target = SysAllocString(L"value");
    VARIANT reference;
    reference.vt = VT_BSTR | VT_BYREF;
    reference.pbstrVal = &target;
    CComVariant copy;
    ASSERT_EQ(VariantCopyInd(&copy, &reference), S_OK);
    EXPECT_EQ(copy.vt, VT_BSTR);
    EXPECT_NE(copy.bstrVal, target);
    EXPECT_TRUE(copy == CComVariant(L"value"));

    // In place: the reference is replaced by its value.
    ASSERT_EQ(VariantCopyInd(&reference, &reference), S_OK);
    EXPECT_EQ(reference.vt, VT_BSTR);
    // The value put in place of the reference is a new string, so reference and target are each
    // freed.
    EXPECT_NE(reference.bstrVal, target);
    VariantClear(&reference);
    SysFreeString(target);

    CComVariant inner(L"nested");
    VARIANT toVariant;
    toVariant.vt = VT_VARIANT | VT_BYREF;
    toVariant.pvarVal = &inner;
    // The variant behind the reference is itself copied, so the result has the inner type VT_BSTR
    // and its own string.
    ASSERT_EQ(VariantCopyInd(&copy, &toVariant), S_OK);
    EXPECT_TRUE(copy == inner);
    EXPECT_NE(copy.bstrVal, inner.bstrVal);

    LONG number = 5;
    VARIANT toLong;
    toLong.vt = VT_I4 | VT_BYREF;
    toLong.plVal = &number;
    ASSERT_EQ(VariantCopyInd(&copy, &toLong), S_OK);
    EXPECT_TRUE(copy == CComVariant(5));
}

TEST(Variant, BadTypesAreRefused)
{
    // VT_VARIANT is valid only combined with VT_BYREF or VT_ARRAY, and VT_EMPTY has no value that
    // could be referred to.
    for (VARTYPE vt : {VARTYPE(VT_VARIANT), VARTYPE(15), VARTYPE(VT_EMPTY | VT_BYREF), VARTYPE(0x8000 | VT_I4)}) {
        VARIANT v;
        v.vt = vt;
        v.llVal = 0;
        EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE) << vt;
        CComVariant copy(5);
        EXPECT_EQ(VariantCopy(&copy, &v), DISP_E_BADVARTYPE) << vt;
        // The source type must be checked before the destination is cleared, or the 5 would be
        // lost on failure.
        EXPECT_TRUE(copy == CComVariant(5)) << "destination kept";
    }
}

TEST(Variant, ClearOfALockedArrayFails)
{
    VARIANT v;
    v.vt = VT_ARRAY | VT_I4;
    v.parray = SafeArrayCreateVector(VT_I4, 0, 1);
    ASSERT_EQ(SafeArrayLock(v.parray), S_OK);
    EXPECT_EQ(VariantClear(&v), DISP_E_ARRAYISLOCKED);
    // The type survives the failed clear, so the variant still owns its array and can be cleared
    // once the lock is gone.
    EXPECT_EQ(v.vt, VT_ARRAY | VT_I4);
    SafeArrayUnlock(v.parray);
    EXPECT_EQ(VariantClear(&v), S_OK);
}

TEST(ComVariant, ConstructorsPickTheirTypes)
{
    const struct {
        CComVariant value;
        VARTYPE vt;
    } cases[] = {
        {CComVariant(), VT_EMPTY},
        {CComVariant(true), VT_BOOL},
        {CComVariant(1), VT_I4},
        {CComVariant(1, VT_INT), VT_INT},
        {CComVariant(1, VT_ERROR), VT_ERROR},
        {CComVariant(1u), VT_UI4},
        {CComVariant(char(1)), VT_I1},
        {CComVariant(BYTE(1)), VT_UI1},
        {CComVariant(short(1)), VT_I2},
        {CComVariant(USHORT(1)), VT_UI2},
        {CComVariant(1LL), VT_I8},
        {CComVariant(LONGLONG(1)), VT_I8},
        {CComVariant(1ULL), VT_UI8},
        {CComVariant(1.0f), VT_R4},
        {CComVariant(1.0), VT_R8},
        {CComVariant(1.0, VT_DATE), VT_DATE},
        {CComVariant(CY{1}), VT_CY},
        {CComVariant(L"a"), VT_BSTR},
        {CComVariant(CComBSTR(L"a")), VT_BSTR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.vt, c.vt);
    // VARIANT_TRUE is -1, so a bool stored as plain 1 would fail here.
    EXPECT_EQ(CComVariant(true).boolVal, VARIANT_TRUE);
    // A constructor cannot return an HRESULT, so a type that does not fit an int shows up as a
    // VT_ERROR value holding the code.
    const CComVariant wrong(1, VT_BSTR);
    EXPECT_EQ(wrong.vt, VT_ERROR);
    EXPECT_EQ(wrong.scode, E_INVALIDARG);
}

TEST(ComVariant, ReferencesFollowTheObject)
{
    FakeObject object;
    {
        CComVariant a(static_cast<IDispatch*>(&object));
        CComVariant b = a;
        // The object's own reference plus a and b make 3. Moving b into c keeps 3, and overwriting
        // c with a number drops it to 2. Detach and Attach hand a's reference through raw to c
        // without changing the count, and the end of the block releases it, leaving 1.
        EXPECT_EQ(object.references, 3u);
        CComVariant c = std::move(b);
        EXPECT_EQ(object.references, 3u);
        EXPECT_EQ(b.vt, VT_EMPTY);
        c = CComVariant(1);
        EXPECT_EQ(object.references, 2u);
        VARIANT raw;
        VariantInit(&raw);
        ASSERT_EQ(a.Detach(&raw), S_OK);
        EXPECT_EQ(a.vt, VT_EMPTY);
        ASSERT_EQ(c.Attach(&raw), S_OK);
        EXPECT_EQ(raw.vt, VT_EMPTY);
        EXPECT_EQ(object.references, 2u);
    }
    EXPECT_EQ(object.references, 1u);
}

TEST(ComVariant, ComparesValuesOfTheSameType)
{
    EXPECT_TRUE(CComVariant(L"abc") == CComVariant(L"abc"));
    EXPECT_FALSE(CComVariant(L"abc") == CComVariant(L"ABC"));
    // A null BSTR counts as an empty string.
    EXPECT_TRUE(CComVariant(static_cast<LPCOLESTR>(nullptr)) == CComVariant(L""));
    // Compared as numbers: as text, "10" would come before "2".
    EXPECT_TRUE(CComVariant(2) < CComVariant(10));
    EXPECT_TRUE(CComVariant(-1.5) < CComVariant(1.0));
    // The largest unsigned 64-bit value would be -1 if read as signed, and so less than 1.
    EXPECT_TRUE(CComVariant(18446744073709551615ULL) > CComVariant(1ULL));
    EXPECT_FALSE(CComVariant(1) == CComVariant(1.0)) << "different types";
    // Values of different types have no order either, even where the numbers would give one.
    EXPECT_FALSE(CComVariant(1) < CComVariant(2.0));
    EXPECT_TRUE(CComVariant(1) != CComVariant(2));
}

} // namespace

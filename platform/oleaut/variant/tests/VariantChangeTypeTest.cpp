/*
 * Checks conversions mostly through tables of source, target type, expected HRESULT and expected
 * value. Check runs a row into a destination that already holds text, so the same row also shows
 * that a failure leaves the destination alone. Tests whose results depend on decimal signs or date
 * order install a LocaleScope first, because the conversion reads the current locale. Object tests
 * end by comparing reference counts with the initial 1.
 */
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/NumberText.h"
#include "platform/oleaut/text/tests/LocaleScope.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/oleaut/variant/tests/FakeObject.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using rux::test::LocaleScope;

CComVariant Text(const wchar_t* text)
{
    return CComVariant(text);
}
CComVariant Currency(LONGLONG tenThousandths)
{
    return CComVariant(CY{tenThousandths});
}
// DATE is a double in C++, so without the explicit tag the value would be a VT_R8.
CComVariant Date(double date)
{
    return CComVariant(date, VT_DATE);
}
CComVariant Bool(bool value)
{
    return CComVariant(value);
}
// Makes a value that is nothing but its tag, as VT_NULL needs.
CComVariant Of(VARTYPE vt)
{
    CComVariant v;
    v.vt = vt;
    v.llVal = 0;
    return v;
}

// Renders a value for messages. Text is quoted directly; other types go through the conversion
// under test, and those it refuses, such as VT_NULL, show only their type number.
std::wstring Describe(const VARIANT& v)
{
    CComVariant text;
    if (v.vt == VT_BSTR)
        return L"\"" + std::wstring(v.bstrVal ? v.bstrVal : L"") + L"\"";
    if (FAILED(VariantChangeType(&text, &v, 0, VT_BSTR)))
        return L"vt " + std::to_wstring(v.vt);
    return L"vt " + std::to_wstring(v.vt) + L" " + text.bstrVal;
}

// One row of a table. expected is read only when the conversion succeeds, so refusals leave it as
// {}; flags comes last so that rows can omit it.
struct Case {
    CComVariant source;
    VARTYPE vt;
    HRESULT expectedResult;
    CComVariant expected;
    WORD flags = 0;
};

// Runs one case. The fatal assertion returns from this function alone, so the table loop goes on
// to the next case after a failure.
void Check(const Case& c)
{
    // Starts with content, so a failed conversion that cleared or overwrote the destination is
    // noticed.
    CComVariant result(L"untouched");
    const HRESULT hr = VariantChangeType(&result, &c.source, c.flags, c.vt);
    // Built before the outcome is known, so a source that is not text is converted to VT_BSTR as
    // well. For objects that is another value read whose references must balance.
    const std::wstring label = Describe(c.source) + L" -> vt " + std::to_wstring(c.vt);
    ASSERT_EQ(hr, c.expectedResult) << std::string(label.begin(), label.end());
    if (FAILED(hr)) {
        EXPECT_TRUE(result == Text(L"untouched")) << "a failed conversion keeps the destination";
        return;
    }
    EXPECT_EQ(result.vt, c.expected.vt);
    EXPECT_TRUE(result == c.expected) << std::string(label.begin(), label.end()) << " gave " << [&] {
        auto d = Describe(result);
        return std::string(d.begin(), d.end());
    }();
}

TEST(VariantChangeType, NumbersRoundHalfToEvenAndRefuseOverflow)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Many rows sit on the edge of a range. 127.5 rounds to the even 128 and no longer fits VT_I1,
    // while -128.5 rounds to -128 and does. -0.4 rounds to zero and suits an unsigned type, but
    // -0.6 rounds to -1 and is refused. 1e15 as currency would need 1e19 ten-thousandths, beyond
    // the limit of about 9.22e18.
    const Case cases[] = {
        {CComVariant(2.5), VT_I4, S_OK, CComVariant(2)},
        {CComVariant(3.5), VT_I4, S_OK, CComVariant(4)},
        {CComVariant(-2.5), VT_I4, S_OK, CComVariant(-2)},
        {CComVariant(-3.5), VT_I2, S_OK, CComVariant(short(-4))},
        {CComVariant(2.4999), VT_I4, S_OK, CComVariant(2)},
        {CComVariant(127.5), VT_I1, DISP_E_OVERFLOW, {}},
        {CComVariant(-128.5), VT_I1, S_OK, CComVariant(char(-128))},
        {CComVariant(255.5), VT_UI1, DISP_E_OVERFLOW, {}},
        {CComVariant(-0.4), VT_UI1, S_OK, CComVariant(BYTE(0))},
        {CComVariant(-0.6), VT_UI4, DISP_E_OVERFLOW, {}},
        {CComVariant(2147483647.4), VT_I4, S_OK, CComVariant(2147483647)},
        {CComVariant(2147483647.5), VT_I4, DISP_E_OVERFLOW, {}},
        {CComVariant(2147483647.5), VT_INT, DISP_E_OVERFLOW, {}},
        {CComVariant(1e20), VT_I8, DISP_E_OVERFLOW, {}},
        {CComVariant(nan), VT_I4, DISP_E_OVERFLOW, {}},
        {CComVariant(70000), VT_I2, DISP_E_OVERFLOW, {}},
        {CComVariant(-1), VT_UI2, DISP_E_OVERFLOW, {}},
        {CComVariant(-1), VT_UI8, DISP_E_OVERFLOW, {}},
        {CComVariant(-1), VT_UINT, DISP_E_OVERFLOW, {}},
        {CComVariant(std::numeric_limits<ULONGLONG>::max()), VT_I8, DISP_E_OVERFLOW, {}},
        {CComVariant(std::numeric_limits<ULONGLONG>::max()), VT_R8, S_OK, CComVariant(18446744073709551615.0)},
        {CComVariant(1e39), VT_R4, DISP_E_OVERFLOW, {}},
        {CComVariant(0.5), VT_R4, S_OK, CComVariant(0.5f)},
        {CComVariant(3e6), VT_DATE, DISP_E_OVERFLOW, {}},
        {CComVariant(-657435.0), VT_DATE, DISP_E_OVERFLOW, {}},
        {CComVariant(38000.25), VT_DATE, S_OK, Date(38000.25)},
        {Date(38000.25), VT_R8, S_OK, CComVariant(38000.25)},
        {Date(38000.5), VT_I4, S_OK, CComVariant(38000)},
        {Currency(25000), VT_I4, S_OK, CComVariant(2)},
        {Currency(35000), VT_I4, S_OK, CComVariant(4)},
        {Currency(-25001), VT_I4, S_OK, CComVariant(-3)},
        {CComVariant(1.23456), VT_CY, S_OK, Currency(12346)},
        {CComVariant(0.78125), VT_CY, S_OK, Currency(7812)}, // 7812.5 ten-thousandths
        {CComVariant(0.59375), VT_CY, S_OK, Currency(5938)},
        {CComVariant(1e15), VT_CY, DISP_E_OVERFLOW, {}},
        {CComVariant(1000000000000000LL), VT_CY, DISP_E_OVERFLOW, {}},
        {CComVariant(5), VT_CY, S_OK, Currency(50000)},
        {Currency(15000), VT_R8, S_OK, CComVariant(1.5)},
        {CComVariant(300u), VT_UI1, DISP_E_OVERFLOW, {}},
        {CComVariant(BYTE(200)), VT_I1, DISP_E_OVERFLOW, {}},
        {CComVariant(char(-5)), VT_I8, S_OK, CComVariant(-5LL)},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(VariantChangeType, BooleansAreMinusOneOrZero)
{
    LocaleScope english(rux::EnglishUnitedStatesProfile());
    // VARIANT_TRUE is -1 as a number, which is why it gives -1 both in VT_I4 and as plain text;
    // VARIANT_ALPHABOOL switches to the words. In the other direction a nonzero number is true,
    // and text may be a word or a number: "yes" is neither and is refused.
    const Case cases[] = {
        {Bool(true), VT_I4, S_OK, CComVariant(-1)},
        {Bool(false), VT_R8, S_OK, CComVariant(0.0)},
        {CComVariant(2), VT_BOOL, S_OK, Bool(true)},
        {CComVariant(0.0), VT_BOOL, S_OK, Bool(false)},
        {CComVariant(0.25), VT_BOOL, S_OK, Bool(true)},
        {Text(L"True"), VT_BOOL, S_OK, Bool(true)},
        {Text(L" false "), VT_BOOL, S_OK, Bool(false)},
        {Text(L"0"), VT_BOOL, S_OK, Bool(false)},
        {Text(L"-3"), VT_BOOL, S_OK, Bool(true)},
        {Text(L"yes"), VT_BOOL, DISP_E_TYPEMISMATCH, {}},
        {Bool(true), VT_BSTR, S_OK, Text(L"-1")},
        {Bool(false), VT_BSTR, S_OK, Text(L"0")},
        {Bool(true), VT_BSTR, S_OK, Text(L"True"), VARIANT_ALPHABOOL},
        {Bool(false), VT_BSTR, S_OK, Text(L"False"), VARIANT_ALPHABOOL},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(VariantChangeType, TextAndNumbersInTheEnglishProfile)
{
    LocaleScope english(rux::EnglishUnitedStatesProfile());
    // Whole numbers in text must not pass through double, which would turn 9223372036854775807
    // into 2^63 and overflow VT_I8. The tiny 1e-400 becomes zero, while 1e400 overflows. The comma
    // is no decimal sign here, so "1,5" is 15. On output 1e16 needs more than fifteen digits and
    // takes the exponent form. Date 38000.25 is a quarter of a day past midnight, 6:00 AM.
    const Case cases[] = {
        {Text(L"1.5"), VT_R8, S_OK, CComVariant(1.5)},
        {Text(L" -1,234.5 "), VT_R8, S_OK, CComVariant(-1234.5)},
        {Text(L"2.5e2"), VT_R8, S_OK, CComVariant(250.0)},
        {Text(L".5"), VT_R8, S_OK, CComVariant(0.5)},
        {Text(L"1e-400"), VT_R8, S_OK, CComVariant(0.0)},
        {Text(L"1e400"), VT_R8, DISP_E_OVERFLOW, {}},
        {Text(L"2.5"), VT_I4, S_OK, CComVariant(2)},
        {Text(L"70000"), VT_I2, DISP_E_OVERFLOW, {}},
        {Text(L"18446744073709551615"), VT_UI8, S_OK, CComVariant(18446744073709551615ULL)},
        {Text(L"9223372036854775807"), VT_I8, S_OK, CComVariant(9223372036854775807LL)},
        {Text(L"-9223372036854775808"), VT_I8, S_OK, CComVariant(std::numeric_limits<long long>::min())},
        {Text(L"0.78125"), VT_CY, S_OK, Currency(7812)},
        {Text(L"abc"), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {Text(L""), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {CComVariant(static_cast<LPCOLESTR>(nullptr)), VT_R8, DISP_E_TYPEMISMATCH, {}},
        {Text(L"1.2.3"), VT_R8, DISP_E_TYPEMISMATCH, {}},
        {Text(L"1e"), VT_R8, DISP_E_TYPEMISMATCH, {}},
        {Text(L"--1"), VT_R8, DISP_E_TYPEMISMATCH, {}},
        {Text(L"1,5"), VT_R8, S_OK, CComVariant(15.0)},
        {CComVariant(1.5), VT_BSTR, S_OK, Text(L"1.5")},
        {CComVariant(0.1), VT_BSTR, S_OK, Text(L"0.1")},
        {CComVariant(1.0 / 3), VT_BSTR, S_OK, Text(L"0.333333333333333")},
        {CComVariant(0.1f), VT_BSTR, S_OK, Text(L"0.1")},
        {CComVariant(1e16), VT_BSTR, S_OK, Text(L"1E+16")},
        {CComVariant(123456789012345.0), VT_BSTR, S_OK, Text(L"123456789012345")},
        {CComVariant(1e-5), VT_BSTR, S_OK, Text(L"1E-05")},
        {CComVariant(-0.0), VT_BSTR, S_OK, Text(L"0")},
        {CComVariant(-42), VT_BSTR, S_OK, Text(L"-42")},
        {CComVariant(std::numeric_limits<ULONGLONG>::max()), VT_BSTR, S_OK, Text(L"18446744073709551615")},
        {Currency(15000), VT_BSTR, S_OK, Text(L"1.5")},
        {Currency(-1), VT_BSTR, S_OK, Text(L"-0.0001")},
        {Currency(std::numeric_limits<LONGLONG>::min()), VT_BSTR, S_OK, Text(L"-922337203685477.5808")},
        {Date(38000.25), VT_BSTR, S_OK, Text(L"1/14/2004 6:00:00 AM")},
        {Text(L"1/14/2004"), VT_DATE, S_OK, Date(38000.0)},
        {Text(L"soon"), VT_DATE, DISP_E_TYPEMISMATCH, {}},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(VariantChangeType, TextAndNumbersFollowTheLocale)
{
    LocaleScope german(rux::test::GermanProfile());
    // Comma and dot trade roles against the English table: "1,5", 15 there, is 1.5 here, and the
    // dot in "1.234,5" only groups digits. Dates put the day first.
    const Case cases[] = {
        {CComVariant(1.5), VT_BSTR, S_OK, Text(L"1,5")},
        {Text(L"1,5"), VT_R8, S_OK, CComVariant(1.5)},
        {Text(L"1.234,5"), VT_R8, S_OK, CComVariant(1234.5)},
        {Currency(15000), VT_BSTR, S_OK, Text(L"1,5")},
        {Date(38000.25), VT_BSTR, S_OK, Text(L"14.01.2004 06:00:00")},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(VariantChangeType, EmptyNullAndError)
{
    // EMPTY acts as zero, empty text or false. An error code converts to neither number nor text,
    // yet copies to its own type. Refused targets stop at different places: VT_VARIANT alone and
    // 99 fail the type check in VariantChangeTypeEx, while VT_I4 | VT_BYREF passes it and is
    // refused later by Convert.
    const Case cases[] = {
        {CComVariant(), VT_I4, S_OK, CComVariant(0)},
        {CComVariant(), VT_BSTR, S_OK, Text(L"")},
        {CComVariant(), VT_BOOL, S_OK, Bool(false)},
        {CComVariant(), VT_DATE, S_OK, Date(0)},
        {CComVariant(), VT_NULL, S_OK, Of(VT_NULL)},
        {Of(VT_NULL), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {Of(VT_NULL), VT_BSTR, DISP_E_TYPEMISMATCH, {}},
        {Of(VT_NULL), VT_EMPTY, S_OK, CComVariant()},
        {CComVariant(5), VT_NULL, DISP_E_TYPEMISMATCH, {}},
        {CComVariant(5), VT_EMPTY, S_OK, CComVariant()},
        {CComVariant(5, VT_ERROR), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {CComVariant(5, VT_ERROR), VT_BSTR, DISP_E_TYPEMISMATCH, {}},
        {CComVariant(5), VT_ERROR, DISP_E_TYPEMISMATCH, {}},
        {CComVariant(5, VT_ERROR), VT_ERROR, S_OK, CComVariant(5, VT_ERROR)},
        {CComVariant(5), VT_VARIANT, DISP_E_BADVARTYPE, {}},
        {CComVariant(5), VARTYPE(VT_I4 | VT_BYREF), DISP_E_TYPEMISMATCH, {}},
        {CComVariant(5), VARTYPE(99), DISP_E_BADVARTYPE, {}},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(VariantChangeType, ReadsThroughReferencesAndConvertsInPlace)
{
    SHORT value = 7;
    VARIANT reference;
    reference.vt = VT_I2 | VT_BYREF;
    reference.piVal = &value;
    CComVariant result;
    ASSERT_EQ(VariantChangeType(&result, &reference, 0, VT_BSTR), S_OK);
    EXPECT_TRUE(result == Text(L"7"));
    EXPECT_EQ(reference.vt, VT_I2 | VT_BYREF);

    CComVariant inPlace(L"12");
    // Source and destination are one object. The text "12" must be read before it is freed, which
    // holds because the result is built apart and moved in last.
    ASSERT_EQ(VariantChangeType(&inPlace, &inPlace, 0, VT_I4), S_OK);
    EXPECT_TRUE(inPlace == CComVariant(12));
    ASSERT_EQ(inPlace.ChangeType(VT_BSTR), S_OK);
    EXPECT_TRUE(inPlace == Text(L"12"));
    EXPECT_EQ(inPlace.ChangeType(VT_DISPATCH), DISP_E_TYPEMISMATCH);
    EXPECT_TRUE(inPlace == Text(L"12"));
}

TEST(VariantChangeType, ObjectsGiveTheirValueProperty)
{
    LocaleScope english(rux::EnglishUnitedStatesProfile());
    rux::test::FakeObject object;
    // Text, so a numeric target needs two steps: the property read gives "42" and the text
    // conversion gives 42.
    object.value = CComVariant(L"42");
    {
        CComVariant dispatch(static_cast<IDispatch*>(&object));
        CComVariant unknown(static_cast<IUnknown*>(&object));
        // Changing between the two interface types queries the object and ignores its value, so
        // those rows expect the same object back. EMPTY becomes a null object, but a null object
        // has no value to read.
        const Case cases[] = {
            {dispatch, VT_I4, S_OK, CComVariant(42)},
            {dispatch, VT_BSTR, S_OK, Text(L"42")},
            {unknown, VT_R8, S_OK, CComVariant(42.0)},
            {dispatch, VT_I4, DISP_E_TYPEMISMATCH, {}, VARIANT_NOVALUEPROP},
            {dispatch, VT_UNKNOWN, S_OK, unknown},
            {unknown, VT_DISPATCH, S_OK, dispatch},
            {CComVariant(), VT_DISPATCH, S_OK, CComVariant(static_cast<IDispatch*>(nullptr))},
            {CComVariant(static_cast<IDispatch*>(nullptr)), VT_I4, DISP_E_TYPEMISMATCH, {}},
        };
        for (const Case& c : cases)
            Check(c);
    }
    EXPECT_EQ(object.references, 1u) << "every conversion releases what it took";
}

TEST(VariantChangeType, ObjectWhoseValueIsAnObjectIsRefused)
{
    rux::test::FakeObject inner;
    rux::test::FakeObject outer;
    // From here inner has two references, its own and the one in outer.value.
    outer.value = CComVariant(static_cast<IDispatch*>(&inner));
    {
        CComVariant source(static_cast<IDispatch*>(&outer));
        CComVariant result;
        // Reading outer's value yields inner, and the second pass through Convert runs with
        // VARIANT_NOVALUEPROP set, so inner is not asked in turn. Without that stop, two objects
        // naming each other as value would recurse without end.
        EXPECT_EQ(VariantChangeType(&result, &source, 0, VT_I4), DISP_E_TYPEMISMATCH);
        rux::test::FakeObject noDispatch;
        noDispatch.answersDispatch = false;
        CComVariant plain(static_cast<IUnknown*>(&noDispatch));
        EXPECT_EQ(VariantChangeType(&result, &plain, 0, VT_I4), DISP_E_TYPEMISMATCH);
        // Here the object's own QueryInterface error comes through, whereas the missing value
        // property above gives DISP_E_TYPEMISMATCH.
        EXPECT_EQ(VariantChangeType(&result, &plain, 0, VT_DISPATCH), E_NOINTERFACE);
    }
    // Drops the reference to inner that outer still holds; the count below would otherwise be 2.
    outer.value.Clear();
    EXPECT_EQ(inner.references, 1u);
    EXPECT_EQ(outer.references, 1u);
}

TEST(NumberText, ConvertsThroughTheLocale)
{
    LocaleScope german(rux::test::GermanProfile());
    double value = 0;
    ASSERT_EQ(VarR8FromStr(L"1.234,25", LOCALE_USER_DEFAULT, 0, &value), S_OK);
    EXPECT_EQ(value, 1234.25);
    EXPECT_EQ(VarR8FromStr(L"x", LOCALE_USER_DEFAULT, 0, &value), DISP_E_TYPEMISMATCH);
    BSTR text = nullptr;
    ASSERT_EQ(VarBstrFromR8(-0.5, LOCALE_USER_DEFAULT, 0, &text), S_OK);
    EXPECT_EQ(std::wstring(text), L"-0,5");
    // The caller owns the text that VarBstrFromR8 allocates.
    SysFreeString(text);
}

} // namespace

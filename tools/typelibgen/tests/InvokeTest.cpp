// Late-bound calls through the generated Invoke thunks of the test library.

#include "tools/typelibgen/tests/CallArguments.h"
#include "tools/typelibgen/tests/TestShape.h"

#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/EnumVariant.h"
#include "platform/oleaut/variant/SafeArray.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// What one Invoke call reported apart from its result. The strings in exception belong to whoever
// receives the outcome and are not freed by this struct.
struct InvokeOutcome {
    HRESULT hr;
    UINT argError;
    EXCEPINFO exception;
};

// Gives each test its own TestShape and one result VARIANT. Call and Get leave the value in
// result, where it stays until the next Call or TearDown clears it, so a test has to read it
// before calling again.
class InvokeTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The last result may still own a string or an object reference.
        VariantClear(&result);
        shape->Release();
    }

    // Runs one late-bound call on the shape. Passing false for withException hands Invoke a null
    // EXCEPINFO, which changes how a failing member is reported.
    InvokeOutcome Call(DISPID dispid, WORD flags, CallArguments& arguments, bool withException = true)
    {
        VariantClear(&result);
        InvokeOutcome outcome{};
        // A marker that is no argument index in these tests: if it is still 99 afterwards, Invoke
        // did not touch it.
        outcome.argError = 99;
        outcome.hr = shape->Invoke(dispid, IID_NULL, 0, flags, arguments.Params(), &result,
                                   withException ? &outcome.exception : nullptr, &outcome.argError);
        return outcome;
    }
    // Reads a member without arguments. Both flags are set, as callers do that cannot tell a
    // property from a method; the value is left in result.
    HRESULT Get(DISPID dispid)
    {
        CallArguments none;
        return Call(dispid, DISPATCH_PROPERTYGET | DISPATCH_METHOD, none).hr;
    }

    TestShape* shape = new TestShape;
    VARIANT result{};
};

std::wstring Text(BSTR text)
{
    return text ? std::wstring(text) : std::wstring(L"(null)");
}

TEST_F(InvokeTest, PropertiesAreReadAndWrittenByDispid)
{
    CallArguments name;
    name.Text(L"renamed").AsPut();
    ASSERT_EQ(Call(DISPID_VALUE, DISPATCH_PROPERTYPUT, name).hr, S_OK);
    EXPECT_EQ(shape->name, L"renamed");
    ASSERT_EQ(Get(DISPID_VALUE), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(Text(result.bstrVal), L"renamed");

    // A put's value is coerced to the property's type.
    CallArguments width;
    width.Long(3).AsPut();
    ASSERT_EQ(Call(1, DISPATCH_PROPERTYPUT, width).hr, S_OK);
    EXPECT_EQ(shape->width, 3.0);
    ASSERT_EQ(Get(1), S_OK);
    EXPECT_EQ(result.vt, VT_R8);
    EXPECT_EQ(result.dblVal, 3.0);

    // An enumeration travels as a plain VT_I4 in both directions.
    CallArguments kind;
    kind.Long(skTriangle).AsPut();
    ASSERT_EQ(Call(2, DISPATCH_PROPERTYPUT, kind).hr, S_OK);
    EXPECT_EQ(shape->kind, skTriangle);
    ASSERT_EQ(Get(2), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, skTriangle);

    CallArguments tag;
    tag.Text(L"label").AsPut();
    ASSERT_EQ(Call(4, DISPATCH_PROPERTYPUT, tag).hr, S_OK);
    ASSERT_EQ(Get(4), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(Text(result.bstrVal), L"label");

    // putref of an object, then its get.
    TestShape* owner = new TestShape;
    CallArguments reference;
    reference.Object(owner).AsPut();
    ASSERT_EQ(Call(5, DISPATCH_PROPERTYPUTREF, reference).hr, S_OK);
    EXPECT_EQ(shape->owner, static_cast<IShape*>(owner));
    ASSERT_EQ(Get(5), S_OK);
    EXPECT_EQ(result.vt, VT_DISPATCH);
    // Interface pointers are compared by address, so the cast goes by way of IShapeEx to name the
    // IDispatch that the result carries.
    EXPECT_EQ(result.pdispVal, static_cast<IDispatch*>(static_cast<IShapeEx*>(owner)));
    owner->Release();
}

TEST_F(InvokeTest, IndexedPropertyTakesItsIndexBeforeTheValue)
{
    CallArguments put;
    // The first argument is the index and the last is the value, so this stores 77 in points[2].
    put.Long(2).Long(77).AsPut();
    ASSERT_EQ(Call(6, DISPATCH_PROPERTYPUT, put).hr, S_OK);
    EXPECT_EQ(shape->points[2], 77);

    // Without the named argument the last positional argument is the value.
    CallArguments positional;
    positional.Long(1).Long(55);
    ASSERT_EQ(Call(6, DISPATCH_PROPERTYPUT, positional).hr, S_OK);
    EXPECT_EQ(shape->points[1], 55);

    CallArguments get;
    get.Long(2);
    ASSERT_EQ(Call(6, DISPATCH_PROPERTYGET, get).hr, S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 77);
}

TEST_F(InvokeTest, CallsThatDoNotFitAreRefused)
{
    // One refused call. The function fills a fresh CallArguments for its row, and argError is the
    // position expected back from Invoke.
    struct Case {
        const char* what;
        DISPID dispid;
        WORD flags;
        std::function<void(CallArguments&)> arguments;
        HRESULT expected;
        UINT argError; // 99: left alone
    };
    // Rows refused for their member or argument count leave argError at 99; rows refused for one
    // argument report its place in rgvarg, which holds the arguments in reverse. In the bad index
    // row the value 1 is rgvarg[0] and the text "first" is rgvarg[1], so 1 is reported. The same
    // holds for an argument left out or an unsuitable object that comes first of two.
    const Case cases[] = {
        {"unknown DISPID", 999, DISPATCH_METHOD, [](CallArguments&) {}, DISP_E_MEMBERNOTFOUND, 99},
        {"put of a method", 10, DISPATCH_PROPERTYPUT, [](CallArguments& a) { a.Long(1).AsPut(); },
         DISP_E_MEMBERNOTFOUND, 99},
        {"get of a method with arguments", 7, DISPATCH_PROPERTYGET, [](CallArguments& a) { a.Long(1); },
         DISP_E_MEMBERNOTFOUND, 99},
        {"putref of a plain property", 1, DISPATCH_PROPERTYPUTREF, [](CallArguments& a) { a.Long(1).AsPut(); },
         DISP_E_MEMBERNOTFOUND, 99},
        {"too few arguments", 7, DISPATCH_METHOD, [](CallArguments&) {}, DISP_E_BADPARAMCOUNT, 99},
        {"too many arguments", 7, DISPATCH_METHOD, [](CallArguments& a) { a.Long(1).Long(2).Long(3).Long(4); },
         DISP_E_BADPARAMCOUNT, 99},
        {"text that is no number", 1, DISPATCH_PROPERTYPUT, [](CallArguments& a) { a.Text(L"wide").AsPut(); },
         DISP_E_TYPEMISMATCH, 0},
        {"bad index of an indexed put", 6, DISPATCH_PROPERTYPUT,
         [](CallArguments& a) { a.Text(L"first").Long(1).AsPut(); }, DISP_E_TYPEMISMATCH, 1},
        {"required argument left out", 7, DISPATCH_METHOD, [](CallArguments& a) { a.Missing().Long(1); },
         DISP_E_PARAMNOTOPTIONAL, 1},
        {"object without the wanted interface", 20, DISPATCH_METHOD,
         [](CallArguments& a) { a.Object(new TestShape).Missing(); }, DISP_E_TYPEMISMATCH, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CallArguments arguments;
        c.arguments(arguments);
        const InvokeOutcome outcome = Call(c.dispid, c.flags, arguments);
        EXPECT_EQ(outcome.hr, c.expected);
        EXPECT_EQ(outcome.argError, c.argError);
        // The values member keeps the order in which arguments were added, not the reversed order
        // of rgvarg, so the object is values[0] although its reported position is 1.
        if (std::string(c.what) == "object without the wanted interface")
            arguments.values[0].pdispVal->Release(); // the one reference CallArguments does not own
    }
}

TEST_F(InvokeTest, NamedArgumentsStandForTheirParameter)
{
    // Move(dx := 4, vHow := "x"), named by parameter position.
    VARIANT how{};
    how.vt = VT_BSTR;
    how.bstrVal = SysAllocString(L"x");
    VARIANT dx{};
    dx.vt = VT_I4;
    dx.lVal = 4;
    VARIANT rgvarg[2] = {how, dx};
    // Entry i names the parameter that rgvarg[i] fills: how goes to parameter 2 and dx to
    // parameter 0. Parameter 1 is not named and falls back to its default, which is the -1 seen in
    // movedY.
    DISPID names[2] = {2, 0};
    // Both counts are 2, so every argument is named and none is positional.
    DISPPARAMS params{rgvarg, names, 2, 2};
    UINT argError = 0;
    ASSERT_EQ(shape->Invoke(7, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, &argError), S_OK);
    EXPECT_EQ(shape->movedX, 4);
    EXPECT_EQ(shape->movedY, -1);
    EXPECT_EQ(shape->howType, VT_BSTR);

    // Move has parameters at positions 0 to 2, so 5 names none of them. The count of 1 makes
    // Invoke look at the first entry of rgvarg only.
    DISPID unknown[1] = {5};
    DISPPARAMS wrong{rgvarg, unknown, 1, 1};
    EXPECT_EQ(shape->Invoke(7, IID_NULL, 0, DISPATCH_METHOD, &wrong, nullptr, nullptr, &argError),
              DISP_E_PARAMNOTFOUND);
    // The copy in rgvarg shares this BSTR, so only one of the two may be cleared. The VARIANT dx
    // owns nothing.
    VariantClear(&how);
}

TEST_F(InvokeTest, OptionalArgumentsTakeTheirDefaults)
{
    CallArguments move;
    move.Long(5);
    ASSERT_EQ(Call(7, DISPATCH_METHOD, move).hr, S_OK);
    EXPECT_EQ(shape->movedX, 5);
    EXPECT_EQ(shape->movedY, -1);
    // An optional VARIANT has no default value to fall back on, so the member receives the
    // Automation marker for an omitted argument: VT_ERROR holding DISP_E_PARAMNOTFOUND.
    EXPECT_EQ(shape->howType, VT_ERROR);
    EXPECT_EQ(shape->howError, DISP_E_PARAMNOTFOUND);

    CallArguments none;
    ASSERT_EQ(Call(14, DISPATCH_METHOD, none).hr, S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    // All three parameters come from their defaults: the text "none", 2 and 2.5.
    EXPECT_EQ(Text(result.bstrVal), L"none/2/2.500000");

    CallArguments some;
    // An argument skipped in the middle keeps its default while those around it are used, so only
    // the 2 survives from the defaults.
    some.Text(L"given").Missing().Double(1);
    ASSERT_EQ(Call(14, DISPATCH_METHOD, some).hr, S_OK);
    EXPECT_EQ(Text(result.bstrVal), L"given/2/1.000000");
}

TEST_F(InvokeTest, ByReferenceArgumentsAreWrittenBack)
{
    SHORT a = 1;
    LONG b = 3;
    VARIANT_BOOL c = VARIANT_TRUE;
    BSTR d = SysAllocString(L"old");
    VARIANT e{};
    e.vt = VT_BSTR;
    e.bstrVal = SysAllocString(L"var");
    DOUBLE f = 1.5;
    DATE g = 10;
    IDispatch* h = nullptr;
    CallArguments swap;
    // Each argument points at a local variable of exactly the parameter's type, so the member's
    // changes must show up in these variables after the call.
    swap.ByRef(VT_I2, &a)
        .ByRef(VT_I4, &b)
        .ByRef(VT_BOOL, &c)
        .ByRef(VT_BSTR, &d)
        .ByRef(VT_VARIANT, &e)
        .ByRef(VT_R8, &f)
        .ByRef(VT_DATE, &g)
        .ByRef(VT_DISPATCH, &h);
    ASSERT_EQ(Call(8, DISPATCH_METHOD, swap).hr, S_OK);
    // What the member saw on entry: VARIANT_TRUE prints as -1, and the VARIANT prints as its type,
    // where 8 is VT_BSTR.
    EXPECT_EQ(shape->swapSeen, L"1,3,-1,old,8,1.500000,10.000000,null");
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 6);
    EXPECT_EQ(c, VARIANT_FALSE);
    EXPECT_EQ(Text(d), L"swapped");
    EXPECT_EQ(e.vt, VT_I4);
    EXPECT_EQ(e.lVal, 42);
    EXPECT_EQ(f, -1.5);
    EXPECT_EQ(g, 11);
    EXPECT_EQ(h, static_cast<IDispatch*>(static_cast<IShapeEx*>(shape)));
    // The call left a new string in d and a reference in h, both now owned by the test; e became
    // an integer and needs no cleanup.
    SysFreeString(d);
    h->Release();
}

TEST_F(InvokeTest, ByReferenceVariantsGetTheParameterTypeAndOtherReferencesTheirOwn)
{
    // The way scripts pass variables: references to VARIANTs.
    VARIANT slots[8] = {};
    // Only slots 0, 1 and 3 get a value; the others go in as VT_EMPTY and have to be converted to
    // their parameter's type as well.
    slots[0].vt = VT_I4;
    slots[0].lVal = 1;
    slots[1].vt = VT_BSTR;
    slots[1].bstrVal = SysAllocString(L"3");
    slots[3].vt = VT_BSTR;
    slots[3].bstrVal = SysAllocString(L"old");
    CallArguments swap;
    for (VARIANT& slot : slots)
        swap.ByRef(VT_VARIANT, &slot);
    ASSERT_EQ(Call(8, DISPATCH_METHOD, swap).hr, S_OK);
    // The slot went in as VT_I4 and comes back as VT_I2, because the parameter is a SHORT and its
    // type replaces the one the caller chose.
    EXPECT_EQ(slots[0].vt, VT_I2);
    EXPECT_EQ(slots[0].iVal, 2);
    // The text "3" was converted to the number 3, doubled by the member and stored back as a
    // number rather than as text.
    EXPECT_EQ(slots[1].vt, VT_I4);
    EXPECT_EQ(slots[1].lVal, 6);
    EXPECT_EQ(slots[2].vt, VT_BOOL);
    EXPECT_EQ(slots[3].vt, VT_BSTR);
    EXPECT_EQ(Text(slots[3].bstrVal), L"swapped");
    EXPECT_EQ(slots[4].vt, VT_I4);
    EXPECT_EQ(slots[7].vt, VT_DISPATCH);
    // Frees the new string in slot 3 and the object reference in slot 7.
    for (VARIANT& slot : slots)
        VariantClear(&slot);

    // A reference to a variable of another type gets the value converted.
    LONG wideA = 10;
    SHORT b = 2;
    VARIANT_BOOL c = VARIANT_FALSE;
    BSTR d = nullptr;
    VARIANT e{};
    DOUBLE f = 0;
    DATE g = 0;
    IDispatch* h = nullptr;
    CallArguments converted;
    converted.ByRef(VT_I4, &wideA)
        .ByRef(VT_I2, &b)
        .ByRef(VT_BOOL, &c)
        .ByRef(VT_BSTR, &d)
        .ByRef(VT_VARIANT, &e)
        .ByRef(VT_R8, &f)
        .ByRef(VT_DATE, &g)
        .ByRef(VT_DISPATCH, &h);
    ASSERT_EQ(Call(8, DISPATCH_METHOD, converted).hr, S_OK);
    // The LONG 10 is narrowed to the SHORT parameter, becomes 11 in the member and is widened
    // again. The SHORT 2 takes the opposite way through a LONG parameter and returns as 4.
    EXPECT_EQ(wideA, 11);
    EXPECT_EQ(b, 4);
    SysFreeString(d);
    h->Release();

    // Plain values for [in, out] parameters are read; nothing is written back.
    CallArguments plain;
    plain.Long(1).Long(2).Long(0).Text(L"t").Long(0).Double(1).Double(2).Object(nullptr);
    ASSERT_EQ(Call(8, DISPATCH_METHOD, plain).hr, S_OK);
    // The fifth value is the VARIANT's type again; 3 is VT_I4, since a plain integer was passed.
    EXPECT_EQ(shape->swapSeen, L"1,2,0,t,3,1.000000,2.000000,null");
    // The member raises its first parameter by one, so a write back would have left 2 here.
    EXPECT_EQ(plain.values[0].lVal, 1);
}

TEST_F(InvokeTest, OutArgumentsAndResults)
{
    // Pure out parameters need no input, so the slots start empty and each takes the type of its
    // parameter.
    VARIANT slots[4] = {};
    CallArguments fill;
    for (VARIANT& slot : slots)
        fill.ByRef(VT_VARIANT, &slot);
    ASSERT_EQ(Call(9, DISPATCH_METHOD, fill).hr, S_OK);
    EXPECT_EQ(slots[0].vt, VT_I4);
    EXPECT_EQ(slots[0].lVal, 7);
    EXPECT_EQ(slots[1].vt, VT_BSTR);
    EXPECT_EQ(Text(slots[1].bstrVal), L"filled");
    EXPECT_EQ(slots[2].vt, VT_DISPATCH);
    EXPECT_EQ(slots[3].vt, VT_I4);
    EXPECT_EQ(slots[3].lVal, skTriangle);
    // Slots 1 and 2 own a string and an object reference.
    for (VARIANT& slot : slots)
        VariantClear(&slot);

    CallArguments none;
    ASSERT_EQ(Call(10, DISPATCH_METHOD, none).hr, S_OK);
    EXPECT_EQ(result.vt, VT_R8);
    EXPECT_EQ(result.dblVal, 4.0);

    ASSERT_EQ(Call(11, DISPATCH_METHOD, none).hr, S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    // The casts retrace the path from the IDispatch of IShapeEx down to the class. They are valid
    // because the object is known to be a TestShape. Its reference stays in result until the next
    // Call clears it.
    EXPECT_EQ(static_cast<TestShape*>(static_cast<IShapeEx*>(result.pdispVal))->name, L"shape copy");

    // No place for the result: the copy is released, not leaked.
    EXPECT_EQ(shape->Invoke(11, IID_NULL, 0, DISPATCH_METHOD, none.Params(), nullptr, nullptr, nullptr), S_OK);

    // A member that returns its value directly.
    CallArguments inside;
    inside.Long(1).Long(1);
    ASSERT_EQ(Call(13, DISPATCH_METHOD, inside).hr, S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);
}

TEST_F(InvokeTest, AFailingMemberIsReportedAsAutomationDoes)
{
    CallArguments negative;
    negative.Long(-1).AsPut();
    // With an EXCEPINFO present, Invoke itself returns DISP_E_EXCEPTION, and the member's own
    // E_INVALIDARG moves to scode along with the source and description texts.
    InvokeOutcome outcome = Call(1, DISPATCH_PROPERTYPUT, negative);
    EXPECT_EQ(outcome.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(outcome.exception.scode, E_INVALIDARG);
    EXPECT_EQ(Text(outcome.exception.bstrSource), L"TestShape");
    EXPECT_EQ(Text(outcome.exception.bstrDescription), L"A width is never negative.");
    // Invoke hands these strings to its caller. They have to be freed before outcome is assigned
    // again below, which would lose the pointers.
    SysFreeString(outcome.exception.bstrSource);
    SysFreeString(outcome.exception.bstrDescription);
    SysFreeString(outcome.exception.bstrHelpFile);

    // Without an EXCEPINFO there is nowhere to put the details, so the member's HRESULT is
    // returned as it is.
    outcome = Call(1, DISPATCH_PROPERTYPUT, negative, false);
    EXPECT_EQ(outcome.hr, E_INVALIDARG);
    // Error information is kept per thread; clearing it stops this failure from reaching a later
    // test.
    SetErrorInfo(0, nullptr);

    // Success codes pass through.
    CallArguments none;
    // The DISPID is looked up by name instead of being written as a number. S_FALSE has to arrive
    // unchanged and not be turned into S_OK.
    EXPECT_EQ(Call(DispatchTraits<IShape>::Description().IdOfName(L"AutoB"), DISPATCH_METHOD, none).hr, S_FALSE);
    EXPECT_EQ(shape->autoBCalls, 1);
}

TEST_F(InvokeTest, ScalarTypesArriveWithTheirValues)
{
    VARIANT cost{};
    cost.vt = VT_CY;
    // A CY counts ten-thousandths, so 25000 means 2.5; the member records the raw integer.
    cost.cyVal.int64 = 25000;
    VARIANT big{};
    big.vt = VT_I8;
    // This value and the unsigned one below do not fit in 32 bits, so a truncation on the way
    // would show in the recorded text.
    big.llVal = -5000000000LL;
    VARIANT unsignedBig{};
    unsignedBig.vt = VT_UI8;
    unsignedBig.ullVal = 6000000000ULL;
    CallArguments draw;
    draw.Long(0).Long(0xFF00).Add(cost).Double(1.5).Long(200).Add(big).Add(unsignedBig).Long(7).Long(9).Long(bsThick);
    ASSERT_EQ(Call(12, DISPATCH_METHOD, draw).hr, S_OK);
    // The first of the ten arguments does not appear in the record, which begins with 0xFF00 as
    // 65280 and ends with bsThick as 17.
    EXPECT_EQ(shape->drawSeen, L"65280,25000,1.500000,200,-5000000000,6000000000,7,9,17");

    CallArguments localized;
    localized.Long(5);
    ASSERT_EQ(Call(18, DISPATCH_METHOD, localized).hr, S_OK);
    EXPECT_EQ(result.lVal, 6);
    // The caller passes only the number 5, and Call gives Invoke a locale of 0, yet the member
    // receives the user default locale.
    EXPECT_EQ(shape->seenLocale, static_cast<LONG>(LOCALE_USER_DEFAULT));

    // Two elements starting at index 0 give an upper bound of 1, the same number the call is
    // expected to return.
    SAFEARRAY* values = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    ASSERT_NE(values, nullptr);
    VARIANT array{};
    array.vt = VT_ARRAY | VT_VARIANT;
    array.parray = values;
    CallArguments items;
    items.Add(array);
    ASSERT_EQ(Call(15, DISPATCH_METHOD, items).hr, S_OK);
    EXPECT_EQ(result.lVal, 1);
}

TEST_F(InvokeTest, DerivedInterfaceReachesItsOwnAndInheritedMembers)
{
    CallArguments rotate;
    rotate.Double(90);
    // DISPID 50 belongs to the derived interface, while DISPID_VALUE below is inherited; one
    // Invoke has to serve both.
    ASSERT_EQ(Call(50, DISPATCH_METHOD, rotate).hr, S_OK);
    EXPECT_EQ(shape->rotated, 90);
    ASSERT_EQ(Get(DISPID_VALUE), S_OK);
    EXPECT_EQ(Text(result.bstrVal), L"shape");

    // The base interface's thunk does not know the derived member.
    EXPECT_EQ(DispatchTraits<IShape>::Invoke(shape, 50, DISPATCH_METHOD, rotate.Params(), nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
}

// A collection of the test library: its enumerator and its default member.
class TestShapes final : public ComObject<DispatchImpl<IShapes>> {
public:
    HRESULT get__NewEnum(IUnknown** enumerator) override { return CreateDispatchEnumerator(items, enumerator); }
    // Indexes count from 1, so with two items 1 and 2 succeed while 0 and 3 give E_INVALIDARG. The
    // output is set to null before the range check, so a refused index leaves no stale pointer.
    // CopyTo adds a reference that the caller has to release.
    HRESULT Item(LONG index, IShape** item) override
    {
        if (item == nullptr)
            return E_POINTER;
        *item = nullptr;
        if (index < 1 || index > LONG(items.size()))
            return E_INVALIDARG;
        return items[std::size_t(index - 1)].CopyTo(item);
    }
    HRESULT get_Count(LONG* count) override
    {
        if (count == nullptr)
            return E_POINTER;
        *count = LONG(items.size());
        return S_OK;
    }
    // Not needed here: the test fills items directly.
    HRESULT Add(BSTR, IShape**) override { return E_NOTIMPL; }

    // Holds a reference to each shape, in the order that both Item and the enumerator follow.
    std::vector<CComPtr<IShape>> items;
};

TEST(InvokeCollectionTest, NewEnumAndTheDefaultMemberAreReachedByDispatch)
{
    CComPtr<TestShapes> shapes = MakeComObject<TestShapes>();
    for (const wchar_t* name : {L"first", L"second"}) {
        auto* item = new TestShape;
        item->name = name;
        // Attach takes over the reference a new TestShape starts with. An ordinary assignment
        // would add a second one and leak the shape.
        shapes->items.emplace_back().Attach(item);
    }
    IDispatch* dispatch = static_cast<IShapes*>(shapes.p);

    // For Each asks for DISPID_NEWENUM as a property or a method.
    VARIANT result{};
    DISPPARAMS none{};
    ASSERT_EQ(dispatch->Invoke(DISPID_NEWENUM, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, &result,
                               nullptr, nullptr),
              S_OK);
    ASSERT_EQ(result.vt, VT_UNKNOWN);
    // The query takes its own reference, so result can be cleared before the enumerator is used.
    CComQIPtr<IEnumVARIANT> enumerator(result.punkVal);
    VariantClear(&result);
    ASSERT_TRUE(enumerator);
    VARIANT listed[3] = {};
    ULONG fetched = 0;
    // Asking for three items when two exist gives S_FALSE with fetched set to 2; the third VARIANT
    // stays empty.
    EXPECT_EQ(enumerator->Next(3, listed, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    for (ULONG i = 0; i < fetched; ++i) {
        ASSERT_EQ(listed[i].vt, VT_DISPATCH);
        EXPECT_EQ(listed[i].pdispVal, static_cast<IDispatch*>(shapes->items[i].p));
        // Each fetched VARIANT carries its own reference to the shape, apart from the one in
        // items.
        VariantClear(&listed[i]);
    }

    // The default member takes the index: shapes(2).
    CallArguments index;
    // Index 2 counts from 1 and therefore means items[1]. The earlier VariantClear left result
    // empty, so it can be reused without losing a reference.
    index.Long(2);
    ASSERT_EQ(dispatch->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, index.Params(),
                               &result, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    EXPECT_EQ(result.pdispVal, static_cast<IDispatch*>(shapes->items[1].p));
    VariantClear(&result);
}

} // namespace

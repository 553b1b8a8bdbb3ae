// Events: call helpers fire at a sink, the sink hands them to a handler.

#include "tools/typelibgen/tests/TestShape.h"

#include "platform/dispatch/DispatchEventSink.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Stands in for a real event handler: each override stores its inputs, writes fixed values through
// its by-reference parameters, and returns a chosen HRESULT. The tests fire an event and then
// compare these fields. BeforeDelete and StatusAsked write through their pointers directly, so an
// event has to supply them.
struct RecordingHandler : _IShapeEventsHandler {
    HRESULT Changed(IShape* shape, BSTR what) override
    {
        changedShape = shape;
        // A null BSTR is a legal empty string in COM, but building a wstring from a null pointer
        // is undefined, so null is recorded as its own text.
        changedWhat = what ? what : L"(null)";
        return S_OK;
    }
    HRESULT BeforeDelete(LONG id, VARIANT_BOOL* cancel) override
    {
        deletedId = id;
        *cancel = VARIANT_TRUE;
        return S_OK;
    }
    HRESULT StatusAsked(ShapeKind* kind, VARIANT* extra, BSTR* note) override
    {
        *kind = skSquare;
        // The VARIANT comes in owning a BSTR; it must be freed before vt is overwritten, or the
        // string would leak.
        VariantClear(extra);
        extra->vt = VT_I4;
        extra->lVal = 9;
        // An [in, out] BSTR passes to the callee, which frees the old string and leaves a new one
        // for the caller to free.
        SysFreeString(*note);
        *note = SysAllocString(L"noted");
        return S_OK;
    }
    HRESULT Values(VARIANT value, DOUBLE number, ShapeKind kind) override
    {
        valueType = value.vt;
        valueNumber = number;
        valueKind = kind;
        // A failure code that no other override returns, so the test can tell that it came from
        // here.
        return E_ABORT;
    }

    IShape* changedShape = nullptr;
    std::wstring changedWhat;
    LONG deletedId = 0;
    VARTYPE valueType = VT_EMPTY;
    DOUBLE valueNumber = 0;
    ShapeKind valueKind = skCircle;
};

class DispatchEventTest : public ::testing::Test {
protected:
    // Drops the reference from Create. TearDown runs before the fixture's members are destroyed,
    // so the handler still exists at this point.
    void TearDown() override { sink->Release(); }

    // Declared ahead of the sink because members are initialized in declaration order and Create
    // takes the handler.
    RecordingHandler handler;
    DispatchEventSink<_IShapeEvents>* sink = DispatchEventSink<_IShapeEvents>::Create(handler);
};

TEST_F(DispatchEventTest, ArgumentsReachTheHandlerInOrder)
{
    TestShape* shape = new TestShape;
    BSTR what = SysAllocString(L"width");
    ASSERT_EQ(_IShapeEventsCall::Changed(sink, shape, what), S_OK);
    EXPECT_EQ(handler.changedShape, static_cast<IShape*>(shape));
    EXPECT_EQ(handler.changedWhat, L"width");
    SysFreeString(what);
    shape->Release();

    VARIANT value{};
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(L"v");
    // The handler's failure comes back to the source.
    EXPECT_EQ(_IShapeEventsCall::Values(sink, value, 2.5, skTriangle), E_ABORT);
    EXPECT_EQ(handler.valueType, VT_BSTR);
    EXPECT_EQ(handler.valueNumber, 2.5);
    EXPECT_EQ(handler.valueKind, skTriangle);
    VariantClear(&value);

    // RecordingHandler does not override this event, and firing it still succeeds.
    EXPECT_EQ(_IShapeEventsCall::Nothing(sink), S_OK);
}

TEST_F(DispatchEventTest, ByReferenceEventArgumentsComeBack)
{
    VARIANT_BOOL cancel = VARIANT_FALSE;
    ASSERT_EQ(_IShapeEventsCall::BeforeDelete(sink, 12, &cancel), S_OK);
    EXPECT_EQ(handler.deletedId, 12);
    EXPECT_EQ(cancel, VARIANT_TRUE);

    ShapeKind kind = skCircle;
    VARIANT extra{};
    extra.vt = VT_BSTR;
    extra.bstrVal = SysAllocString(L"before");
    BSTR note = SysAllocString(L"old");
    ASSERT_EQ(_IShapeEventsCall::StatusAsked(sink, &kind, &extra, &note), S_OK);
    EXPECT_EQ(kind, skSquare);
    EXPECT_EQ(extra.vt, VT_I4);
    // An integer VARIANT owns nothing, so extra needs no VariantClear, unlike note below.
    EXPECT_EQ(extra.lVal, 9);
    EXPECT_EQ(std::wstring(note), L"noted");
    SysFreeString(note);
}

TEST_F(DispatchEventTest, SinkAnswersTheEventInterfaceAndIgnoresEventsOnceDisconnected)
{
    struct Case {
        const IID* iid;
        HRESULT expected;
    };
    const Case cases[] = {
        {&IID__IShapeEvents, S_OK}, {&IID_IDispatch, S_OK}, {&IID_IUnknown, S_OK}, {&IID_IShape, E_NOINTERFACE}};
    for (const Case& c : cases) {
        void* object = nullptr;
        // A successful QueryInterface adds a reference, which is released at once; on failure
        // object stays null and the release is skipped.
        EXPECT_EQ(sink->QueryInterface(*c.iid, &object), c.expected);
        if (object)
            static_cast<IUnknown*>(object)->Release();
    }

    UINT argError = 0;
    DISPPARAMS none{};
    EXPECT_EQ(sink->Invoke(77, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, &argError),
              DISP_E_MEMBERNOTFOUND);
    // The DISPID is valid here, so only the interface ID, which has to be IID_NULL, can cause the
    // refusal.
    EXPECT_EQ(
        sink->Invoke(DISPID__IShapeEvents_Nothing, IID_IShape, 0, DISPATCH_METHOD, &none, nullptr, nullptr, &argError),
        DISP_E_UNKNOWNINTERFACE);
    // Two arguments missing from BeforeDelete.
    EXPECT_EQ(sink->Invoke(DISPID__IShapeEvents_BeforeDelete, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr,
                           &argError),
              DISP_E_BADPARAMCOUNT);

    sink->Disconnect();
    VARIANT_BOOL cancel = VARIANT_FALSE;
    // A disconnected sink still reports success, but a handler call would have set cancel to
    // VARIANT_TRUE and deletedId to 3; both keep their starting values.
    EXPECT_EQ(_IShapeEventsCall::BeforeDelete(sink, 3, &cancel), S_OK);
    EXPECT_EQ(cancel, VARIANT_FALSE);
    EXPECT_EQ(handler.deletedId, 0);
}

TEST(DispatchEventCall, NoSinkIsAnError)
{
    EXPECT_EQ(_IShapeEventsCall::Nothing(nullptr), E_POINTER);
}

} // namespace

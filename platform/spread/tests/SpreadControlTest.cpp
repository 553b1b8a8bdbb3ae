// The control through its dispatch surface, in the call orders the sheet pages use.

#include "SpreadDispatch.h"

#include "platform/spread/SpreadControl.h"

#include <gtest/gtest.h>

namespace rux::spread {
namespace {

using namespace testing;

// Records every event and answers custom functions as the sheet collection does.
class EventRecorder : public ComObject<ISpreadSheetEvents> {
public:
    // The control is kept as a plain pointer without a reference. An advised recorder is itself
    // referred to by the control, and a counted pointer back would keep both alive.
    explicit EventRecorder(IDispatch* control) : control_(control) {}

    HRESULT GetTypeInfoCount(UINT* count) override { *count = 0; return S_OK; }
    // Neither type information nor names are offered, so events have to arrive by their id through
    // Invoke.
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        // The id is recorded before the filter, so events that get no answer are counted too.
        events.push_back(id);
        if (id != SpreadEvent::CustomFunction)
            return S_OK;
        // Arguments arrive last first: status, row, column, parameter count, name.
        std::wstring name = params->rgvarg[4].bstrVal;
        // The status is the caller's own variable, passed by reference; writing to it is how a
        // function reports failure.
        LONG* status = params->rgvarg[0].plVal;
        if (name == L"DateDiff") {
            // Calls back into the control while it is still raising the event: 229 fetches a
            // parameter, numbered from 1, and 233 sets the result. The difference is taken from
            // the larger value, so the order of the two dates does not matter.
            LONG first = AsLong(Call(control_, 229, {CComVariant(short(1))}));
            LONG second = AsLong(Call(control_, 229, {CComVariant(short(2))}));
            Call(control_, 233, {CComVariant(static_cast<int>(first > second ? first - second : second - first))});
        } else if (name == L"Broken") {
            *status = 1;
        }
        return S_OK;
    }

    std::vector<DISPID> events;

private:
    IDispatch* control_;
};

class SpreadControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control = MakeComObject<SpreadControl>();
        ASSERT_TRUE(control);
        // The plain pointer serves the dispatch helpers, while control keeps the object alive and
        // gives the tests access to Book().
        dispatch = control.p;
    }

    CComPtr<SpreadControl> control;
    IDispatch* dispatch = nullptr;
};

TEST_F(SpreadControlTest, AnswersTheChartControlsCreationAndViewCalls)
{
    EXPECT_EQ(Put(dispatch, 386, CComVariant(2)), S_OK);
    EXPECT_EQ(Put(dispatch, 381, CComVariant(short(2))), S_OK);
    const wchar_t* names[] = {L"Resources", L"Field names"};
    // The sheet is selected first, since ids 9 and 385 then apply to it. The loop ends on sheet 2,
    // which is why the name read below is Field names.
    for (short page = 1; page <= 2; ++page) {
        EXPECT_EQ(Put(dispatch, 405, CComVariant(page)), S_OK);
        EXPECT_EQ(Put(dispatch, 9, CComVariant(false)), S_OK);
        EXPECT_EQ(Put(dispatch, 385, CComVariant(names[page - 1])), S_OK);
    }
    // The type is checked as well as the value: the count has to come back as a short.
    EXPECT_EQ(Get(dispatch, 381).vt, VT_I2);
    EXPECT_EQ(AsLong(Get(dispatch, 386)), 2);
    EXPECT_EQ(AsText(Get(dispatch, 385)), L"Field names");
    EXPECT_EQ(Put(dispatch, 382, CComVariant(short(2))), S_OK);
    EXPECT_EQ(AsLong(Get(dispatch, 382)), 2);
    EXPECT_EQ(Get(dispatch, 47).boolVal, VARIANT_FALSE);
    EXPECT_EQ(AsLong(Get(dispatch, 2)), 1);
    // The six print flags, in the order the print settings read and write them.
    for (DISPID flag : {80, 92, 79, 81, 83, 93}) {
        // Only flag 81 is set to true, so both values are written and read back across the six
        // ids.
        EXPECT_EQ(Put(dispatch, flag, CComVariant(flag == 81)), S_OK);
        EXPECT_EQ(Get(dispatch, flag).boolVal, flag == 81 ? VARIANT_TRUE : VARIANT_FALSE) << flag;
    }
    // Sheets are inserted, moved and deleted by number.
    EXPECT_EQ(Call(dispatch, 510, {CComVariant(short(3)), CComVariant(short(2))}).boolVal, VARIANT_TRUE);
    // Two sheets were inserted at position 3, after the existing two, so sheet 4 now exists and
    // can be selected and named.
    Put(dispatch, 405, CComVariant(short(4)));
    Put(dispatch, 385, CComVariant(L"Last"));
    EXPECT_EQ(Call(dispatch, 512, {CComVariant(short(4)), CComVariant(short(1)), CComVariant(short(1))}).boolVal, VARIANT_TRUE);
    // Book() counts sheets from 0, the dispatch calls from 1. The order is now Last, Resources,
    // Field names and the other new sheet.
    EXPECT_EQ(control->Book().SheetAt(0).Name(), L"Last");
    // Removes two sheets from position 3 on, which leaves Last and Resources.
    EXPECT_EQ(Call(dispatch, 511, {CComVariant(short(3)), CComVariant(short(2))}).boolVal, VARIANT_TRUE);
    EXPECT_EQ(AsLong(Get(dispatch, 381)), 2);
    // Deleting both remaining sheets would leave none, so the call answers false and removes
    // nothing.
    EXPECT_EQ(Call(dispatch, 511, {CComVariant(short(1)), CComVariant(short(2))}).boolVal, VARIANT_FALSE);
    // With two sheets left, number 3 cannot be selected any more.
    EXPECT_FAILED(Put(dispatch, 405, CComVariant(short(3))));
    // An id that the control does not have is told apart from a call that fails by its own status.
    EXPECT_EQ(Invoke(dispatch, 9999, DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND);
}

TEST_F(SpreadControlTest, AddressedCellsTakeFormatsTextsAndBlocks)
{
    // The two corners span columns 2 to 4 and rows 3 to 5. Block mode has to be on before the
    // values below are written, or they would go to one cell only.
    Put(dispatch, 22, CComVariant(2));
    Put(dispatch, 102, CComVariant(3));
    Put(dispatch, 23, CComVariant(4));
    Put(dispatch, 103, CComVariant(5));
    Put(dispatch, 12, CComVariant(true));
    EXPECT_EQ(Put(dispatch, 18, CComVariant(13)), S_OK);
    EXPECT_EQ(Put(dispatch, 365, CComVariant(short(1))), S_OK);
    EXPECT_EQ(Put(dispatch, 207, CComVariant(true)), S_OK);
    EXPECT_EQ(Put(dispatch, -517, CComVariant(L"2.25")), S_OK);
    Put(dispatch, 12, CComVariant(false));
    Put(dispatch, 22, CComVariant(4));
    Put(dispatch, 102, CComVariant(5));
    // The far corner shows that the whole block was written: 2.25 with one decimal rounds up to
    // 2.3.
    EXPECT_EQ(AsText(Get(dispatch, -517)), L"2.3");
    EXPECT_EQ(Get(dispatch, 207).boolVal, VARIANT_TRUE);
    EXPECT_EQ(AsLong(Get(dispatch, 18)), 13);
    // Column 5 lies just outside the block, so it must not have taken the format.
    Put(dispatch, 22, CComVariant(5));
    EXPECT_EQ(Get(dispatch, 207).boolVal, VARIANT_FALSE);
    // Whole column: -1 rows.
    Put(dispatch, 22, CComVariant(2));
    Put(dispatch, 102, CComVariant(-1));
    Put(dispatch, 18, CComVariant(8));
    // The list entries are separated by tabs and counted from 0, so choice 1 is skip. The type,
    // list and choice were put on the whole column, and row 40, never addressed before, must show
    // them.
    Put(dispatch, 148, CComVariant(L"open\tskip"));
    Put(dispatch, 145, CComVariant(short(1)));
    Put(dispatch, 102, CComVariant(40));
    EXPECT_EQ(AsText(Get(dispatch, -517)), L"skip");
    EXPECT_EQ(AsText(Get(dispatch, 195)), L"1");
    // Values that do not fit a format are refused.
    EXPECT_FAILED(Put(dispatch, 18, CComVariant(99)));
    // In a column -1 stands for all, so -2 is the first negative number without a meaning here.
    EXPECT_FAILED(Put(dispatch, 22, CComVariant(-2)));
    // SetText, GetText, the integer and real methods.
    EXPECT_EQ(Call(dispatch, 269, {CComVariant(1), CComVariant(1), CComVariant(L"=C3*2")}).vt, VT_EMPTY);
    CComVariant text;
    text.vt = VT_EMPTY;
    CComVariant byRef;
    byRef.vt = VT_VARIANT | VT_BYREF;
    byRef.pvarVal = &text;
    EXPECT_EQ(Call(dispatch, 252, {CComVariant(1), CComVariant(1), byRef}).boolVal, VARIANT_TRUE);
    // Emptying the reference ends its tie to text, which keeps its own value and is read next.
    byRef.vt = VT_EMPTY;
    EXPECT_EQ(AsText(text), L"4.5");
    EXPECT_EQ(Call(dispatch, 299, {CComVariant(1), CComVariant(2), CComVariant(41)}).boolVal, VARIANT_TRUE);
    LONG number = 0;
    CComVariant numberRef;
    numberRef.vt = VT_I4 | VT_BYREF;
    numberRef.plVal = &number;
    // The result is written straight into the caller's LONG, so the reference names that exact
    // type.
    EXPECT_EQ(Call(dispatch, 298, {CComVariant(1), CComVariant(2), numberRef}).boolVal, VARIANT_TRUE);
    numberRef.vt = VT_EMPTY;
    EXPECT_EQ(number, 41);
    // A formula that does not parse is refused and the cell keeps its content.
    EXPECT_FAILED(Invoke(dispatch, 269, DISPATCH_METHOD, {CComVariant(1), CComVariant(2), CComVariant(L"=SUM(")}));
    EXPECT_EQ(control->Book().TextAt(0, 1, 2), L"41");
    // Block text: tabs between cells, line breaks between rows, header row 0 included.
    Put(dispatch, 12, CComVariant(true));
    Put(dispatch, 22, CComVariant(1));
    Put(dispatch, 23, CComVariant(2));
    Put(dispatch, 102, CComVariant(0));
    Put(dispatch, 103, CComVariant(0));
    EXPECT_EQ(Put(dispatch, 20, CComVariant(L"Name\tValue")), S_OK);
    EXPECT_EQ(control->Book().TextAt(0, 2, 0), L"Value");
}

TEST_F(SpreadControlTest, CustomFunctionsAreAnsweredThroughTheEvent)
{
    CComPtr<EventRecorder> recorder = MakeComObject<EventRecorder>(dispatch);
    CComPtr<IConnectionPoint> point;
    ASSERT_EQ(control->FindConnectionPoint(ISpreadSheetEvents::iid, &point), S_OK);
    DWORD cookie = 0;
    // The recorder is connected before the first formula is entered, because the formulas raise
    // the event as they are worked out.
    ASSERT_EQ(point->Advise(recorder.p, &cookie), S_OK);
    // Registers a name together with its number of parameters. A formula may use the name only
    // after this.
    EXPECT_EQ(Call(dispatch, 224, {CComVariant(L"DateDiff"), CComVariant(short(2))}).boolVal, VARIANT_TRUE);
    Call(dispatch, 224, {CComVariant(L"Broken"), CComVariant(short(0))});
    // A1 is a date and B1 a plain number. Both reach the recorder as whole numbers, and 45000 -
    // 44990 gives the 10 expected in C1.
    Call(dispatch, 269, {CComVariant(1), CComVariant(1), CComVariant(45000.0, VT_DATE)});
    Call(dispatch, 269, {CComVariant(2), CComVariant(1), CComVariant(44990)});
    Call(dispatch, 269, {CComVariant(3), CComVariant(1), CComVariant(L"=DateDiff(B1,A1)")});
    // The name is written in lower case and has to be found all the same. The failed status of
    // Broken decides the result of the whole sum.
    Call(dispatch, 269, {CComVariant(4), CComVariant(1), CComVariant(L"=datediff(A1,B1)+Broken()")});
    // A name that was not registered gives #NAME?, which keeps it apart from a registered function
    // that failed.
    Call(dispatch, 269, {CComVariant(5), CComVariant(1), CComVariant(L"=UNREGISTERED(1)")});
    EXPECT_EQ(control->Book().TextAt(0, 3, 1), L"10");
    EXPECT_EQ(control->Book().TextAt(0, 4, 1), L"#CUSTOM!");
    EXPECT_EQ(control->Book().TextAt(0, 5, 1), L"#NAME?");
    EXPECT_NE(std::count(recorder->events.begin(), recorder->events.end(), SpreadEvent::CustomFunction), 0);
    // The result setter outside an event is refused.
    EXPECT_FAILED(Invoke(dispatch, 233, DISPATCH_METHOD, {CComVariant(1)}));
    // Ends the connection, so the control no longer calls the recorder once the test is over.
    point->Unadvise(cookie);
}

} // namespace
} // namespace rux::spread

// The control through its dispatch surface, in the call orders the sheet pages use.

#include "platform/spread/control/tests/SpreadDispatch.h"

#include "platform/spread/control/SpreadControl.h"

#include <gtest/gtest.h>

#include <utility>

namespace rux::spread {
namespace {

using namespace testing;

// Records every event and answers custom functions as the sheet collection does.
class EventRecorder : public ComObject<ISpreadSheetEvents> {
public:
    // The recorder needs the control's dispatch pointer because a custom function's parameters and
    // result do not travel in the event; Invoke fetches and sets them by calling back.
    explicit EventRecorder(IDispatch* control) : control_(control) {}

    // The recorder offers no type information: the count is zero and the two lookups below answer
    // E_NOTIMPL. A source of events must therefore call Invoke with the number it already knows.
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        // The number is stored before the filter, so events without an answer here are recorded
        // too and still report success.
        events.push_back(id);
        if (id != SpreadEvent::CustomFunction)
            return S_OK;
        // Arguments arrive last first: status, row, column, parameter count, name.
        std::wstring name = params->rgvarg[4].bstrVal;
        // The status is passed by reference: plVal points at the caller's own LONG, and writing
        // through it is how a failure gets back. The function itself still returns S_OK, so a
        // failing custom function is not a failing call.
        LONG* status = params->rgvarg[0].plVal;
        // The comparison is exact in case. A name that matches neither branch leaves both the
        // result and the status as they came.
        if (name == L"DateDiff") {
            // Member 229 reads a parameter by its number, counted from 1. These calls go back into
            // the control while it is still waiting for this event to return.
            LONG first = AsLong(Call(control_, 229, {CComVariant(short(1))}));
            LONG second = AsLong(Call(control_, 229, {CComVariant(short(2))}));
            // The result is the distance between the two numbers, so argument order does not
            // matter: 44990 and 45000 give 10 either way round. Member 233 takes it only while an
            // event is running, which CustomFunctionsAreAnsweredThroughTheEvent checks at its end.
            Call(control_, 233, {CComVariant(static_cast<int>(first > second ? first - second : second - first))});
        } else if (name == L"Broken") {
            *status = 1;
        }
        return S_OK;
    }

    // Event numbers in order of arrival, with repeats kept. It is public so that a test can count
    // them after the calls.
    std::vector<DISPID> events;

private:
    // A plain pointer without a reference of its own, so the control must outlive the last event
    // delivered here.
    IDispatch* control_;
};

// Gives each test a new control, so no page, address or setting carries over from one test to the
// next. The tests act through dispatch, as a host would, and use control to look at the workbook
// behind it or to reach its connection point.
class SpreadControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control = MakeComObject<SpreadControl>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_TRUE(control);
        dispatch = control.p;
    }

    CComPtr<SpreadControl> control;
    // Borrowed from control, which holds the reference; it must not be released or used after
    // control lets go.
    IDispatch* dispatch = nullptr;
};

// Member 405 picks the working sheet, and later puts such as the name in 385 act on that sheet, so
// it has to come first in each pass of the loop. Member 382, the shown page, is a separate
// setting.
TEST_F(SpreadControlTest, AnswersTheChartControlsCreationAndViewCalls)
{
    EXPECT_EQ(Put(dispatch, 386, CComVariant(2)), S_OK);
    EXPECT_EQ(Put(dispatch, 381, CComVariant(short(2))), S_OK);
    const wchar_t* names[] = {L"Resources", L"Field names"};
    for (short page = 1; page <= 2; ++page) {
        EXPECT_EQ(Put(dispatch, 405, CComVariant(page)), S_OK);
        EXPECT_EQ(Put(dispatch, 9, CComVariant(false)), S_OK);
        EXPECT_EQ(Put(dispatch, 385, CComVariant(names[page - 1])), S_OK);
    }
    // The variant type is checked as well as the number: the page count comes back as the short it
    // was put as.
    EXPECT_EQ(Get(dispatch, 381).vt, VT_I2);
    EXPECT_EQ(AsLong(Get(dispatch, 386)), 2);
    // The loop left page 2 as the working sheet, so the name read here is the second one.
    EXPECT_EQ(AsText(Get(dispatch, 385)), L"Field names");
    EXPECT_EQ(Put(dispatch, 382, CComVariant(short(2))), S_OK);
    EXPECT_EQ(AsLong(Get(dispatch, 382)), 2);
    EXPECT_EQ(Get(dispatch, 47).boolVal, VARIANT_FALSE);
    EXPECT_EQ(AsLong(Get(dispatch, 2)), 1);
    // The six print flags, in the order the print settings read and write them.
    for (DISPID flag : {80, 92, 79, 81, 83, 93}) {
        EXPECT_EQ(Put(dispatch, flag, CComVariant(flag == 81)), S_OK);
        EXPECT_EQ(Get(dispatch, flag).boolVal, flag == 81 ? VARIANT_TRUE : VARIANT_FALSE) << flag;
    }
    // Sheets are inserted, moved and deleted by number.
    EXPECT_EQ(Call(dispatch, 510, {CComVariant(short(3)), CComVariant(short(2))}).boolVal, VARIANT_TRUE);
    // Two pages inserted at 3 in a book of two make four, so page 4 exists and can be named. The
    // name lets the page be recognised after the move.
    Put(dispatch, 405, CComVariant(short(4)));
    Put(dispatch, 385, CComVariant(L"Last"));
    EXPECT_EQ(Call(dispatch, 512, {CComVariant(short(4)), CComVariant(short(1)), CComVariant(short(1))}).boolVal,
              VARIANT_TRUE);
    // The workbook counts its sheets from 0 while the dispatch members count pages from 1, so page
    // 1 is SheetAt(0).
    EXPECT_EQ(control->Book().SheetAt(0).Name(), L"Last");
    // After the move the order is Last, Resources, Field names and the other new page. Deleting
    // two from page 3 leaves the first two.
    EXPECT_EQ(Call(dispatch, 511, {CComVariant(short(3)), CComVariant(short(2))}).boolVal, VARIANT_TRUE);
    EXPECT_EQ(AsLong(Get(dispatch, 381)), 2);
    // Deleting both remaining pages is refused with FALSE rather than an error. The book keeps its
    // two pages, which is why page 3 is out of range for the put that follows.
    EXPECT_EQ(Call(dispatch, 511, {CComVariant(short(1)), CComVariant(short(2))}).boolVal, VARIANT_FALSE);
    EXPECT_FAILED(Put(dispatch, 405, CComVariant(short(3))));
    EXPECT_EQ(Invoke(dispatch, 9999, DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND);
}

// A setting put on whole rows or columns reaches the cells of the block that
// have a style of their own, and no cell with its own style outside it.
TEST_F(SpreadControlTest, WholeRowAndColumnSettingsReachOnlyTheBlocksOwnStyledCells)
{
    // Cells (2,2), (2,3) and (3,2) get a back colour of their own.
    for (const auto& [col, row] : {std::pair{2, 2}, std::pair{2, 3}, std::pair{3, 2}}) {
        // Members 22 and 102 hold the addressed column and row, and cell properties such as -501
        // act on whatever they last named.
        Put(dispatch, 22, CComVariant(col));
        Put(dispatch, 102, CComVariant(row));
        ASSERT_EQ(Put(dispatch, -501, CComVariant(0x00FF00)), S_OK);
    }
    // Reading a cell moves the address to it, so after any use of this lambda both the column and
    // the row must be put again before a setting meant for another place.
    const auto bold = [&](int col, int row) {
        Put(dispatch, 22, CComVariant(col));
        Put(dispatch, 102, CComVariant(row));
        return Get(dispatch, 207).boolVal == VARIANT_TRUE;
    };
    // A column of -1 stands for every column, so together with row 2 this addresses the whole row.
    Put(dispatch, 22, CComVariant(-1));
    Put(dispatch, 102, CComVariant(2));
    ASSERT_EQ(Put(dispatch, 207, CComVariant(true)), S_OK);
    EXPECT_TRUE(bold(2, 2));
    EXPECT_TRUE(bold(3, 2));
    // Cell (5,2) was given no style of its own and answers with the row's setting, while (2,3)
    // lies outside the row and must stay plain.
    EXPECT_TRUE(bold(5, 2));
    EXPECT_FALSE(bold(2, 3));
    // A whole column: its own-styled cell of row 3 turns bold, the row-2 cell of column 3 stays bold.
    Put(dispatch, 22, CComVariant(2));
    Put(dispatch, 102, CComVariant(-1));
    ASSERT_EQ(Put(dispatch, 207, CComVariant(true)), S_OK);
    EXPECT_TRUE(bold(2, 3));
    // Column 3 is now turned off. Cell (3,2) got its bold from the row and loses it to this later
    // put, while the cells of column 2 keep theirs.
    Put(dispatch, 22, CComVariant(3));
    Put(dispatch, 102, CComVariant(-1));
    ASSERT_EQ(Put(dispatch, 207, CComVariant(false)), S_OK);
    EXPECT_FALSE(bold(3, 2));
    EXPECT_TRUE(bold(2, 2));
    EXPECT_TRUE(bold(2, 3));
    // The cells kept their own back colour.
    Put(dispatch, 22, CComVariant(2));
    Put(dispatch, 102, CComVariant(3));
    EXPECT_EQ(AsLong(Get(dispatch, -501)), 0x00FF00);
}

TEST_F(SpreadControlTest, AddressedCellsTakeFormatsTextsAndBlocks)
{
    // Columns 2 to 4 and rows 3 to 5 form the block. With member 12 on, one put reaches every cell
    // in it instead of just the first.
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
    // With block mode off, the far corner (4,5) is read by itself to show that the puts covered
    // the block to its end. Its 2.25 shows as 2.3, one decimal, and column 5 just beyond has no
    // bold.
    Put(dispatch, 22, CComVariant(4));
    Put(dispatch, 102, CComVariant(5));
    EXPECT_EQ(AsText(Get(dispatch, -517)), L"2.3");
    EXPECT_EQ(Get(dispatch, 207).boolVal, VARIANT_TRUE);
    EXPECT_EQ(AsLong(Get(dispatch, 18)), 13);
    Put(dispatch, 22, CComVariant(5));
    EXPECT_EQ(Get(dispatch, 207).boolVal, VARIANT_FALSE);
    // Whole column: -1 rows.
    Put(dispatch, 22, CComVariant(2));
    Put(dispatch, 102, CComVariant(-1));
    Put(dispatch, 18, CComVariant(8));
    Put(dispatch, 148, CComVariant(L"open\tskip"));
    Put(dispatch, 145, CComVariant(short(1)));
    // The list is split at the tab and its entries count from 0, so 1 picks "skip". Row 40 was
    // never addressed alone; it gets type, list and choice from the column.
    Put(dispatch, 102, CComVariant(40));
    EXPECT_EQ(AsText(Get(dispatch, -517)), L"skip");
    EXPECT_EQ(AsText(Get(dispatch, 195)), L"1");
    // Values that do not fit a format are refused.
    EXPECT_FAILED(Put(dispatch, 18, CComVariant(99)));
    EXPECT_FAILED(Put(dispatch, 22, CComVariant(-2)));
    // SetText, GetText, the integer and real methods.
    EXPECT_EQ(Call(dispatch, 269, {CComVariant(1), CComVariant(1), CComVariant(L"=C3*2")}).vt, VT_EMPTY);
    CComVariant text;
    text.vt = VT_EMPTY;
    CComVariant byRef;
    // An out argument here is a variant that points at the caller's variant, so the answer lands
    // in text and not in byRef.
    byRef.vt = VT_VARIANT | VT_BYREF;
    byRef.pvarVal = &text;
    EXPECT_EQ(Call(dispatch, 252, {CComVariant(1), CComVariant(1), byRef}).boolVal, VARIANT_TRUE);
    byRef.vt = VT_EMPTY;
    EXPECT_EQ(AsText(text), L"4.5");
    EXPECT_EQ(Call(dispatch, 299, {CComVariant(1), CComVariant(2), CComVariant(41)}).boolVal, VARIANT_TRUE);
    LONG number = 0;
    CComVariant numberRef;
    numberRef.vt = VT_I4 | VT_BYREF;
    numberRef.plVal = &number;
    EXPECT_EQ(Call(dispatch, 298, {CComVariant(1), CComVariant(2), numberRef}).boolVal, VARIANT_TRUE);
    numberRef.vt = VT_EMPTY;
    EXPECT_EQ(number, 41);
    // A formula that does not parse is refused and the cell keeps its content.
    EXPECT_FAILED(Invoke(dispatch, 269, DISPATCH_METHOD, {CComVariant(1), CComVariant(2), CComVariant(L"=SUM(")}));
    // TextAt takes the sheet from 0, then the column, then the row. The 41 written through member
    // 299 is still there, so the refused formula did not clear the cell first.
    EXPECT_EQ(control->Book().TextAt(0, 1, 2), L"41");
    // Block text: tabs between cells, line breaks between rows, header row 0
    // included; it spans the addressed block even with block mode off.
    Put(dispatch, 12, CComVariant(false));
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
    // The recorder is connected before any formula is typed, so it can answer from the first
    // calculation on. The cookie is what Unadvise needs to end the connection.
    ASSERT_EQ(point->Advise(recorder.p, &cookie), S_OK);
    // A function is registered with its name and its number of parameters. UNREGISTERED is left
    // out on purpose, to get #NAME? below.
    EXPECT_EQ(Call(dispatch, 224, {CComVariant(L"DateDiff"), CComVariant(short(2))}).boolVal, VARIANT_TRUE);
    Call(dispatch, 224, {CComVariant(L"Broken"), CComVariant(short(0))});
    Call(dispatch, 269, {CComVariant(1), CComVariant(1), CComVariant(45000.0, VT_DATE)});
    Call(dispatch, 269, {CComVariant(2), CComVariant(1), CComVariant(44990)});
    Call(dispatch, 269, {CComVariant(3), CComVariant(1), CComVariant(L"=DateDiff(B1,A1)")});
    // One failing operand is enough to turn the whole sum into #CUSTOM!, whatever the other one
    // gives.
    Call(dispatch, 269, {CComVariant(4), CComVariant(1), CComVariant(L"=datediff(A1,B1)+Broken()")});
    Call(dispatch, 269, {CComVariant(5), CComVariant(1), CComVariant(L"=UNREGISTERED(1)")});
    EXPECT_EQ(control->Book().TextAt(0, 3, 1), L"10");
    EXPECT_EQ(control->Book().TextAt(0, 4, 1), L"#CUSTOM!");
    EXPECT_EQ(control->Book().TextAt(0, 5, 1), L"#NAME?");
    EXPECT_NE(std::count(recorder->events.begin(), recorder->events.end(), SpreadEvent::CustomFunction), 0);
    // The result setter outside an event is refused.
    EXPECT_FAILED(Invoke(dispatch, 233, DISPATCH_METHOD, {CComVariant(1)}));
    point->Unadvise(cookie);
}

// Every property the sheet pages, dialogs and add-ins put on the addressed
// cell or the working sheet reads back as it was put, in the caller's type.
TEST_F(SpreadControlTest, PropertiesThePagesUseReadBackWhatWasPut)
{
    // Read before it is put, the grid colour is the light grey the grid lines are drawn in.
    EXPECT_EQ(AsLong(Get(dispatch, 56)), 0xC0C0C0);
    Put(dispatch, 22, CComVariant(2));
    Put(dispatch, 102, CComVariant(3));
    // Rows run in order on one control and their settings stay in force for later rows. The table
    // never changes the address or the working sheet, so every cell property goes to column 2, row
    // 3. Rows that replace the cell's content, such as -517 and then 54, work because each is read
    // back before the next put.
    struct Case {
        DISPID id;
        CComVariant value;
    } cases[] = {
        // Formats of the addressed cell.
        {18, CComVariant(13)},
        {365, CComVariant(short(3))},
        {168, CComVariant(2)},
        {157, CComVariant(40)},
        {146, CComVariant(true)},
        {148, CComVariant(L"one\ttwo")},
        {147, CComVariant(short(1))},
        {64, CComVariant(true)},
        {207, CComVariant(true)},
        {208, CComVariant(true)},
        {212, CComVariant(true)},
        {209, CComVariant(L"Serif")},
        {210, CComVariant(12.5f)},
        {-501, CComVariant(0x123456)},
        {-513, CComVariant(0x654321)},
        {353, CComVariant(L"kr")},
        {360, CComVariant(-5.5)},
        {361, CComVariant(99.25)},
        {180, CComVariant(true)},
        {346, CComVariant(0.5)},
        {371, CComVariant(short(1))},
        {368, CComVariant(1.0)},
        {369, CComVariant(50.0)},
        {173, CComVariant(3)},
        {176, CComVariant(true)},
        {138, CComVariant(L"Next")},
        {139, CComVariant(0x808080)},
        {130, CComVariant(3)},
        {359, CComVariant(true)},
        {151, CComVariant(2)},
        // Texts, notes and formulas of the addressed cell.
        {-517, CComVariant(L"typed")},
        {318, CComVariant(L"a note")},
        {54, CComVariant(L"1+2")},
        // Lines and the working sheet.
        {25, CComVariant(true)},
        {105, CComVariant(true)},
        {339, CComVariant(L"Cost")},
        {67, CComVariant(40)},
        {68, CComVariant(900)},
        {2, CComVariant(4)},
        {3, CComVariant(7)},
        {112, CComVariant(2)},
        {113, CComVariant(5)},
        {114, CComVariant(3)},
        {115, CComVariant(8)},
        {385, CComVariant(L"Costs")},
        {97, CComVariant(true)},
        {9, CComVariant(false)},
        {49, CComVariant(true)},
        {98, CComVariant(false)},
        {12, CComVariant(true)},
        // Printing.
        {79, CComVariant(false)},
        {80, CComVariant(false)},
        {81, CComVariant(true)},
        {83, CComVariant(false)},
        {92, CComVariant(false)},
        {93, CComVariant(true)},
        {82, CComVariant(L"/p///pc")},
        {84, CComVariant(L"Plan")},
        {86, CComVariant(1080)},
        {87, CComVariant(720)},
        {88, CComVariant(700)},
        {89, CComVariant(1000)},
        {214, CComVariant(2)},
        // Settings kept for their callers.
        {7, CComVariant(true)},
        {10, CComVariant(false)},
        {27, CComVariant(2)},
        {28, CComVariant(2)},
        {29, CComVariant(5)},
        {46, CComVariant(2)},
        {48, CComVariant(true)},
        {56, CComVariant(0x00C0C0C0)},
        {74, CComVariant(true)},
        {75, CComVariant(true)},
        {108, CComVariant(true)},
        {110, CComVariant(0)},
        {116, CComVariant(3)},
        {117, CComVariant(2)},
        {121, CComVariant(1)},
        {191, CComVariant(1)},
        {277, CComVariant(2)},
        {340, CComVariant(1)},
        {341, CComVariant(0)},
        {342, CComVariant(1)},
        {343, CComVariant(1)},
        {377, CComVariant(false)},
        {378, CComVariant(1)},
        {379, CComVariant(false)},
        {391, CComVariant(0)},
        {397, CComVariant(true)},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.id);
        // A refused put ends the test here, since its read would mean nothing; a wrong read is
        // only noted and the table goes on.
        ASSERT_EQ(Put(dispatch, item.id, item.value), S_OK);
        CComVariant read = Get(dispatch, item.id);
        // The type must survive as well: a short comes back as VT_I2 and 12.5f as VT_R4. The
        // values are then compared as text, so one check serves all types.
        EXPECT_EQ(read.vt, item.value.vt);
        EXPECT_EQ(AsText(read), AsText(item.value));
    }
    // Sizes are indexed by their column or row.
    EXPECT_EQ(Invoke(dispatch, 217, DISPATCH_PROPERTYPUT, {CComVariant(2), CComVariant(22.4)}), S_OK);
    EXPECT_EQ(Invoke(dispatch, 220, DISPATCH_PROPERTYPUT, {CComVariant(3), CComVariant(15.0)}), S_OK);
    // The index goes before the value in a put and is the only argument of the read. Reading
    // dblVal directly relies on the size coming back as a double.
    EXPECT_DOUBLE_EQ(Get(dispatch, 217, {CComVariant(2)}).dblVal, 22.4);
    EXPECT_DOUBLE_EQ(Get(dispatch, 220, {CComVariant(3)}).dblVal, 15.0);
}

// The methods in the argument shapes their callers use, with the answers they rely on.
TEST_F(SpreadControlTest, MethodsThePagesCallAnswerInTheirShapes)
{
    // Builds an out argument around a local variable. The type given must match what target points
    // at, since the variant carries no other description of it, and the variable must outlive the
    // call.
    auto ref = [](auto* target, VARTYPE type) {
        CComVariant argument;
        argument.vt = static_cast<VARTYPE>(type | VT_BYREF);
        argument.byref = target;
        return argument;
    };
    Call(dispatch, 269, {CComVariant(1), CComVariant(1), CComVariant(2.75)});
    Call(dispatch, 269, {CComVariant(1), CComVariant(2), CComVariant(1e12)});
    Call(dispatch, 269, {CComVariant(2), CComVariant(1), CComVariant(L"=A1*2")});
    double real = 0;
    LONG whole = 0;
    EXPECT_EQ(Call(dispatch, 296, {CComVariant(1), CComVariant(1), ref(&real, VT_R8)}).boolVal, VARIANT_TRUE);
    EXPECT_EQ(real, 2.75);
    EXPECT_EQ(Call(dispatch, 298, {CComVariant(1), CComVariant(1), ref(&whole, VT_I4)}).boolVal, VARIANT_TRUE);
    // The fraction is cut off, not rounded: 2.75 reads as 2.
    EXPECT_EQ(whole, 2);
    // A number beyond 32 bits is not read as an integer.
    whole = 7;
    EXPECT_EQ(Call(dispatch, 298, {CComVariant(1), CComVariant(2), ref(&whole, VT_I4)}).boolVal, VARIANT_FALSE);
    // The 7 put in beforehand is still there, so a refused read leaves the caller's variable
    // alone.
    EXPECT_EQ(whole, 7);
    EXPECT_EQ(Call(dispatch, 297, {CComVariant(3), CComVariant(1), CComVariant(1.5)}).boolVal, VARIANT_TRUE);
    // Row 100000 lies beyond the sheet, which is answered with FALSE and not with an error.
    EXPECT_EQ(Call(dispatch, 297, {CComVariant(3), CComVariant(100000), CComVariant(1.5)}).boolVal, VARIANT_FALSE);
    EXPECT_EQ(Call(dispatch, 314, {CComVariant(2), CComVariant(1)}).boolVal, VARIANT_TRUE);
    EXPECT_EQ(Call(dispatch, 314, {CComVariant(1), CComVariant(1)}).boolVal, VARIANT_FALSE);

    // Spans, borders, column ids.
    EXPECT_EQ(Call(dispatch, 490, {CComVariant(4), CComVariant(4), CComVariant(2), CComVariant(2)}).boolVal,
              VARIANT_TRUE);
    // The first span starts at (4,4) and covers two columns and two rows, so (5,5) is already
    // inside it and a second span there is refused.
    EXPECT_EQ(Call(dispatch, 490, {CComVariant(5), CComVariant(5), CComVariant(1), CComVariant(1)}).boolVal,
              VARIANT_FALSE);
    EXPECT_EQ(Invoke(dispatch, 492, DISPATCH_METHOD, {CComVariant(4), CComVariant(4)}), S_OK);
    EXPECT_EQ(control->Book().SheetAt(0).Spans().size(), 0u);
    EXPECT_EQ(Invoke(dispatch, 481, DISPATCH_METHOD,
                     {CComVariant(1), CComVariant(1), CComVariant(2), CComVariant(2), CComVariant(16), CComVariant(0),
                      CComVariant(1)}),
              S_OK);
    Put(dispatch, 22, CComVariant(6));
    Put(dispatch, 102, CComVariant(-1));
    Put(dispatch, 339, CComVariant(L"Finish"));
    // The id was put on the whole of column 6, and the search answers that column's number, or -1
    // when no column has the id.
    EXPECT_EQ(AsLong(Call(dispatch, 493, {CComVariant(L"Finish")})), 6);
    EXPECT_EQ(AsLong(Call(dispatch, 493, {CComVariant(L"Nothing")})), -1);

    // Active cell, selection, positions and sizes in the window's units.
    EXPECT_EQ(Invoke(dispatch, 480, DISPATCH_METHOD, {CComVariant(2), CComVariant(3)}), S_OK);
    EXPECT_EQ(AsLong(Get(dispatch, 2)), 2);
    EXPECT_EQ(Invoke(dispatch, 482, DISPATCH_METHOD, {CComVariant(1), CComVariant(2), CComVariant(3), CComVariant(4)}),
              S_OK);
    LONG block[4] = {};
    EXPECT_EQ(Invoke(dispatch, 474, DISPATCH_METHOD,
                     {CComVariant(0), ref(&block[0], VT_I4), ref(&block[1], VT_I4), ref(&block[2], VT_I4),
                      ref(&block[3], VT_I4)}),
              S_OK);
    EXPECT_EQ(std::vector<LONG>(block, block + 4), (std::vector<LONG>{1, 2, 3, 4}));
    LONG x = 0, y = 0, width = 0, height = 0;
    EXPECT_EQ(
        Call(dispatch, 239,
             {CComVariant(2), CComVariant(2), ref(&x, VT_I4), ref(&y, VT_I4), ref(&width, VT_I4), ref(&height, VT_I4)})
            .boolVal,
        VARIANT_TRUE);
    // The position found for cell (2,2) is sent back through the opposite lookup, which must name
    // the same cell. Positions are cut to whole twips, so the added twip keeps the point from
    // slipping into the pixel before the cell.
    LONG col = 0, row = 0;
    EXPECT_EQ(Invoke(dispatch, 238, DISPATCH_METHOD,
                     {ref(&col, VT_I4), ref(&row, VT_I4), CComVariant(x + 1), CComVariant(y + 1)}),
              S_OK);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 2);
    // Starting at -1 makes an answer of 0 count: a width that was never written would fail the
    // check below.
    LONG clientWidth = -1, clientHeight = -1;
    EXPECT_EQ(Invoke(dispatch, 240, DISPATCH_METHOD, {ref(&clientWidth, VT_I4), ref(&clientHeight, VT_I4)}), S_OK);
    EXPECT_GE(clientWidth, 0);
    // Member 271 takes a row before the twips, 270 does not. At 20 twips to a point, 300 twips are
    // 15 points. The column width is only checked to be positive, because it depends on the pixels
    // per character and on the 5 pixels taken off first.
    float columnWidth = -1, rowHeight = -1;
    EXPECT_EQ(Invoke(dispatch, 270, DISPATCH_METHOD, {CComVariant(1440), ref(&columnWidth, VT_R4)}), S_OK);
    EXPECT_EQ(Invoke(dispatch, 271, DISPATCH_METHOD, {CComVariant(1), CComVariant(300), ref(&rowHeight, VT_R4)}), S_OK);
    EXPECT_GT(columnWidth, 0);
    EXPECT_FLOAT_EQ(rowHeight, 15.0f);

    // Rows and columns, clearing, the copied block, resets and the tool bar's tab font.
    for (DISPID id : {476, 471, 475, 470})
        EXPECT_EQ(Invoke(dispatch, id, DISPATCH_METHOD, {CComVariant(3), CComVariant(1)}), S_OK) << id;
    EXPECT_EQ(Invoke(dispatch, 464, DISPATCH_METHOD,
                     {CComVariant(1), CComVariant(1), CComVariant(1), CComVariant(1), CComVariant(true)}),
              S_OK);
    EXPECT_EQ(control->Book().TextAt(0, 1, 1), L"");
    for (DISPID id : {465, 478, -550})
        EXPECT_EQ(Invoke(dispatch, id, DISPATCH_METHOD, {}), S_OK) << id;
    // Without a GUI application there is no clipboard: copy and paste say so and change nothing.
    control->Book().SetCellText(0, 1, 1, L"kept", nullptr);
    // Both members look for the clipboard before they touch the sheet, so the error comes back
    // with the text put in just above unchanged.
    for (DISPID id : {466, 468})
        EXPECT_FAILED(Invoke(dispatch, id, DISPATCH_METHOD, {})) << id;
    EXPECT_EQ(control->Book().TextAt(0, 1, 1), L"kept");
    EXPECT_EQ(Invoke(dispatch, 302, DISPATCH_METHOD,
                     {CComVariant(L"MS Sans Serif"), CComVariant(8), CComVariant(0), CComVariant(0),
                      CComVariant(1048575), CComVariant(0)}),
              S_OK);
    EXPECT_EQ(Call(dispatch, 513, {CComVariant(short(1))}).boolVal, VARIANT_TRUE);
    EXPECT_EQ(Call(dispatch, 513, {CComVariant(short(9))}).boolVal, VARIANT_FALSE);
    // The reset comes last, after the checks that depend on what the earlier calls built up.
    EXPECT_EQ(Invoke(dispatch, 479, DISPATCH_METHOD, {}), S_OK);
    EXPECT_EQ(AsLong(Get(dispatch, 284)), 1);
}

} // namespace
} // namespace rux::spread

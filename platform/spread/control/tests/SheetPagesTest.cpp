// A member called on a given sheet in one call: the same as setting the working
// sheet, calling the member and setting the working sheet back.

#include "platform/spread/control/tests/SpreadDispatch.h"
#include "platform/spread/control/tests/SpreadEventLog.h"

#include "platform/dispatch/DispatchCall.h"
#include "platform/spread/control/SpreadControl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include <unistd.h>

namespace rux::spread {
namespace {

using namespace testing;

class SheetPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control = MakeComObject<SpreadControl>();
        ASSERT_EQ(Put(control, 386, CComVariant(3)), S_OK);
        ASSERT_EQ(control->QueryInterface(ISpreadSheetPages::iid, reinterpret_cast<void**>(&pages)), S_OK);
    }

    // The member on the sheet numbered from 1, as a late-bound caller sees its result.
    HRESULT OnSheet(SHORT sheet, DISPID id, WORD flags, std::vector<CComVariant> arguments,
                    CComVariant* result = nullptr)
    {
        std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
        DISPID putId = DISPID_PROPERTYPUT;
        DISPPARAMS params = DispatchParams(flags, reversed.data(), static_cast<UINT>(reversed.size()), &putId);
        EXCEPINFO exception{};
        CComVariant ignored;
        return DispatchResult(
            pages->InvokeOnSheet(sheet, id, flags, &params, result != nullptr ? result : &ignored, &exception),
            exception);
    }

    CComPtr<SpreadControl> control;
    CComPtr<ISpreadSheetPages> pages;
};

TEST_F(SheetPagesTest, AMemberReachesTheGivenSheetAndTheWorkingSheetStays)
{
    ASSERT_EQ(Put(control, 405, CComVariant(short{1})), S_OK);
    ASSERT_EQ(Put(control, 22, CComVariant(2)), S_OK);
    ASSERT_EQ(Put(control, 102, CComVariant(3)), S_OK);
    ASSERT_EQ(OnSheet(2, -517, DISPATCH_PROPERTYPUT, {CComVariant(L"second")}), S_OK);
    ASSERT_EQ(OnSheet(3, -517, DISPATCH_PROPERTYPUT, {CComVariant(L"third")}), S_OK);
    EXPECT_EQ(control->Book().TextAt(1, 2, 3), L"second");
    EXPECT_EQ(control->Book().TextAt(2, 2, 3), L"third");
    EXPECT_EQ(control->Book().TextAt(0, 2, 3), L"");
    EXPECT_EQ(AsLong(Get(control, 405)), 1);
    CComVariant text;
    ASSERT_EQ(OnSheet(2, -517, DISPATCH_PROPERTYGET, {}, &text), S_OK);
    EXPECT_EQ(AsText(text), L"second");
}

TEST_F(SheetPagesTest, ASheetNumberNoSheetHasFailsAndChangesNothing)
{
    ASSERT_EQ(Put(control, 405, CComVariant(short{2})), S_OK);
    for (const SHORT sheet : {SHORT{0}, SHORT{4}, SHORT{-1}}) {
        EXPECT_EQ(OnSheet(sheet, -517, DISPATCH_PROPERTYPUT, {CComVariant(L"x")}), E_INVALIDARG) << sheet;
        EXPECT_EQ(AsLong(Get(control, 405)), 2) << sheet;
    }
    EXPECT_EQ(control->Book().TextAt(1, 1, 1), L"");
}

TEST_F(SheetPagesTest, AMemberThatRemovesTheWorkingSheetFailsAsPuttingItBackWould)
{
    ASSERT_EQ(Put(control, 405, CComVariant(short{3})), S_OK);
    EXPECT_EQ(OnSheet(1, 386, DISPATCH_PROPERTYPUT, {CComVariant(1)}), E_INVALIDARG);
    EXPECT_EQ(control->Book().SheetCount(), 1);
    EXPECT_EQ(AsLong(Get(control, 405)), 1);
}

// A text written straight into a cell of a sheet is what SetText (269) on that sheet writes: the same
// value for texts, numbers, formulas and texts rewritten shorter, longer or as long, and the same
// failures for a cell outside the sheet or a sheet no number names.
TEST_F(SheetPagesTest, ATextWrittenStraightIntoACellIsWhatSetTextWrites)
{
    ASSERT_EQ(Put(control, 405, CComVariant(short{1})), S_OK);
    const wchar_t* const texts[] = {L"14.12.2026",    L"15.12.2026", L"12", L"=1+2", L"short",
                                    L"a longer text", L"",           L"x",  L"-3.5"};
    for (const wchar_t* text : texts) {
        CComBSTR bstr(text);
        EXCEPINFO exception{};
        ASSERT_EQ(DispatchResult(pages->SetTextOnSheet(2, 3, 4, bstr, &exception), exception), S_OK) << text;
        ASSERT_EQ(OnSheet(2, 269, DISPATCH_METHOD, {CComVariant(3), CComVariant(5), CComVariant(text)}), S_OK);
        EXPECT_EQ(control->Book().ValueAt(1, 3, 4), control->Book().ValueAt(1, 3, 5)) << text;
        EXPECT_EQ(control->Book().TextAt(1, 3, 4), control->Book().TextAt(1, 3, 5)) << text;
    }
    EXPECT_EQ(control->Book().TextAt(1, 3, 4), L"-3.5");
    EXPECT_EQ(AsLong(Get(control, 405)), 1);
    struct Failing {
        SHORT sheet;
        LONG col;
        LONG row;
    };
    for (const Failing& failing : {Failing{2, 0, 600}, Failing{2, 600, 1}, Failing{4, 1, 1}, Failing{0, 1, 1}}) {
        CComBSTR bstr(L"x");
        EXCEPINFO exception{};
        const HRESULT straight =
            DispatchResult(pages->SetTextOnSheet(failing.sheet, failing.col, failing.row, bstr, &exception), exception);
        const HRESULT dispatched = OnSheet(failing.sheet, 269, DISPATCH_METHOD,
                                           {CComVariant(failing.col), CComVariant(failing.row), CComVariant(L"x")});
        EXPECT_TRUE(FAILED(straight)) << failing.sheet << " " << failing.col << " " << failing.row;
        EXPECT_EQ(straight, dispatched) << failing.sheet << " " << failing.col << " " << failing.row;
    }
    EXPECT_EQ(AsLong(Get(control, 405)), 1);
}

// A text written straight into a cell may set off a formula whose custom function a sink answers; the
// sink may let go of the control's last reference, and the write still ends on a live control: a value
// read by such a formula, and a formula itself.
TEST_F(SheetPagesTest, AWriteThatSetsOffASinkLettingGoOfTheControlEndsOnALiveControl)
{
    const wchar_t* const written[] = {L"5", L"=Let(2)"};
    for (const wchar_t* text : written) {
        SCOPED_TRACE(::testing::Message() << "written: " << text);
        if (!control) {
            SetUp();
        }
        CComPtr<testing::EventLog> sink = MakeComObject<testing::EventLog>();
        CComPtr<IConnectionPoint> point;
        ASSERT_EQ(control->FindConnectionPoint(ISpreadSheetEvents::iid, &point), S_OK);
        DWORD cookie = 0;
        ASSERT_EQ(point->Advise(sink.p, &cookie), S_OK);
        point.Release();
        ASSERT_EQ(Invoke(control, 224, DISPATCH_METHOD, {CComVariant(L"Let"), CComVariant(short(1))}), S_OK);
        CComBSTR reader(L"=Let(A1)");
        EXCEPINFO exception{};
        ASSERT_EQ(DispatchResult(pages->SetTextOnSheet(1, 2, 1, reader, &exception), exception), S_OK);
        // The test's references are the last: the sink drops them while the write runs.
        CComPtr<ISpreadSheetPages> writer = std::move(pages);
        int calls = 0;
        sink->onCustomFunction = [&] {
            control.Release();
            writer.Release();
            ++calls;
        };
        ISpreadSheetPages* raw = writer.p;
        CComBSTR bstr(text);
        EXPECT_EQ(DispatchResult(raw->SetTextOnSheet(1, text[0] == L'=' ? 3 : 1, 1, bstr, &exception), exception),
                  S_OK);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(control);
    }
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> BstrBytes(BSTR bytes)
{
    const auto* first = reinterpret_cast<const std::uint8_t*>(bytes);
    return {first, first + SysStringByteLen(bytes)};
}

// The workbook's bytes handed over directly are those SaveFile writes: this control's format, or a workbook
// of another format as it came while it is not edited, and this control's format once it is.
TEST_F(SheetPagesTest, TheWorkbookBytesAreWhatSaveFileWrites)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sheetpages-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path saved = folder / "saved.ss7";
    const std::filesystem::path foreign = folder / "foreign.ss7";
    std::ofstream(foreign, std::ios::binary) << "another program's workbook";

    ASSERT_EQ(OnSheet(2, -517, DISPATCH_PROPERTYPUT, {CComVariant(L"caf\u00e9 \u0142\U0001F600 12/03/2024")}), S_OK);
    for (const char* step : {"own format", "another format", "another format, edited"}) {
        SCOPED_TRACE(step);
        if (std::string_view(step) == "another format") {
            EXPECT_EQ(Call(control, 256, {CComVariant(foreign.wstring().c_str())}).boolVal, VARIANT_FALSE);
        } else if (std::string_view(step) == "another format, edited") {
            ASSERT_EQ(OnSheet(1, -517, DISPATCH_PROPERTYPUT, {CComVariant(L"edited")}), S_OK);
        }
        CComBSTR bytes;
        EXCEPINFO exception{};
        ASSERT_EQ(pages->SaveWorkbookBytes(nullptr, 0, &bytes, &exception), S_OK);
        ASSERT_EQ(Call(control, 260, {CComVariant(saved.wstring().c_str()), CComVariant(false)}).boolVal, VARIANT_TRUE);
        EXPECT_EQ(BstrBytes(bytes), FileBytes(saved));
        EXPECT_EQ(BstrBytes(bytes) == FileBytes(foreign), std::string_view(step) == "another format");
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace rux::spread

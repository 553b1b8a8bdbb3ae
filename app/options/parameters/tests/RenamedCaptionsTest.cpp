// Captions renamed on the Field names sheet, as a user types them: kept in the
// user's parameter file through Exit and the next start on the saved document,
// and shown again in the sheet and in the headers that show them.

#include "app/options/parameters/tests/ParametersFixture.h"

#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/win/messages/InputApi.h"
#include "platform/win/messages/VirtualKeys.h"
#include "platform/win/tests/SyntheticInput.h"
#include "platform/win/windows/WindowApi.h"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace rux::options::testing {

namespace {

constexpr LONG kFieldNamesSheet = 2;
constexpr LONG kCaptionColumn = 2;
// The spreadsheet's members by dispatch id.
constexpr DISPID kCol = 22;
constexpr DISPID kRow = 102;
constexpr DISPID kMaxCols = 67;
constexpr DISPID kWorkingSheet = 405;
constexpr DISPID kSetActiveCell = 480;
constexpr DISPID kCellText = -517;

std::filesystem::path UserParamsFile()
{
    return std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Kestrelway" / "RuxGanttPro2" / "Params.xml";
}

// toStdString yields UTF-8, the form in which the captions are searched for in the parameter
// file's bytes.
std::string Narrow(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

// A null BSTR counts as an empty string by convention, but std::wstring cannot be built from null.
std::wstring Text(BSTR text)
{
    return text ? std::wstring(text) : std::wstring();
}

// The int makes the argument a VT_I4. The call's result is dropped, so a failed put shows only in
// what is read afterwards.
void Put(IDispatch* spreadsheet, DISPID id, LONG value)
{
    CComVariant argument{static_cast<int>(value)};
    DispatchCall(spreadsheet, id, DISPATCH_PROPERTYPUT, &argument, 1, nullptr);
}

// The variant starts as VT_EMPTY and stays so if the call fills in nothing, which is why callers
// look at its type before using the value.
CComVariant Get(IDispatch* spreadsheet, DISPID id)
{
    CComVariant value;
    DispatchCall(spreadsheet, id, DISPATCH_PROPERTYGET, nullptr, 0, &value);
    return value;
}

} // namespace

// Adds to the started program the steps of a user renaming a field: RowOf finds the row,
// TypeCaption types into it. The result can then be read in two ways, from the field object
// through Caption and from the displayed cell through CellText.
class RenamedCaptionsTest : public ParametersTest {
protected:
    void SetUp() override
    {
        // The base starts the program first, since Frame needs it. The window is shown because the
        // typed keys go to whichever window has the focus.
        ParametersTest::SetUp();
        ASSERT_TRUE(xml.Registered());
        Frame().Window().show();
    }

    CComPtr<IFields> Fields()
    {
        CComPtr<IGrids> grids;
        CComPtr<IFields> fields;
        if (SUCCEEDED(Central().get_Grids(&grids)) && grids)
            grids->get_Fields(&fields);
        return fields;
    }

    // The row of the Field names sheet that shows the field, from 1.
    std::optional<LONG> RowOf(const std::wstring& variable)
    {
        CComPtr<IFields> fields = Fields();
        LONG count = 0;
        if (!fields || FAILED(fields->get_Count(&count)))
            return std::nullopt;
        // The collection counts from 0 and the sheet's rows from 1, row 0 being the header, so the
        // field at index 0 is in row 1.
        for (LONG index = 0; index < count; ++index) {
            CComPtr<IField> field;
            CComBSTR name;
            if (SUCCEEDED(fields->Item(index, &field)) && SUCCEEDED(field->get_Variable(&name)) &&
                Text(name) == variable)
                return index + 1;
        }
        return std::nullopt;
    }

    // Turns a row back into the collection's index. The dash marks a failed read, which keeps it
    // apart from a caption that is empty.
    std::wstring Caption(LONG row)
    {
        CComPtr<IField> field;
        CComBSTR caption;
        if (FAILED(Fields()->Item(row - 1, &field)) || FAILED(field->get_Caption(&caption)))
            return L"-";
        return Text(caption);
    }

    // The spreadsheet, its working sheet set.
    CComPtr<IDispatch> Spread(LONG sheet)
    {
        CComPtr<IDispatch> spreadsheet;
        Chart()->GetSpreadSheetControl(&spreadsheet);
        CComVariant page{static_cast<short>(sheet)};
        DispatchCall(spreadsheet, kWorkingSheet, DISPATCH_PROPERTYPUT, &page, 1, nullptr);
        return spreadsheet;
    }

    // The column and row properties choose the cell whose text is read next, so both are set
    // before the read. The working sheet, column and row stay changed afterwards; Spread therefore
    // selects the sheet anew on each call.
    std::wstring CellText(LONG sheet, LONG col, LONG row)
    {
        const CComPtr<IDispatch> spreadsheet = Spread(sheet);
        Put(spreadsheet, kCol, col);
        Put(spreadsheet, kRow, row);
        const CComVariant text = Get(spreadsheet, kCellText);
        return text.vt == VT_BSTR ? Text(text.bstrVal) : std::wstring();
    }

    // The caption typed into the field's cell of the Field names sheet and Enter pressed, as the user does.
    void TypeCaption(LONG row, const std::wstring& caption)
    {
        ASSERT_EQ(Chart()->put_CurrentView(gcFieldNamesView), S_OK);
        const CComPtr<IDispatch> spreadsheet = Spread(kFieldNamesSheet);
        CComVariant cell[] = {CComVariant(int(row)), CComVariant(int(kCaptionColumn))}; // last argument first
        ASSERT_EQ(DispatchCall(spreadsheet, kSetActiveCell, DISPATCH_METHOD, cell, 2, nullptr), S_OK);
        LONG handle = 0;
        ASSERT_EQ(Chart()->get_SpreadHandle(&handle), S_OK);
        // The keys below are sent to the focus, not to a given window, so the spreadsheet's own
        // window must have it and the pending events must be handled before typing starts.
        const HWND window = HandleFromLong<HWND>(handle);
        SetFocus(window);
        win::testing::ProcessEvents();
        // The first character opens the cell's editor, which takes the others.
        for (const wchar_t character : caption) {
            const wchar_t typed[] = {character, 0};
            // The key code of a letter is its upper-case character, so "e" is sent as code 0x45
            // together with the text "e". This holds for letters and digits, which is what the
            // captions here may use.
            win::testing::PressKeyInFocus(QChar(character).toUpper().unicode(), typed);
            win::testing::ReleaseKeyInFocus(QChar(character).toUpper().unicode());
            win::testing::ProcessEvents();
        }
        // Enter closes the cell's editor and commits the text to the field.
        win::testing::PressKeyInFocus(VK_RETURN);
        win::testing::ReleaseKeyInFocus(VK_RETURN);
        win::testing::ProcessEvents();
    }

    // The header cells of a sheet, first column to last.
    std::vector<std::wstring> Headers(LONG sheet)
    {
        CComVariant count;
        // The count may arrive in another numeric type, so it is converted to VT_I4; if that
        // fails, no columns are read. The temporary variant whose address is taken lives until the
        // end of the statement, long enough for the conversion.
        count.ChangeType(VT_I4, &static_cast<const VARIANT&>(Get(Spread(sheet), kMaxCols)));
        const LONG columns = count.vt == VT_I4 ? count.lVal : 0;
        std::vector<std::wstring> headers;
        for (LONG col = 1; col <= columns; ++col)
            headers.push_back(CellText(sheet, col, 0));
        return headers;
    }

    // Constructed with the fixture, before SetUp starts the program, and kept through the restart
    // inside the test.
    shell::testing::XmlAdapterRegistration xml;
};

TEST_F(RenamedCaptionsTest, ARenamedCaptionSurvivesExitAndTheNextStart)
{
    struct Rename {
        const wchar_t* variable;
        const wchar_t* caption;
        LONG headerSheet; // a sheet whose header shows the caption; 0 for none
    };
    // TaskDuration is checked on the Field names sheet alone. ResourceCost is also looked for in a
    // header, with one number serving as both the view and the sheet.
    const Rename renames[] = {
        {L"TaskDuration", L"Length", 0},
        {L"ResourceCost", L"Price", gcResourcesView},
    };
    for (const Rename& rename : renames) {
        const std::optional<LONG> row = RowOf(rename.variable);
        ASSERT_TRUE(row) << Narrow(rename.variable);
        TypeCaption(*row, rename.caption);
        EXPECT_EQ(Caption(*row), rename.caption) << Narrow(rename.variable);
    }
    const std::filesystem::path document = TempFile("captions.rux3");
    ASSERT_EQ(Central().SaveAs(CComBSTR(document.wstring().c_str())), S_OK);

    // The exit steps run before the file is read, because the captions are expected there after
    // Exit. The block below closes the file before the program starts again.
    application->OnAppExit();
    application->ExitInstance();
    {
        std::ifstream in(UserParamsFile(), std::ios::binary);
        const std::string stored((std::istreambuf_iterator<char>(in)), {});
        for (const Rename& rename : renames)
            EXPECT_NE(stored.find("FieldCaption=\"" + Narrow(rename.caption) + "\""), std::string::npos)
                << "the parameter file after Exit holds " << Narrow(rename.caption);
    }
    // The new application object is built before the assignment deletes the old one, which has
    // already gone through its exit steps.
    application = std::make_unique<shell::GanttApplication>();
    shell::CommandLine line;
    line.fileName = document.wstring();
    ASSERT_TRUE(Start(line));

    for (const Rename& rename : renames) {
        SCOPED_TRACE(Narrow(rename.variable));
        // The row is looked up again because the restarted program has built its fields anew.
        const std::optional<LONG> row = RowOf(rename.variable);
        ASSERT_TRUE(row);
        EXPECT_EQ(Caption(*row), rename.caption);
        ASSERT_EQ(Chart()->put_CurrentView(gcFieldNamesView), S_OK);
        EXPECT_EQ(CellText(kFieldNamesSheet, kCaptionColumn, *row), rename.caption) << "the Field names sheet";
        if (rename.headerSheet != 0) {
            // The view is switched before the header is read. The caption may stand in whichever
            // column shows the field, so the whole header row is searched.
            ASSERT_EQ(Chart()->put_CurrentView(RuxGanttChartView(rename.headerSheet)), S_OK);
            const std::vector<std::wstring> headers = Headers(rename.headerSheet);
            EXPECT_NE(std::find(headers.begin(), headers.end(), rename.caption), headers.end()) << "the header";
        }
    }
}

} // namespace rux::options::testing

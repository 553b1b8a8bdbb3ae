/*
 * Registers the two control modules once, then gives each test a fresh frame window, chart
 * control, task tree and sheet whose column IDs come from kColumns. SetUp goes from the window to
 * the control and from there to its tree and sheets; TearDown lets go of them before it destroys
 * the window. The cell readers look up a column by ID, make that cell the sheet's current one and
 * read it, so each call moves the current cell for the code that follows.
 */
#include "addins/taskscope/tests/ChartSheetFixture.h"

#include "platform/host/ControlHost.h"
#include "platform/win/tests/BuiltModule.h"
#include "platform/win/windows/WindowApi.h"

namespace rux::taskscope::tests {

namespace {

constexpr const wchar_t* kColumns[] = {L"Task Name", L"Percent Done", L"Priority", L"Cost", L"Note", L"Attachments"};

} // namespace

void ChartSheetFixture::SetUpTestSuite()
{
    // The function-local static runs this once per process; later suites on this fixture assert
    // the stored result again. The second module is registered only if the first succeeded.
    static const HRESULT registered = [] {
        HRESULT hr = rux::win::testing::RegisterBuiltModule("libruxspread.so");
        return FAILED(hr) ? hr : rux::win::testing::RegisterBuiltModule("RuxGanttChartControl.so");
    }();
    ASSERT_EQ(registered, S_OK);
}

void ChartSheetFixture::SetUp()
{
    // A class name can be registered only once per process, so the result is kept for later tests.
    static const bool windowClass = [] {
        WNDCLASSW description{};
        description.lpfnWndProc = DefWindowProcW;
        description.lpszClassName = L"RuxTaskscopeFormatting.Frame";
        return RegisterClassW(&description) != 0;
    }();
    ASSERT_TRUE(windowClass);
    frame = CreateWindowExW(0, L"RuxTaskscopeFormatting.Frame", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                            nullptr, nullptr);
    HWND host = nullptr;
    ASSERT_EQ(ControlHost::Create(frame, RECT{0, 0, 800, 600}, WS_CHILD | WS_VISIBLE, 0, 1, L"RuxGanttChart2.Control",
                                  IGanttChartControl::iid, reinterpret_cast<void**>(&control), &host),
              S_OK);
    ASSERT_EQ(control->get_TaskTree(&tree), S_OK);
    ASSERT_EQ(control->get_Grids(&context.sheets), S_OK);
    ASSERT_EQ(context.sheets->Add(CComBSTR(L"Project"), &context.sheet), S_OK);
    IGrid* sheet = context.sheet;
    ASSERT_EQ(sheet->put_MaxCols(static_cast<LONG>(std::size(kColumns))), S_OK);
    sheet->put_Row(0);
    // Sheet columns count from 1, the array from 0: column 1 gets "Task Name", column 6
    // "Attachments".
    for (LONG col = 1; col <= static_cast<LONG>(std::size(kColumns)); ++col) {
        sheet->put_Col(col);
        ASSERT_EQ(sheet->put_ColID(CComBSTR(kColumns[col - 1])), S_OK);
    }
    ASSERT_EQ(sheet->put_MaxRows(10), S_OK);
}

void ChartSheetFixture::TearDown()
{
    context.pictures = CellPictures();
    context.rows.Clear();
    context.sheet.Release();
    context.sheets.Release();
    tree.Release();
    control.Release();
    // frame is still null if SetUp stopped before creating the window.
    if (frame != nullptr)
        DestroyWindow(frame);
}

CComPtr<ITask> ChartSheetFixture::AddTask(ITask* parent, const wchar_t* name)
{
    LONG parentId = 0;
    if (parent != nullptr)
        parent->get_ID(&parentId);
    CComPtr<ITask> task;
    // EXPECT, because gtest's ASSERT macros can't be used in a function that returns a value.
    EXPECT_EQ(tree->AddTask(parentId, -1, CComBSTR(name), &task), S_OK);
    return task;
}

LONG ChartSheetFixture::Column(const wchar_t* id) const
{
    // -1 stays if the lookup writes no column.
    LONG col = -1;
    context.sheet->GetColFromID(CComBSTR(id), &col);
    return col;
}

CellTypeConstants ChartSheetFixture::TypeOf(const wchar_t* column, LONG row) const
{
    context.sheet->put_Col(Column(column));
    context.sheet->put_Row(row);
    CellTypeConstants type{};
    context.sheet->get_CellType(&type);
    return type;
}

std::wstring ChartSheetFixture::TextOf(const wchar_t* column, LONG row) const
{
    context.sheet->put_Col(Column(column));
    context.sheet->put_Row(row);
    CComBSTR text;
    context.sheet->get_Text(&text);
    return text.m_str ? std::wstring(text.m_str) : std::wstring();
}

CComPtr<IDispatch> ChartSheetFixture::PictureOf(const wchar_t* column, LONG row) const
{
    context.sheet->put_Col(Column(column));
    context.sheet->put_Row(row);
    CComPtr<IDispatch> picture;
    context.sheet->get_TypePictPicture(&picture);
    return picture;
}

} // namespace rux::taskscope::tests
